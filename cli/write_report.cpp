/*
 * Turns an engine Outcome into what netvora-cli reports. PrintOutcome writes the messages under
 * the verb's lead, and OutcomeStatus maps the outcome's kind to an exit status.
 * SeveralInterfacesRefusal words the refusal for a printer heard on several interfaces.
 * NamePrinter and RecordOutcome fill a Record in two steps: first which printer it is and where it
 * answered, then how the operation ended.
 */
#include "cli/write_report.h"

#include <algorithm>
#include <utility>

#include "cli/exit_codes.h"
#include "cli/run_options.h"
#include "common/ipv4_text.h"
#include "common/printable_text.h"
#include "engine/outcome_text.h"
#include "engine/printer_list.h"

void PrintOutcome(const Outcome& outcome, const char* verb, std::ostream& err) {
  // The false argument asks for the English texts, and each message becomes one line of its own.
  for (const std::string& message : OutcomeMessages(outcome, false))
    err << "netvora-cli " << verb << ": " << message << "\n";
  if (outcome.AddressInDoubt())
    err << "netvora-cli " << verb << ": --force writes it all the same\n";
}

int OutcomeStatus(const Outcome& outcome) {
  switch (outcome.kind) {
    case OutcomeKind::kStored:
    case OutcomeKind::kPrinted:
    case OutcomeKind::kAccepted:
      return EXIT_OK;
    case OutcomeKind::kKept:
    case OutcomeKind::kRefused:
    case OutcomeKind::kNoAnswer:
      return EXIT_FAILED;
    case OutcomeKind::kFailed:
      // A connection that failed is the printer's failure; a socket that failed, the PC's.
      if (outcome.reason != OutcomeReason::kSocket) return EXIT_FAILED;
      // Only a failed socket gets here: a port held by another program gives EXIT_BUSY, and any
      // other socket failure gives EXIT_USAGE.
      return PortBusy(outcome.systemError) ? EXIT_BUSY : EXIT_USAGE;
    case OutcomeKind::kRejected:
      break;
  }
  // kRejected, a request refused before it went out, ends here, as does any kind the switch does
  // not list.
  return EXIT_USAGE;
}

std::string SeveralInterfacesRefusal(const FoundPrinter& printer, const SendScope& scope) {
  if (printer.elsewhere.empty()) return "";
  // Named in the order of the interfaces' names, whichever answered first.
  std::vector<std::pair<std::string, uint32_t>> places = {
      {scope.InterfaceName(printer.interfaceIndex), printer.Values().ip}};
  for (const Sighting& seen : printer.elsewhere)
    places.emplace_back(scope.InterfaceName(seen.interfaceIndex), seen.address);
  std::sort(places.begin(), places.end());
  std::string text = PrintableText(printer.MacText()) + " answers on more than one interface:";
  const char* separator = " ";
  for (const auto& [name, address] : places) {
    text += separator +
            (name.empty() ? std::string("an interface not listed") : PrintableText(name)) + " (" +
            FormatIpv4(address) + ")";
    separator = ", ";
  }
  return text + "; name one with --interface";
}

void NamePrinter(const FoundPrinter& printer, const SendScope& scope, Record* record) {
  record->printer = printer;
  record->interfaceName = scope.InterfaceName(printer.interfaceIndex);
  const uint32_t target = DirectedTarget(printer, scope);
  record->to = target != 0 ? FormatIpv4(target) : "";
}

void RecordOutcome(const Outcome& outcome, Record* record) {
  record->outcome = OutcomeWord(outcome.kind);
  record->detail = OutcomeLine(outcome);
  // When this runs after NamePrinter, the values read back replace those the search found.
  if (outcome.readBack) record->printer = *outcome.readBack;
}
