/*
 * Builds the F/W Update group as a child view covering the group's own rectangle, records each
 * control's dialog-unit place and applies them all at once before styling the buttons. Button
 * clicks are re-emitted as the panel's signals, and the panel holds only the shown file name,
 * moved in and out by Load and Read. Enabling is split: EnableUpdate drives Firmware Update alone,
 * and EnableForPrinter drives the address field and Open Firmware.
 */
#include "app/firmware_panel.h"

#include <QLabel>

#include "app/control_placer.h"
#include "app/data_exchange.h"
#include "app/texts.h"
#include "controls/icon_resources.h"
#include "controls/xp_group_box.h"

CFirmwarePanel::CFirmwarePanel(QWidget* dialog, const DialogUnits& units, int codePage)
    : QWidget(dialog) {
  setObjectName(QStringLiteral("firmware_panel"));
  // The view's rectangle equals the group's, so the group fills the view; every control place
  // below is in the whole dialog's units and is shifted into the view by PlaceAll.
  ControlPlacer placer(this, QRect(215, 61, 108, 117));
  m_address = placer.Place<CIpAddressField>("1044_firmware_ip", 241, 79, 76, 11);
  placer.PlaceGroup("1048_firmware_group", TextFor(TEXT_FW_GROUP, codePage), 215, 61, 108, 117,
                    CXPGroupBox::ALIGN_CENTER);
  m_file = placer.Place<QLineEdit>("1038_firmware_file", 217, 133, 100, 12);
  m_file->setReadOnly(true);
  m_update = placer.PlaceButton("1039_firmware_update", TextFor(TEXT_FW_UPDATE, codePage), 220, 150,
                                98, 19);
  m_open =
      placer.PlaceButton("1041_open_firmware", TextFor(TEXT_OPEN_FW, codePage), 219, 100, 99, 19);
  QLabel* addressLabel =
      placer.PlaceLabel("1049_firmware_ip_label", TextFor(TEXT_FW_IP_LABEL, codePage), 220, 80, 17,
                        8, Qt::AlignRight);
  QLabel* fileLabel = placer.PlaceLabel("1051_firmware_file_label",
                                        TextFor(TEXT_FW_FILE_LABEL, codePage), 220, 122, 96, 8);

  placer.PlaceAll(units);
  // The buttons are given their push-button type before their icons are set.
  m_update->PreSubclassWindow(CHoverButton::TYPE_PUSH);
  m_open->PreSubclassWindow(CHoverButton::TYPE_PUSH);
  ShowButtonIcon(m_open, IDI_OPEN_FIRMWARE);
  ShowButtonIcon(m_update, IDI_FIRMWARE_UPDATE);
  connect(m_open, &QPushButton::clicked, this, &CFirmwarePanel::openClicked);
  connect(m_update, &QPushButton::clicked, this, &CFirmwarePanel::updateClicked);
  // Names for screen readers: the address field has no caption of its own.
  addressLabel->setBuddy(m_address);
  fileLabel->setBuddy(m_file);
  // The accessible name is the label's text without its colon and the spaces around it, so a label
  // "Address:" gives "Address".
  m_address->SetAccessibleName(addressLabel->text().remove(QLatin1Char(':')).trimmed());
  m_address->ClearAddress();
  // Firmware Update stays off until a file is chosen, apart from the printer-driven enabling
  // below.
  m_update->setEnabled(false);
  EnableForPrinter(false);
}

// Runs through SetTextIfChanged, so reloading an unchanged name leaves the field untouched.
void CFirmwarePanel::Load() { SetTextIfChanged(m_file, m_fileName); }

void CFirmwarePanel::Read() { m_fileName = m_file->text(); }

void CFirmwarePanel::EnableUpdate(bool enable) { m_update->setEnabled(enable); }

void CFirmwarePanel::EnableForPrinter(bool enable) {
  m_address->setEnabled(enable);
  m_open->setEnabled(enable);
}

void CFirmwarePanel::ShowAddress(uint32_t address) { m_address->SetAddress(address); }

void CFirmwarePanel::ClearAddress() { m_address->ClearAddress(); }

std::optional<uint32_t> CFirmwarePanel::TypedAddress() const {
  // A blank field gives no value, so callers can tell "nothing typed" from 0.0.0.0.
  if (m_address->IsBlank()) return std::nullopt;
  uint32_t value = 0;
  m_address->GetAddress(&value);
  return value;
}
