/*
 * Switches language by clearing LC_ALL and LC_CTYPE, which would override LANG, then setting LANG
 * so SystemCodePage reads it.
 */
#include <cstdlib>

#include "common/code_page.h"
#include "tests/app/test_language.h"

namespace {

void SetLocaleVariables(const char* locale) {
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  setenv("LANG", locale, 1);
}

}  // namespace

void ResetLanguage() { SetLocaleVariables("en_US.UTF-8"); }

bool UseLanguage(const char* locale) {
  SetLocaleVariables(locale);
  return SystemCodePage() == CodePageOfLocale(locale);
}
