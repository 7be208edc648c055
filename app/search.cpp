// The Search button and the result list: both printer families are asked, out of every
// interface; configuration rows come first, sorted by MAC, and text rows follow as their
// replies arrive. The search is the engine's session: the window sends its text request on
// its socket, runs its configuration part as a blocking call and feeds it the replies the
// socket hears; the session decides when the search has settled. The list shows the
// session's table of found printers row for row, through the table's model (its rows'
// tooltips name the interface each printer answered on). The
// text-protocol socket opens with every search and hears replies until the next one.
#include <QScopedValueRollback>
#include <new>
#include <utility>

#include "app/address_search_dlg.h"
#include "app/config_dlg.h"
#include "app/message_box.h"
#include "app/progress_dlg.h"
#include "app/texts.h"
#include "common/byte_reader.h"
#include "common/clock.h"
#include "common/code_page.h"
#include "engine/outcome_text.h"
#include "engine/texts.h"

SendScope CConfigDlg::EveryInterface() {
  SendScope scope;
  int error = 0;
  // A system that cannot list its interfaces is searched with one plain broadcast.
  (void)ScopeOfEveryInterface(&scope, &error);
  return scope;
}

void CConfigDlg::StartSearch() { SearchInScope(EveryInterface()); }

void CConfigDlg::SearchAtAddress() {
  CAddressSearchDlg ask(this, m_nCodePage);
  if (ask.exec() != QDialog::Accepted) return;
  SearchInScope(DirectedScope({HostToNetwork32(ask.Address())}));
}

void CConfigDlg::SearchInScope(SendScope scope) {
  ResetRows();
  m_searchBar->ShowSearchBusy(true);
  repaint();  // the busy icon shows before the blocking work starts
  BeginSearch(std::move(scope), std::nullopt);
  RunConfigSearch();
  SelectionChanged();
  m_searchBar->ShowSearchBusy(false);
  UpdateData(false);
}

void CConfigDlg::BeginSearch(SendScope scope, std::optional<std::string> macDigits) {
  m_printerList->StartSearch(
      SearchSession(std::move(scope), std::move(macDigits), MillisecondClock()), m_nCodePage);
  ShowSearchStatus();
  BroadcastTextSearch();
}

void CConfigDlg::RunConfigSearch() {
  ConfigSearchResult result;
  // A failed exchange finds nothing; the text printers are listed all the same.
  const SendScope scope = m_search.Scope();  // the worker works on a copy
  RunBlocking([&] { result = SearchConfigPrinters(scope, m_search.Kept()); });
  const size_t rows = result.rows.size();
  m_printerList->ListConfigPrinters(std::move(result), MillisecondClock());
  UpdateData(false);
  if (rows == 0) return;
  SelectResultRow(0);
  SelectionChanged();
}

void CConfigDlg::ShowAddedTextRow(size_t row) {
  ShowReplyFields(Printers().Row(row));
  SelectResultRow(0);
  SelectionChanged();
  UpdateData(false);
}

void CConfigDlg::ResetRows() {
  m_printerList->Clear();
  m_textSave.reset();  // its printer is no longer listed
}

void CConfigDlg::ShowSearchStatus() {
  auto* status = new CProgressDlg(this);  // ends itself and is released when it has
  status->Watch([this] {
    if (!m_search.Settled(MillisecondClock())) return StatusState::kWorking;
    return Printers().Empty() ? StatusState::kFailed : StatusState::kSucceeded;
  });
  connect(status, &QDialog::finished, this, &CConfigDlg::ReportLostAnswers);
  status->ShowModeless();
}

void CConfigDlg::ReportLostAnswers() {
  if (!m_search.Settled(MillisecondClock())) return;  // closed before the search ended
  const SearchReport report = m_search.Report();
  const uint32_t lost = report.dropped + report.overflow;
  if (lost == 0) return;
  const std::string text = Worded(TEXT_SEARCH_INCOMPLETE, m_nCodePage == CODE_PAGE_KOREAN,
                                  std::to_string(lost), std::to_string(SEARCH_PRINTERS_MAX));
  ShowMessageBox(this, QString::fromStdString(text), QMessageBox::Warning);
}

void CConfigDlg::SelectResultRow(int row) {
  const QScopedValueRollback<bool> byProgram(m_bSelectingRow, true);
  m_listResults->setCurrentIndex(m_printerList->index(row));
}

long CConfigDlg::SelectedRow() const {
  const int row = m_listResults->currentIndex().row();
  if (row < 0 || static_cast<size_t>(row) >= Printers().Size()) return -1;
  return row;
}

void CConfigDlg::BroadcastTextSearch() {
  if (m_pSocket) CloseBroadcastSocket();
  std::unique_ptr<CBroadcastSocket> socket(new (std::nothrow) CBroadcastSocket(this));
  if (!socket) {
    ShowMessageBox(this, QString::fromLatin1(TEXT_SOCKET_ALLOCATE_FAILED.english),
                   QMessageBox::Warning);
    return;
  }
  ChannelFailure failure{};
  if (!socket->Create(TEXT_PORT, &failure)) {
    const CoreText& format = failure.step == ChannelSetup::kCreate      ? TEXT_SOCKET_CREATE_FAILED
                             : failure.step == ChannelSetup::kBroadcast ? TEXT_SET_BROADCAST_FAILED
                                                                        : TEXT_GET_BROADCAST_FAILED;
    socket.reset();  // the port is free again before the message shows
    ReportSocketFailure(format.english, failure.error);
    return;
  }
  m_pSocket = std::move(socket);
  if (const int error = m_pSocket->SendRequest(m_search.TextRequest(MillisecondClock()),
                                               m_search.Scope().Routes())) {
    ReportSocketFailure(TEXT_SOCKET_SEND_FAILED.english, error);
  }
}

void CConfigDlg::ReportSocketFailure(const char* format, int error) {
  ShowMessageBox(this, QString::fromLatin1(format).arg(error), QMessageBox::Warning);
}

void CConfigDlg::OnTextReply(const TextReply& reply) {
  if (TakeSaveReply(reply)) return;
  // Each printer is listed once, by its first information reply, however often and on
  // however many interfaces it answers.
  const long row = m_printerList->AddTextReply(reply, MillisecondClock());
  if (row >= 0) ShowAddedTextRow(static_cast<size_t>(row));
}
