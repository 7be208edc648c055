/*
 * Runs the set verb: it finds one printer by MAC, changes the settings given and stores them, or
 * with --dry-run only reports what would change. RunSet reads the change through ReadChange and
 * the password helpers, then the port wait, the change log and the send scope. It then searches
 * both families with the asked MAC kept. It refuses options that do not fit the printer's family,
 * a MAC seen on several interfaces, and addresses that another found printer holds. Only then does
 * it write through WriteSettings. A write that went out is appended to the change log, and the
 * outcome is printed as a JSON record or by PrintHuman.
 */
#include "cli/set_command.h"

#include <cstring>
#include <fstream>
#include <iostream>

#include "cli/change_log.h"
#include "cli/exit_codes.h"
#include "cli/plan_checks.h"
#include "cli/printer_rows.h"
#include "cli/run_options.h"
#include "cli/scope_options.h"
#include "cli/search_command.h"
#include "cli/settings_change.h"
#include "cli/write_report.h"
#include "common/mac_text.h"
#include "common/option_parser.h"
#include "common/process_text.h"
#include "engine/settings_write.h"
#include "engine/texts.h"

namespace {

constexpr const char* SET_HELP =
    "Usage: netvora-cli set --mac MAC [--ip A] [--mask M] [--gateway G] [--port P]\n"
    "                       [--password-file FILE] [--dhcp on|off] [--interface NAME]...\n"
    "                       [--to ADDRESS]... [--force] [--log FILE] [--dry-run]\n"
    "                       [--json] [--quiet] [--wait SECONDS]\n"
    "Searches for the printer with that MAC address, changes the settings given and\n"
    "stores them in the printer (either family). When the printer already holds every\n"
    "value given, nothing is sent (\"unchanged\").\n"
    "  --mac MAC          the printer, as 02:00:00:00:00:01 or 02-00-00-00-00-01\n"
    "  --ip A, --mask M, --gateway G   dotted IPv4 addresses\n"
    "  --port P           print port, 1024..50000\n"
    "  --password-file FILE  configuration printers: the password, up to 10 bytes, as the\n"
    "                     first line of FILE (- reads standard input); else the variable\n"
    "                     NETVORA_PASSWORD; default: the one the printer reported.\n"
    "                     --password TEXT gives it on the command line, where other users\n"
    "                     of the PC can see it while the command runs\n"
    "  --dhcp on|off      text-protocol printers: the DHCP switch\n"
    "  --interface NAME   broadcast out of this interface (name or address) only\n"
    "                     (repeatable)\n"
    "  --to ADDRESS       reach the printer at this address (or subnet broadcast\n"
    "                     address) behind a router, without broadcasting (repeatable)\n"
    "  --force            write a new address even when another host holds it or it\n"
    "                     cannot be checked\n"
    "  --dry-run          show each field that would change (old -> new); write nothing\n"
    "  --json             print the outcome as one JSON record instead of lines\n";
// After the options of SET_HELP and CHANGE_LOG_OPTION_HELP.
constexpr const char* SET_HELP_CHECKS =
    "The printer's answer (for a text-protocol printer, a search after its acknowledgement)\n"
    "must show every value asked for: a printer that answers but keeps another value is a\n"
    "failure. The address must be one a printer can hold (not 0.0.0.0, 127.x.x.x,\n"
    "multicast, class E, the subnet's network or broadcast address; a contiguous mask\n"
    "leaving two hosts; a gateway that is none or another host of the printer's subnet).\n"
    "A new address is first asked for on the printer's link (ARP, 1 s): one that another\n"
    "host holds is refused unless --force is given, and so is one that cannot be asked\n"
    "for: with --to (the printer may be behind a router), or when the link cannot be\n"
    "asked (on Linux the probe needs CAP_NET_RAW). A MAC that answers on more than one\n"
    "interface is refused unless --interface names one.\n";

// The password as the first line of the file at `path` (standard input for "-"), without its
// line end.
bool ReadPasswordFile(const std::string& path, std::string* password, std::string* error) {
  // Declared outside the branch so that an opened file lives as long as the stream pointer that
  // reads from it.
  std::ifstream file;
  // Standard input is the default; only the exact path "-" keeps it.
  std::istream* stream = &std::cin;
  if (path != "-") {
    // Binary mode keeps a CRLF line end's '\r' in the line, so the trimming below works alike on
    // every platform.
    file.open(PathOfText(path), std::ios::binary);
    stream = &file;
  }
  // Fails for a file that cannot be opened and for input with no line at all; an empty first line
  // succeeds as an empty password.
  if (!*stream || !std::getline(*stream, *password)) {
    *error = "cannot read a password from " + (path == "-" ? "standard input" : path);
    return false;
  }
  // Only one trailing '\r' is removed; spaces and any other characters stay part of the password.
  if (!password->empty() && password->back() == '\r') password->pop_back();
  return true;
}

// The password given by an option, if any: --password or --password-file.
bool ReadPassword(const ParsedOptions& options, std::optional<std::string>* password,
                  std::string* error) {
  const auto text = options.values.find("--password");
  const auto file = options.values.find("--password-file");
  // Giving both options is an error; neither one takes precedence over the other.
  if (text != options.values.end() && file != options.values.end()) {
    *error = "--password and --password-file do not go together";
    return false;
  }
  std::string given;
  if (text != options.values.end()) {
    given = text->second;
  } else if (file == options.values.end()) {
    // Neither option given: success with *password left unset, so the NETVORA_PASSWORD variable or
    // the printer's reported password can apply later.
    return true;
  } else if (!ReadPasswordFile(file->second, &given, error)) {
    return false;
  }
  // A password from a file goes through the same length check as one given on the command line; a
  // line that is too long is refused here.
  return ReadPasswordValue(given, password, error);
}

bool ReadChange(const ParsedOptions& options, SettingsChange* change, std::string* error) {
  // Looks an option up without inserting it and gives null when it is absent, so options not given
  // leave their optional fields empty.
  const auto value = [&](const char* name) -> const std::string* {
    const auto it = options.values.find(name);
    return it == options.values.end() ? nullptr : &it->second;
  };
  // The parser does not require --mac, so its absence is caught here as a usage error with its own
  // message.
  if (value("--mac") == nullptr) {
    *error = "--mac is required";
    return false;
  }
  if (!ReadMacValue(*value("--mac"), change->mac, error)) return false;
  // The three addresses share one reader; each option's name goes into its error message.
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
  // Port, password and dhcp are read in that order and stop at the first failure, whose message
  // stays in *error. The family of the printer is not yet known, so whether --dhcp or --password
  // fits is checked later in RunSet.
  return (!value("--port") || ReadPortValue(*value("--port"), &change->port, error)) &&
         ReadPassword(options, &change->password, error) &&
         (!value("--dhcp") || ReadDhcpValue("--dhcp", *value("--dhcp"), &change->dhcp, error));
}

// The record's human form: the outcome's line, the changes, and the printer as it stands.
void PrintHuman(const Record& record, const SendScope& scope, std::ostream& out) {
  // Outcomes other than stored, unchanged and would-change print nothing to `out` here; RunSet has
  // already sent their messages to `err` through PrintOutcome.
  if (record.outcome == OutcomeWord(OutcomeKind::kStored)) {
    out << TEXT_SAVE_COMPLETED.english << "\n";
  } else if (record.outcome == RECORD_UNCHANGED) {
    out << "unchanged: the printer holds every value given; nothing was sent\n";
  } else if (record.outcome == RECORD_WOULD_CHANGE) {
    out << "would change:";
    // The separator starts as a space and becomes a comma after the first field, giving for two
    // fields "would change: A x -> y, B u -> v".
    const char* separator = " ";
    for (const ValueChange& change : record.changes) {
      out << separator << change.field << " " << change.before << " -> " << change.after;
      separator = ", ";
    }
    out << "\n";
  } else {
    return;
  }
  // The printer row is shown only when the record names a printer.
  if (record.printer) PrintPrinterTable({*record.printer}, scope, out);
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
                                    {"--password-file", OptionKind::kValue},
                                    {"--dhcp", OptionKind::kValue},
                                    {"--interface", OptionKind::kRepeatable},
                                    {"--force", OptionKind::kFlag},
                                    {"--to", OptionKind::kRepeatable},
                                    {"--log", OptionKind::kValue},
                                    {"--dry-run", OptionKind::kFlag},
                                    {"--json", OptionKind::kFlag},
                                    {"--quiet", OptionKind::kFlag},
                                    {"--wait", OptionKind::kValue}},
                                   &options, &error);
  // Help is answered before the change, the wait, the log and the scope are read, so no log file
  // is opened for it.
  if (parsed && options.Has("--help")) {
    out << SET_HELP << CHANGE_LOG_OPTION_HELP << QUIET_OPTION_HELP << WAIT_OPTION_HELP
        << SET_HELP_CHECKS
        << ExitStatusHelp(
               "stored and verified, or nothing to change",
               "printer not found, refused, kept other values, or the change was not logged",
               "bad usage or a local failure", {EXIT_PENDING_MEANING, EXIT_BUSY_MEANING});
    return EXIT_OK;
  }
  // Read early because a dry run opens no change log, so it cannot fail on a log file it cannot
  // write.
  const bool dryRun = options.Has("--dry-run");
  const bool json = options.Has("--json");
  SendScope scope;
  PortWait wait;
  ChangeLog log;
  const bool explicitLog = options.Has("--log");
  // The change is read before the log is opened, so bad values fail without touching the log. Open
  // is told whether the path is the default one.
  if (!parsed || !ReadChange(options, &change, &error) || !wait.Read(options, &error) ||
      (!dryRun && !log.Open(explicitLog ? options.values["--log"] : DefaultChangeLogPath(),
                            !explicitLog, &error)) ||
      !ReadSendScope(options, &scope, &error)) {
    err << "netvora-cli set: " << error << "\n";
    return EXIT_USAGE;
  }

  FoundPrinters found;
  MacAddress asked;
  // Copies the parsed MAC bytes into the MacAddress kept by the search, so this printer is listed
  // whatever else answers.
  std::memcpy(asked.data(), change.mac, asked.size());
  uint32_t lost = 0;
  // The lost count is read before the printer is looked up, so even a not-found record can show
  // whether answers were lost.
  const int searched = SearchAllPrinters(scope, nullptr, {asked}, wait, &found, &lost, err);
  if (searched != EXIT_OK) return searched;
  // A negative row means the MAC is not among the printers found.
  const long row = found.Find(change.mac);
  if (row < 0) {
    err << TEXT_CANNOT_FIND_MAC.english << "\n";
    // The not-found message goes to `err` in every mode; JSON mode also writes a record holding
    // only the verb, the outcome, the detail, the MAC and the lost count.
    if (json) {
      Record missing;
      missing.verb = "set";
      missing.outcome = RECORD_NOT_FOUND;
      missing.detail = TEXT_CANNOT_FIND_MAC.english;
      missing.mac = FormatMac(change.mac);
      missing.lost = lost;
      out << RecordJson(missing) << "\n";
    }
    return EXIT_FAILED;
  }
  const FoundPrinter& printer = found.Row(static_cast<size_t>(row));
  // These checks come after the search because the family is known only from the printer's answer;
  // both refuse before anything is sent.
  if (!printer.IsText() && change.dhcp) {
    err << "netvora-cli set: --dhcp applies to text-protocol printers only\n";
    return EXIT_USAGE;
  }
  if (printer.IsText() && change.password) {
    err << "netvora-cli set: --password applies to configuration-protocol printers only\n";
    return EXIT_USAGE;
  }
  // A non-empty text is the refusal for a MAC that answered on several interfaces.
  const std::string several = SeveralInterfacesRefusal(printer, scope);
  if (!several.empty()) {
    err << "netvora-cli set: " << several << "; nothing was written\n";
    return EXIT_USAGE;
  }
  // A configuration printer's password may also come from the environment.
  const std::string fromEnvironment = EnvironmentText("NETVORA_PASSWORD");
  // Applies only to configuration printers with no password option, so a text-protocol printer
  // never meets the password check above through the environment. An empty variable counts as
  // unset, and a value that is too long is a usage error.
  if (!printer.IsText() && !change.password && !fromEnvironment.empty() &&
      !ReadPasswordValue(fromEnvironment, &change.password, &error)) {
    err << "netvora-cli set: NETVORA_PASSWORD: " << error << "\n";
    return EXIT_USAGE;
  }
  // `wanted` keeps every value not asked for; for example, with only --port 9101 given, it differs
  // from `before` in its port alone.
  const PrinterValues before = printer.Values();
  const PrinterValues wanted = change.AppliedTo(before);
  // An address that another printer of this search holds and keeps is refused, as a plan's.
  const std::vector<PlanFinding> conflicts =
      CheckPlan({{1, FormatMac(change.mac), printer.IsText(), before, wanted, change.ip.has_value(),
                  false, false}},
                KeptPrinters(found, {asked}));
  // Every conflict is printed before the exit, not only the first.
  for (const PlanFinding& conflict : conflicts)
    err << "netvora-cli set: " << conflict.text << "; nothing was written\n";
  if (!conflicts.empty()) return EXIT_USAGE;
  Record record;
  record.verb = "set";
  // The fields where `wanted` differs from `before`; an empty list means the printer already holds
  // every value given.
  record.changes = ChangedValues(before, wanted);
  NamePrinter(printer, scope, &record);
  record.lost = lost;
  int status = EXIT_OK;
  const SettingsRequest request{wanted, change.password, options.Has("--force")};
  // An unchanged request returns EXIT_OK with no write and no log entry, in a dry run as well.
  if (record.changes.empty()) {
    record.outcome = RECORD_UNCHANGED;  // nothing to write: no datagram goes out
  } else if (dryRun) {
    // A dry run asks what the write would: the value rules, and whether its address is held.
    if (const std::optional<Outcome> refused = CheckWrite(scope, printer, request)) {
      PrintOutcome(*refused, "set", err);
      RecordOutcome(*refused, &record);
      status = OutcomeStatus(*refused);
    } else {
      record.outcome = RECORD_WOULD_CHANGE;
      // A dry run that would change something exits with EXIT_PENDING, not EXIT_OK.
      status = EXIT_PENDING;
    }
  } else {
    Outcome outcome;
    // Only socket failures repeat, and only while the port wait allows; each retry sends the whole
    // request again.
    do {
      outcome = WriteSettings(scope, printer, request);
    } while (outcome.reason == OutcomeReason::kSocket && wait.Again(outcome.systemError));
    PrintOutcome(outcome, "set", err);
    RecordOutcome(outcome, &record);
    status = OutcomeStatus(outcome);
    // Logged only when the outcome went out, including writes that went out and then failed; a
    // write that never left is not logged.
    if (outcome.WentOut() && !log.Append(record)) {
      // The printer may have changed; the record of it is lost.
      err << "netvora-cli set: the change was sent to the printer but not logged: cannot "
             "write the change log "
          << log.Path() << "\n";
      // A log failure turns success into EXIT_FAILED but leaves any other status as it was.
      if (status == EXIT_OK) status = EXIT_FAILED;
    }
  }
  // The record is printed on every path that reaches here; JSON replaces the human lines and does
  // not add to them.
  if (json) {
    out << RecordJson(record) << "\n";
  } else {
    PrintHuman(record, scope, out);
  }
  return status;
}
