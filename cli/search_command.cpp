/*
 * Runs the search verb and the search step that the set and test-print verbs also call. RunSearch
 * parses the options, refuses --json together with --csv, checks --mac, and reads the port wait
 * and the send scope. It then calls SearchAllPrinters and prints the found rows as JSON, CSV or a
 * table. SearchAllPrinters calls SearchBothFamilies in a loop, trying port failures again while
 * the PortWait allows. It turns a final failure into a message and an exit code through
 * ReportFailure, and on success reports lost answers through ReportLosses. ReportLosses keeps one
 * function-static flag, so its buffer warning appears at most once per process even when a run
 * searches several times.
 */
#include "cli/search_command.h"

#include "cli/exit_codes.h"
#include "cli/printer_rows.h"
#include "cli/scope_options.h"
#include "cli/settings_change.h"
#include "common/mac_text.h"
#include "common/option_parser.h"
#include "engine/search.h"

namespace {

// RunSearch prints this text, then QUIET_OPTION_HELP, WAIT_OPTION_HELP and the exit statuses;
// --quiet and --wait are parsed here but described in those shared texts.
constexpr const char* SEARCH_HELP =
    "Usage: netvora-cli search [--mac MAC] [--json | --csv] [--interface NAME]...\n"
    "                          [--to ADDRESS]...\n"
    "Searches for printer interfaces of both families and lists them: configuration-\n"
    "protocol printers sorted by MAC address, then text-protocol printers in the order\n"
    "they answered, each once, with the interface it answered on.\n"
    "  --mac MAC          ask only the text-protocol printer with this address\n"
    "                     (02:00:00:00:00:01 or 02-00-00-00-00-01)\n"
    "  --json             print one JSON array of objects instead of a table\n"
    "  --csv              print CSV (RFC 4180) with a header row instead of a table\n"
    "  --interface NAME   broadcast out of this interface only (repeatable; default:\n"
    "                     every interface that is up and can broadcast)\n"
    "  --to ADDRESS       ask this address instead of broadcasting: a printer, or a\n"
    "                     subnet's broadcast address behind a router (repeatable)\n"
    "  --interface takes an interface's name or its IPv4 address; --opt=value is the\n"
    "  same as --opt value.\n";

// Why a port of the tool is taken on a user's PC, as a second line after the system's reason;
// --wait is offered when it was not given.
void SayWhyPortIsTaken(uint16_t port, int error, const PortWait& wait, std::ostream& err) {
  // Only an address-in-use error gets this explanation; any other system error stands alone with
  // the line the caller already printed.
  if (error != SOCKET_ERR_ADDRESS_IN_USE) return;
  err << "netvora-cli: another program holds UDP port " << port
      << ", most likely the Netvora window or a second netvora-cli: both use that port, so\n"
         "only one of them can run at a time on one PC; close the other and try again";
  // With --wait given, SearchAllPrinters has already stopped retrying by the time this is printed,
  // so the message reports the seconds waited instead of suggesting the option.
  if (wait.Given()) {
    err << " (it was still held after --wait " << wait.Seconds() << ")\n";
  } else {
    err << ", or\ngive --wait SECONDS to wait for the port\n";
  }
}

// Says once per run when the system grants less receive buffer than a burst of
// ANSWER_BURST answers needs, and every time the system reports answers it dropped.
void ReportLosses(const SearchReport& report, std::ostream& err) {
  // Function-static and never reset: after the first report the buffer warning stays silent for
  // the rest of the process, while the dropped and overflow counts are reported on every call.
  static bool roomReported = false;
  if (report.answersHeld < ANSWER_BURST && !roomReported) {
    roomReported = true;
    err << "netvora-cli: the system grants receive buffers for " << report.answersHeld
        << " answers at once, not " << ANSWER_BURST
        << "; more printers answering together may be lost (run as root, or raise "
           "net.core.rmem_max)\n";
  }
  // Dropped answers are the system's losses, counted apart from overflow, which is the search's
  // own limit per family; both may be reported for one search.
  if (report.dropped > 0) {
    err << "netvora-cli: " << report.dropped
        << " answers were lost: the system dropped them for want of receive buffer room; "
           "the list is not complete\n";
  }
  if (report.overflow > 0) {
    err << "netvora-cli: " << report.overflow << " answers were lost: they came from printers "
        << "beyond the " << SEARCH_PRINTERS_MAX
        << " that one search lists of a family; the list is not complete\n";
  }
}

void ReportFailure(const SearchReport& report, const PortWait& wait, std::ostream& err) {
  // The two port failures add the in-use explanation for their own port; a send failure does not,
  // and kNone prints nothing.
  switch (report.failure) {
    case SearchReport::Failure::kTextPort:
      err << "netvora-cli: cannot use UDP port " << TEXT_PORT << ": "
          << SocketErrorText(report.error) << "\n";
      SayWhyPortIsTaken(TEXT_PORT, report.error, wait, err);
      break;
    case SearchReport::Failure::kTextSend:
      err << "netvora-cli: cannot send on UDP port " << TEXT_PORT << ": "
          << SocketErrorText(report.error) << "\n";
      break;
    case SearchReport::Failure::kConfigPort:
      err << "netvora-cli: cannot search on UDP port " << CONFIG_PORT << ": "
          << SocketErrorText(report.error) << "\n";
      SayWhyPortIsTaken(CONFIG_PORT, report.error, wait, err);
      break;
    case SearchReport::Failure::kNone:
      break;
  }
}

}  // namespace

int SearchAllPrinters(const SendScope& scope, const std::string* macDigits,
                      const std::vector<MacAddress>& kept, const PortWait& wait,
                      FoundPrinters* found, uint32_t* lost, std::ostream& err) {
  SearchReport report;
  // A false return means the search failed and `report` holds why; the same report is filled again
  // on each retry.
  while (!SearchBothFamilies(scope, macDigits, kept, found, &report)) {
    // Both bind failures count as port failures; only a send failure is never retried and never
    // reported as busy.
    const bool portFailure = report.failure != SearchReport::Failure::kTextSend;
    // Again is asked only for port failures, with the system error; when it returns true, the
    // whole search of both families runs again from the start.
    if (portFailure && wait.Again(report.error)) continue;
    ReportFailure(report, wait, err);
    // EXIT_BUSY needs both a port failure and PortBusy on its error; a kTextSend failure always
    // gives EXIT_USAGE.
    return portFailure && PortBusy(report.error) ? EXIT_BUSY : EXIT_USAGE;
  }
  ReportLosses(report, err);
  // The two kinds of loss are summed; for example, 2 dropped and 3 beyond the limit give 5.
  // Callers that do not need the count pass null.
  if (lost != nullptr) *lost = report.dropped + report.overflow;
  return EXIT_OK;
}

int RunSearch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedOptions options;
  std::string error;
  const bool parsed = ParseOptions(args,
                                   {{"--json", OptionKind::kFlag},
                                    {"--csv", OptionKind::kFlag},
                                    {"--mac", OptionKind::kValue},
                                    {"--interface", OptionKind::kRepeatable},
                                    {"--to", OptionKind::kRepeatable},
                                    {"--quiet", OptionKind::kFlag},
                                    {"--wait", OptionKind::kValue}},
                                   &options, &error);
  // Help is answered before any other check, so it prints even when --json and --csv are both
  // given; a parse failure skips it and is reported below.
  if (parsed && options.Has("--help")) {
    out << SEARCH_HELP << QUIET_OPTION_HELP << WAIT_OPTION_HELP
        << ExitStatusHelp("printers found", "none found", "bad usage or a local failure",
                          {EXIT_BUSY_MEANING});
    return EXIT_OK;
  }
  if (parsed && options.Has("--json") && options.Has("--csv")) {
    error = "--json and --csv do not go together";
  }
  std::string macDigits;
  // Skipped once an error is set, so the format conflict message is not overwritten. ReadMacValue
  // only validates here: its parsed bytes are dropped, and the digits are taken from the text by
  // MacDigitsOf.
  if (error.empty() && options.Has("--mac")) {
    uint8_t mac[6];
    if (ReadMacValue(options.values["--mac"], mac, &error))
      macDigits = MacDigitsOf(options.values["--mac"]);
  }
  SendScope scope;
  PortWait wait;
  // The checks short-circuit in order, so `error` holds the message of the first one that failed;
  // a parse failure lands here with the message from ParseOptions.
  if (!parsed || !error.empty() || !wait.Read(options, &error) ||
      !ReadSendScope(options, &scope, &error)) {
    err << "netvora-cli search: " << error << "\n";
    return EXIT_USAGE;
  }
  FoundPrinters found;
  // An empty macDigits, meaning no --mac, is passed as null. The kept list is empty because search
  // names no printer that must be listed.
  const int searched = SearchAllPrinters(scope, macDigits.empty() ? nullptr : &macDigits, {}, wait,
                                         &found, nullptr, err);
  if (searched != EXIT_OK) return searched;
  // JSON and CSV output is written even when nothing was found; only the table is skipped then.
  if (options.Has("--json")) {
    PrintPrinterJson(found.Rows(), scope, out);
  } else if (options.Has("--csv")) {
    PrintPrinterCsv(found.Rows(), scope, out);
  } else if (!found.Empty()) {
    PrintPrinterTable(found.Rows(), scope, out);
  }
  // An empty result still gets EXIT_FAILED, after any JSON or CSV output already written to `out`.
  if (found.Empty()) {
    err << "netvora-cli: no printer found\n";
    return EXIT_FAILED;
  }
  return EXIT_OK;
}
