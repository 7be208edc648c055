#include "cli/write_report.h"

#include <algorithm>
#include <utility>

#include "cli/exit_codes.h"
#include "cli/run_options.h"
#include "common/ipv4_text.h"
#include "common/socket_port.h"
#include "protocol/settings_edit.h"
#include "protocol/settings_write.h"

std::vector<std::string> WriteMessages(const Outcome& outcome, PrinterFamily family,
                                       const char* verb) {
  const std::string who = std::string("netvora-cli ") + verb + ": ";
  switch (outcome.kind) {
    case OutcomeKind::kStored:
      return {};
    case OutcomeKind::kKept:
      if (outcome.detail.empty())
        return {who + "the printer acknowledged but was not found again; nothing is verified"};
      return {who + "the printer answered but kept " + outcome.detail};
    case OutcomeKind::kRefused:
      if (outcome.code == SET_ERR_PASSWORD) return {TEXT_PASSWORD_MISMATCH.english};
      return {who + "the printer refused the settings (" + outcome.detail + ")"};
    case OutcomeKind::kNoAnswer:
      return {family == PrinterFamily::kText ? TEXT_SAVE_ERROR.english : TEXT_NO_RESPONSE.english};
    case OutcomeKind::kRejected:
      if (outcome.code == SET_ERR_BAD_ADDRESS) return {TEXT_WRONG_LOCAL_IP.english};
      if (outcome.code == 0) return {who + outcome.detail};
      return WriteFailureMessages(outcome.code, 0);
    case OutcomeKind::kFailed:
      break;
  }
  std::vector<std::string> messages;
  if (outcome.code == SET_ERR_SOCKET) {
    messages = WriteFailureMessages(outcome.code, outcome.systemError);
    messages.push_back("netvora-cli: " + SocketErrorText(outcome.systemError));
  } else {
    messages.push_back("netvora-cli: " + outcome.detail + ": " +
                       SocketErrorText(outcome.systemError));
  }
  return messages;
}

int WriteStatus(const Outcome& outcome) {
  switch (outcome.kind) {
    case OutcomeKind::kStored:
      return EXIT_OK;
    case OutcomeKind::kKept:
    case OutcomeKind::kRefused:
    case OutcomeKind::kNoAnswer:
      return EXIT_FAILED;
    case OutcomeKind::kFailed:
      return PortBusy(outcome.systemError) ? EXIT_BUSY : EXIT_USAGE;
    case OutcomeKind::kRejected:
      break;
  }
  return EXIT_USAGE;
}

bool WentOut(const Outcome& outcome) {
  return outcome.kind != OutcomeKind::kRejected && outcome.kind != OutcomeKind::kFailed;
}

std::string SeveralInterfacesRefusal(const FoundPrinter& printer, const SendScope& scope) {
  if (printer.elsewhere.empty()) return "";
  // Named in the order of the interfaces' names, whichever answered first.
  std::vector<std::pair<std::string, uint32_t>> places = {
      {scope.InterfaceName(printer.interfaceIndex), printer.Values().ip}};
  for (const Sighting& seen : printer.elsewhere)
    places.emplace_back(scope.InterfaceName(seen.interfaceIndex), seen.address);
  std::sort(places.begin(), places.end());
  std::string text = printer.MacText() + " answers on more than one interface:";
  const char* separator = " ";
  for (const auto& [name, address] : places) {
    text += separator + (name.empty() ? std::string("an interface not listed") : name) + " (" +
            FormatIpv4(address) + ")";
    separator = ", ";
  }
  return text + "; name one with --interface";
}

Record WriteRecord(const char* verb, const FoundPrinter& printer, const std::string& interfaceName,
                   const std::vector<ValueChange>& changes, const Outcome& outcome) {
  Record record;
  record.verb = verb;
  record.outcome = OutcomeWord(outcome.kind);
  record.changes = changes;
  for (const std::string& message : WriteMessages(outcome, printer.family, verb))
    record.detail += (record.detail.empty() ? "" : " ") + message;
  record.printer = outcome.readBack ? *outcome.readBack : printer;
  record.interfaceName = interfaceName;
  return record;
}
