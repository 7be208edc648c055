// The window's menus on the offscreen platform, without a network: the result list's menu and
// the window's menu reached by the keyboard in both languages, the dialog of Search at an
// address and the addresses it takes, and Save list as writing the file type chosen. Nothing
// here sends a datagram: the dialog is tried on its own, and the window's search at an address
// is cancelled.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/address_search_dlg.h"
#include "app/config_dlg.h"
#include "app/file_dialog.h"
#include "app/progress_dlg.h"
#include "common/csv.h"
#include "tests/app/dialog_answerer.h"
#include "tests/app/seam_record.h"
#include "tests/app/test_language.h"

namespace {

// The texts of a menu's items, separators left out.
QStringList ItemTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    // action->text() keeps the & that marks each item's key, so the expected lists below spell
    // each item with it, as "&Find...".
    if (!action->isSeparator()) texts << action->text();
  }
  return texts;
}

// Skips separators the same way as ItemTexts, so entry i of both lists describes the same item,
// and the enabled pattern compared below lines up with the item texts.
QList<bool> ItemsEnabled(const QMenu* menu) {
  QList<bool> enabled;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) enabled << action->isEnabled();
  }
  return enabled;
}

// The main window, shown and active, its result list empty.
struct ShownWindow {
  ShownWindow() {
    dialog.show();
    // The window is activated before anything is typed, because QTest key clicks land on the
    // focused widget; the wait's result is dropped here, and the one test that needs an active
    // window again checks it itself before F3.
    dialog.activateWindow();
    (void)QTest::qWaitForWindowActive(&dialog);
  }
  template <typename T = QWidget>
  T* Find(const char* name) {
    return dialog.findChild<T*>(QString::fromLatin1(name));
  }
  // Built before the constructor body runs, so show() acts on a finished window; it is destroyed
  // with the struct at the end of each test row.
  CConfigDlg dialog;
};

}  // namespace

class ListMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void listMenuOpensByKeyboardWithItsItemsNamed_data();
  void listMenuOpensByKeyboardWithItsItemsNamed();
  void windowMenuReachesSearchAtAnAddressByKeyboard_data();
  void windowMenuReachesSearchAtAnAddressByKeyboard();
  void addressDialogTakesOnlyAPrinterOrBroadcastAddress_data();
  void addressDialogTakesOnlyAPrinterOrBroadcastAddress();
  void saveListWritesTheFileTypeChosen_data();
  void saveListWritesTheFileTypeChosen();
  void saveListReportsAFileItCannotWrite();
  void findOpensByKeyAndFromTheMenuWithItsTextsNamed_data();
  void findOpensByKeyAndFromTheMenuWithItsTextsNamed();

 private:
  // Records what the app reported between init and cleanup; tests compare its messages and opened
  // lists to show that nothing else was reported.
  SeamRecord m_seen;
};

void ListMenuTest::init() {
  // Runs before every data row, so each row starts with an empty record and the default language.
  m_seen.Start();
  ResetLanguage();
}

void ListMenuTest::cleanup() {
  // Stop is called on the type, not on m_seen; the save-dialog handler is cleared so that a later
  // save meets no leftover answer.
  SeamRecord::Stop();
  SetSaveFileDialogHandler(nullptr);
}

void ListMenuTest::listMenuOpensByKeyboardWithItsItemsNamed_data() {
  QTest::addColumn<QString>("locale");
  // Keys and modifiers are stored as int and cast back to Qt::Key and Qt::KeyboardModifiers in the
  // test.
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QStringList>("items");
  const QStringList english{"Open &web page", "Copy &MAC address", "Copy I&P address", "&Find...",
                            "&Save list as..."};
  QTest::newRow("English, Shift+F10") << "en_US.UTF-8" << int(Qt::Key_F10) << int(Qt::ShiftModifier)
                                      << "Printer list menu" << english;
  QTest::newRow("English, menu key") << "en_US.UTF-8" << int(Qt::Key_Menu) << int(Qt::NoModifier)
                                     << "Printer list menu" << english;
  QTest::newRow("Korean") << "ko_KR.UTF-8" << int(Qt::Key_F10) << int(Qt::ShiftModifier)
                          << "프린터 목록 메뉴"
                          << QStringList{"웹 페이지 열기(&W)", "MAC 주소 복사(&M)",
                                         "IP 주소 복사(&P)", "찾기(&F)...",
                                         "목록을 파일로 저장(&S)..."};
}

void ListMenuTest::listMenuOpensByKeyboardWithItsItemsNamed() {
  QFETCH(QString, locale);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, name);
  QFETCH(QStringList, items);
  // UseLanguage returning false means the process cannot switch to the row's locale, so the row is
  // skipped, not failed.
  if (!UseLanguage(locale.toUtf8().constData())) QSKIP("This process runs in another language.");
  ShownWindow window;
  auto* list = window.Find<QListView>("1017_results");
  // The menu exists before it opens, so it can be found now and watched for visibility after the
  // key.
  auto* menu = window.Find<QMenu>("list_menu");
  QVERIFY(menu != nullptr);
  // The key must reach the list itself to open the list's menu, not the window's menu.
  list->setFocus();
  QTest::keyClick(list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  // Polled because the menu opens through the event loop, not within keyClick.
  QTRY_VERIFY(menu->isVisible());
  QCOMPARE(menu->accessibleName(), name);
  QCOMPARE(ItemTexts(menu), items);
  // In the window's font, as the window's other texts.
  QCOMPARE(QFontInfo(menu->font()).family(), QFontInfo(window.dialog.font()).family());
  QCOMPARE(menu->font().pointSize(), window.dialog.font().pointSize());
  // No printer is listed: only the list as a whole can be searched and saved.
  QCOMPARE(ItemsEnabled(menu), (QList<bool>{false, false, false, true, true}));
  // Escape goes to the menu and closes only the menu; with opened still empty, no item ran.
  QTest::keyClick(menu, Qt::Key_Escape);
  QTRY_VERIFY(!menu->isVisible());
  QVERIFY(m_seen.opened.isEmpty());
  // The window's own Escape does nothing: it is still open.
  QVERIFY(window.dialog.isVisible());
}

void ListMenuTest::windowMenuReachesSearchAtAnAddressByKeyboard_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("fieldName");
  // The second item is the same in both rows, so only the first item and the dialog's texts change
  // with the language.
  QTest::newRow("English") << "en_US.UTF-8"
                           << QStringList{"Search at an a&ddress...", "Netvora information(&A)..."}
                           << "Search at an address"
                           << "Address";
  QTest::newRow("Korean") << "ko_KR.UTF-8"
                          << QStringList{"주소로 프린터 검색(&D)...", "Netvora information(&A)..."}
                          << "주소로 프린터 검색"
                          << "주소";
}

void ListMenuTest::windowMenuReachesSearchAtAnAddressByKeyboard() {
  QFETCH(QString, locale);
  QFETCH(QStringList, items);
  QFETCH(QString, caption);
  QFETCH(QString, fieldName);
  if (!UseLanguage(locale.toUtf8().constData())) QSKIP("This process runs in another language.");
  ShownWindow window;
  QStringList offered;
  QFont offeredFont;
  QString shownCaption;
  QString shownFieldName;
  // Handlers answer the popups in the order they are expected: the first receives the window's
  // menu and picks its item with D, the second receives the address dialog and cancels it; the
  // test waits on Done() before comparing what they captured.
  DialogAnswerer answerer({[&](QWidget* popup) {
                             offered = ItemTexts(qobject_cast<QMenu*>(popup));
                             offeredFont = popup->font();
                             QTest::keyClick(popup, Qt::Key_D);  // the item's key
                           },
                           [&](QWidget* dialog) {
                             shownCaption = dialog->windowTitle();
                             // The field's name is read only if the dialog has that field;
                             // otherwise shownFieldName stays empty and the comparison below
                             // fails.
                             if (auto* field = dialog->findChild<CIpAddressField*>(
                                     QStringLiteral("address_search_ip"))) {
                               shownFieldName = field->accessibleName();
                             }
                             QTest::keyClick(dialog, Qt::Key_Escape);  // Cancel
                           }});
  auto* search = window.Find<QPushButton>("1003_search");
  search->setFocus();
  // Shift+F10 on the Search button opens the window's menu, not the list's.
  QTest::keyClick(search, Qt::Key_F10, Qt::ShiftModifier);
  QTRY_VERIFY(answerer.Done());
  QCOMPARE(offered, items);
  QCOMPARE(QFontInfo(offeredFont).family(), QFontInfo(window.dialog.font()).family());
  QCOMPARE(offeredFont.pointSize(), window.dialog.font().pointSize());
  QCOMPARE(shownCaption, caption);
  QCOMPARE(shownFieldName, fieldName);
  // Cancelled: nothing was searched, so no status dialog ever showed and no row came.
  QVERIFY(window.dialog.findChildren<CProgressDlg*>().isEmpty());
  QCOMPARE(window.Find<QListView>("1017_results")->model()->rowCount(), 0);
  QVERIFY(m_seen.messages.isEmpty());

  // While the MAC address search is switched on, Search is off, and so is its address search.
  auto* searchAt = window.Find<QAction>("search_at_address_action");
  // Checked before the key press, so the false values after it come from switching the MAC address
  // search on.
  QVERIFY(searchAt->isEnabled());
  // Switched on from the keyboard: a click's place on the caption depends on the fonts.
  auto* byMac = window.Find<QWidget>("1057_search_by_mac");
  byMac->setFocus();
  // Space toggles the focused option, which switches the MAC address search on.
  QTest::keyClick(byMac, Qt::Key_Space);
  QVERIFY(!search->isEnabled());
  QVERIFY(!searchAt->isEnabled());
}

void ListMenuTest::addressDialogTakesOnlyAPrinterOrBroadcastAddress_data() {
  QTest::addColumn<int>("codePage");
  QTest::addColumn<QString>("typed");  // dotted; "" leaves the field blank
  QTest::addColumn<uint>("accepted");  // the address taken, 0 when refused
  QTest::addColumn<QString>("message");
  // %1 is filled with the typed address, so each refusal names what was typed.
  const QString notOne =
      "%1 is neither a printer's address nor a subnet's broadcast address: nothing was sent.";
  // The first column is the code page passed to the dialog; only the 949 row expects the Korean
  // message, and an empty message means nothing is reported.
  QTest::newRow("a printer behind a router") << 1252 << "203.0.113.2" << 0xCB007102u << "";
  QTest::newRow("its subnet's broadcast") << 1252 << "203.0.113.255" << 0xCB0071FFu << "";
  QTest::newRow("a subnet's broadcast, typed with dots")
      << 1252 << "198.51.100.255" << 0xC63364FFu << "";
  QTest::newRow("an address with a zero part") << 1252 << "10.0.0.0" << 0x0A000000u << "";
  QTest::newRow("blank") << 1252 << "" << 0u << "Please Type the IP Address";
  QTest::newRow("nowhere") << 1252 << "0.0.0.0" << 0u << notOne.arg("0.0.0.0");
  QTest::newRow("the PC itself") << 1252 << "127.0.0.1" << 0u << notOne.arg("127.0.0.1");
  QTest::newRow("multicast") << 1252 << "224.0.0.1" << 0u << notOne.arg("224.0.0.1");
  QTest::newRow("class E") << 1252 << "240.0.0.1" << 0u << notOne.arg("240.0.0.1");
  QTest::newRow("limited broadcast")
      << 1252 << "255.255.255.255" << 0u << notOne.arg("255.255.255.255");
  QTest::newRow("Korean") << 949 << "127.0.0.2" << 0u
                          << "127.0.0.2 주소는 프린터 주소도 서브넷 브로드캐스트 주소도 "
                             "아닙니다. 아무것도 보내지 않았습니다.";
}

void ListMenuTest::addressDialogTakesOnlyAPrinterOrBroadcastAddress() {
  QFETCH(int, codePage);
  QFETCH(QString, typed);
  QFETCH(uint, accepted);
  QFETCH(QString, message);
  // Tried alone, without the window: accepting only sets Address() and hides the dialog.
  CAddressSearchDlg dialog(nullptr, codePage);
  dialog.show();
  dialog.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  auto* field = dialog.findChild<CIpAddressField*>(QStringLiteral("address_search_ip"));
  QVERIFY(field != nullptr);
  QCOMPARE(QApplication::focusWidget(), field->Part(0));  // ready to type
  // Typed as a person types an address: digits and dots, each key to the part that has the
  // focus; then Enter, the Search button.
  for (const QChar c : typed) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCOMPARE(dialog.Address(), quint32(accepted));
  // A refused row expects Rejected while the dialog is still open, since QDialog's result starts
  // out as Rejected.
  QCOMPARE(dialog.result(), accepted != 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
  QCOMPARE(dialog.isVisible(), accepted == 0);  // a refused address keeps the dialog open
  QCOMPARE(m_seen.messages, message.isEmpty() ? QStringList() : QStringList{message});
  // After a refusal the focus is back on the first part, ready for another address.
  if (accepted == 0) QCOMPARE(QApplication::focusWidget(), field->Part(0));
}

void ListMenuTest::saveListWritesTheFileTypeChosen_data() {
  QTest::addColumn<QString>("locale");
  // The filter column is the index into the offered name filters: 0 picks CSV, 1 picks JSON.
  QTest::addColumn<int>("filter");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QStringList>("filters");
  QTest::addColumn<QByteArray>("contents");
  // What netvora-cli search --csv and --json print when no printer answers.
  QTest::newRow("CSV") << "en_US.UTF-8" << 0 << "Save list as"
                       << QStringList{"CSV file (*.csv)", "JSON file (*.json)"}
                       << QByteArray(
                              "family,mac,ip,mask,gateway,port,model,dhcp,firmware,interface\r\n");
  QTest::newRow("Korean") << "ko_KR.UTF-8" << 1 << "목록을 파일로 저장"
                          << QStringList{"CSV 파일 (*.csv)", "JSON 파일 (*.json)"}
                          << QByteArray("[]\n");
}

void ListMenuTest::saveListWritesTheFileTypeChosen() {
  QFETCH(QString, locale);
  QFETCH(int, filter);
  QFETCH(QString, caption);
  QFETCH(QStringList, filters);
  QFETCH(QByteArray, contents);
  if (!UseLanguage(locale.toUtf8().constData())) QSKIP("This process runs in another language.");
  const QTemporaryDir folder;
  // The folder name has a space and the file name has no extension; the file is read back at
  // exactly the path the handler returns.
  QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("printer lists")));
  const QString path = folder.filePath(QStringLiteral("printer lists/site list"));
  // Filled in by the handler, so the test can check what the app asked of the file dialog; parent
  // starts null.
  FileDialogRequest asked{nullptr, {}, {}, {}};
  // Stands in for the file dialog and answers with the path and the row's filter index; cleanup
  // clears it.
  SetSaveFileDialogHandler([&](const FileDialogRequest& request) {
    asked = request;
    return SaveFileChoice{path, filter};
  });
  ShownWindow window;
  auto* list = window.Find<QListView>("1017_results");
  auto* menu = window.Find<QMenu>("list_menu");
  list->setFocus();
  // The menu key alone here; the other save test opens the menu with Shift+F10.
  QTest::keyClick(list, Qt::Key_Menu);
  QTRY_VERIFY(menu->isVisible());
  QTest::keyClick(menu, Qt::Key_S);  // the item's key
  // Polled because the handler runs only once the menu item has been chosen through the event
  // loop.
  QTRY_COMPARE(asked.caption, caption);
  QCOMPARE(asked.nameFilters, filters);
  // The name offered first is printers, with no extension.
  QCOMPARE(asked.fileName, QStringLiteral("printers"));
  QCOMPARE(asked.parent, static_cast<QWidget*>(&window.dialog));

  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  QCOMPARE(written, contents);
  // Read back with real parsers.
  if (filter == 0) {
    std::vector<CsvRow> rows;
    std::string error;
    QVERIFY2(ReadCsv(written.toStdString(), &rows, &error), error.c_str());
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].fields.size(), size_t(10));
  } else {
    // With no callback and exceptions off, nlohmann returns a discarded value on bad input instead
    // of throwing, so is_array fails rather than the test aborting.
    const nlohmann::json parsed = nlohmann::json::parse(written.toStdString(), nullptr, false);
    QVERIFY(parsed.is_array() && parsed.empty());
  }
  // A save that worked reports nothing.
  QVERIFY(m_seen.messages.isEmpty());
}

void ListMenuTest::saveListReportsAFileItCannotWrite() {
  const QTemporaryDir folder;
  // The folder inside the temporary folder is never created, so writing the file must fail.
  const QString path = folder.filePath(QStringLiteral("no such folder/printers.csv"));
  SetSaveFileDialogHandler([&](const FileDialogRequest&) { return SaveFileChoice{path, 0}; });
  ShownWindow window;
  auto* list = window.Find<QListView>("1017_results");
  list->setFocus();
  QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
  auto* menu = window.Find<QMenu>("list_menu");
  QTRY_VERIFY(menu->isVisible());
  QTest::keyClick(menu, Qt::Key_S);
  // Exactly one message; only its start is compared, with the path in native separators, and the
  // whole message is printed if it differs.
  QTRY_COMPARE(m_seen.messages.size(), 1);
  QVERIFY2(
      m_seen.messages[0].startsWith(
          QStringLiteral("The list was not saved to %1: ").arg(QDir::toNativeSeparators(path))),
      qPrintable(m_seen.messages[0]));
  // The failed save leaves no file behind.
  QVERIFY(!QFile::exists(path));
}

void ListMenuTest::findOpensByKeyAndFromTheMenuWithItsTextsNamed_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("fieldName");
  QTest::addColumn<QString>("notFound");
  QTest::newRow("English") << "en_US.UTF-8"
                           << "Find a printer"
                           << "&Part of its MAC or IP address:"
                           << "Part of a MAC or IP address"
                           << "No printer in the list has a MAC or IP address with \"10.1\" in it.";
  QTest::newRow("Korean")
      << "ko_KR.UTF-8"
      << "프린터 찾기"
      << "MAC 주소 또는 IP 주소의 일부(&P):"
      << "MAC 주소 또는 IP 주소의 일부"
      << "목록에 MAC 주소나 IP 주소에 \"10.1\"이(가) 들어 있는 프린터가 없습니다.";
}

void ListMenuTest::findOpensByKeyAndFromTheMenuWithItsTextsNamed() {
  QFETCH(QString, locale);
  QFETCH(QString, caption);
  QFETCH(QString, label);
  QFETCH(QString, fieldName);
  QFETCH(QString, notFound);
  if (!UseLanguage(locale.toUtf8().constData())) QSKIP("This process runs in another language.");
  ShownWindow window;
  // One record per Find dialog, in the order the dialogs opened.
  struct Shown {
    QString caption;
    QString label;
    QString fieldName;
    QString text;  // what the field held when it opened
  };
  std::vector<Shown> shown;
  // Returns a handler that captures typed by value, so each handler keeps its own text after
  // answer returns; shown is captured by reference and outlives both handlers.
  const auto answer = [&](const QString& typed) {
    return [&, typed](QWidget* dialog) {
      // The caption is recorded even when the field is missing, so a wrong dialog still shows up
      // in the comparisons.
      Shown seen{dialog->windowTitle(), {}, {}, {}};
      auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("find_text"));
      if (field != nullptr) {
        seen.fieldName = field->accessibleName();
        seen.text = field->text();
        // The label is the one whose buddy is the field, and its text keeps its & key mark.
        for (const QLabel* text : dialog->findChildren<QLabel*>()) {
          if (text->buddy() == field) seen.label = text->text();
        }
        // The first answer types 10.1; the second types nothing, so the text the field opened with
        // is searched again.
        QTest::keyClicks(field, typed);
      }
      shown.push_back(seen);
      QTest::keyClick(dialog, Qt::Key_Return);  // Find, the default button
    };
  };
  // Ctrl+F anywhere in the window; then the list's menu and its item's key.
  DialogAnswerer byKey({answer(QStringLiteral("10.1"))});
  auto* search = window.Find<QPushButton>("1003_search");
  search->setFocus();
  // Ctrl+F goes to the Search button, not the list, to show it works from elsewhere in the window.
  QTest::keyClick(search, Qt::Key_F, Qt::ControlModifier);
  QTRY_VERIFY(byKey.Done());
  auto* list = window.Find<QListView>("1017_results");
  list->setFocus();
  DialogAnswerer byMenu(
      {[](QWidget* menu) { QTest::keyClick(menu, Qt::Key_F); }, answer(QString())});
  QTest::keyClick(list, Qt::Key_Menu);
  QTRY_VERIFY(byMenu.Done());
  // Two records, one per route to the dialog; polled until both are in.
  QTRY_COMPARE(int(shown.size()), 2);
  for (const Shown& seen : shown) {
    QCOMPARE(seen.caption, caption);
    QCOMPARE(seen.label, label);
    QCOMPARE(seen.fieldName, fieldName);
  }
  QCOMPARE(shown[1].text, QStringLiteral("10.1"));  // the text asked for last, to change or keep
  // No printer is listed: each Find says so in the window, and so does F3.
  // The offscreen platform leaves no window active once a dialog has closed; a desktop makes
  // the window active again.
  window.dialog.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window.dialog));
  // F3 searches again for the last text, 10.1, without a dialog.
  QTest::keyClick(list, Qt::Key_F3);
  // Three identical messages: the search from Ctrl+F, the menu's search with the kept 10.1, and
  // F3.
  QCOMPARE(m_seen.messages, (QStringList{notFound, notFound, notFound}));
}

QTEST_MAIN(ListMenuTest)
#include "list_menu_test.moc"
