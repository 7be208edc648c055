// The window's side of the result list's menu (CListMenu): the requests that open it (a
// right-click on the list, the menu key or Shift+F10), for the row they are for, and Save
// list as, every listed printer saved as CSV or JSON, the same bytes that netvora-cli search
// --csv or --json prints for the same printers (the engine's one writer).
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <sstream>

#include "app/config_dlg.h"
#include "app/file_dialog.h"
#include "app/message_box.h"
#include "app/texts.h"
#include "engine/printer_list.h"

namespace {

// The file types of Save list as, in the order the dialog offers them.
enum ListFileType { LIST_FILE_CSV = 0, LIST_FILE_JSON = 1 };

}  // namespace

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
  std::optional<FoundPrinter> printer;
  if (row >= 0 && static_cast<size_t>(row) < Printers().Size()) {
    printer = Printers().Row(static_cast<size_t>(row));
  }
  m_listMenu->OpenFor(std::move(printer), globalPos);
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
