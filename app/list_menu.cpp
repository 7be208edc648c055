// The result list's menu (right-click on the list, the menu key or Shift+F10): the printer's
// web page in the default browser, its MAC or IP address to the clipboard, and every listed
// printer saved as CSV or JSON, the same bytes that netvora-cli search --csv or --json
// prints for the same printers (the engine's one writer).
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <sstream>

#include "app/config_dlg.h"
#include "app/desktop_service.h"
#include "app/file_dialog.h"
#include "app/message_box.h"
#include "app/texts.h"
#include "common/byte_reader.h"
#include "common/host_address.h"
#include "common/ipv4_text.h"
#include "engine/printer_list.h"

namespace {

// The file types of Save list as, in the order the dialog offers them.
enum ListFileType { LIST_FILE_CSV = 0, LIST_FILE_JSON = 1 };

// The printer's IP address as the list's fields show it ("198.51.100.2").
QString DottedAddress(const FoundPrinter& printer) {
  return QString::fromStdString(FormatIpv4(printer.Values().ip));
}

}  // namespace

void CConfigDlg::CreateListMenu() {
  m_listMenu = new QMenu(this);
  m_listMenu->setObjectName(QStringLiteral("list_menu"));
  const auto addItem = [this](const char* name, const CoreText& text,
                              void (CConfigDlg::*handler)()) {
    QAction* action = m_listMenu->addAction(QString::fromUtf8(text.english));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  m_actOpenWebPage =
      addItem("open_web_page_action", TEXT_MENU_OPEN_WEB_PAGE, &CConfigDlg::OpenWebPage);
  m_actCopyMac = addItem("copy_mac_action", TEXT_MENU_COPY_MAC, &CConfigDlg::CopyMacAddress);
  m_actCopyIp = addItem("copy_ip_action", TEXT_MENU_COPY_IP, &CConfigDlg::CopyIpAddress);
  m_listMenu->addSeparator();
  m_actFind = addItem("find_action", TEXT_MENU_FIND, &CConfigDlg::FindInList);
  m_actSaveList = addItem("save_list_action", TEXT_MENU_SAVE_LIST, &CConfigDlg::SavePrinterList);
}

bool CConfigDlg::TakeListMenuRequest(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ContextMenu ||
      (watched != m_listResults && watched != m_listResults->viewport())) {
    return false;
  }
  const auto* request = static_cast<const QContextMenuEvent*>(event);
  // A request from the keyboard (the platform's own for Shift+F10) is for the selected row,
  // wherever the platform places it; a right-click is for the row under the pointer, or the
  // selected row when there is none.
  if (request->reason() == QContextMenuEvent::Keyboard) {
    OpenMenuByKey(m_listResults);
    return true;
  }
  const QPoint at =
      m_listResults->viewport()->mapFrom(static_cast<QWidget*>(watched), request->pos());
  const QModelIndex under = m_listResults->indexAt(at);
  OpenListMenu(under.isValid() ? under.row() : SelectedRow(), request->globalPos());
  return true;
}

void CConfigDlg::OpenListMenu(long row, const QPoint& globalPos) {
  if (m_listMenu->isVisible()) return;
  m_menuPrinter.reset();
  if (row >= 0 && static_cast<size_t>(row) < Printers().Size()) {
    m_menuPrinter = Printers().Row(static_cast<size_t>(row));
  }
  const bool printer = m_menuPrinter.has_value();
  // A browser is sent only to an address that a printer can have: not to the PC itself, to
  // nowhere (0.0.0.0) or to a multicast or reserved address.
  m_actOpenWebPage->setEnabled(printer && CheckPeerAddress(NetworkToHost32(
                                              m_menuPrinter->Values().ip)) == AddressRule::kUsable);
  m_actCopyMac->setEnabled(printer);
  m_actCopyIp->setEnabled(printer);
  m_listMenu->popup(globalPos);
}

void CConfigDlg::OpenMenuByKey(QWidget* control) {
  if (control == m_listResults || control == m_listResults->viewport()) {
    const QModelIndex current = m_listResults->currentIndex();
    const QPoint at = current.isValid() ? m_listResults->visualRect(current).center()
                                        : m_listResults->viewport()->rect().topLeft();
    OpenListMenu(SelectedRow(), m_listResults->viewport()->mapToGlobal(at));
    return;
  }
  // The control's own menu when it has one (an edit's), else its parents' up to the window's.
  const QPoint at = control->rect().center();
  QContextMenuEvent request(QContextMenuEvent::Keyboard, at, control->mapToGlobal(at));
  QCoreApplication::sendEvent(control, &request);
}

void CConfigDlg::OpenWebPage() {
  if (!m_menuPrinter) return;
  const QUrl url(QStringLiteral("http://%1/").arg(DottedAddress(*m_menuPrinter)));
  if (!OpenUrlOnDesktop(url)) {
    ShowMessageBox(this, TextFor(TEXT_WEB_PAGE_NOT_OPENED, m_nCodePage).arg(url.toString()),
                   QMessageBox::Warning);
  }
}

void CConfigDlg::CopyMacAddress() {
  if (m_menuPrinter) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(m_menuPrinter->MacText()));
  }
}

void CConfigDlg::CopyIpAddress() {
  if (m_menuPrinter) QGuiApplication::clipboard()->setText(DottedAddress(*m_menuPrinter));
}

void CConfigDlg::SavePrinterList() {
  const SaveFileChoice choice = ShowSaveFileDialog(
      this, TextFor(TEXT_SAVE_LIST_CAPTION, m_nCodePage),
      {TextFor(TEXT_SAVE_LIST_CSV, m_nCodePage), TextFor(TEXT_SAVE_LIST_JSON, m_nCodePage)},
      QString::fromLatin1(TEXT_SAVE_LIST_FILE_NAME.english));
  if (choice.path.isEmpty()) return;
  // The list as it stands once the file is chosen: rows that came meanwhile are in it.
  std::ostringstream text;
  if (choice.filter == LIST_FILE_JSON) {
    PrintPrinterJson(Printers().Rows(), m_search.Scope(), text);
  } else {
    PrintPrinterCsv(Printers().Rows(), m_search.Scope(), text);
  }
  const std::string bytes = text.str();
  // Written beside the file and then put in its place: a failure leaves the old file whole.
  QSaveFile file(choice.path);
  const bool saved = file.open(QIODevice::WriteOnly) &&
                     file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                         static_cast<qint64>(bytes.size()) &&
                     file.commit();
  if (!saved) {
    ShowMessageBox(this,
                   TextFor(TEXT_LIST_NOT_SAVED, m_nCodePage)
                       .arg(QDir::toNativeSeparators(choice.path), file.errorString()),
                   QMessageBox::Warning);
  }
}
