/*
 * Runs the test-print verb: it finds one printer by MAC with the shared search and sends it a test
 * page of its network settings on its print port. RunTestPrint parses the options, then searches
 * with the asked MAC kept. It builds the page values from the found row and calls PrintTestPage.
 * It reports the outcome on `out` or `err`, and optionally as a JSON record. The record gathers
 * the lost count, the printer's name and the outcome as it goes, so the not-found and printed
 * paths emit the same kind of record.
 */
#include "cli/test_print_command.h"

#include <cstring>

#include "cli/exit_codes.h"
#include "cli/record.h"
#include "cli/run_options.h"
#include "cli/scope_options.h"
#include "cli/search_command.h"
#include "cli/settings_change.h"
#include "cli/write_report.h"
#include "common/byte_reader.h"
#include "common/ipv4_text.h"
#include "common/mac_text.h"
#include "common/option_parser.h"
#include "engine/outcome_text.h"
#include "engine/test_print.h"
#include "engine/texts.h"

namespace {

constexpr const char* TEST_PRINT_HELP =
    "Usage: netvora-cli test-print --mac MAC [--korean] [--interface NAME]...\n"
    "                              [--to ADDRESS]... [--json] [--quiet] [--wait SECONDS]\n"
    "Searches the local network and prints a test page with the network settings of the\n"
    "printer with that MAC address on its print port, then cuts the paper.\n"
    "  --mac MAC          the printer, as 02:00:00:00:00:01 or 02-00-00-00-00-01\n"
    "  --korean           Korean labels (code page 949) instead of English\n"
    "  --interface NAME   search out of this interface (name or address) only\n"
    "                     (repeatable)\n"
    "  --to ADDRESS       ask this address instead of broadcasting: the printer's, or its\n"
    "                     subnet's broadcast address behind a router (repeatable)\n"
    "  --json             print the outcome as one JSON record instead of a line\n";

}  // namespace

int RunTestPrint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedOptions options;
  std::string error;
  const bool parsed = ParseOptions(args,
                                   {{"--mac", OptionKind::kValue},
                                    {"--korean", OptionKind::kFlag},
                                    {"--interface", OptionKind::kRepeatable},
                                    {"--to", OptionKind::kRepeatable},
                                    {"--json", OptionKind::kFlag},
                                    {"--quiet", OptionKind::kFlag},
                                    {"--wait", OptionKind::kValue}},
                                   &options, &error);
  if (parsed && options.Has("--help")) {
    out << TEST_PRINT_HELP << QUIET_OPTION_HELP << WAIT_OPTION_HELP
        << ExitStatusHelp("page sent", "printer not found or not reachable",
                          "bad usage or a local failure", {EXIT_BUSY_MEANING});
    return EXIT_OK;
  }
  uint8_t mac[6];
  // Checked only after parsing succeeded, so a parse error keeps its own message.
  if (parsed && !options.Has("--mac")) {
    error = "--mac MAC is required, as 02:00:00:00:00:01 or 02-00-00-00-00-01";
  } else if (parsed && !ReadMacValue(options.values["--mac"], mac, &error)) {
    // *error says what is wrong with it
  }
  SendScope scope;
  PortWait wait;
  if (!parsed || !error.empty() || !wait.Read(options, &error) ||
      !ReadSendScope(options, &scope, &error)) {
    err << "netvora-cli test-print: " << error << "\n";
    return EXIT_USAGE;
  }
  const bool json = options.Has("--json");
  FoundPrinters found;
  MacAddress asked;
  std::memcpy(asked.data(), mac, asked.size());
  Record record;
  record.verb = "test-print";
  // The lost count goes straight into the record, so every JSON record this verb writes carries
  // it.
  const int searched = SearchAllPrinters(scope, nullptr, {asked}, wait, &found, &record.lost, err);
  if (searched != EXIT_OK) return searched;
  const long row = found.Find(mac);
  if (row < 0) {
    err << TEXT_CANNOT_FIND_MAC.english << "\n";
    record.outcome = RECORD_NOT_FOUND;
    record.detail = TEXT_CANNOT_FIND_MAC.english;
    record.mac = FormatMac(mac);
    if (json) out << RecordJson(record) << "\n";
    return EXIT_FAILED;
  }
  const FoundPrinter& printer = found.Row(static_cast<size_t>(row));
  NamePrinter(printer, scope, &record);
  // The page's address and port come from the printer's own answer, not from the options.
  const TestPageValues values = TestPageValuesOf(printer);
  // The values hold the address in host order; it is turned to network order for FormatIpv4.
  const std::string address = FormatIpv4(HostToNetwork32(values.ipAddress));
  const std::string where = address + ":" + std::to_string(values.port);
  const Outcome printed =
      PrintTestPage(address, static_cast<int>(values.port), values, options.Has("--korean"));
  RecordOutcome(printed, &record);
  // The success line goes to `out` only without --json; failure messages go to `err` in both
  // modes.
  if (printed.Done()) {
    if (!json) out << "test page sent to " << where << "\n";
  } else {
    for (const std::string& message : OutcomeMessages(printed, false))
      err << "netvora-cli test-print: " << message << " (" << where << ")\n";
  }
  if (json) out << RecordJson(record) << "\n";
  // An address no printer can have came from the printer's answer, not from the caller.
  return printed.kind == OutcomeKind::kRejected ? EXIT_FAILED : OutcomeStatus(printed);
}
