#include "app/startup/font_mapper.h"

// With no font mapper, every family maps to an empty name.
QString MappedFontFamily(const QString& /*family*/) { return QString(); }
