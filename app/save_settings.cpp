// The Save button: the settings shown in the printer information group go to the selected
// printer through the engine, which checks, writes and verifies them. A text printer's write
// is the engine's session: sent on the window's socket, fed the answers that arrive while the
// status dialog waits and the time, it alone decides how the save ended. A configuration
// printer's write blocks until its answer. "Save Completed !!!" shows only when the printer,
// read back, holds what was saved; otherwise the window says what the printer did. A write
// that the printer refuses for its password is repeated once with a password the user types;
// one that would give the printer an address another host holds, or one that could not be
// checked, is made only when the user says so.
#include <optional>

#include "app/config_dlg.h"
#include "app/message_box.h"
#include "app/password_prompt.h"
#include "app/progress_dlg.h"
#include "app/texts.h"
#include "common/byte_reader.h"
#include "common/clock.h"
#include "common/code_page.h"
#include "common/ipv4_text.h"
#include "common/mac_text.h"
#include "engine/outcome_text.h"

void CConfigDlg::SaveSettings() {
  if (!UpdateData(true)) return;
  const long row = SelectedRow();
  if (row < 0) {
    ShowMessageBox(this, QString::fromLatin1(TEXT_CANNOT_FIND_MAC.english), QMessageBox::Warning);
    return;
  }
  const FoundPrinter& printer = Printers().Row(static_cast<size_t>(row));
  SettingsRequest request{m_settings->TypedValues(), std::nullopt, false};
  if (!printer.IsText()) request.values.dhcp.reset();  // a configuration printer has no switch
  if (printer.IsText()) {
    SaveTextRow(static_cast<size_t>(row), request);
  } else {
    SaveConfigRow(static_cast<size_t>(row), request);
  }
}

bool CConfigDlg::AllowAddressInDoubt(const Outcome& refused, SettingsRequest* request) {
  if (!refused.AddressInDoubt()) return false;
  const QString address = QString::fromStdString(FormatIpv4(request->values.ip));
  const bool held = refused.reason == OutcomeReason::kAddressHeld;
  const bool yes =
      held ? AskYesNo(this,
                      TextFor(TEXT_ADDRESS_IN_USE, m_nCodePage)
                          .arg(address, QString::fromStdString(FormatMac(refused.holder.data()))),
                      TextFor(TEXT_ADDRESS_IN_USE_CAPTION, m_nCodePage))
           : AskYesNo(this, TextFor(TEXT_ADDRESS_UNCHECKED_QUESTION, m_nCodePage).arg(address),
                      TextFor(TEXT_ADDRESS_UNCHECKED_CAPTION, m_nCodePage));
  request->allowHeldAddress = yes;
  return yes;
}

void CConfigDlg::SaveTextRow(size_t row, SettingsRequest request) {
  if (!m_pSocket) {
    ShowMessageBox(this, QString::fromLatin1(TEXT_SAVE_NO_SOCKET.english), QMessageBox::Warning);
    return;
  }
  const FoundPrinter printer = Printers().Row(row);  // the worker works on a copy
  const SendScope scope = m_search.Scope();
  std::optional<Outcome> refused;
  RunBlocking([&] { refused = CheckWrite(scope, printer, request); });
  if (refused && AllowAddressInDoubt(*refused, &request)) refused.reset();
  if (refused) {
    // An address in doubt that the user keeps off the printer says nothing more.
    if (!refused->AddressInDoubt()) ShowOutcome(*refused);
    return;
  }
  m_textSave.emplace(printer, request.values);
  // The write leaves by the interface its printer answered on, and only its answers there
  // count. A request that cannot go out is reported; the save then ends unacknowledged.
  if (const int error = m_pSocket->SendRequest(m_textSave->Request(MillisecondClock()),
                                               scope.RoutesTo(printer.interfaceIndex))) {
    ReportSocketFailure(TEXT_SOCKET_SEND_FAILED.english, error);
  }
  m_textSave->Sent(MillisecondClock());
  WaitForTextSave();
  RunModalStatus(MODE_SAVING, [this] {
    if (!m_textSave || !m_textSave->Done()) return StatusState::kWorking;
    return m_textSave->Result().Done() ? StatusState::kSucceeded : StatusState::kFailed;
  });
  // A save whose printer answered without storing the settings says what it did; one that
  // got no acknowledgement in time has said so in the status dialog.
  if (m_textSave && m_textSave->Done()) {
    const Outcome outcome = m_textSave->Result();
    if (!outcome.Done() && outcome.reason != OutcomeReason::kNotAcknowledged) ShowOutcome(outcome);
  }
  UpdateData(false);
}

void CConfigDlg::WaitForTextSave() {
  if (!m_textSave || m_textSave->Done()) return;
  m_saveTimer->start(static_cast<int>(m_textSave->Remaining(MillisecondClock())));
}

void CConfigDlg::OnTextSaveTime() {
  if (!m_textSave || m_textSave->Done()) return;
  if (m_textSave->OnTime(MillisecondClock())) {
    FinishTextSave();
  } else {
    WaitForTextSave();
  }
}

bool CConfigDlg::TakeSaveReply(const TextReply& reply) {
  if (!m_textSave) return false;
  switch (m_textSave->OnReply(reply, MillisecondClock())) {
    case TextSettingsWrite::Step::kIgnored:
      return false;
    case TextSettingsWrite::Step::kAcknowledged: {
      // Reply handling shows no message: a read-back that cannot go out ends the save as
      // not verified, and the status dialog says so.
      const bool sent = m_pSocket && m_pSocket->SendRequest(
                                         m_textSave->ReadBackRequest(MillisecondClock()),
                                         m_search.Scope().RoutesTo(m_textSave->Interface())) == 0;
      m_textSave->ReadBackSent(sent, MillisecondClock());
      if (m_textSave->Done()) {
        FinishTextSave();
      } else {
        WaitForTextSave();
      }
      return true;
    }
    case TextSettingsWrite::Step::kSettling:
      WaitForTextSave();
      return true;
    case TextSettingsWrite::Step::kDone:
      FinishTextSave();
      return true;
  }
  return false;
}

void CConfigDlg::FinishTextSave() {
  m_saveTimer->stop();
  const Outcome outcome = m_textSave->Result();
  if (!outcome.readBack) return;
  const long row = Printers().Find(*outcome.readBack);
  if (row >= 0) ShowTextReadBack(static_cast<size_t>(row), *outcome.readBack);
}

void CConfigDlg::ShowTextReadBack(size_t row, const FoundPrinter& readBack) {
  // The printer that answered last moves to the end of the list, and row 0 is shown.
  ShowAddedTextRow(m_printerList->Update(row, readBack));
}

void CConfigDlg::SaveConfigRow(size_t row, SettingsRequest request) {
  Outcome outcome = WriteConfigRow(Printers().Row(row), request);
  if (AllowAddressInDoubt(outcome, &request))
    outcome = WriteConfigRow(Printers().Row(row), request);
  // An address in doubt that the user keeps off the printer says nothing more.
  if (outcome.AddressInDoubt()) return;
  // The row holds the printer as it answered; a refused printer answered with its record,
  // password included, from which the retry with the typed password starts.
  if (outcome.readBack) (void)m_printerList->Update(row, *outcome.readBack);
  if (outcome.reason == OutcomeReason::kWrongPassword) {
    ShowOutcome(outcome);
    const std::optional<QByteArray> typed = AskPassword(this, m_nCodePage, PASSWORD_SIZE);
    if (!typed) {
      ShowAnsweredAddresses(outcome);
      return;
    }
    request.password = typed->toStdString();
    outcome = WriteConfigRow(Printers().Row(row), request);
    if (outcome.readBack) (void)m_printerList->Update(row, *outcome.readBack);
  }
  if (!outcome.Done()) {
    ShowOutcome(outcome);
    ShowAnsweredAddresses(outcome);
    return;
  }
  RunModalStatus(MODE_SAVING, [] { return StatusState::kSucceeded; });
  UpdateData(false);
}

Outcome CConfigDlg::WriteConfigRow(const FoundPrinter& printer, const SettingsRequest& request) {
  // The worker works on copies; the window's table changes once it has returned.
  const FoundPrinter target = printer;
  const SendScope scope = m_search.Scope();
  return RunOperation([&] { return WriteConfigSettings(scope, target, request); });
}

void CConfigDlg::ShowOutcome(const Outcome& outcome) {
  const bool korean = m_nCodePage == CODE_PAGE_KOREAN;
  // A connection that was never made is reported as the connect's own error.
  const bool connect = outcome.reason == OutcomeReason::kNotConnected ||
                       outcome.reason == OutcomeReason::kTimedOut ||
                       outcome.reason == OutcomeReason::kConnectionRefused;
  for (const std::string& message : OutcomeMessages(outcome, korean)) {
    if (connect) {
      ShowMessageBox(this, QString::fromStdString(message), QMessageBox::NoIcon,
                     TextFor(CONNECT_ERROR_CAPTION, m_nCodePage));
    } else {
      ShowMessageBox(this, QString::fromStdString(message), QMessageBox::Warning);
    }
  }
}

void CConfigDlg::ShowAnsweredAddresses(const Outcome& outcome) {
  if (outcome.readBack) m_settings->ShowAnsweredAddresses(outcome.readBack->Values());
  UpdateData(false);
}

void CConfigDlg::RunModalStatus(int mode, std::function<StatusState()> state) {
  CProgressDlg status(this);
  status.Watch(std::move(state));
  if (status.SetMode(mode)) status.exec();
}
