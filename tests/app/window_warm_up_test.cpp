// The main window built beside a warm-up of the font configuration, in a process of its own:
// the controls that need no font are built while the warm-up runs, without loading a font,
// and the window waits for the warm-up before its first text.
#include <QFile>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/config_dlg.h"

class WindowWarmUpTest : public QObject {
  Q_OBJECT

 private slots:
  void noFontLoadsBeforeTheWarmUpHasEnded();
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

void WindowWarmUpTest::noFontLoadsBeforeTheWarmUpHasEnded() {
  QVERIFY(!FontFileMapped());
  WarmUp fonts(SlowWarmUp);
  const CConfigDlg dialog(nullptr, &fonts);
  QVERIFY(g_warmUpEnded);  // waited for
  QVERIFY(!fonts.Started());
  QVERIFY(!g_fontMappedDuringWarmUp);
  QVERIFY(FontFileMapped());  // the window's text came after
}

QTEST_MAIN(WindowWarmUpTest)
#include "window_warm_up_test.moc"
