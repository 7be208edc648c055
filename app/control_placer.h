// ControlPlacer: creates the controls of one view of a dialog and puts them at their places,
// each given in dialog units and in the dialog's own coordinates, so that a control keeps the
// pixels it has in the dialog whichever view holds it. The places are set once the dialog's
// units are known (PlaceAll), so that controls that need no font can be built before the
// fonts are ready. CConfigDlg and its views build their controls with it. User-interface
// thread only.
#pragma once

#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

#include "app/dialog_units.h"
#include "controls/hover_button.h"
#include "controls/xp_group_box.h"

// Shows `icon` (32 x 32 pixels) on `button`, drawn raised, its caption in the font of the
// button's parent.
void ShowButtonIcon(CHoverButton* button, int icon);

class ControlPlacer {
 public:
  // Controls go straight into `dialog`.
  explicit ControlPlacer(QWidget* dialog) : m_view(dialog) {}
  // Controls go into `view`, a child of the dialog, which covers `place` (x, y, width,
  // height in dialog units).
  ControlPlacer(QWidget* view, const QRect& place) : m_view(view), m_place(place) {}

  // A control of type Widget named `name`, to go to `x`, `y`, `width`, `height` (dialog
  // units).
  template <typename Widget>
  Widget* Place(const char* name, int x, int y, int width, int height) {
    auto* widget = new Widget(m_view);
    widget->setObjectName(QString::fromLatin1(name));
    m_places.emplace_back(widget, QRect(x, y, width, height));
    return widget;
  }
  // A label with `text`, aligned to its top and as `alignment` says.
  QLabel* PlaceLabel(const char* name, const QString& text, int x, int y, int width, int height,
                     Qt::Alignment alignment = Qt::AlignLeft);
  CHoverButton* PlaceButton(const char* name, const QString& text, int x, int y, int width,
                            int height);
  // A frame with caption `text` in the window's caption style (blue, bold, placed as
  // `alignment` says: CXPGroupBox::ALIGN_*), drawn behind the other controls of its view
  // and never in the way of the mouse.
  CXPGroupBox* PlaceGroup(const char* name, const QString& text, int x, int y, int width,
                          int height, int alignment);

  // Moves the view and every control placed so far to their places in `units`.
  void PlaceAll(const DialogUnits& units) const;

 private:
  QWidget* m_view;
  std::optional<QRect> m_place;                      // the view's place; none for the dialog
  std::vector<std::pair<QWidget*, QRect>> m_places;  // each control's place
};
