// Find in the result list: Ctrl+F (or the list menu's Find...) asks for part of a printer's
// MAC or IP address and selects the next row that has it; F3 goes on from the selected row
// with the same text, wrapping around. Typing in the list itself still jumps by the rows'
// text, as a list does.
#include "app/config_dlg.h"
#include "app/find_dlg.h"
#include "app/message_box.h"
#include "app/texts.h"

void CConfigDlg::FindInList() {
  CFindDlg ask(this, m_nCodePage, m_strFind);
  if (ask.exec() != QDialog::Accepted || ask.Text().isEmpty()) return;
  m_strFind = ask.Text();
  FindNextInList();
}

void CConfigDlg::FindNextInList() {
  if (m_strFind.isEmpty()) {
    FindInList();
    return;
  }
  const int row = m_printerList->FindNext(m_strFind, static_cast<int>(SelectedRow()));
  if (row < 0) {
    ShowMessageBox(this, TextFor(TEXT_FIND_NOT_FOUND, m_nCodePage).arg(m_strFind),
                   QMessageBox::Information);
    return;
  }
  ChooseResultRow(row);
}

void CConfigDlg::ChooseResultRow(int row) {
  const QModelIndex index = m_printerList->index(row);
  m_listResults->setCurrentIndex(index);  // the user's choice: the printer's fields show it
  m_listResults->scrollTo(index);
  m_listResults->setFocus();
}
