// The search for one text-protocol printer by its hardware address: the six address
// parts, the "Search using MAC Address" switch and Read.
#include "app/config_dlg.h"
#include "app/message_box.h"
#include "app/texts.h"

void CConfigDlg::MacSearchToggled() {
  ReadControls(false);
  const bool byMac = m_searchBar->SearchByMac();
  m_searchBar->EnableSearchByMac(byMac);
  m_actSearchAtAddress->setEnabled(!byMac);  // a search, as Search is
  UpdateData(false);
}

void CConfigDlg::MacPartChanged(int part) {
  ReadControls(false);
  m_searchBar->StepFocusAfterEdit(part);
  if (part > 0 || m_searchBar->MacPartLength(part) == MAC_PART_CHARS) UpdateData(false);
}

void CConfigDlg::ReadByMac() {
  ResetRows();
  ShowNoPrinter();
  const std::optional<std::string> digits = m_searchBar->MacDigits();
  if (!digits) {
    UpdateData(false);
    ShowMessageBox(this, QString::fromLatin1(TEXT_MAC_INPUT_MISSING.english), QMessageBox::NoIcon,
                   QString::fromLatin1(TEXT_MAC_INPUT_CAPTION.english));
    return;
  }
  BeginSearch(EveryInterface(), *digits);
}
