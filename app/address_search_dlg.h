// CAddressSearchDlg: the modal dialog of "Search at an address", which asks for one address
// to search instead of broadcasting: a printer's, or the broadcast address of a subnet
// behind a router. It only asks; the window runs the search. User-interface thread only.
#pragma once

#include <QDialog>
#include <cstdint>

#include "controls/ip_address_field.h"

class CAddressSearchDlg : public QDialog {
  Q_OBJECT

 public:
  // Its texts in Korean when `codePage` is 949, else in English.
  CAddressSearchDlg(QWidget* parent, int codePage);

  // The address accepted, first octet in the most significant byte; 0 before the dialog is
  // accepted.
  uint32_t Address() const { return m_nAddress; }

  // Search (and Enter): accepts an address that a printer or a subnet's broadcast can have.
  // A blank field, or an address that none can have (0.0.0.0, 127.x.x.x, multicast, class
  // E and the limited broadcast 255.255.255.255), is refused with a message; the dialog then
  // stays open with the focus in the field.
  void accept() override;

 private:
  void Refuse(const QString& message);

  CIpAddressField* m_ipAddress;
  int m_nCodePage;
  uint32_t m_nAddress = 0;
};
