/*
 * Picks the Korean or English text by code page and decodes it as UTF-8.
 */
#include "app/texts.h"

#include "common/code_page.h"

QString TextFor(const CoreText& text, int codePage) {
  return QString::fromUtf8(text.In(codePage == CODE_PAGE_KOREAN));
}
