// What the firmware download and the test print share: the printer's address from an IP
// address field, the engine's operation run without freezing the window, and the message of
// a failed connect.
#include "app/config_dlg.h"
#include "app/message_box.h"
#include "app/texts.h"
#include "common/byte_reader.h"
#include "common/code_page.h"
#include "common/ipv4_text.h"
#include "tcp/texts.h"

bool CConfigDlg::ReadPrinterAddress(const CIpAddressField* field, std::string* address) {
  if (field->IsBlank()) {
    ShowMessageBox(this, TextFor(TEXT_TYPE_IP_ADDRESS, m_nCodePage), QMessageBox::Warning);
    return false;
  }
  uint32_t value = 0;
  field->GetAddress(&value);  // an empty part reads as 0
  *address = FormatIpv4(HostToNetwork32(value));
  return true;
}

bool CConfigDlg::ShowConnectionFailure(const Outcome& outcome, const std::string& address) {
  if (outcome.kind == OutcomeKind::kRejected) {
    ShowMessageBox(
        this,
        TextFor(TEXT_UNUSABLE_PRINTER_ADDRESS, m_nCodePage).arg(QString::fromStdString(address)),
        QMessageBox::Warning);
    return true;
  }
  if (outcome.code == 0) return false;  // connected
  const bool korean = m_nCodePage == CODE_PAGE_KOREAN;
  ShowMessageBox(this, QString::fromUtf8(ConnectErrorText(outcome.code, korean)),
                 QMessageBox::NoIcon, QString::fromUtf8(ConnectErrorCaption(korean)));
  return true;
}

Outcome CConfigDlg::RunOperation(const std::function<Outcome()>& work) {
  Outcome outcome;
  RunBlocking([&] { outcome = work(); });
  return outcome;
}
