// The status dialog as it shows the search or the save it watches, tick by tick, on its own
// one-second timer. The ticks are the dialog's real timer events; what it watches is a state
// the test sets, and each tick asks it once, which shows that the tick came.
#include "app/progress_dlg.h"

#include <QtTest>

#include "tests/app/test_language.h"

namespace {

// Shared with Watched and reset by init before every row; a test sets it after show() to choose
// what the next tick sees.
StatusState g_state = StatusState::kWorking;
// Counts calls to Watched, so a count above zero proves a tick ran.
int g_nAsks = 0;
// A plain function handed to Watch: each call is one ask, counted before the state is returned.
StatusState Watched() {
  ++g_nAsks;
  return g_state;
}

// Long enough for a one-second tick on a loaded machine.
constexpr int TICK_WAIT_MS = 5000;

}  // namespace

class ProgressDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void searchEndsAsTheWatchedSearchSays_data();
  void searchEndsAsTheWatchedSearchSays();
  void nothingFoundShowsTheFirewallHint_data();
  void nothingFoundShowsTheFirewallHint();
  void saveShowsHowTheSaveEnded_data();
  void saveShowsHowTheSaveEnded();
  void firmwareDoneShowsAtOnceWithoutTimer();
};

void ProgressDlgTest::init() {
  ResetLanguage();
  // The globals outlive each test row, so they are reset here before every row.
  g_state = StatusState::kWorking;
  g_nAsks = 0;
}

void ProgressDlgTest::searchEndsAsTheWatchedSearchSays_data() {
  QTest::addColumn<int>("state");
  QTest::addColumn<bool>("visible");
  QTest::addColumn<QString>("line");
  // State is stored as int and cast back; only the succeeded row expects the dialog to close
  // itself.
  QTest::newRow("still searching")
      << int(StatusState::kWorking) << true << "Now searching printers...";
  QTest::newRow("settled with printers: the dialog ends itself")
      << int(StatusState::kSucceeded) << false << "Searching Completed !!!";
  QTest::newRow("settled with none") << int(StatusState::kFailed) << true
                                     << "Cannot search the ethernet printer.\nPlease check the "
                                        "firewall...";
}

void ProgressDlgTest::searchEndsAsTheWatchedSearchSays() {
  QFETCH(int, state);
  QFETCH(bool, visible);
  QFETCH(QString, line);
  CProgressDlg dialog;
  dialog.Watch(Watched);
  dialog.show();
  // Right after show() the timer runs and the busy cursor is on, before anything has been asked.
  QVERIFY(dialog.TimerRunning());
  QVERIFY(dialog.BusyCursorShown());
  QCOMPARE(dialog.StatusText(), QStringLiteral("Now searching printers..."));
  QCOMPARE(dialog.windowTitle(), QStringLiteral("TALVO TECH Ethernet Printer Searching..."));
  QVERIFY(dialog.OkButton()->isHidden());
  // Set after show() but before the first tick, so that tick reads the row's state.
  g_state = static_cast<StatusState>(state);
  QCOMPARE(g_nAsks, 0);  // nothing is asked before the first tick
  QTRY_VERIFY_WITH_TIMEOUT(g_nAsks > 0, TICK_WAIT_MS);
  const bool working = g_state == StatusState::kWorking;
  // A settled state stops the timer and the busy cursor; kWorking keeps both.
  QCOMPARE(dialog.TimerRunning(), working);
  QCOMPARE(dialog.BusyCursorShown(), working);
  QCOMPARE(dialog.isVisible(), visible);
  QCOMPARE(dialog.StatusText(), line);
}

void ProgressDlgTest::nothingFoundShowsTheFirewallHint_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("ok");
  QTest::newRow("English") << "en_US.UTF-8"
                           << "Cannot search the ethernet printer.\nPlease check the firewall..."
                           << "Ethernet Printer Searching Results..."
                           << "OK";
  QTest::newRow("Korean")
      << "ko_KR.UTF-8"
      << "탈보테크 프린터를 찾을 수가 없습니다.\n방화벽이 설정되어 있는 지 확인 바랍니다..."
      << "탈보테크 Ethernet 프린터 검색 결과..."
      << "확인";
}

void ProgressDlgTest::nothingFoundShowsTheFirewallHint() {
  QFETCH(QString, locale);
  QFETCH(QString, line);
  QFETCH(QString, caption);
  QFETCH(QString, ok);
  if (!UseLanguage(locale.toUtf8().constData())) QSKIP("This process runs in another language.");
  // Set before show(), so the very first tick reads the failure.
  g_state = StatusState::kFailed;
  CProgressDlg dialog;
  dialog.Watch(Watched);
  dialog.show();
  // Before the tick the button reads OK, even in Korean; the failed search relabels it.
  QCOMPARE(dialog.OkButton()->text(), QStringLiteral("OK"));
  // Waits for the tick that stops the timer; the dialog stays open with its OK button.
  QTRY_VERIFY_WITH_TIMEOUT(!dialog.TimerRunning(), TICK_WAIT_MS);
  QVERIFY(dialog.isVisible());
  QCOMPARE(dialog.StatusText(), line);
  QCOMPARE(dialog.windowTitle(), caption);
  QCOMPARE(dialog.OkButton()->text(), ok);
  QVERIFY(!dialog.OkButton()->isHidden());
}

void ProgressDlgTest::saveShowsHowTheSaveEnded_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<int>("state");
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<bool>("okShown");
  QTest::newRow("Korean") << "ko_KR.UTF-8" << int(StatusState::kSucceeded)
                          << "프린터에 저장이 완료되었습니다."
                          << "탈보테크 Ethernet 프린터 정보 저장" << true;
  QTest::newRow("not stored") << "en_US.UTF-8" << int(StatusState::kFailed) << "Save Error !!!"
                              << "Save Result" << false;
  QTest::newRow("still waiting") << "en_US.UTF-8" << int(StatusState::kWorking) << "Now saving...."
                                 << "Printer Saving..." << false;
}

void ProgressDlgTest::saveShowsHowTheSaveEnded() {
  QFETCH(QString, locale);
  QFETCH(int, state);
  QFETCH(QString, line);
  QFETCH(QString, caption);
  QFETCH(bool, okShown);
  if (!UseLanguage(locale.toUtf8().constData())) QSKIP("This process runs in another language.");
  CProgressDlg dialog;
  dialog.Watch(Watched);
  // SetMode returns true when the mode is taken, as here before show().
  QVERIFY(dialog.SetMode(MODE_SAVING));
  dialog.show();
  g_state = static_cast<StatusState>(state);
  // Exactly one ask: the state after a single tick is checked, whatever the row.
  QTRY_COMPARE_WITH_TIMEOUT(g_nAsks, 1, TICK_WAIT_MS);
  QCOMPARE(dialog.StatusText(), line);
  QCOMPARE(dialog.windowTitle(), caption);
  QCOMPARE(!dialog.OkButton()->isHidden(), okShown);
  QCOMPARE(dialog.OkButton()->text(), QStringLiteral("OK"));  // "확인" only when nothing was found
  const bool working = g_state == StatusState::kWorking;
  QCOMPARE(dialog.TimerRunning(), working);
  QCOMPARE(dialog.BusyCursorShown(), working);
}

void ProgressDlgTest::firmwareDoneShowsAtOnceWithoutTimer() {
  CProgressDlg dialog;
  // SetMode refuses 2 but takes MODE_FIRMWARE_DONE, so its result tells whether a mode was taken.
  QVERIFY(!dialog.SetMode(2));  // no such mode
  QVERIFY(dialog.SetMode(MODE_FIRMWARE_DONE));
  dialog.show();
  // The mode is read when the window is first shown: a later one is refused.
  QVERIFY(!dialog.SetMode(MODE_SAVING));
  // This mode needs no ticks: the final text, caption and OK button are there right after show().
  QVERIFY(!dialog.TimerRunning());
  QVERIFY(!dialog.OkButton()->isHidden());
  QCOMPARE(
      dialog.StatusText(),
      QStringLiteral(
          "Firmware downloading is completed.\nPlease turn off the printer and turn it on again."));
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Firmware downloading is completed."));
}

QTEST_MAIN(ProgressDlgTest)
#include "progress_dlg_test.moc"
