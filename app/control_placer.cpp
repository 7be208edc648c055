/*
 * Creates each control in its view at once and records its rectangle in dialog units; PlaceAll
 * later converts every recorded rectangle with the given DialogUnits and applies it. A placer that
 * owns a view place moves the view first, then shifts each control by the view's pixel origin, so
 * controls keep their dialog positions.
 */
#include "app/control_placer.h"

namespace {

const QColor GROUP_CAPTION_COLOR(16, 140, 231);

}  // namespace

void ShowButtonIcon(CHoverButton* button, int icon) {
  button->setFont(button->parentWidget()->font());
  button->SetIcon(icon, 32, 32);
  button->SetFlat(false, true);
}

void ControlPlacer::PlaceAll(const DialogUnits& units) const {
  // Stays (0, 0) for a placer on the dialog itself, so no shift applies.
  QPoint origin;  // the view's top left corner in the dialog, in pixels
  if (m_place) {
    const QRect view =
        units.ToPixels(m_place->x(), m_place->y(), m_place->width(), m_place->height());
    m_view->setGeometry(view);
    origin = view.topLeft();
  }
  for (const auto& [control, place] : m_places) {
    // Each place is converted as a whole dialog rectangle and then shifted by the view's pixel
    // origin, so a control lands where the same rectangle would fall in the dialog.
    control->setGeometry(
        units.ToPixels(place.x(), place.y(), place.width(), place.height()).translated(-origin));
  }
}

QLabel* ControlPlacer::PlaceLabel(const char* name, const QString& text, int x, int y, int width,
                                  int height, Qt::Alignment alignment) {
  auto* label = Place<QLabel>(name, x, y, width, height);
  label->setText(text);
  // AlignTop is always added, so a tall label starts its text at its top edge whatever alignment
  // the caller passes.
  label->setAlignment(alignment | Qt::AlignTop);
  return label;
}

CHoverButton* ControlPlacer::PlaceButton(const char* name, const QString& text, int x, int y,
                                         int width, int height) {
  auto* button = Place<CHoverButton>(name, x, y, width, height);
  button->setText(text);
  return button;
}

CXPGroupBox* ControlPlacer::PlaceGroup(const char* name, const QString& text, int x, int y,
                                       int width, int height, int alignment) {
  auto* group = Place<CXPGroupBox>(name, x, y, width, height);
  group->setTitle(text);
  group->SetCaptionTextColor(GROUP_CAPTION_COLOR).SetFontBold(true).SetCaptionAlignment(alignment);
  // Ignoring the mouse and lowering the frame below its siblings keeps the controls inside its
  // rectangle clickable and drawn above it.
  group->setAttribute(Qt::WA_TransparentForMouseEvents);
  group->lower();
  return group;
}
