// The font of a dialog: its family at its size in points, as the dialog's template names it.
// Where the family is not installed (Arial or Gulim on a Windows without them, a Korean window
// on a Windows without the optional Korean fonts), the face that the system's font mapper
// puts in its place (app/startup/font_mapper.h) follows it, so that the dialog is drawn in the
// face the system would draw it in, not in whatever family the toolkit finds first (under
// wine without those fonts, a math face in which the line edits draw no text at all).
// User-interface thread only.
#pragma once

#include <QFont>
#include <QString>

QFont DialogFont(const QString& family, int points);
