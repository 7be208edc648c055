// CListMenu: the result list's menu, a view with one job: it offers the printer it was
// opened for (its web page in the default browser, its MAC or IP address to the clipboard),
// and asks the window for what acts on the whole list (Find..., Save list as...). The window
// opens it, on a right-click, the menu key or Shift+F10. User-interface thread only.
#pragma once

#include <QAction>
#include <QMenu>
#include <QPoint>
#include <optional>

#include "engine/found_printers.h"

class CListMenu : public QMenu {
  Q_OBJECT

 public:
  explicit CListMenu(QWidget* parent);

  // Its title, accessible name and items in Korean when `codePage` is 949, else in English.
  void ApplyTexts(int codePage);
  // Opens at `globalPos` for `printer` (none: only the items for the whole list act): its
  // items act on that printer as it is now, whatever rows come or go while the menu is
  // open. Does nothing while the menu is open already.
  void OpenFor(std::optional<FoundPrinter> printer, const QPoint& globalPos);
  // Find..., whose key (Ctrl+F) the window also offers outside the menu.
  QAction* FindAction() const { return m_actFind; }

 signals:
  void findRequested();
  void saveListRequested();

 private:
  void OpenWebPage();
  void CopyMacAddress();
  void CopyIpAddress();

  std::optional<FoundPrinter> m_printer;  // the printer the menu acts on
  int m_nCodePage = 0;
  QAction* m_actOpenWebPage;
  QAction* m_actCopyMac;
  QAction* m_actCopyIp;
  QAction* m_actFind;
  QAction* m_actSaveList;
};
