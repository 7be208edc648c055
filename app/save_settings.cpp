// The Save button: the settings shown in the printer information group go to the selected
// printer through the engine, which writes and verifies them. A text printer's write is sent
// on the window's socket and its answers arrive while the status dialog waits; a
// configuration printer's write blocks until its answer. "Save Completed !!!" shows only
// when the printer, read back, holds what was saved; otherwise the window says what the
// printer did. A write that the printer refuses for its password is repeated once with a
// password the user types.
#include <QSignalBlocker>
#include <optional>

#include "app/config_dlg.h"
#include "app/message_box.h"
#include "app/password_prompt.h"
#include "app/progress_dlg.h"
#include "app/status_words.h"
#include "app/texts.h"
#include "common/byte_reader.h"
#include "common/clock.h"
#include "common/ipv4_text.h"
#include "common/mac_text.h"
#include "engine/address_probe.h"
#include "protocol/settings_edit.h"
#include "protocol/settings_write.h"

void CConfigDlg::SaveSettings() {
  if (!UpdateData(true)) return;
  const long row = SelectedRow();
  if (row < 0) {
    ShowMessageBox(this, QString::fromLatin1(TEXT_CANNOT_FIND_MAC.english), QMessageBox::Warning);
    return;
  }
  const FoundPrinter& printer = m_printers.Row(static_cast<size_t>(row));
  PrinterValues wanted = TypedValues();
  if (!printer.IsText()) wanted.dhcp.reset();  // a configuration printer has no DHCP switch
  // The address rules hold for both families, before anything goes.
  if (const std::optional<Outcome> refused = RefuseValues(wanted)) {
    ShowWriteOutcome(*refused, printer.family);
    return;
  }
  if (!ConfirmNewAddress(printer, wanted.ip)) return;
  if (printer.IsText()) {
    SaveTextRow(static_cast<size_t>(row), wanted);
  } else {
    SaveConfigRow(static_cast<size_t>(row), wanted);
  }
}

bool CConfigDlg::ConfirmNewAddress(const FoundPrinter& printer, uint32_t address) {
  const FoundPrinter target = printer;  // the worker works on a copy
  AddressHolder holder;
  RunBlocking([&] { holder = FindAddressHolder(m_scope, target, address); });
  if (!holder.held) return true;
  return AskYesNo(this,
                  TextFor(TEXT_ADDRESS_IN_USE, m_nCodePage)
                      .arg(QString::fromStdString(FormatIpv4(address)),
                           QString::fromStdString(FormatMac(holder.mac.data()))),
                  TextFor(TEXT_ADDRESS_IN_USE_CAPTION, m_nCodePage));
}

PrinterValues CConfigDlg::TypedValues() const {
  uint32_t ip = 0;
  uint32_t mask = 0;
  uint32_t gateway = 0;
  m_ipAddress->GetAddress(&ip);
  m_ipMask->GetAddress(&mask);
  m_ipGateway->GetAddress(&gateway);
  return {HostToNetwork32(ip), HostToNetwork32(mask), HostToNetwork32(gateway),
          static_cast<uint16_t>(m_nPort), m_bDhcp == 1};
}

void CConfigDlg::SaveTextRow(size_t row, const PrinterValues& wanted) {
  if (!m_pSocket) {
    ShowMessageBox(this, QString::fromLatin1(TEXT_SAVE_NO_SOCKET.english), QMessageBox::Warning);
    return;
  }
  const FoundPrinter& printer = m_printers.Row(row);
  m_pendingSave.emplace(printer, wanted);
  // The write leaves by the interface its printer answered on, and only its answers there
  // count.
  if (const int error = m_pSocket->SendRequest(m_pendingSave->Request(MillisecondClock()),
                                               m_scope.RoutesTo(printer.interfaceIndex))) {
    ReportSocketFailure(TEXT_SOCKET_SEND_FAILED.english, error);
  }
  g_bSaveDone = SAVE_WAITING;
  RunModalStatus(MODE_SAVING);
  // A save whose printer answered without storing the settings says what it did; one that
  // got no acknowledgement in time has said so in the status dialog.
  if (m_pendingSave && m_pendingSave->Done() && !m_pendingSave->Result().Stored())
    ShowWriteOutcome(m_pendingSave->Result(), PrinterFamily::kText);
  UpdateData(false);
}

bool CConfigDlg::TakeSaveReply(const TextReply& reply) {
  switch (m_pendingSave->OnReply(reply)) {
    case TextSettingsWrite::Step::kIgnored:
      return false;
    case TextSettingsWrite::Step::kAcknowledged:
      // Reply handling shows no message: a read-back that cannot go out leaves the save
      // unverified, and the status dialog says so when its time is up.
      if (m_pSocket) {
        (void)m_pSocket->SendRequest(m_pendingSave->ReadBackRequest(MillisecondClock()),
                                     m_scope.RoutesTo(m_pendingSave->Interface()));
      }
      return true;
    case TextSettingsWrite::Step::kDone:
      FinishTextSave();
      return true;
  }
  return false;
}

void CConfigDlg::FinishTextSave() {
  const Outcome outcome = m_pendingSave->Result();
  g_bSaveDone = outcome.Stored() ? SAVE_CONFIRMED : SAVE_FAILED;
  const long row = m_printers.Find(*outcome.readBack);
  if (row >= 0) ShowTextReadBack(static_cast<size_t>(row), *outcome.readBack);
}

void CConfigDlg::ShowTextReadBack(size_t row, const FoundPrinter& readBack) {
  // The printer that answered last moves to the end of the list, and row 0 is shown.
  const size_t moved = m_printers.Update(row, readBack);
  {
    const QSignalBlocker blocker(m_listResults);
    delete m_listResults->takeItem(static_cast<int>(row));
  }
  --g_nAsyncRows;
  AddTextRow(moved);
}

void CConfigDlg::SaveConfigRow(size_t row, const PrinterValues& wanted) {
  SettingsRequest request{wanted, std::nullopt};
  Outcome outcome = WriteConfigRow(m_printers.Row(row), request);
  // The row holds the printer as it answered; a refused printer answered with its record,
  // password included, from which the retry with the typed password starts.
  if (outcome.readBack) (void)m_printers.Update(row, *outcome.readBack);
  if (outcome.kind == OutcomeKind::kRefused && outcome.code == SET_ERR_PASSWORD) {
    ShowWriteOutcome(outcome, PrinterFamily::kConfig);
    const std::optional<QByteArray> typed = AskPassword(this, m_nCodePage, PASSWORD_SIZE);
    if (!typed) {
      ShowAnsweredAddresses(outcome);
      return;
    }
    request.password = typed->toStdString();
    outcome = WriteConfigRow(m_printers.Row(row), request);
    if (outcome.readBack) (void)m_printers.Update(row, *outcome.readBack);
  }
  if (!outcome.Stored()) {
    ShowWriteOutcome(outcome, PrinterFamily::kConfig);
    ShowAnsweredAddresses(outcome);
    return;
  }
  g_bSaveDone = SAVE_CONFIRMED;
  RunModalStatus(MODE_SAVING);
  UpdateData(false);
}

Outcome CConfigDlg::WriteConfigRow(const FoundPrinter& printer, const SettingsRequest& request) {
  // The worker works on copies; the window's table changes once it has returned.
  const FoundPrinter target = printer;
  return RunOperation([&] { return WriteConfigSettings(m_scope, target, request); });
}

void CConfigDlg::ShowWriteOutcome(const Outcome& outcome, PrinterFamily family) {
  QStringList messages;
  const bool text = family == PrinterFamily::kText;
  switch (outcome.kind) {
    case OutcomeKind::kStored:
      return;
    case OutcomeKind::kKept:
      messages << (outcome.detail.empty() ? TextFor(TEXT_SAVE_NOT_VERIFIED, m_nCodePage)
                                          : TextFor(TEXT_SAVE_KEPT, m_nCodePage)
                                                .arg(QString::fromStdString(outcome.detail)));
      break;
    case OutcomeKind::kRefused:
      if (outcome.code == SET_ERR_PASSWORD) {
        messages << QString::fromLatin1(TEXT_PASSWORD_MISMATCH.english);
      } else {
        messages << TextFor(TEXT_SAVE_REFUSED_STATUS, m_nCodePage)
                        .arg(QString::fromStdString(outcome.detail));
      }
      break;
    case OutcomeKind::kRejected:
      if (outcome.code == SET_ERR_BAD_ADDRESS) {
        messages << QString::fromLatin1(TEXT_WRONG_LOCAL_IP.english);
      } else if (outcome.code == 0) {
        messages << TextFor(TEXT_WRONG_GATEWAY, m_nCodePage);
      } else {
        for (const std::string& message : WriteFailureMessages(outcome.code, 0))
          messages << QString::fromStdString(message);
      }
      break;
    case OutcomeKind::kNoAnswer:
    case OutcomeKind::kFailed:
      // A text printer's silence the status dialog has said, its socket's failure the socket.
      if (text) return;
      for (const std::string& message : WriteFailureMessages(outcome.code, outcome.systemError))
        messages << QString::fromStdString(message);
      break;
  }
  for (const QString& message : messages) ShowMessageBox(this, message, QMessageBox::Warning);
}

void CConfigDlg::ShowAnsweredAddresses(const Outcome& outcome) {
  if (outcome.readBack) {
    const PrinterValues answered = outcome.readBack->Values();
    m_ipAddress->SetAddress(NetworkToHost32(answered.ip));
    m_ipMask->SetAddress(NetworkToHost32(answered.mask));
  }
  UpdateData(false);
}

void CConfigDlg::RunModalStatus(int mode) {
  CProgressDlg status(this);
  if (status.SetMode(mode)) status.exec();
}
