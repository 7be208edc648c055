// The Search button and the result list: both printer families are asked, out of every
// interface; configuration rows come first, sorted by MAC, and text rows follow as their
// replies arrive. Each row's tooltip names the interface its printer answered on.
#include <QSignalBlocker>
#include <algorithm>
#include <vector>

#include "app/config_dlg.h"
#include "app/progress_dlg.h"
#include "app/status_words.h"
#include "app/texts.h"
#include "common/clock.h"
#include "common/ipv4_text.h"
#include "common/mac_text.h"
#include "controls/icon_resources.h"
#include "protocol/discovery.h"
#include "textproto/text_message.h"

void CConfigDlg::StartSearch() {
  ResetRows();
  m_btnSearch->setFont(font());
  m_btnSearch->SetIcon(IDI_SEARCH_BUSY, 32, 32);
  m_btnSearch->SetFlat(false, true);
  repaint();  // the busy icon shows before the blocking work starts
  g_bSearchDone = 0;
  ShowSearchStatus();
  m_scope = ListBroadcastScope();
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
  const std::vector<DatagramRoute> routes = m_scope.Routes();
  std::vector<FoundRecord> found;
  int error = 0;
  int result = -1;
  RunBlocking([&] { result = SearchPrintersAlong(SEARCH_MODE_BROADCAST, routes, &found, &error); });
  if (result != 1) found.clear();  // a failed exchange found nothing
  // The exchange files each printer once, whichever interfaces it answered on.
  std::sort(found.begin(), found.end(), [](const FoundRecord& a, const FoundRecord& b) {
    return CompareMac(a.info, b.info) < 0;
  });
  m_pPrinters = std::move(found);
  UpdateData(false);
  if (m_pPrinters.empty()) {
    g_nSyncRows = 0;
    return 0;
  }
  for (const FoundRecord& printer : m_pPrinters) {
    AppendResultRow(QString::fromStdString(FormatMac(printer.info.mac)),
                    RowEntry{ROW_CONFIG, g_nSyncRows, printer.interfaceIndex});
    ++g_nSyncRows;
  }
  SelectResultRow(0);
  SelectionChanged();
  return 0;
}

void CConfigDlg::AddTextRow(uint32_t interfaceIndex) {
  const TextInfo info = DecodeTextInfo(m_strSelEntry.toLatin1().toStdString());
  // The reply was just appended to the store: the row points at the store's last text.
  AppendResultRow(QString::fromStdString(info.macText),
                  RowEntry{ROW_TEXT, m_listReplies->count() - 1, interfaceIndex});
  ShowReplyFields(info);
  ++g_nAsyncRows;
  g_dwLastSearchTime = MillisecondClock();
  SelectResultRow(0);
  SelectionChanged();
  UpdateData(false);
}

void CConfigDlg::ResetRows() {
  m_rowMap.clear();
  g_nAsyncRows = g_nSyncRows = g_nTotalRows = 0;
  EmptyList(m_listResults);
  // Text rows point into the reply store by position, so the store starts empty too.
  EmptyList(m_listReplies);
  m_textMacs.Clear();
}

void CConfigDlg::ShowSearchStatus() {
  auto* status = new CProgressDlg(this);  // ends itself and is released when it has
  status->ShowModeless();
}

void CConfigDlg::AppendResultRow(const QString& text, const RowEntry& entry) {
  const QSignalBlocker blocker(m_listResults);
  auto* item = new QListWidgetItem(text);
  if (const NetInterface* via = m_scope.Find(entry.interfaceIndex)) {
    const QString where = TextFor(TEXT_ROW_INTERFACE, m_nCodePage)
                              .arg(QString::fromStdString(via->name),
                                   QString::fromStdString(FormatIpv4(via->address)));
    item->setToolTip(where);
    item->setData(Qt::AccessibleDescriptionRole, where);
  }
  m_listResults->addItem(item);
  m_rowMap.push_back(entry);
}

void CConfigDlg::SelectResultRow(int row) {
  const QSignalBlocker blocker(m_listResults);
  m_listResults->setCurrentRow(row);
}
