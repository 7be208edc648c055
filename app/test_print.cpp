// The Test print button: a page with the selected printer's network settings goes to its
// print port (the Port field) at the address in the IP Address field, in the window's
// language. A configuration row prints its record's values, which the fields then show. A
// page that does not reach the printer is reported.
#include "engine/test_print.h"

#include "app/config_dlg.h"
#include "common/byte_reader.h"
#include "common/code_page.h"

void CConfigDlg::TestPrint() {
  if (!UpdateData(true)) return;
  std::string address;
  if (!ReadPrinterAddress(m_settings->TypedAddress(), &address)) return;
  const int port =
      static_cast<int>(m_settings->Port());  // as typed: a configuration row shows its own next
  TestPageValues values;
  if (!TestPageValuesOfSelection(&values)) {
    UpdateData(false);
    return;
  }
  const bool korean = m_nCodePage == CODE_PAGE_KOREAN;
  const Outcome printed =
      RunOperation([&] { return PrintTestPage(address, port, values, korean); });
  UpdateData(false);
  if (!printed.Done()) ShowOutcome(printed);
}

bool CConfigDlg::TestPageValuesOfSelection(TestPageValues* values) {
  const long row = SelectedRow();
  if (row < 0) return false;
  const FoundPrinter& printer = Printers().Row(static_cast<size_t>(row));
  if (!printer.IsText()) ShowRecordFields(printer);
  values->macText = printer.MacText();
  const PrinterValues typed = m_settings->TypedValues();
  values->ipAddress = NetworkToHost32(typed.ip);
  values->subnetMask = NetworkToHost32(typed.mask);
  values->gateway = NetworkToHost32(typed.gateway);
  values->port = typed.port;
  return true;
}
