/*
 * The code page cannot change here, so UseLanguage only compares it.
 */
#include "common/code_page.h"
#include "tests/app/test_language.h"

void ResetLanguage() {}

bool UseLanguage(const char* locale) { return SystemCodePage() == CodePageOfLocale(locale); }
