#include "cli/test_print_command.h"

#include "cli/exit_codes.h"
#include "cli/found_printers.h"
#include "cli/option_parser.h"
#include "cli/search_command.h"
#include "cli/settings_change.h"
#include "common/byte_reader.h"
#include "common/ipv4_text.h"
#include "common/mac_text.h"
#include "common/socket_port.h"
#include "protocol/settings_edit.h"
#include "tcp/test_page.h"
#include "textproto/text_message.h"

namespace {

constexpr const char* TEST_PRINT_HELP =
    "Usage: netvora-cli test-print --mac MAC [--korean] [--interface NAME]...\n"
    "Searches the local network and prints a test page with the network settings of the\n"
    "printer with that MAC address on its print port, then cuts the paper.\n"
    "  --mac MAC          the printer, as 02:00:00:00:00:01 or 02-00-00-00-00-01\n"
    "  --korean           Korean labels (code page 949) instead of English\n"
    "  --interface NAME   search out of this interface only (repeatable)\n";

// The page's values for the printer with that MAC, from either family's answer.
bool FindPageValues(const FoundPrinters& found, const uint8_t mac[6], TestPageValues* values) {
  if (const FoundConfig* config = FindConfig(found, mac)) {
    const PrinterInfo& record = config->record;
    *values = {FormatMac(record.mac), NetworkToHost32(record.ipAddress),
               NetworkToHost32(record.subnetMask), NetworkToHost32(record.gateway),
               GetPrintPort(record)};
    return true;
  }
  if (const FoundText* text = FindText(found, mac)) {
    const TextInfo info = DecodeTextInfo(text->reply);
    *values = {info.macText, info.ipAddress, info.subnetMask, info.gateway, info.port};
    return true;
  }
  return false;
}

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
  TestPageValues values;
  if (!FindPageValues(found, mac, &values)) {
    err << TEXT_CANNOT_FIND_MAC.english << "\n";
    return EXIT_FAILED;
  }
  const std::string address = FormatIpv4(HostToNetwork32(values.ipAddress));
  CTcpLink link;
  const int connected = link.ConnectWithTimeout(address.c_str(), static_cast<int>(values.port));
  if (connected != TCP_OK) {
    // A refused connect shares the window's time-out code; here it says what happened.
    err << (link.ConnectRefused() ? "netvora-cli: the printer refused the connection"
                                  : ConnectErrorText(connected, false))
        << " (" << address << ":" << values.port << ")\n";
    return EXIT_FAILED;
  }
  if (!SendTestPage(&link, BuildTestPageLines(values, options.Has("--korean")))) {
    err << "netvora-cli: the page did not reach the printer: it reset the connection or "
           "stopped taking the page ("
        << address << ":" << values.port << ")\n";
    return EXIT_FAILED;
  }
  out << "test page sent to " << address << ":" << values.port << "\n";
  return EXIT_OK;
}
