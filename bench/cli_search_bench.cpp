// How `netvora-cli search` copes with a big site: 5,000 configuration-protocol and 5,000
// text-protocol printers answering one search as one burst (printer-sim in a namespace lab;
// run as root). For each run: the printers listed of those that answered, the wall time
// from starting the process to its end beside its floor measured in the same run (the last
// answer's arrival at the client's interface plus the quiet time that ends the search:
// 2 s after the last configuration answer, 1.5 s after the last text answer), and the
// process's peak memory. Five runs as the machine is, then five with the bench keeping
// one core busy. Prints each run and the medians.
//   netvora-cli-search-bench [RUNS]   (default 5)
// With `flood N`, a hostile host instead answers one search with N made-up printers of each
// family, each a MAC of its own, over 10 s (printer-sim --flood): the printers listed, the
// search's time from start to end (the goal: within its 10 s ceiling and the output) and its
// peak memory (the goal: under 256 MB).
//   netvora-cli-search-bench flood [N]   (default 1,000,000)
#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "protocol/config_header.h"
#include "protocol/discovery.h"
#include "tests/net/sim_process.h"
#include "textproto/text_exchange.h"
#include "textproto/text_message.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PRINTERS = 5000;  // of each family

double Milliseconds(Clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Watches the client's interface and keeps, for each family, the arrival time of its last
// answer (a UDP datagram from port 50005 or 27700 coming in) and how many came.
class AnswerWatch {
 public:
  // On the calling thread's namespace; false when the packet socket cannot be opened.
  bool Start(const char* interfaceName) {
    m_socket = socket(AF_PACKET, SOCK_DGRAM, htons(ETH_P_IP));
    if (m_socket < 0) return false;
    sockaddr_ll link{};
    link.sll_family = AF_PACKET;
    link.sll_protocol = htons(ETH_P_IP);
    link.sll_ifindex = static_cast<int>(if_nametoindex(interfaceName));
    const int buffer = 8 << 20;
    if (bind(m_socket, reinterpret_cast<sockaddr*>(&link), sizeof link) != 0 ||
        setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer) != 0) {
      return false;
    }
    timeval poll{0, 100000};  // the watch checks for its end ten times a second
    setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &poll, sizeof poll);
    m_thread = std::thread([this] { Watch(); });
    return true;
  }
  ~AnswerWatch() {
    m_bStop.store(true);
    if (m_thread.joinable()) m_thread.join();
    if (m_socket >= 0) close(m_socket);
  }
  // Forgets earlier answers.
  void Reset() {
    for (Family& family : m_families) {
      family.last.store(0);
      family.count.store(0);
    }
  }
  // family 0: configuration protocol, 1: text protocol.
  Clock::time_point LastAnswer(int family) const {
    return Clock::time_point(Clock::duration(m_families[family].last.load()));
  }
  int Answers(int family) const { return m_families[family].count.load(); }

 private:
  void Watch() {
    unsigned char packet[2048];
    while (!m_bStop.load()) {
      sockaddr_ll from{};
      socklen_t length = sizeof from;
      const ssize_t got =
          recvfrom(m_socket, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&from), &length);
      if (got < static_cast<ssize_t>(sizeof(iphdr) + sizeof(udphdr))) continue;
      if (from.sll_pkttype == PACKET_OUTGOING) continue;
      const auto* ip = reinterpret_cast<const iphdr*>(packet);
      if (ip->protocol != IPPROTO_UDP) continue;
      const auto* udp = reinterpret_cast<const udphdr*>(packet + ip->ihl * 4);
      const uint16_t port = ntohs(udp->source);
      if (port != CONFIG_PORT && port != TEXT_PORT) continue;
      Family& family = m_families[port == CONFIG_PORT ? 0 : 1];
      family.last.store(Clock::now().time_since_epoch().count());
      ++family.count;
    }
  }

  int m_socket = -1;
  std::thread m_thread;
  std::atomic<bool> m_bStop{false};
  struct Family {
    std::atomic<Clock::rep> last{0};
    std::atomic<int> count{0};
  };
  Family m_families[2];
};

struct SearchRun {
  int status = -1;
  int configs = 0;  // CSV records of each family
  int texts = 0;
  long peakKb = 0;  // the process's peak resident memory
  std::string err;
};

int CountLines(const std::string& text, const char* start) {
  int count = 0;
  const std::string needle = std::string("\n") + start;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
    ++count;
  return count;
}

// Runs netvora-cli search --csv in this thread's namespace.
SearchRun RunSearch() {
  SearchRun run;
  int output[2];
  int errors[2];
  if (pipe(output) != 0 || pipe(errors) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  posix_spawn_file_actions_addclose(&actions, errors[0]);
  char program[] = NETVORA_CLI_PATH;
  char verb[] = "search";
  char csv[] = "--csv";
  char* argv[] = {program, verb, csv, nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  close(errors[1]);
  std::string text;
  char buffer[65536];
  for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  for (ssize_t got; (got = read(errors[0], buffer, sizeof buffer)) > 0;)
    run.err.append(buffer, got);
  close(output[0]);
  close(errors[0]);
  int status = -1;
  rusage usage{};
  if (spawned != 0 || wait4(child, &status, 0, &usage) != child) return run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.configs = CountLines(text, "config,");
  run.texts = CountLines(text, "text,");
  run.peakKb = usage.ru_maxrss;
  return run;
}

// Keeps one core busy while it lives.
class BusyCore {
 public:
  BusyCore()
      : m_thread([this] {
          volatile uint64_t spins = 0;
          while (!m_bStop.load(std::memory_order_relaxed)) spins = spins + 1;
        }) {}
  ~BusyCore() {
    m_bStop.store(true);
    m_thread.join();
  }

 private:
  std::atomic<bool> m_bStop{false};
  std::thread m_thread;
};

struct Series {
  std::vector<double> measured, floors, ratios, peaksMb;
  bool allListed = true;
};

// One run: false when it failed.
bool MeasureRun(AnswerWatch* watch, const char* load, int run, Series* series) {
  watch->Reset();
  const Clock::time_point start = Clock::now();
  const SearchRun search = RunSearch();
  const Clock::time_point end = Clock::now();
  const Clock::time_point lastConfig = watch->LastAnswer(0);
  const Clock::time_point lastText = watch->LastAnswer(1);
  if (search.status != 0 || lastConfig < start || lastText < start) {
    std::fprintf(stderr, "netvora-cli-search-bench: %s run %d: status %d, answers not seen\n%s",
                 load, run, search.status, search.err.c_str());
    return false;
  }
  const double floor = std::max(Milliseconds(lastConfig - start) + SEARCH_QUIET_MS,
                                Milliseconds(lastText - start) + TEXT_SEARCH_QUIET_MS);
  series->measured.push_back(Milliseconds(end - start));
  series->floors.push_back(floor);
  series->ratios.push_back(series->measured.back() / floor);
  series->peaksMb.push_back(static_cast<double>(search.peakKb) / 1024);
  series->allListed = series->allListed && search.configs == PRINTERS && search.texts == PRINTERS;
  std::printf(
      "%s run %d: listed %d of %d configuration printers (%d answers seen) and %d of %d text "
      "printers (%d answers seen); search %.0f ms, floor %.0f ms, ratio %.3f; peak memory "
      "%.1f MB%s%s\n",
      load, run, search.configs, PRINTERS, watch->Answers(0), search.texts, PRINTERS,
      watch->Answers(1), series->measured.back(), floor, series->ratios.back(),
      series->peaksMb.back(), search.err.empty() ? "" : "; stderr: ", search.err.c_str());
  std::fflush(stdout);
  return true;
}

void PrintMedians(const char* load, int runs, const Series& series) {
  std::printf(
      "%s, median of %d runs: search %.0f ms, floor %.0f ms, ratio %.3f (goal: at most 1.05); "
      "peak memory %.1f MB (goal: at most 64 MB); every printer listed in every run: %s\n",
      load, runs, Median(series.measured), Median(series.floors), Median(series.ratios),
      Median(series.peaksMb), series.allListed ? "yes" : "NO");
}

}  // namespace

// The flood: one search against printer-sim --flood `count`.
int MeasureFlood(const NetnsLab& lab, long count) {
  const SimProcess sim(lab, "--silent --flood " + std::to_string(count));
  if (!sim.Listening() || !lab.EnterClient()) {
    std::fprintf(stderr, "netvora-cli-search-bench: the lab's simulator did not start\n");
    return 2;
  }
  const Clock::time_point start = Clock::now();
  const SearchRun search = RunSearch();
  const double seconds = Milliseconds(Clock::now() - start) / 1000;
  std::printf(
      "flood of %ld printers of each family: exit %d; listed %d configuration and %d text "
      "printers; search %.1f s (goal: within its 10 s ceiling and the output); peak memory "
      "%.1f MB (goal: under 256 MB)\nstderr: %s",
      count, search.status, search.configs, search.texts, seconds,
      static_cast<double>(search.peakKb) / 1024, search.err.c_str());
  return search.status == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  std::string why;
  const auto lab = NetnsLab::Create(&why);
  if (!lab) {
    std::fprintf(stderr, "netvora-cli-search-bench: %s\n", why.c_str());
    return 2;
  }
  if (argc > 1 && std::string(argv[1]) == "flood")
    return MeasureFlood(*lab, argc > 2 ? std::max(1L, std::atol(argv[2])) : 1000000L);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string count = std::to_string(PRINTERS);
  const SimProcess sim(*lab, "--printers " + count + " --text-printers " + count);
  AnswerWatch watch;
  if (!sim.Listening() || !lab->EnterClient() || !watch.Start(LAB_CLIENT_INTERFACE)) {
    std::fprintf(stderr, "netvora-cli-search-bench: the lab's simulator or watch did not start\n");
    return 2;
  }
  Series idle, busy;
  for (int run = 1; run <= runs; ++run) {
    if (!MeasureRun(&watch, "as the machine is", run, &idle)) return 1;
  }
  {
    const BusyCore spinner;
    for (int run = 1; run <= runs; ++run) {
      if (!MeasureRun(&watch, "one core kept busy", run, &busy)) return 1;
    }
  }
  PrintMedians("as the machine is", runs, idle);
  PrintMedians("one core kept busy", runs, busy);
  return 0;
}
