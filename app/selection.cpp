// The selected printer's settings, and the dialog adapted to its family: a text-protocol
// row shows its firmware version, DHCP switch and the F/W Update group; a
// configuration-protocol row hides them.
#include "app/config_dlg.h"
#include "common/byte_reader.h"

// Reads the controls without validating before anything is refilled. It then takes one of four
// paths: an empty list, no selected row, a text-protocol row, or any other row. Every path ends
// with UpdateData(false).
void CConfigDlg::SelectionChanged() {
  ReadControls(false);
  if (m_printerList->rowCount() == 0) {
    ShowNoPrinter();
    UpdateData(false);
    return;
  }
  EnableSelectionControls(true);
  const long row = SelectedRow();
  // A list that has rows but no selection leaves the controls enabled and refills nothing.
  if (row < 0) {
    UpdateData(false);
    return;
  }
  const FoundPrinter& printer = Printers().Row(static_cast<size_t>(row));
  if (printer.IsText()) {
    ShowFirmwareGroup(true);
    m_searchBar->AllowSearchByMac(true);
    ShowTextRow(printer);
  } else {
    // A configuration row enables the addresses whatever DHCP state was held last. It hides the
    // firmware group and the DHCP box, turns off search by MAC, and always enables test print.
    ShowRecordFields(printer);
    m_settings->EnableAddresses(true);
    ShowFirmwareGroup(false);
    m_settings->ShowDhcpBox(false);
    m_searchBar->AllowSearchByMac(false);
    m_btnTestPrint->setEnabled(true);
  }
  UpdateData(false);
}

void CConfigDlg::ShowNoPrinter() {
  EnableSelectionControls(false);
  // No field may show a printer that is no longer listed.
  m_settings->ClearAddresses();
  m_firmwarePanel->ClearAddress();
}

void CConfigDlg::EnableSelectionControls(bool enable) {
  m_settings->EnableFields(enable);
  m_firmwarePanel->EnableForPrinter(enable);
  m_btnSave->setEnabled(enable);
  m_btnTestPrint->setEnabled(enable);
}

void CConfigDlg::ShowTextRow(const FoundPrinter& printer) {
  const PrinterValues values = printer.Values();
  m_firmwarePanel->ShowAddress(NetworkToHost32(values.ip));
  ShowReplyFields(printer);
  // An absent DHCP value counts as off, so test print stays enabled. Only a reply with DHCP on
  // disables it.
  m_btnTestPrint->setEnabled(!values.dhcp.value_or(false));
  // The box appears only when the printer reports DHCP support.
  m_settings->ShowDhcpBox(printer.Info().dhcpSupported);
  UpdateData(false);
}

void CConfigDlg::DhcpToggled() {
  ReadControls(false);
  m_settings->FollowDhcpBox();
  UpdateData(false);
}

void CConfigDlg::ShowReplyFields(const FoundPrinter& printer) {
  const PrinterValues values = printer.Values();
  m_settings->ShowValues(values);
  m_settings->ShowDhcp(values.dhcp.value_or(false));
  const TextInfo info = printer.Info();
  // A reply without a version leaves the previous row's version in m_strFwVersion.
  if (info.hasVersion) m_strFwVersion = QString::fromStdString(info.version);
}

void CConfigDlg::ShowRecordFields(const FoundPrinter& printer) {
  m_settings->ShowValues(printer.Values());
}

void CConfigDlg::ShowFirmwareGroup(bool show) {
  m_firmwarePanel->setVisible(show);
  m_labelVersion->setVisible(show);
  m_editFwVersion->setVisible(show);
}
