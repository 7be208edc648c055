// The system's font mapper: the face that the system draws in place of a family that is not
// installed. Windows' is GDI's (font_mapper_gdi.cpp), which picks the closest installed face
// by character set and pitch, as a dialog of the system's own gets it. Elsewhere the
// toolkit's own font matching already stands in for such a family (fontconfig's
// substitutes), and there is none (font_mapper_none.cpp). Thread-safe.
#pragma once

#include <QString>

// The face drawn for `family`; empty where there is no font mapper, or it drew none.
QString MappedFontFamily(const QString& family);
