#include "cli/set_command.h"

#include "cli/change_log.h"
#include "cli/exit_codes.h"
#include "cli/plan_checks.h"
#include "cli/printer_rows.h"
#include "cli/scope_options.h"
#include "cli/search_command.h"
#include "cli/settings_change.h"
#include "cli/write_report.h"
#include "common/option_parser.h"
#include "engine/address_probe.h"
#include "engine/settings_write.h"
#include "protocol/texts.h"

namespace {

constexpr const char* SET_HELP =
    "Usage: netvora-cli set --mac MAC [--ip A] [--mask M] [--gateway G] [--port P]\n"
    "                       [--password TEXT] [--dhcp on|off] [--interface NAME]...\n"
    "                       [--to ADDRESS]... [--force] [--log FILE]\n"
    "Searches for the printer with that MAC address, changes the settings given and\n"
    "stores them in the printer (either family).\n"
    "  --mac MAC          the printer, as 02:00:00:00:00:01 or 02-00-00-00-00-01\n"
    "  --ip A, --mask M, --gateway G   dotted IPv4 addresses\n"
    "  --port P           print port, 1024..50000\n"
    "  --password TEXT    configuration printers: the password, up to 10 bytes (default:\n"
    "                     the one the printer reported)\n"
    "  --dhcp on|off      text-protocol printers: the DHCP switch\n"
    "  --interface NAME   broadcast out of this interface only (repeatable)\n"
    "  --to ADDRESS       reach the printer at this address (or subnet broadcast\n"
    "                     address) behind a router, without broadcasting (repeatable)\n"
    "  --force            write a new address even when another host holds it\n";
// After the options of SET_HELP and CHANGE_LOG_OPTION_HELP.
constexpr const char* SET_HELP_CHECKS =
    "The printer's answer (for a text-protocol printer, a search after its acknowledgement)\n"
    "must show every value asked for: a printer that answers but keeps another value is a\n"
    "failure. The address must be one a printer can hold (not 0.0.0.0, 127.x.x.x,\n"
    "multicast, class E, the subnet's network or broadcast address; a contiguous mask\n"
    "leaving two hosts; a gateway that is none or another host of the printer's subnet).\n"
    "A new address is first asked for on the printer's network (up to 1 s): one that\n"
    "another host holds is refused unless --force is given. A MAC that answers on more\n"
    "than one interface is refused unless --interface names one.\n";

bool ReadChange(const ParsedOptions& options, SettingsChange* change, std::string* error) {
  const auto value = [&](const char* name) -> const std::string* {
    const auto it = options.values.find(name);
    return it == options.values.end() ? nullptr : &it->second;
  };
  if (value("--mac") == nullptr) {
    *error = "--mac is required";
    return false;
  }
  if (!ReadMacValue(*value("--mac"), change->mac, error)) return false;
  const struct {
    const char* name;
    std::optional<uint32_t>* field;
  } addresses[] = {
      {"--ip", &change->ip}, {"--mask", &change->mask}, {"--gateway", &change->gateway}};
  for (const auto& address : addresses) {
    if (value(address.name) &&
        !ReadAddressValue(address.name, *value(address.name), address.field, error)) {
      return false;
    }
  }
  return (!value("--port") || ReadPortValue(*value("--port"), &change->port, error)) &&
         (!value("--password") ||
          ReadPasswordValue(*value("--password"), &change->password, error)) &&
         (!value("--dhcp") || ReadDhcpValue("--dhcp", *value("--dhcp"), &change->dhcp, error));
}

// The address check before anything is written: false after the refusal's message.
bool CheckWanted(const PrinterValues& wanted, std::ostream& err) {
  const std::string refusal = ValuesRefusal(wanted);
  if (refusal.empty()) return true;
  err << "netvora-cli set: " << refusal << "; nothing was written\n";
  return false;
}

// The exit status of a write, after its messages and its change-log line.
int Report(const Outcome& outcome, const FoundPrinter& printer, const PrinterValues& wanted,
           const SendScope& scope, ChangeLog* log, std::ostream& out, std::ostream& err) {
  for (const std::string& message : WriteMessages(outcome, printer.family, "set"))
    err << message << "\n";
  int status = EXIT_USAGE;
  switch (outcome.kind) {
    case OutcomeKind::kStored:
      out << TEXT_SAVE_COMPLETED.english << "\n";
      PrintPrinterTable({*outcome.readBack}, scope, out);
      status = EXIT_OK;
      break;
    case OutcomeKind::kKept:
    case OutcomeKind::kRefused:
    case OutcomeKind::kNoAnswer:
      status = EXIT_FAILED;
      break;
    case OutcomeKind::kRejected:
    case OutcomeKind::kFailed:
      break;
  }
  if (WentOut(outcome) && !log->Append(ChangeOf("set", printer, wanted, LoggedOutcome(outcome)))) {
    // The printer may have changed; the record of it is lost.
    err << "netvora-cli set: the change was sent to the printer but not logged: cannot write "
           "the change log "
        << log->Path() << "\n";
    if (status == EXIT_OK) status = EXIT_FAILED;
  }
  return status;
}

}  // namespace

int RunSet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedOptions options;
  std::string error;
  SettingsChange change;
  const bool parsed = ParseOptions(args,
                                   {{"--mac", OptionKind::kValue},
                                    {"--ip", OptionKind::kValue},
                                    {"--mask", OptionKind::kValue},
                                    {"--gateway", OptionKind::kValue},
                                    {"--port", OptionKind::kValue},
                                    {"--password", OptionKind::kValue},
                                    {"--dhcp", OptionKind::kValue},
                                    {"--interface", OptionKind::kRepeatable},
                                    {"--force", OptionKind::kFlag},
                                    {"--to", OptionKind::kRepeatable},
                                    {"--log", OptionKind::kValue}},
                                   &options, &error);
  if (parsed && options.Has("--help")) {
    out << SET_HELP << CHANGE_LOG_OPTION_HELP << SET_HELP_CHECKS
        << ExitStatusHelp(
               "stored and verified",
               "printer not found, refused, kept other values, or the change was not logged",
               "bad usage or a local failure");
    return EXIT_OK;
  }
  SendScope scope;
  ChangeLog log;
  const bool explicitLog = options.Has("--log");
  if (!parsed || !ReadChange(options, &change, &error) ||
      !log.Open(explicitLog ? options.values["--log"] : DefaultChangeLogPath(), !explicitLog,
                &error) ||
      !ReadSendScope(options, &scope, &error)) {
    err << "netvora-cli set: " << error << "\n";
    return EXIT_USAGE;
  }

  FoundPrinters found;
  if (!SearchAllPrinters(scope, nullptr, &found, err)) return EXIT_USAGE;
  const long row = found.Find(change.mac);
  if (row < 0) {
    err << TEXT_CANNOT_FIND_MAC.english << "\n";
    return EXIT_FAILED;
  }
  const FoundPrinter& printer = found.Row(static_cast<size_t>(row));
  if (!printer.IsText() && change.dhcp) {
    err << "netvora-cli set: --dhcp applies to text-protocol printers only\n";
    return EXIT_USAGE;
  }
  if (printer.IsText() && change.password) {
    err << "netvora-cli set: --password applies to configuration-protocol printers only\n";
    return EXIT_USAGE;
  }
  const std::string several = SeveralInterfacesRefusal(printer, scope);
  if (!several.empty()) {
    err << "netvora-cli set: " << several << "; nothing was written\n";
    return EXIT_USAGE;
  }
  const PrinterValues wanted = change.AppliedTo(printer.Values());
  if (!CheckWanted(wanted, err)) return EXIT_USAGE;
  if (!options.Has("--force")) {
    const AddressHolder holder = FindAddressHolder(scope, printer, wanted.ip);
    if (holder.held) {
      err << "netvora-cli set: " << holder.Describe(wanted.ip)
          << "; nothing was written (--force writes it all the same)\n";
      return EXIT_USAGE;
    }
  }
  return Report(WriteSettings(scope, printer, {wanted, change.password}), printer, wanted, scope,
                &log, out, err);
}
