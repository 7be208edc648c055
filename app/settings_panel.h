// CSettingsPanel: the printer's settings in the window, a view with one job: the IP address,
// subnet mask and gateway fields, the print port and the DHCP box, with their labels. It
// holds the port and the DHCP switch for the window's data exchange and validates the port;
// CConfigDlg fills it from the selected printer and reads what the user typed for a save or
// a test page. User-interface thread only.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "app/dialog_units.h"
#include "controls/ip_address_field.h"
#include "engine/printer_values.h"

class CSettingsPanel : public QWidget {
  Q_OBJECT

 public:
  // Builds the panel at its place in `dialog` (its parent), in the language of `codePage`:
  // blank address fields, port 9100, the fields disabled and the DHCP box hidden.
  CSettingsPanel(QWidget* dialog, const DialogUnits& units, int codePage);

  // The data exchange: Load puts the port and the DHCP switch into their controls; Read
  // takes them back. With `validate`, a port that is not a number from 1024 to 50000 (nor
  // `keptPort`, the port the selected printer already has) stops the read with its message
  // and false; without, such a port keeps the port held and the read goes on.
  void Load();
  bool Read(bool validate, unsigned long long keptPort);

  uint32_t Port() const { return m_nPort; }
  // The port as its field shows it, for the trace.
  QString ShownPort() const;
  // The settings as the user typed them: addresses in network order, the port and DHCP
  // switch as held.
  PrinterValues TypedValues() const;
  // The IP Address field's address, first octet in the most significant byte (an empty part
  // reads 0), or none when the field is blank.
  std::optional<uint32_t> TypedAddress() const;

  // A printer's addresses and port in the fields.
  void ShowValues(const PrinterValues& values);
  // After a failed write: the IP address and subnet mask the printer answered; the other
  // fields keep what the user typed.
  void ShowAnsweredAddresses(const PrinterValues& answered);
  // A text printer's DHCP switch: held, shown in the box, and the address fields enabled only
  // while it is off.
  void ShowDhcp(bool on);
  // The DHCP box as the user left it: the switch follows it, and so do the address fields.
  void FollowDhcpBox();
  // The switch turns off from the next load on; the box shows it as it is until then.
  void ForgetDhcp() { m_dhcpState = Qt::Unchecked; }
  void ShowDhcpBox(bool show);
  // The address fields and their labels.
  void EnableAddresses(bool enable);
  // The address fields and the port (the labels and the DHCP box stay as they are).
  void EnableFields(bool enable);
  // Empties the address fields.
  void ClearAddresses();

 signals:
  void dhcpClicked();

 private:
  uint32_t m_nPort = 9100;
  Qt::CheckState m_dhcpState = Qt::Unchecked;  // the DHCP box: off, on, or neither
  int m_nCodePage;

  CIpAddressField* m_address;
  CIpAddressField* m_mask;
  CIpAddressField* m_gateway;
  QLineEdit* m_port;
  QLabel* m_addressLabel;
  QLabel* m_maskLabel;
  QLabel* m_gatewayLabel;
  QCheckBox* m_dhcp;
};
