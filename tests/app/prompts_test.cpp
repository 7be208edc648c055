// The window's own prompts on the offscreen platform, as the user meets them: the password
// entry of a refused save and the file-open dialog of Open Firmware, each driven through its
// real widgets.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "app/config_dlg.h"
#include "app/file_dialog.h"
#include "app/message_box.h"
#include "app/password_prompt.h"
#include "tests/app/test_language.h"

namespace {

// Runs `answer` on the modal dialog that the call about to be made opens.
void AnswerNextDialog(const std::function<void(QWidget*)>& answer) {
  // A zero-delay timer queues the answer, so it runs only once the blocking call below has entered
  // the dialog's own event loop. It must be set up before that call: set up afterwards, it would
  // never run while the dialog waits.
  QTimer::singleShot(0, [answer] {
    QWidget* dialog = QApplication::activeModalWidget();
    QVERIFY(dialog != nullptr);
    answer(dialog);
  });
}

}  // namespace

class PromptsTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls init before every test function. ResetLanguage starts each test in English
  // wherever the language can be switched.
  void init();
  void passwordIsMaskedAndAtMostTenBytes_data();
  void passwordIsMaskedAndAtMostTenBytes();
  void cancelledPasswordGivesNothing();
  void fileDialogOffersTheFiltersAndReturnsThePath();
  void saveDialogGivesTheTypeChosenAndItsExtension();
  void aMessageBoxNeverOpensOnAnother();
};

void PromptsTest::init() { ResetLanguage(); }

// Each row gives the code page to ask in, the text typed, the bytes expected back and the expected
// caption. In the ASCII row, 13 typed characters come back as the first 10.
void PromptsTest::passwordIsMaskedAndAtMostTenBytes_data() {
  QTest::addColumn<int>("codePage");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QByteArray>("password");
  QTest::addColumn<QString>("caption");
  QTest::newRow("ASCII, cut at 10")
      << 1252 << "0123456789abc" << QByteArray("0123456789") << "Printer password";
  // Three bytes each in UTF-8: a fourth would make 12.
  QTest::newRow("Korean") << 949 << "비밀번호" << QString("비밀번").toUtf8() << "프린터 비밀번호";
}

void PromptsTest::passwordIsMaskedAndAtMostTenBytes() {
  QFETCH(int, codePage);
  QFETCH(QString, typed);
  QFETCH(QByteArray, password);
  QFETCH(QString, caption);
  CConfigDlg window;  // the owner, whose keyboard filter must leave Enter to the prompt
  window.show();
  struct Seen {
    QString caption;
    bool masked = false;
    // This starts true, so a dialog that was never inspected fails the check that Ok was disabled.
    bool okWhileEmpty = true;
    bool labelled = false;
  } seen;
  // The checks are read before any key is sent, so the Ok button's state is the one it has while
  // the edit is still empty.
  AnswerNextDialog([&](QWidget* dialog) {
    seen.caption = dialog->windowTitle();
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("password_edit"));
    seen.masked = edit->echoMode() == QLineEdit::Password;
    seen.okWhileEmpty =
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
    seen.labelled = !edit->accessibleName().isEmpty();
    // Each character goes out as a key event carrying its own text, which lets the Korean
    // syllables reach the edit.
    for (const QChar c : typed) {  // keyClicks takes ASCII only
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Return has to accept the prompt through its default button, even with the owner window's
    // keyboard filter in place.
    QTest::keyClick(edit, Qt::Key_Return);
  });
  // AskPassword blocks inside the prompt's loop, and the queued answer runs there. So `seen` is
  // only filled in once this call returns.
  const std::optional<QByteArray> answer = AskPassword(&window, codePage, 10);
  QCOMPARE(seen.caption, caption);
  QVERIFY(seen.masked);
  QVERIFY(!seen.okWhileEmpty);
  QVERIFY(seen.labelled);
  QVERIFY(answer.has_value());
  QCOMPARE(*answer, password);
}

void PromptsTest::cancelledPasswordGivesNothing() {
  AnswerNextDialog([](QWidget* dialog) {
    // Escape rejects the prompt, so the typed "secret" must not come back.
    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("password_edit")), "secret");
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  // With a null parent, the prompt opens with no owner window.
  QVERIFY(!AskPassword(nullptr, 1252, 10).has_value());
}

void PromptsTest::fileDialogOffersTheFiltersAndReturnsThePath() {
  // The empty file is created because the dialog's ExistingFile mode only accepts a file that is
  // there. The folder is removed when `folder` is destroyed.
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("QNEther_v210.bin"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  const QStringList filters{QStringLiteral("Binary File (*.bin)"),
                            QStringLiteral("All Files (*.*)")};
  QStringList offered;
  AnswerNextDialog([&](QWidget* widget) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    QVERIFY(dialog != nullptr);
    offered = dialog->nameFilters();
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();  // as the Open button does
  });
  QCOMPARE(ShowOpenFileDialog(nullptr, filters), path);
  QCOMPARE(offered, filters);

  // A rejected dialog must give an empty string, not the path chosen before.
  AnswerNextDialog([](QWidget* widget) { qobject_cast<QDialog*>(widget)->reject(); });
  QCOMPARE(ShowOpenFileDialog(nullptr, filters), QString());
}

void PromptsTest::saveDialogGivesTheTypeChosenAndItsExtension() {
  const QTemporaryDir folder;
  const QStringList filters{QStringLiteral("CSV file (*.csv)"),
                            QStringLiteral("JSON file (*.json)")};
  struct Seen {
    QString caption;
    QStringList filters;
    bool saving = false;
    QString suggested;
  } seen;
  AnswerNextDialog([&](QWidget* widget) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    QVERIFY(dialog != nullptr);
    seen.caption = dialog->windowTitle();
    seen.filters = dialog->nameFilters();
    seen.saving = dialog->acceptMode() == QFileDialog::AcceptSave;
    // Pointing the dialog at the temporary folder makes the saved path predictable.
    dialog->setDirectory(folder.path());
    // The user picks the second type, then names the file without an extension.
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(types != nullptr && name != nullptr);
    // The name field is read before it is cleared: it should hold the suggested name passed as the
    // last argument.
    seen.suggested = name->text();
    types->setFocus();
    // Down moves the type from index 0 (CSV) to index 1 (JSON). So "site", typed without an
    // extension, should come back as index 1 and "site.json".
    QTest::keyClick(types, Qt::Key_Down);
    name->setFocus();
    name->clear();
    QTest::keyClicks(name, "site");
    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
  });
  const SaveFileChoice choice =
      ShowSaveFileDialog(nullptr, QStringLiteral("Save list as"), filters, "printers");
  QCOMPARE(seen.caption, QStringLiteral("Save list as"));
  QCOMPARE(seen.filters, filters);
  QVERIFY(seen.saving);
  QCOMPARE(seen.suggested, QStringLiteral("printers"));
  QCOMPARE(choice.filter, 1);
  // Both sides are wrapped in QFileInfo, so they are compared as files rather than as exact
  // strings.
  QCOMPARE(QFileInfo(choice.path), QFileInfo(folder.filePath(QStringLiteral("site.json"))));

  AnswerNextDialog([](QWidget* widget) { qobject_cast<QDialog*>(widget)->reject(); });
  // A rejected save dialog gives an empty path.
  QCOMPARE(ShowSaveFileDialog(nullptr, QString(), filters, "printers").path, QString());
}

// The first box blocks in its own loop. The queued callback asks for a second box from inside that
// loop, then accepts the first.
void PromptsTest::aMessageBoxNeverOpensOnAnother() {
  // The real box: what its event loop delivers asks for a second box, which never opens.
  QStringList shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box != nullptr);
    shown << box->text();
    // This call has to return here with the first box still the active modal widget. If a second
    // box opened, it would block in that box's loop.
    ShowMessageBox(nullptr, QStringLiteral("second"), QMessageBox::Warning);
    QCOMPARE(QApplication::activeModalWidget(), box);
    box->accept();
  });
  ShowMessageBox(nullptr, QStringLiteral("first"), QMessageBox::Warning);
  QCOMPARE(shown, QStringList{"first"});
  // Once it has closed, the next box opens.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box != nullptr);
    shown << box->text();
    box->accept();
  });
  // Once "first" has closed, "third" must open normally. `shown` holds only the texts of boxes
  // that really opened.
  ShowMessageBox(nullptr, QStringLiteral("third"), QMessageBox::Warning);
  QCOMPARE(shown, (QStringList{"first", "third"}));
}

// QTEST_MAIN builds the QApplication and runs each private slot. The moc include is needed because
// the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(PromptsTest)
#include "prompts_test.moc"
