#include "cli/search_command.h"

#include <algorithm>
#include <atomic>
#include <future>

#include "cli/exit_codes.h"
#include "cli/option_parser.h"
#include "cli/printer_rows.h"
#include "cli/settings_change.h"
#include "common/answer_room.h"
#include "common/clock.h"
#include "common/mac_text.h"
#include "protocol/discovery.h"
#include "textproto/text_exchange.h"
#include "textproto/text_message.h"

namespace {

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
    "                     subnet's broadcast address behind a router (repeatable)\n";

// Why a port of the tool is taken on a user's PC, as a second line after the system's reason.
void SayWhyPortIsTaken(uint16_t port, int error, std::ostream& err) {
  if (error != SOCKET_ERR_ADDRESS_IN_USE) return;
  err << "netvora-cli: another program holds UDP port " << port
      << ", most likely the Netvora window or a second netvora-cli: both use that port, so\n"
         "only one of them can run at a time on one PC; close the other and try again\n";
}

struct ConfigSearch {
  int result;
  int error;
  std::vector<FoundRecord> records;
  SearchLosses losses;
};

// Says once per run when the system grants less receive buffer than a burst of
// ANSWER_BURST answers needs, and every time the system reports answers it dropped.
void ReportLosses(uint32_t answersHeld, uint32_t dropped, std::ostream& err) {
  static bool roomReported = false;
  if (answersHeld < ANSWER_BURST && !roomReported) {
    roomReported = true;
    err << "netvora-cli: the system grants receive buffers for " << answersHeld
        << " answers at once, not " << ANSWER_BURST
        << "; more printers answering together may be lost (run as root, or raise "
           "net.core.rmem_max)\n";
  }
  if (dropped > 0) {
    err << "netvora-cli: " << dropped
        << " answers were lost: the system dropped them for want of receive buffer room; "
           "the list is not complete\n";
  }
}

}  // namespace

bool SearchAllPrinters(const SendScope& scope, const std::string* macDigits, FoundPrinters* found,
                       std::ostream& err) {
  int error = 0;
  const SocketHandle textSocket = OpenTextSocket(&error);
  if (textSocket == INVALID_SOCKET_HANDLE || !EnableArrivalInterface(textSocket)) {
    if (error == 0) error = LastSocketError();
    err << "netvora-cli: cannot use UDP port " << TEXT_PORT << ": " << SocketErrorText(error)
        << "\n";
    SayWhyPortIsTaken(TEXT_PORT, error, err);
    CloseSocket(textSocket);
    return false;
  }
  const uint32_t textHeld = ReserveAnswerRoom(textSocket, TEXT_MESSAGE_SIZE);
  const std::vector<DatagramRoute> routes = scope.Routes();
  std::atomic<bool> configRunning{macDigits == nullptr};
  std::future<ConfigSearch> config;
  if (macDigits == nullptr) {
    config = std::async(std::launch::async, [&] {
      ConfigSearch search{0, 0, {}, {}};
      const int mode = scope.Directed() ? SEARCH_MODE_DIRECTED : SEARCH_MODE_BROADCAST;
      search.result =
          SearchPrintersAlong(mode, routes, &search.records, &search.losses, &search.error);
      configRunning.store(false);
      return search;
    });
  }
  const unsigned seed = MillisecondClock();
  const std::string request =
      macDigits ? BuildTextSearchMac(*macDigits, seed) : BuildTextSearch(seed);
  const IoResult sent = SendTextMessageAlong(textSocket, request, routes);
  std::vector<TextReply> replies;
  if (sent.Ok()) {
    replies = CollectTextReplies(textSocket, TXT_INFO, TEXT_SEARCH_QUIET_MS, TEXT_SEARCH_CEILING_MS,
                                 [&] { return configRunning.load(); });
  }
  uint32_t textDropped = 0;
  if (!ReadDroppedDatagrams(textSocket, &textDropped)) textDropped = 0;
  CloseSocket(textSocket);
  ConfigSearch configs{1, 0, {}, {}};
  configs.losses.answersHeld = ANSWER_BURST;  // no configuration search: nothing to say
  if (config.valid()) configs = config.get();
  if (!sent.Ok()) {
    err << "netvora-cli: cannot send on UDP port " << TEXT_PORT << ": "
        << SocketErrorText(sent.error) << "\n";
    return false;
  }
  if (configs.result != 1) {
    err << "netvora-cli: cannot search on UDP port " << CONFIG_PORT << ": "
        << SocketErrorText(configs.error) << "\n";
    SayWhyPortIsTaken(CONFIG_PORT, configs.error, err);
    return false;
  }
  found->configs.clear();
  for (const FoundRecord& record : configs.records) {
    found->configs.push_back({record.info, scope.InterfaceName(record.interfaceIndex)});
  }
  SortByMac(&found->configs);
  found->texts.clear();
  for (const TextReply& reply : replies) {
    found->texts.push_back({reply.message, scope.InterfaceName(reply.interfaceIndex)});
  }
  ReportLosses(std::min(configs.losses.answersHeld, textHeld), configs.losses.dropped + textDropped,
               err);
  return true;
}

int RunSearch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedOptions options;
  std::string error;
  const bool parsed = ParseOptions(args,
                                   {{"--json", OptionKind::kFlag},
                                    {"--csv", OptionKind::kFlag},
                                    {"--mac", OptionKind::kValue},
                                    {"--interface", OptionKind::kRepeatable},
                                    {"--to", OptionKind::kRepeatable}},
                                   &options, &error);
  if (parsed && options.Has("--help")) {
    out << SEARCH_HELP
        << ExitStatusHelp("printers found", "none found", "bad usage or a local failure");
    return EXIT_OK;
  }
  if (parsed && options.Has("--json") && options.Has("--csv")) {
    error = "--json and --csv do not go together";
  }
  std::string macDigits;
  if (error.empty() && options.Has("--mac")) {
    uint8_t mac[6];
    if (ReadMacValue(options.values["--mac"], mac, &error))
      macDigits = MacDigitsOf(options.values["--mac"]);
  }
  SendScope scope;
  if (!error.empty() || !ReadSendScope(options, &scope, &error)) {
    err << "netvora-cli search: " << error << "\n";
    return EXIT_USAGE;
  }
  FoundPrinters found;
  if (!SearchAllPrinters(scope, macDigits.empty() ? nullptr : &macDigits, &found, err))
    return EXIT_USAGE;
  if (options.Has("--json")) {
    PrintPrinterJson(found, out);
  } else if (options.Has("--csv")) {
    PrintPrinterCsv(found, out);
  } else if (!found.Empty()) {
    PrintPrinterTable(found, out);
  }
  if (found.Empty()) {
    err << "netvora-cli: no printer found\n";
    return EXIT_FAILED;
  }
  return EXIT_OK;
}
