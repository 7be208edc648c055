// How long the window's search takes with many printers answering as one burst (default
// 1,000 configuration-protocol printers and 4 text-protocol printers; arguments: RUNS,
// configuration printers, text printers), in a namespace lab
// (root): from the Search click to the handler's return with every configuration row
// listed, to the settled list (every text row listed too), and to the status dialog
// closing; and whether the window kept painting meanwhile: a timer asks for a repaint every
// 20 ms, and the longest time between two paints of the window from the click to the
// settled list is reported. The exchange itself waits for 2 s after the last new printer,
// the floor of every search. Prints one line per run, then the medians.
// With `flood N [SIZE]`, a hostile host instead answers one search with N made-up printers
// of each family over 10 s (printer-sim --flood), its text replies SIZE bytes long (128
// default; 65,507 runs on past the message): the rows listed, the longest time without a
// paint over the 12 s from the click, and the process's peak memory (the goal: under 300 MB
// and painting).
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/config_dlg.h"
#include "app/message_box.h"
#include "app/progress_dlg.h"
#include "tests/net/sim_peer.h"

namespace {

constexpr int DEFAULT_CONFIG_PRINTERS = 1000;
constexpr int DEFAULT_TEXT_PRINTERS = 4;
constexpr int WAIT_LIMIT_MS = 30000;
constexpr int REPAINT_ASK_MS = 20;
constexpr int FLOOD_WATCH_MS = 12000;  // the flood's 10 s and the search's quiet after it

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool StatusShown(const CConfigDlg& dialog) {
  for (const CProgressDlg* status : dialog.findChildren<CProgressDlg*>()) {
    if (status->isVisible()) return true;
  }
  return false;
}

// The longest time between two paints of the watched widget (or from the start to the
// first paint) since Start.
class PaintGaps : public QObject {
 public:
  void Start() {
    m_clock.start();
    m_last = 0;
    m_longest = 0;
  }
  double LongestMs() const { return std::max(m_longest, m_clock.nsecsElapsed() - m_last) / 1e6; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && m_clock.isValid()) {
      const qint64 now = m_clock.nsecsElapsed();
      m_longest = std::max(m_longest, now - m_last);
      m_last = now;
    }
    return false;
  }

 private:
  QElapsedTimer m_clock;
  qint64 m_last = 0;
  qint64 m_longest = 0;
};

}  // namespace

// The flood: one search against printer-sim --flood `count` --flood-size `size`.
int MeasureFlood(const std::string& count, const std::string& size) {
  std::string why;
  bool noLab = false;
  const auto peer = SimPeer::Launch(
      {"--silent", "--text-printer", "mac=44A8C2000001", "--flood", count, "--flood-size", size},
      &why, &noLab);
  if (!peer) {
    std::fprintf(stderr, "window-search-probe: %s\n", why.c_str());
    return 2;
  }
  CConfigDlg dialog;
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) return 1;
  PaintGaps gaps;
  dialog.installEventFilter(&gaps);
  QTimer repaint;
  QObject::connect(&repaint, &QTimer::timeout, &dialog, [&] { dialog.update(); });
  repaint.start(REPAINT_ASK_MS);
  QElapsedTimer clock;
  clock.start();
  gaps.Start();
  dialog.findChild<QPushButton*>(QStringLiteral("1003_search"))->click();
  QTest::qWait(FLOOD_WATCH_MS - static_cast<int>(clock.elapsed()));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "flood of %s printers of each family, text replies of %s bytes: %d rows listed; longest "
      "time without a paint %.0f ms over %d ms; peak memory %.1f MB (goal: under 300 MB)\n",
      count.c_str(), size.c_str(),
      dialog.findChild<QListView*>(QStringLiteral("1017_results"))->model()->rowCount(),
      gaps.LongestMs(), FLOOD_WATCH_MS, static_cast<double>(usage.ru_maxrss) / 1024);
  return 0;
}

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc > 1 && std::string(argv[1]) == "flood")
    return MeasureFlood(argc > 2 ? argv[2] : "1000000", argc > 3 ? argv[3] : "128");
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int configPrinters = argc > 2 ? std::max(1, std::atoi(argv[2])) : DEFAULT_CONFIG_PRINTERS;
  const int textPrinters = argc > 3 ? std::max(0, std::atoi(argv[3])) : DEFAULT_TEXT_PRINTERS;
  std::vector<std::string> args = {"--printers", std::to_string(configPrinters)};
  if (textPrinters > 0) {
    args.push_back("--text-printers");
    args.push_back(std::to_string(textPrinters));
  }
  std::string why;
  bool noLab = false;
  const auto peer = SimPeer::Launch(args, &why, &noLab);
  if (!peer) {
    std::fprintf(stderr, "window-search-probe: %s\n", why.c_str());
    return 2;
  }
  SetMessageBoxHandler([](const MessageRequest& request) {
    std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
  });
  CConfigDlg dialog;
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) return 1;
  auto* search = dialog.findChild<QPushButton*>(QStringLiteral("1003_search"));
  const QAbstractItemModel* results =
      dialog.findChild<QListView*>(QStringLiteral("1017_results"))->model();
  PaintGaps gaps;
  dialog.installEventFilter(&gaps);
  QTimer repaint;
  QObject::connect(&repaint, &QTimer::timeout, &dialog, [&] { dialog.update(); });
  repaint.start(REPAINT_ASK_MS);
  const int allRows = configPrinters + textPrinters;
  std::vector<double> returned, settled, closed, gap;
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer clock;
    clock.start();
    gaps.Start();
    search->click();
    returned.push_back(clock.nsecsElapsed() / 1e6);
    const int configRows = results->rowCount();
    if (!QTest::qWaitFor([&] { return results->rowCount() == allRows; }, WAIT_LIMIT_MS)) break;
    settled.push_back(clock.nsecsElapsed() / 1e6);
    gap.push_back(gaps.LongestMs());
    if (!QTest::qWaitFor([&] { return !StatusShown(dialog); }, WAIT_LIMIT_MS)) break;
    closed.push_back(clock.nsecsElapsed() / 1e6);
    std::printf(
        "run %d: %d configuration rows when the handler returned after %.0f ms; %d rows "
        "settled after %.0f ms; status dialog closed after %.0f ms; longest time without a "
        "paint %.0f ms\n",
        run + 1, configRows, returned.back(), allRows, settled.back(), closed.back(), gap.back());
  }
  if (closed.size() != static_cast<size_t>(runs)) {
    std::fprintf(stderr, "window-search-probe: the list did not settle (%d of %d rows)\n",
                 results->rowCount(), allRows);
    return 1;
  }
  std::printf(
      "median over %d runs with %d printers: handler returned %.0f ms, list settled %.0f ms, "
      "status dialog closed %.0f ms, longest time without a paint %.0f ms (the exchange's "
      "quiet floor: 2000 ms)\n",
      runs, allRows, Median(returned), Median(settled), Median(closed), Median(gap));
  return 0;
}
