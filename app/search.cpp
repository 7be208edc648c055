// The Search button and the result list: both printer families are asked, out of every
// interface; configuration rows come first, sorted by MAC, and text rows follow as their
// replies arrive. The list shows the window's table of found printers row for row; each
// row's tooltip names the interface its printer answered on (and the address asked, after a
// search at an address). The text-protocol socket opens with every search and hears replies
// until the next one.
#include "engine/search.h"

#include <QSignalBlocker>
#include <new>
#include <utility>

#include "app/address_search_dlg.h"
#include "app/config_dlg.h"
#include "app/message_box.h"
#include "app/progress_dlg.h"
#include "app/status_words.h"
#include "app/texts.h"
#include "common/byte_reader.h"
#include "common/clock.h"
#include "common/ipv4_text.h"
#include "controls/icon_resources.h"

void CConfigDlg::StartSearch() {
  ListScope();
  SearchInScope();
}

void CConfigDlg::SearchAtAddress() {
  CAddressSearchDlg ask(this, m_nCodePage);
  if (ask.exec() != QDialog::Accepted) return;
  SetScope(DirectedScope({HostToNetwork32(ask.Address())}));
  SearchInScope();
}

void CConfigDlg::SearchInScope() {
  ResetRows();
  m_btnSearch->setFont(font());
  m_btnSearch->SetIcon(IDI_SEARCH_BUSY, 32, 32);
  m_btnSearch->SetFlat(false, true);
  repaint();  // the busy icon shows before the blocking work starts
  g_bSearchDone = 0;
  ShowSearchStatus();
  BroadcastTextSearch();
  g_dwLastSearchTime = MillisecondClock();
  RunConfigSearch();
  g_dwLastSearchTime = MillisecondClock();
  g_bSearchDone = 1;
  SelectionChanged();
  m_btnSearch->setFont(font());
  m_btnSearch->SetIcon(IDI_SEARCH, 32, 32);
  m_btnSearch->SetFlat(false, true);
  UpdateData(false);
}

int CConfigDlg::RunConfigSearch() {
  std::vector<FoundPrinter> found;
  SearchReport report;
  // A failed exchange finds nothing; the text printers are listed all the same.
  RunBlocking([&] { (void)SearchConfigPrinters(m_scope, &found, &report); });
  const size_t rows = found.size();
  m_printers.ListConfigPrinters(std::move(found));
  UpdateData(false);
  if (rows == 0) {
    g_nSyncRows = 0;
    return 0;
  }
  for (size_t row = 0; row < rows; ++row) InsertResultRow(row);
  g_nSyncRows = static_cast<int>(rows);
  SelectResultRow(0);
  SelectionChanged();
  return 0;
}

void CConfigDlg::AddTextRow(size_t row) {
  InsertResultRow(row);
  ShowReplyFields(m_printers.Row(row));
  ++g_nAsyncRows;
  g_dwLastSearchTime = MillisecondClock();
  SelectResultRow(0);
  SelectionChanged();
  UpdateData(false);
}

void CConfigDlg::ResetRows() {
  m_printers.Clear();
  m_pendingSave.reset();  // its printer is no longer listed
  g_nAsyncRows = g_nSyncRows = g_nTotalRows = 0;
  EmptyList(m_listResults);
}

void CConfigDlg::ShowSearchStatus() {
  auto* status = new CProgressDlg(this);  // ends itself and is released when it has
  status->ShowModeless();
}

void CConfigDlg::ListScope() {
  SendScope scope;
  int error = 0;
  // A system that cannot list its interfaces is searched with one plain broadcast.
  (void)ScopeOfEveryInterface(&scope, &error);
  SetScope(std::move(scope));
}

void CConfigDlg::SetScope(SendScope scope) {
  m_scope = std::move(scope);
  // The way a printer answered: the interface, and the address asked when the search was
  // directed rather than broadcast. Worded once per interface, not once per row, so that a
  // flood of answers costs a lookup each.
  QString asked;
  for (uint32_t address : m_scope.directed) {
    asked += (asked.isEmpty() ? "" : ", ") + QString::fromStdString(FormatIpv4(address));
  }
  m_rowTips.clear();
  for (const NetInterface& via : m_scope.all) {
    const QString name = QString::fromStdString(via.name);
    const QString address = QString::fromStdString(FormatIpv4(via.address));
    m_rowTips[via.index] = asked.isEmpty()
                               ? TextFor(TEXT_ROW_INTERFACE, m_nCodePage).arg(name, address)
                               : TextFor(TEXT_ROW_DIRECTED, m_nCodePage).arg(name, address, asked);
  }
  m_directedOnlyTip =
      asked.isEmpty() ? QString() : TextFor(TEXT_ROW_DIRECTED_ONLY, m_nCodePage).arg(asked);
}

void CConfigDlg::InsertResultRow(size_t row) {
  const FoundPrinter& printer = m_printers.Row(row);
  const QSignalBlocker blocker(m_listResults);
  auto* item = new QListWidgetItem(QString::fromStdString(printer.MacText()));
  const auto tip = m_rowTips.find(printer.interfaceIndex);
  const QString& where = tip != m_rowTips.end() ? tip->second : m_directedOnlyTip;
  if (!where.isEmpty()) {
    item->setToolTip(where);
    item->setData(Qt::AccessibleDescriptionRole, where);
  }
  m_listResults->insertItem(static_cast<int>(row), item);
}

void CConfigDlg::SelectResultRow(int row) {
  const QSignalBlocker blocker(m_listResults);
  m_listResults->setCurrentRow(row);
}

long CConfigDlg::SelectedRow() const {
  const int row = m_listResults->currentRow();
  if (row < 0 || static_cast<size_t>(row) >= m_printers.Size()) return -1;
  return row;
}

void CConfigDlg::BroadcastTextSearch() {
  if (m_pSocket) CloseBroadcastSocket();
  std::string digits;  // the first two characters of each part
  if (m_bSearchByMac != 0) {
    for (const QString& part : m_strMac) digits += part.left(2).toLatin1().toStdString();
  }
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
  if (const int error =
          m_pSocket->SendSearch(m_scope.Routes(), m_bSearchByMac != 0 ? &digits : nullptr)) {
    ReportSocketFailure(TEXT_SOCKET_SEND_FAILED.english, error);
  }
}

void CConfigDlg::ReportSocketFailure(const char* format, int error) {
  ShowMessageBox(this, QString::fromLatin1(format).arg(error), QMessageBox::Warning);
}

void CConfigDlg::OnTextReply(const TextReply& reply) {
  if (m_pendingSave && TakeSaveReply(reply)) return;
  // Each printer is listed once, by its first information reply, however often and on
  // however many interfaces it answers.
  const long row = m_printers.AddTextReply(reply);
  if (row >= 0) AddTextRow(static_cast<size_t>(row));
}
