// What verifying every write costs `netvora-cli apply` on a big site: a plan that changes the
// print port of N printers of one family (printer-sim in a namespace lab; run as root), the
// wall time of the whole apply beside the share of it that the writes spend listening for a
// disagreeing answer after the printer's own (N × ANSWER_SETTLE_MS). Each run moves every
// printer to the other of two ports, so that every row is written. Prints each run and the
// medians, for the configuration family and then the text family.
//   netvora-cli-apply-bench [PRINTERS] [RUNS]   (default 300 and 3)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/settings_write.h"
#include "tests/net/sim_process.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The MACs of one family ("config" or "text") in a search's CSV.
std::vector<std::string> MacsOf(const std::string& csv, const std::string& family) {
  std::vector<std::string> macs;
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(family + ",", 0) != 0) continue;
    const size_t start = family.size() + 1;
    macs.push_back(line.substr(start, line.find(',', start) - start));
  }
  return macs;
}

// A plan that gives every printer of `macs` the print port `port`.
std::string WritePlan(const std::vector<std::string>& macs, int port) {
  const std::string path = TempPath("apply-bench-plan.csv");
  std::ofstream plan(path);
  plan << "mac,port\n";
  for (const std::string& mac : macs) plan << mac << "," << port << "\n";
  return path;
}

// The family's runs: false when one failed.
bool MeasureFamily(const NetnsLab& lab, const std::string& family,
                   const std::vector<std::string>& macs, int runs) {
  const double settleSeconds = macs.size() * ANSWER_SETTLE_MS / 1000.0;
  std::vector<double> seconds;
  for (int run = 1; run <= runs; ++run) {
    const std::string plan = WritePlan(macs, run % 2 == 1 ? 9300 : 9100);
    std::string output;
    const Clock::time_point start = Clock::now();
    const int status =
        lab.RunIn(lab.ClientNamespace(),
                  std::string(NETVORA_CLI_PATH) + " apply --quiet " + plan + " 2>&1", &output);
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    if (status != 0) {
      std::fprintf(stderr, "netvora-cli-apply-bench: %s run %d: exit %d\n%s", family.c_str(), run,
                   status, output.c_str());
      return false;
    }
    std::printf("%s run %d: %zu printers written in %.1f s (%.0f ms each), %.1f s of it settling\n",
                family.c_str(), run, macs.size(), seconds.back(),
                seconds.back() * 1000 / macs.size(), settleSeconds);
    std::fflush(stdout);
  }
  const double median = Median(seconds);
  std::printf(
      "%s, median of %d runs: %.1f s for %zu printers (%.0f ms each); settling %.1f s of it "
      "(%.0f%%), the rest %.1f s\n",
      family.c_str(), runs, median, macs.size(), median * 1000 / macs.size(), settleSeconds,
      100 * settleSeconds / median, median - settleSeconds);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const long printers = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 300;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  if (printers < 1 || printers > 5000 || runs < 1) {
    std::fprintf(stderr, "usage: netvora-cli-apply-bench [PRINTERS 1-5000] [RUNS]\n");
    return 2;
  }
  std::string why;
  const std::unique_ptr<NetnsLab> lab = NetnsLab::Create(&why);
  if (!lab) {
    std::fprintf(stderr, "netvora-cli-apply-bench: %s\n", why.c_str());
    return 2;
  }
  const std::string count = std::to_string(printers);
  const SimProcess sim(*lab, "--printers " + count + " --text-printers " + count);
  std::string csv;
  if (!sim.Listening() || lab->RunIn(lab->ClientNamespace(),
                                     std::string(NETVORA_CLI_PATH) + " search --csv", &csv) != 0) {
    std::fprintf(stderr, "netvora-cli-apply-bench: the lab's printers were not found\n");
    return 2;
  }
  bool measured = true;
  for (const char* family : {"config", "text"}) {
    const std::vector<std::string> macs = MacsOf(csv, family);
    if (macs.size() != static_cast<size_t>(printers)) {
      std::fprintf(stderr, "netvora-cli-apply-bench: %zu of %ld %s printers found\n", macs.size(),
                   printers, family);
      return 2;
    }
    measured = MeasureFamily(*lab, family, macs, runs) && measured;
  }
  return measured ? 0 : 1;
}
