#include "cli/test_print_command.h"

#include "cli/exit_codes.h"
#include "cli/scope_options.h"
#include "cli/search_command.h"
#include "cli/settings_change.h"
#include "common/byte_reader.h"
#include "common/ipv4_text.h"
#include "common/mac_text.h"
#include "common/option_parser.h"
#include "engine/test_print.h"
#include "protocol/texts.h"

namespace {

constexpr const char* TEST_PRINT_HELP =
    "Usage: netvora-cli test-print --mac MAC [--korean] [--interface NAME]...\n"
    "Searches the local network and prints a test page with the network settings of the\n"
    "printer with that MAC address on its print port, then cuts the paper.\n"
    "  --mac MAC          the printer, as 02:00:00:00:00:01 or 02-00-00-00-00-01\n"
    "  --korean           Korean labels (code page 949) instead of English\n"
    "  --interface NAME   search out of this interface only (repeatable)\n";

}  // namespace

int RunTestPrint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedOptions options;
  std::string error;
  const bool parsed = ParseOptions(args,
                                   {{"--mac", OptionKind::kValue},
                                    {"--korean", OptionKind::kFlag},
                                    {"--interface", OptionKind::kRepeatable}},
                                   &options, &error);
  if (parsed && options.Has("--help")) {
    out << TEST_PRINT_HELP
        << ExitStatusHelp("page sent", "printer not found or not reachable", "bad usage");
    return EXIT_OK;
  }
  uint8_t mac[6];
  if (parsed && !options.Has("--mac")) {
    error = "--mac MAC is required, as 02:00:00:00:00:01 or 02-00-00-00-00-01";
  } else if (parsed && !ReadMacValue(options.values["--mac"], mac, &error)) {
    // *error says what is wrong with it
  }
  SendScope scope;
  if (!error.empty() || !ReadSendScope(options, &scope, &error)) {
    err << "netvora-cli test-print: " << error << "\n";
    return EXIT_USAGE;
  }
  FoundPrinters found;
  if (!SearchAllPrinters(scope, nullptr, &found, err)) return EXIT_USAGE;
  const long row = found.Find(mac);
  if (row < 0) {
    err << TEXT_CANNOT_FIND_MAC.english << "\n";
    return EXIT_FAILED;
  }
  const TestPageValues values = TestPageValuesOf(found.Row(static_cast<size_t>(row)));
  const std::string address = FormatIpv4(HostToNetwork32(values.ipAddress));
  const std::string where = address + ":" + std::to_string(values.port);
  const Outcome printed =
      PrintTestPage(address, static_cast<int>(values.port), values, options.Has("--korean"));
  switch (printed.kind) {
    case OutcomeKind::kStored:
      out << "test page sent to " << where << "\n";
      return EXIT_OK;
    case OutcomeKind::kRefused:
      err << "netvora-cli: the printer refused the connection (" << where << ")\n";
      break;
    case OutcomeKind::kRejected:
      err << "netvora-cli: " << printed.detail << "; no page was sent\n";
      break;
    default:
      err << (printed.code != 0 ? std::string(ConnectErrorText(printed.code, false))
                                : "netvora-cli: the page did not reach the printer: it reset the "
                                  "connection or stopped taking the page")
          << " (" << where << ")\n";
      break;
  }
  return EXIT_FAILED;
}
