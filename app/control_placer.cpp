#include "app/control_placer.h"

namespace {

const QColor GROUP_CAPTION_COLOR(16, 140, 231);

}  // namespace

void ShowButtonIcon(CHoverButton* button, int icon) {
  button->setFont(button->parentWidget()->font());
  button->SetIcon(icon, 32, 32);
  button->SetFlat(false, true);
}

ControlPlacer::ControlPlacer(QWidget* dialog, const DialogUnits& units)
    : m_view(dialog), m_units(units) {}

ControlPlacer::ControlPlacer(QWidget* view, const DialogUnits& units, const QRect& place)
    : m_view(view), m_units(units) {
  const QRect pixels = units.ToPixels(place.x(), place.y(), place.width(), place.height());
  m_origin = pixels.topLeft();
  view->setGeometry(pixels);
}

QLabel* ControlPlacer::PlaceLabel(const char* name, const QString& text, int x, int y, int width,
                                  int height, Qt::Alignment alignment) const {
  auto* label = Place<QLabel>(name, x, y, width, height);
  label->setText(text);
  label->setAlignment(alignment | Qt::AlignTop);
  return label;
}

CHoverButton* ControlPlacer::PlaceButton(const char* name, const QString& text, int x, int y,
                                         int width, int height) const {
  auto* button = Place<CHoverButton>(name, x, y, width, height);
  button->setText(text);
  return button;
}

CXPGroupBox* ControlPlacer::PlaceGroup(const char* name, const QString& text, int x, int y,
                                       int width, int height, int alignment) const {
  auto* group = Place<CXPGroupBox>(name, x, y, width, height);
  group->setTitle(text);
  group->SetCaptionTextColor(GROUP_CAPTION_COLOR).SetFontBold(true).SetCaptionAlignment(alignment);
  group->setAttribute(Qt::WA_TransparentForMouseEvents);
  group->lower();
  return group;
}
