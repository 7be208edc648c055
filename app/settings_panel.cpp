/*
 * Builds the settings panel's controls, gives the address fields accessible names taken from their
 * labels, and exchanges the port and the DHCP switch with the window. Read checks the port field
 * and copies it into m_nPort, and copies the DHCP box into m_dhcpState; Load writes both back into
 * their controls. TypedValues and TypedAddress read the address fields directly. The fields hold
 * addresses with the first octet most significant, and the values are converted to and from
 * network order at the edges.
 */
#include "app/settings_panel.h"

#include "app/control_placer.h"
#include "app/data_exchange.h"
#include "app/texts.h"
#include "common/byte_reader.h"

CSettingsPanel::CSettingsPanel(QWidget* dialog, const DialogUnits& units, int codePage)
    : QWidget(dialog), m_nCodePage(codePage) {
  setObjectName(QStringLiteral("settings_panel"));
  ControlPlacer placer(this, QRect(88, 74, 116, 106));
  m_address = placer.Place<CIpAddressField>("1023_ip", 96, 84, 100, 11);
  m_mask = placer.Place<CIpAddressField>("1024_mask", 96, 109, 100, 11);
  m_gateway = placer.Place<CIpAddressField>("1025_gateway", 96, 135, 100, 11);
  m_port = placer.Place<QLineEdit>("1021_port", 121, 150, 40, 12);
  m_addressLabel =
      placer.PlaceLabel("1029_ip_label", TextFor(TEXT_IP_LABEL, codePage), 96, 74, 46, 8);
  m_maskLabel =
      placer.PlaceLabel("1030_mask_label", TextFor(TEXT_MASK_LABEL, codePage), 96, 99, 62, 8);
  m_gatewayLabel = placer.PlaceLabel("1031_gateway_label", TextFor(TEXT_GATEWAY_LABEL, codePage),
                                     96, 124, 37, 8);
  QLabel* portLabel =
      placer.PlaceLabel("none_port_label", TextFor(TEXT_PORT_LABEL, codePage), 96, 151, 20, 8);
  m_dhcp = placer.Place<QCheckBox>("1028_dhcp", 88, 170, 116, 10);
  m_dhcp->setText(TextFor(TEXT_DHCP, codePage));
  placer.PlaceAll(units);
  // The box stays hidden until ShowDhcpBox shows it for a printer that supports DHCP.
  m_dhcp->hide();
  connect(m_dhcp, &QCheckBox::clicked, this, &CSettingsPanel::dhcpClicked);

  // Names for screen readers: the fields have no caption of their own.
  const std::pair<QLabel*, CIpAddressField*> fields[] = {
      {m_addressLabel, m_address}, {m_maskLabel, m_mask}, {m_gatewayLabel, m_gateway}};
  for (const auto& [label, field] : fields) {
    label->setBuddy(field);
    // Colons and the surrounding spaces are dropped, so "IP Address : " becomes "IP Address".
    field->SetAccessibleName(label->text().remove(QLatin1Char(':')).trimmed());
  }
  portLabel->setBuddy(m_port);
  // The panel starts blank and disabled until a printer is selected.
  ClearAddresses();
  EnableFields(false);
}

void CSettingsPanel::Load() {
  SetTextIfChanged(m_port, QString::number(m_nPort));
  m_dhcp->setCheckState(m_dhcpState);
}

bool CSettingsPanel::Read(bool validate, unsigned long long keptPort) {
  const QString port = m_port->text().trimmed();
  bool isNumber = !port.isEmpty();
  // Only ASCII digits count, and an empty field is not a number.
  for (const QChar c : port) isNumber = isNumber && c.isDigit() && c.unicode() < 128;
  // More digits than a port can have is out of range, however large.
  const unsigned long long value = !isNumber ? 0 : port.size() > 9 ? ~0ull : port.toULongLong();
  // The range is for a port the user sets; the port a printer already has stays as it is.
  const bool inRange =
      (value >= MIN_PRINT_PORT && value <= MAX_PRINT_PORT) || (isNumber && value == keptPort);
  // Non-numbers are checked first, so "abc" gets the positive-integer message rather than the
  // range one.
  if (validate && !isNumber) {
    FailValidation(m_port, TextFor(TEXT_VALIDATE_POSITIVE_INTEGER, m_nCodePage));
    return false;
  }
  // With keptPort 80, a typed 80 passes even though it is below MIN_PRINT_PORT, while a typed 81
  // fails with the range message.
  if (validate && !inRange) {
    FailValidation(
        m_port, TextFor(TEXT_VALIDATE_RANGE, m_nCodePage).arg(MIN_PRINT_PORT).arg(MAX_PRINT_PORT));
    return false;
  }
  // Without validation an unusable port leaves m_nPort as it was. Any number up to 65535 is held
  // even when out of range: 500 is kept, 70000 is dropped.
  if (isNumber && value <= 0xFFFF) m_nPort = static_cast<uint32_t>(value);
  // The DHCP state is taken on every read that gets past validation, whatever the port was.
  m_dhcpState = m_dhcp->checkState();
  return true;
}

PrinterValues CSettingsPanel::TypedValues() const {
  uint32_t ip = 0;
  uint32_t mask = 0;
  uint32_t gateway = 0;
  m_address->GetAddress(&ip);
  m_mask->GetAddress(&mask);
  m_gateway->GetAddress(&gateway);
  // DHCP counts as on only when the box is fully checked, so a partial state reads as off.
  return {HostToNetwork32(ip), HostToNetwork32(mask), HostToNetwork32(gateway),
          static_cast<uint16_t>(m_nPort), m_dhcpState == Qt::Checked};
}

QString CSettingsPanel::ShownPort() const { return m_port->text(); }

std::optional<uint32_t> CSettingsPanel::TypedAddress() const {
  // A blank field gives none, which callers can tell apart from 0.0.0.0.
  if (m_address->IsBlank()) return std::nullopt;
  uint32_t value = 0;
  m_address->GetAddress(&value);
  return value;
}

// Only the address fields and the held port change. The port field shows the new port at the next
// Load, and the DHCP state is left as it is.
void CSettingsPanel::ShowValues(const PrinterValues& values) {
  m_address->SetAddress(NetworkToHost32(values.ip));
  m_mask->SetAddress(NetworkToHost32(values.mask));
  m_gateway->SetAddress(NetworkToHost32(values.gateway));
  m_nPort = values.port;
}

void CSettingsPanel::ShowAnsweredAddresses(const PrinterValues& answered) {
  m_address->SetAddress(NetworkToHost32(answered.ip));
  m_mask->SetAddress(NetworkToHost32(answered.mask));
}

// Sets both the held state and the box, so the next Load agrees with what is shown.
void CSettingsPanel::ShowDhcp(bool on) {
  m_dhcpState = on ? Qt::Checked : Qt::Unchecked;
  m_dhcp->setChecked(on);
  EnableAddresses(!on);
}

void CSettingsPanel::FollowDhcpBox() {
  m_dhcpState = m_dhcp->isChecked() ? Qt::Checked : Qt::Unchecked;
  EnableAddresses(m_dhcpState == Qt::Unchecked);
}

void CSettingsPanel::ShowDhcpBox(bool show) { m_dhcp->setVisible(show); }

// Unlike EnableFields, this covers the labels and leaves the port alone.
void CSettingsPanel::EnableAddresses(bool enable) {
  for (QWidget* control : std::initializer_list<QWidget*>{
           m_addressLabel, m_maskLabel, m_gatewayLabel, m_address, m_mask, m_gateway}) {
    control->setEnabled(enable);
  }
}

void CSettingsPanel::EnableFields(bool enable) {
  for (QWidget* control : std::initializer_list<QWidget*>{m_address, m_mask, m_gateway, m_port})
    control->setEnabled(enable);
}

void CSettingsPanel::ClearAddresses() {
  for (CIpAddressField* field : {m_address, m_mask, m_gateway}) field->ClearAddress();
}
