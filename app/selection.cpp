// The selected printer's settings, and the dialog adapted to its family: a text-protocol
// row shows its firmware version, DHCP switch and the F/W Update group; a
// configuration-protocol row hides them.
#include "app/config_dlg.h"
#include "common/byte_reader.h"

void CConfigDlg::SelectionChanged() {
  ReadControls(false);
  if (m_printerList->rowCount() == 0) {
    ShowNoPrinter();
    UpdateData(false);
    return;
  }
  EnableSelectionControls(true);
  const long row = SelectedRow();
  if (row < 0) {
    UpdateData(false);
    return;
  }
  const FoundPrinter& printer = Printers().Row(static_cast<size_t>(row));
  if (printer.IsText()) {
    ShowFirmwareGroup(true);
    m_btnRead->setEnabled(m_searchByMacState != Qt::Unchecked);
    m_checkSearchByMac->setEnabled(true);
    ShowTextRow(printer);
  } else {
    ShowRecordFields(printer);
    EnableAddressControls(true);
    ShowFirmwareGroup(false);
    m_checkDhcp->hide();
    m_btnRead->setEnabled(false);
    m_checkSearchByMac->setEnabled(false);
    m_btnTestPrint->setEnabled(true);
  }
  UpdateData(false);
}

void CConfigDlg::ShowNoPrinter() {
  EnableSelectionControls(false);
  // No field may show a printer that is no longer listed.
  for (CIpAddressField* field : {m_ipAddress, m_ipMask, m_ipGateway, m_ipFirmware}) {
    field->ClearAddress();
  }
}

void CConfigDlg::EnableSelectionControls(bool enable) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{m_ipAddress, m_ipMask, m_ipGateway, m_editPort, m_ipFirmware,
                                       m_btnOpenFirmware, m_btnSave, m_btnTestPrint}) {
    control->setEnabled(enable);
  }
}

void CConfigDlg::ShowTextRow(const FoundPrinter& printer) {
  const PrinterValues values = printer.Values();
  m_ipFirmware->SetAddress(NetworkToHost32(values.ip));
  ShowReplyFields(printer);
  m_btnTestPrint->setEnabled(!values.dhcp.value_or(false));
  m_checkDhcp->setVisible(printer.Info().dhcpSupported);
  UpdateData(false);
}

void CConfigDlg::DhcpToggled() {
  ReadControls(false);
  m_dhcpState = m_checkDhcp->isChecked() ? Qt::Checked : Qt::Unchecked;
  EnableAddressControls(m_dhcpState == Qt::Unchecked);
  UpdateData(false);
}

void CConfigDlg::ShowReplyFields(const FoundPrinter& printer) {
  const PrinterValues values = printer.Values();
  const bool dhcp = values.dhcp.value_or(false);
  m_ipAddress->SetAddress(NetworkToHost32(values.ip));
  m_ipMask->SetAddress(NetworkToHost32(values.mask));
  m_ipGateway->SetAddress(NetworkToHost32(values.gateway));
  m_nPort = values.port;
  m_dhcpState = dhcp ? Qt::Checked : Qt::Unchecked;
  m_checkDhcp->setChecked(dhcp);
  EnableAddressControls(!dhcp);
  const TextInfo info = printer.Info();
  if (info.hasVersion) m_strFwVersion = QString::fromStdString(info.version);
}

void CConfigDlg::ShowRecordFields(const FoundPrinter& printer) {
  const PrinterValues values = printer.Values();
  m_ipAddress->SetAddress(NetworkToHost32(values.ip));
  m_ipMask->SetAddress(NetworkToHost32(values.mask));
  m_ipGateway->SetAddress(NetworkToHost32(values.gateway));
  m_nPort = values.port;
}

void CConfigDlg::EnableAddressControls(bool enable) {
  for (QWidget* control : std::initializer_list<QWidget*>{m_labelIp, m_labelMask, m_labelGateway,
                                                          m_ipAddress, m_ipMask, m_ipGateway}) {
    control->setEnabled(enable);
  }
}

void CConfigDlg::ShowFirmwareGroup(bool show) {
  for (QWidget* control : std::initializer_list<QWidget*>{
           m_groupFirmware, m_ipFirmware, m_labelFirmwareIp, m_btnOpenFirmware, m_labelFirmwareFile,
           m_editFirmwareFile, m_btnFirmwareUpdate, m_labelVersion, m_editFwVersion}) {
    control->setVisible(show);
  }
}
