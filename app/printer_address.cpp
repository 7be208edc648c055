// What the firmware download and the test print share: the printer's address from an IP
// address field, and the engine's operation run without freezing the window.
#include "app/config_dlg.h"
#include "app/message_box.h"
#include "app/texts.h"
#include "common/byte_reader.h"
#include "common/ipv4_text.h"

bool CConfigDlg::ReadPrinterAddress(std::optional<uint32_t> typed, std::string* address) {
  if (!typed) {
    ShowMessageBox(this, TextFor(TEXT_TYPE_IP_ADDRESS, m_nCodePage), QMessageBox::Warning);
    return false;
  }
  *address = FormatIpv4(HostToNetwork32(*typed));
  return true;
}

Outcome CConfigDlg::RunOperation(const std::function<Outcome()>& work) {
  Outcome outcome;
  RunBlocking([&] { outcome = work(); });
  return outcome;
}
