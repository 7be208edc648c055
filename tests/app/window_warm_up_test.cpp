// The main window built beside a warm-up of the font configuration, in a process of its own:
// the controls that need no font are built while the warm-up runs, without loading a font,
// and the window waits for the warm-up before its first text; meanwhile it touches the heap
// that its first paint takes, so a block of its backing store's size takes no fresh pages.
#include <QFile>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/config_dlg.h"
#include "app/startup/heap_warm_up.h"
#include "tests/app/page_faults.h"

class WindowWarmUpTest : public QObject {
  Q_OBJECT

 private slots:
  void noFontLoadsAndTheHeapWarmsWhileTheWarmUpRuns();
};

namespace {

// Whether a font file is mapped into this process; the font engine maps each file it loads.
bool FontFileMapped() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const QByteArray lower = line.toLower();
    for (const char* suffix : {".ttf", ".ttc", ".otf", ".otc", ".pfb"}) {
      if (lower.endsWith(suffix)) return true;
    }
  }
  return false;
}

std::atomic<bool> g_fontMappedDuringWarmUp{false};
std::atomic<bool> g_warmUpEnded{false};

// A warm-up that lasts long enough for the window to build all it can without a font.
void SlowWarmUp() {
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  g_fontMappedDuringWarmUp = FontFileMapped();
  g_warmUpEnded = true;
}

}  // namespace

void WindowWarmUpTest::noFontLoadsAndTheHeapWarmsWhileTheWarmUpRuns() {
  QVERIFY(!FontFileMapped());
  WarmUp fonts(SlowWarmUp);
  const CConfigDlg dialog(nullptr, &fonts);
  QVERIFY(g_warmUpEnded);  // waited for
  QVERIFY(!fonts.Started());
  QVERIFY(!g_fontMappedDuringWarmUp);
  QVERIFY(FontFileMapped());  // the window's text came after
  const long faults = PageFaultsToWriteABlock(FIRST_PAINT_HEAP_BYTES / 2);
  QVERIFY(faults >= 0);
  QVERIFY2(faults < 8, qPrintable(QStringLiteral("%1 page faults").arg(faults)));
}

QTEST_MAIN(WindowWarmUpTest)
#include "window_warm_up_test.moc"
