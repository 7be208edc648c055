// ControlPlacer: creates the controls of one view of a dialog at their places, each given in
// dialog units and in the dialog's own coordinates, so that a control keeps the pixels it has
// in the dialog whichever view holds it. CConfigDlg and its views build their controls with
// it. User-interface thread only.
#pragma once

#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

#include "app/dialog_units.h"
#include "controls/hover_button.h"
#include "controls/xp_group_box.h"

// Shows `icon` (32 x 32 pixels) on `button`, drawn raised, its caption in the font of the
// button's parent.
void ShowButtonIcon(CHoverButton* button, int icon);

class ControlPlacer {
 public:
  // Controls go straight into `dialog`. `units` must stay live while this is used.
  ControlPlacer(QWidget* dialog, const DialogUnits& units);
  // Controls go into `view`, a child of the dialog, which this moves to `place` (x, y, width,
  // height in dialog units).
  ControlPlacer(QWidget* view, const DialogUnits& units, const QRect& place);

  // A control of type Widget named `name`, at `x`, `y`, `width`, `height` (dialog units).
  template <typename Widget>
  Widget* Place(const char* name, int x, int y, int width, int height) const {
    auto* widget = new Widget(m_view);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(m_units.ToPixels(x, y, width, height).translated(-m_origin));
    return widget;
  }
  // A label with `text`, aligned to its top and as `alignment` says.
  QLabel* PlaceLabel(const char* name, const QString& text, int x, int y, int width, int height,
                     Qt::Alignment alignment = Qt::AlignLeft) const;
  CHoverButton* PlaceButton(const char* name, const QString& text, int x, int y, int width,
                            int height) const;
  // A frame with caption `text` in the window's caption style (blue, bold, placed as
  // `alignment` says: CXPGroupBox::ALIGN_*), drawn behind the other controls of its view
  // and never in the way of the mouse.
  CXPGroupBox* PlaceGroup(const char* name, const QString& text, int x, int y, int width,
                          int height, int alignment) const;

 private:
  QWidget* m_view;
  const DialogUnits& m_units;
  QPoint m_origin;  // the view's top left corner in the dialog, in pixels
};
