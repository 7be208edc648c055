/*
 * Asks GDI which installed face it would draw for a family: it creates a font under that name,
 * selects it into the screen's device context and reads back the face chosen.
 */
#include <windows.h>

#include <algorithm>
#include <string>

#include "app/startup/font_mapper.h"

QString MappedFontFamily(const QString& family) {
  LOGFONTW wanted = {};
  wanted.lfCharSet = DEFAULT_CHARSET;
  // At most one character fewer than LF_FACESIZE is copied into the zeroed face name, so it stays
  // null-terminated.
  const std::wstring name = family.left(LF_FACESIZE - 1).toStdWString();
  std::copy(name.begin(), name.end(), wanted.lfFaceName);
  const HFONT font = CreateFontIndirectW(&wanted);
  if (font == nullptr) return QString();
  QString face;
  if (const HDC screen = GetDC(nullptr)) {
    // The mapper chooses the face when the font is selected into a device context.
    const HGDIOBJ previous = SelectObject(screen, font);
    wchar_t chosen[LF_FACESIZE] = {};
    if (GetTextFaceW(screen, LF_FACESIZE, chosen) > 0) face = QString::fromWCharArray(chosen);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
  }
  DeleteObject(font);
  return face;
}
