/*
 * Builds a dialog's font, adding the mapper's family after the named one only when the named
 * family is missing and the mapped one differs.
 */
#include "app/dialog_font.h"

#include <QFontDatabase>
#include <QStringList>

#include "app/startup/font_mapper.h"

QFont DialogFont(const QString& family, int points) {
  QFont font(family, points);
  const QString mapped = MappedFontFamily(family);
  if (!mapped.isEmpty() && mapped != family && !QFontDatabase::hasFamily(family)) {
    font.setFamilies(QStringList{family, mapped});
  }
  return font;
}
