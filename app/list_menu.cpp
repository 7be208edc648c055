/*
 * Context menu of the result list. It is built with English texts and retranslated by ApplyTexts,
 * which also stores the code page used later for the web-page warning. OpenFor keeps a copy of the
 * clicked printer, or none, enables the printer actions to match and pops up. Open Web Page and
 * the two copy actions then act on that copy, while Find and Save List only emit signals for the
 * window.
 */
#include "app/list_menu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

#include "app/desktop_service.h"
#include "app/message_box.h"
#include "app/texts.h"
#include "common/byte_reader.h"
#include "common/host_address.h"
#include "common/ipv4_text.h"

namespace {

// The printer's IP address as the list's fields show it ("198.51.100.2").
QString DottedAddress(const FoundPrinter& printer) {
  return QString::fromStdString(FormatIpv4(printer.Values().ip));
}

}  // namespace

CListMenu::CListMenu(QWidget* parent) : QMenu(parent) {
  setObjectName(QStringLiteral("list_menu"));
  // Each action starts with its English text; ApplyTexts replaces it for the code page.
  const auto addItem = [this](const char* name, const CoreText& text) {
    QAction* action = addAction(QString::fromUtf8(text.english));
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  m_actOpenWebPage = addItem("open_web_page_action", TEXT_MENU_OPEN_WEB_PAGE);
  m_actCopyMac = addItem("copy_mac_action", TEXT_MENU_COPY_MAC);
  m_actCopyIp = addItem("copy_ip_action", TEXT_MENU_COPY_IP);
  addSeparator();
  m_actFind = addItem("find_action", TEXT_MENU_FIND);
  m_actSaveList = addItem("save_list_action", TEXT_MENU_SAVE_LIST);
  connect(m_actOpenWebPage, &QAction::triggered, this, &CListMenu::OpenWebPage);
  connect(m_actCopyMac, &QAction::triggered, this, &CListMenu::CopyMacAddress);
  connect(m_actCopyIp, &QAction::triggered, this, &CListMenu::CopyIpAddress);
  connect(m_actFind, &QAction::triggered, this, &CListMenu::findRequested);
  connect(m_actSaveList, &QAction::triggered, this, &CListMenu::saveListRequested);
}

void CListMenu::ApplyTexts(int codePage) {
  m_nCodePage = codePage;
  setTitle(TextFor(TEXT_LIST_MENU_NAME, codePage));
  setAccessibleName(TextFor(TEXT_LIST_MENU_NAME, codePage));
  // The separator has no entry: only these five actions get texts.
  const std::pair<QAction*, CoreText> items[] = {{m_actOpenWebPage, TEXT_MENU_OPEN_WEB_PAGE},
                                                 {m_actCopyMac, TEXT_MENU_COPY_MAC},
                                                 {m_actCopyIp, TEXT_MENU_COPY_IP},
                                                 {m_actFind, TEXT_MENU_FIND},
                                                 {m_actSaveList, TEXT_MENU_SAVE_LIST}};
  for (const auto& [action, text] : items) action->setText(TextFor(text, codePage));
}

void CListMenu::OpenFor(std::optional<FoundPrinter> printer, const QPoint& globalPos) {
  // A request while the menu is shown is ignored, so the printer it was opened for is not replaced
  // under it.
  if (isVisible()) return;
  m_printer = std::move(printer);
  const bool listed = m_printer.has_value();
  // A browser is sent only to an address that a printer can have: not to the PC itself, to
  // nowhere (0.0.0.0) or to a multicast or reserved address.
  m_actOpenWebPage->setEnabled(
      listed && CheckPeerAddress(NetworkToHost32(m_printer->Values().ip)) == AddressRule::kUsable);
  // The copy actions need only a listed printer, not a usable address.
  m_actCopyMac->setEnabled(listed);
  m_actCopyIp->setEnabled(listed);
  popup(globalPos);
}

void CListMenu::OpenWebPage() {
  if (!m_printer) return;
  const QUrl url(QStringLiteral("http://%1/").arg(DottedAddress(*m_printer)));
  if (!OpenUrlOnDesktop(url)) {
    // The warning names the URL that failed and is shown over the menu's parent.
    ShowMessageBox(parentWidget(),
                   TextFor(TEXT_WEB_PAGE_NOT_OPENED, m_nCodePage).arg(url.toString()),
                   QMessageBox::Warning);
  }
}

void CListMenu::CopyMacAddress() {
  // Without a printer nothing is copied and the clipboard keeps its text.
  if (m_printer) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(m_printer->MacText()));
  }
}

void CListMenu::CopyIpAddress() {
  if (m_printer) QGuiApplication::clipboard()->setText(DottedAddress(*m_printer));
}
