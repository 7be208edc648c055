/*
 * Runs the flash verb. It checks every address and loads the firmware file before any download
 * starts. Then it downloads the file to each printer on a small pool of threads that take the next
 * index from a shared atomic counter. Each download reports through one Reporter, which keeps
 * every text whole across threads and prefixes its lines with the address when several printers
 * are named; with --json it prints one record per printer instead. After all threads join, the
 * outcomes are counted into the summary and the exit status.
 */
#include "cli/flash_command.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "cli/exit_codes.h"
#include "cli/record.h"
#include "cli/run_options.h"
#include "cli/write_report.h"
#include "common/clock.h"
#include "common/option_parser.h"
#include "common/socket_port.h"
#include "engine/firmware.h"
#include "engine/outcome_text.h"
#include "engine/peer_address.h"
#include "engine/texts.h"

namespace {

constexpr const char* FLASH_HELP =
    "Usage: netvora-cli flash --ip A [--ip B ...] [--json] [--quiet] FILE\n"
    "Downloads FILE into the text-protocol printer at each address (TCP port 26600), at\n"
    "most 8 at a time; with several printers each line starts with the printer's address,\n"
    "and a summary follows. The file's path must contain \"QNEther_v\" and \"bin\"; it may\n"
    "hold at most 1572864 bytes.\n"
    "A printer that stops taking the file for 10 seconds is given up. A download counts as\n"
    "accepted only when the whole file went out and the printer answered ACK.\n"
    "  --ip A             the printer's address (repeatable)\n"
    "  --json             one JSON record per printer as its download ends, instead of\n"
    "                     the steps and the summary\n";

// One line for a step, or "" for a step that has nothing to say.
std::string StepLine(DownloadStep step, long value) {
  // An empty result makes Reporter::Write print nothing, so a kConnected step whose value is not
  // TCP_OK gives no step line.
  switch (step) {
    case DownloadStep::kConnected:
      return value == TCP_OK ? "connected" : "";
    case DownloadStep::kHeaderSent:
      return "header sent: " + std::to_string(value) + " bytes";
    case DownloadStep::kReadyReply:
      // For kReadyReply the value acts as a yes or no; for kBodySent a negative value means no
      // body went out.
      return value != 0 ? "ready reply: ready" : "ready reply: missing or not ready; body not sent";
    case DownloadStep::kBodySent:
      return value >= 0 ? "body sent: " + std::to_string(value) + " bytes" : "body not sent";
    case DownloadStep::kEarlyReply:
      return "early reply: status " + std::to_string(value) +
             " before the printer had the whole file; not its final reply";
    case DownloadStep::kFinalReply:
      return "final reply: status " + std::to_string(value);
  }
  // Reached only when the step holds a value outside the listed enumerators.
  return "";
}

// Lines of several downloads, each whole and prefixed, from any thread.
class Reporter {
 public:
  // With `json`, the steps' lines are not printed: each download's record is.
  Reporter(std::ostream& out, std::ostream& err, bool prefixed, bool json)
      : m_out(out), m_err(err), m_bPrefixed(prefixed), m_bJson(json) {}
  // Step and completion lines are dropped under --json, while Err, below, still writes, so failure
  // messages reach standard error in both modes.
  void Out(const std::string& address, const std::string& line) {
    if (!m_bJson) Write(m_out, address, line);
  }
  void Err(const std::string& address, const std::string& line) { Write(m_err, address, line); }
  bool Json() const { return m_bJson; }
  // One JSON record, whole, on a line of its own.
  void PrintRecord(const std::string& json) {
    // This takes the same mutex as Write, so a record never interleaves with another thread's
    // lines.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_out << json << "\n";
    m_out.flush();
  }

 private:
  // Every line of the text (a text such as the completion message has two) with the prefix.
  void Write(std::ostream& stream, const std::string& address, const std::string& text) {
    if (text.empty()) return;
    // The lock is held over every line of the text, so a message of several lines stays together
    // while other downloads report at the same time.
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t start = 0;
    for (;;) {
      const size_t end = text.find('\n', start);
      if (m_bPrefixed) stream << address << ": ";
      stream << text.substr(start, end == std::string::npos ? std::string::npos : end - start)
             << "\n";
      if (end == std::string::npos) break;
      start = end + 1;
    }
    // Flushing while the lock is still held pushes the whole text out before another thread can
    // write.
    stream.flush();
  }
  std::mutex m_mutex;
  std::ostream& m_out;
  std::ostream& m_err;
  bool m_bPrefixed;
  bool m_bJson;
};

// The summary's word for a download's ending.
const char* OutcomeText(const Outcome& outcome) {
  switch (outcome.reason) {
    case OutcomeReason::kNone:
      return "accepted";
    case OutcomeReason::kFileRefused:
      return "refused";
    case OutcomeReason::kFileCutShort:
      return "incomplete";
    case OutcomeReason::kNotConfirmed:
      return "no answer";
    case OutcomeReason::kConnectionRefused:
    case OutcomeReason::kNotConnected:
    case OutcomeReason::kTimedOut:
      return "not connected";
    // Any other reason falls through to "not sent".
    default:
      break;
  }
  return "not sent";
}

// One printer's download with its lines; the outcome.
Outcome Download(const std::string& address, const FirmwareFile& file, unsigned seed,
                 Reporter* report) {
  // The callback runs on this worker's thread while the download proceeds, so step lines appear as
  // they happen, each tagged with this address.
  const Outcome outcome = DownloadFirmware(address, file, seed, [&](DownloadStep step, long value) {
    report->Out(address, StepLine(step, value));
  });
  // The completion text is printed only for a Done outcome, and Write splits it if it holds two
  // lines.
  if (outcome.Done()) report->Out(address, TEXT_DOWNLOAD_COMPLETED.english);
  for (const std::string& message : OutcomeMessages(outcome, false))
    report->Err(address, "netvora-cli flash: " + message);
  // The record is built only after the download ends, so records come out one per printer in
  // finishing order, not in the order of the addresses.
  if (report->Json()) {
    Record record;
    record.verb = "flash";
    record.outcome = OutcomeWord(outcome.kind);
    record.detail = OutcomeLine(outcome);
    record.address = address;
    report->PrintRecord(RecordJson(record));
  }
  return outcome;
}

}  // namespace

int RunFlash(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedOptions options;
  std::string error;
  if (!ParseOptions(args,
                    {{"--ip", OptionKind::kRepeatable},
                     {"--json", OptionKind::kFlag},
                     {"--quiet", OptionKind::kFlag}},
                    &options, &error, 1)) {
    err << "netvora-cli flash: " << error << "\n";
    return EXIT_USAGE;
  }
  if (options.Has("--help")) {
    out << FLASH_HELP << QUIET_OPTION_HELP
        << ExitStatusHelp("accepted by every printer",
                          "accepted by none (refused, cut short "
                          "or no answer)",
                          "bad usage", {EXIT_PARTLY_MEANING});
    return EXIT_OK;
  }
  const std::vector<std::string>& addresses = options.List("--ip");
  for (size_t i = 0; i < addresses.size(); ++i) {
    // Every address is asked before any download starts: none goes out when one is wrong.
    if (const std::optional<Outcome> refused = RefusePeerAddress(addresses[i])) {
      PrintOutcome(*refused, "flash", err);
      return EXIT_USAGE;
    }
    // Only the addresses before i are searched, so a duplicate is reported at its second
    // occurrence; e.g. A, B, A stops at index 2.
    if (std::find(addresses.begin(), addresses.begin() + i, addresses[i]) !=
        addresses.begin() + i) {
      err << "netvora-cli flash: " << addresses[i] << " is given twice\n";
      return EXIT_USAGE;
    }
  }
  // This is checked after the loop, which does nothing for an empty list.
  if (addresses.empty()) {
    err << "netvora-cli flash: --ip A is required (a dotted IPv4 address)\n";
    return EXIT_USAGE;
  }
  if (options.positional.empty()) {
    err << "netvora-cli flash: the firmware FILE is required\n";
    return EXIT_USAGE;
  }
  // The first positional argument names the firmware file.
  const std::string& path = options.positional.front();
  FirmwareFile file;
  if (const std::optional<Outcome> refused = LoadFirmwareFile(path, &file)) {
    err << TEXT_CANNOT_OPEN_FILE.english << " (" << path << ")\n"
        << "netvora-cli flash: " << refused->detail << "\n";
    return EXIT_USAGE;
  }

  const bool several = addresses.size() > 1;
  const bool json = options.Has("--json");
  Reporter report(out, err, several, json);
  // There is one slot per address, and each index goes to one thread only, so no two threads write
  // the same slot.
  std::vector<Outcome> outcomes(addresses.size());
  std::atomic<size_t> next{0};
  // Each download gets the seed plus its index, so the printers of one run get distinct seeds from
  // a single clock reading.
  const unsigned seed = MillisecondClock();
  const auto work = [&] {
    // next++ on the atomic hands each index to exactly one thread; a thread stops once the value
    // it draws passes the last address.
    for (size_t i = next++; i < addresses.size(); i = next++) {
      outcomes[i] = Download(addresses[i], file, seed + static_cast<unsigned>(i), &report);
    }
  };
  std::vector<std::thread> workers;
  // This starts n-1 extra threads, and the calling thread is the nth. E.g. with 3 addresses and a
  // cap of at least 3 there are 2 workers plus this thread; a single address runs on this thread
  // alone.
  for (size_t n = std::min(FLASH_PARALLEL_MAX, addresses.size()); n > 1; --n) {
    workers.emplace_back(work);
  }
  work();
  // Every worker is joined before the outcomes are read, so every slot has been written and its
  // write is visible.
  for (std::thread& worker : workers) worker.join();

  const size_t accepted = static_cast<size_t>(std::count_if(
      outcomes.begin(), outcomes.end(), [](const Outcome& outcome) { return outcome.Done(); }));
  // The summary is printed only for several printers in text mode; e.g. "2 of 3 printers accepted
  // the image; not accepted: B (no answer)".
  if (several && !json) {
    out << accepted << " of " << addresses.size() << " printers accepted the image";
    const char* separator = "; not accepted: ";
    for (size_t i = 0; i < addresses.size(); ++i) {
      if (outcomes[i].Done()) continue;
      out << separator << addresses[i] << " (" << OutcomeText(outcomes[i]) << ")";
      separator = ", ";
    }
    out << "\n";
  }
  if (accepted == addresses.size()) return EXIT_OK;
  // Mixed results give EXIT_PARTLY. With one printer, only EXIT_OK or EXIT_FAILED can result.
  return accepted == 0 ? EXIT_FAILED : EXIT_PARTLY;
}
