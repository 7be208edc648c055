#include "cli/apply_command.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <system_error>

#include "cli/change_log.h"
#include "cli/exit_codes.h"
#include "cli/plan.h"
#include "cli/plan_checks.h"
#include "cli/plan_report.h"
#include "cli/record.h"
#include "cli/run_options.h"
#include "cli/scope_options.h"
#include "cli/search_command.h"
#include "cli/write_report.h"
#include "common/mac_text.h"
#include "common/option_parser.h"
#include "common/process_text.h"
#include "engine/address_probe.h"
#include "engine/settings_write.h"

namespace {

constexpr const char* APPLY_HELP =
    "Usage: netvora-cli apply [--dry-run] [--json] [--interface NAME]... [--to ADDRESS]...\n"
    "                         [--force] [--log FILE] [--quiet] [--wait SECONDS]\n"
    "                         PLAN.csv | -\n"
    "Sets up the printers that a plan names. PLAN.csv (- reads it from standard input) is\n"
    "CSV with a header row naming any of the columns mac, ip, mask, gateway, port, dhcp,\n"
    "password (mac required) and one row per printer; an empty cell keeps the printer's\n"
    "value. The other columns of 'search --csv' (family, model, firmware, interface) are\n"
    "ignored, so its output is a plan that changes nothing. Every row is checked,\n"
    "the printers are searched and a plan whose addresses conflict is refused before\n"
    "anything is sent; then each printer that changes is written, the printers are\n"
    "searched again and every planned value is verified.\n"
    "  --dry-run          show each field that would change (old -> new); write nothing\n"
    "  --json             one JSON record per row instead of a line\n"
    "  --interface NAME   broadcast out of this interface (name or address) only\n"
    "                     (repeatable)\n"
    "  --to ADDRESS       reach the printers at this address (a printer's, or a subnet's\n"
    "                     broadcast address behind a router) without broadcasting\n"
    "                     (repeatable)\n"
    "  --force            write new addresses even when another host holds them (each\n"
    "                     new address is first asked for on its printer's network)\n";

// A plan row with the printer the search found for it (none when not found).
struct Target {
  const PlanRow* row;
  const FoundPrinter* printer;
  PrinterValues before;
  PrinterValues after;

  bool Found() const { return printer != nullptr; }
  bool Changes() const { return Found() && !(after == before); }
  const char* Family() const { return printer ? FamilyName(printer->family) : ""; }
};

// Reads at most PLAN_SIZE_MAX bytes and one more from `stream`: false when more are there.
bool ReadBounded(std::istream& stream, std::string* text) {
  text->clear();
  char buffer[65536];
  while (text->size() <= PLAN_SIZE_MAX && stream.read(buffer, sizeof buffer).gcount() > 0) {
    text->append(buffer, static_cast<size_t>(stream.gcount()));
  }
  return text->size() <= PLAN_SIZE_MAX;
}

// The plan's text, from the file (a regular file, a pipe, a device) or, for "-", from
// standard input.
bool ReadPlanText(const std::string& path, std::istream& input, std::string* text,
                  std::string* error) {
  const std::string name = path == "-" ? "from standard input" : path;
  std::ifstream file;
  std::istream* stream = &input;
  if (path != "-") {
    std::error_code failure;
    const std::filesystem::path where = PathOfText(path);
    const std::filesystem::file_status status = std::filesystem::status(where, failure);
    if (failure) {
      *error = "cannot read the plan " + path + ": " + ErrorCodeText(failure);
      return false;
    }
    if (status.type() == std::filesystem::file_type::directory) {
      *error = "the plan " + path + " is a folder";
      return false;
    }
    file.open(where, std::ios::binary);
    stream = &file;
  }
  if (!*stream) {
    *error = "cannot read the plan " + name;
    return false;
  }
  if (!ReadBounded(*stream, text)) {
    *error = "the plan " + name + " has more than " + std::to_string(PLAN_SIZE_MAX) + " bytes";
    return false;
  }
  if (stream->bad()) {
    *error = "cannot read the plan " + name;
    return false;
  }
  return true;
}

Target Match(const PlanRow& row, const FoundPrinters& found) {
  const long at = found.Find(row.change.mac);
  Target target{&row, at < 0 ? nullptr : &found.Row(static_cast<size_t>(at)), {}, {}};
  if (target.printer != nullptr) target.before = target.printer->Values();
  target.after = row.change.AppliedTo(target.before);
  return target;
}

// The found printers that no row names, each keeping its address.
std::vector<KeptPrinter> KeptPrinters(const FoundPrinters& found,
                                      const std::vector<PlanRow>& rows) {
  const auto planned = [&](const uint8_t mac[6]) {
    return std::any_of(rows.begin(), rows.end(), [&](const PlanRow& row) {
      return std::memcmp(row.change.mac, mac, 6) == 0;
    });
  };
  std::vector<KeptPrinter> kept;
  for (const FoundPrinter& printer : found.Rows()) {
    const std::string macText = printer.MacText();
    uint8_t mac[6];
    if (!ParseMac(macText, mac) || !planned(mac)) kept.push_back({macText, printer.Values().ip});
  }
  return kept;
}

std::vector<PlannedPrinter> PlannedPrinters(const std::vector<Target>& targets) {
  std::vector<PlannedPrinter> planned;
  for (const Target& target : targets) {
    if (!target.Found()) continue;
    const SettingsChange& change = target.row->change;
    planned.push_back({target.row->line, FormatMac(change.mac), target.printer->IsText(),
                       target.before, target.after, change.ip.has_value(), change.dhcp.has_value(),
                       change.password.has_value()});
  }
  return planned;
}

// Whether the printer, as a later search found it, holds every value the row gives: false
// with the record's outcome and detail when it does not.
bool Verified(const Target& target, const FoundPrinters& found, Record* record) {
  const long at = found.Find(target.row->change.mac);
  if (at < 0 || found.Row(static_cast<size_t>(at)).family != target.printer->family) {
    record->outcome = OutcomeWord(OutcomeKind::kNoAnswer);
    record->detail = "not found again";
    return false;
  }
  const FoundPrinter& now = found.Row(static_cast<size_t>(at));
  record->printer = now;
  if (DescribeDifferences(target.after, now.Values()).empty()) return true;
  record->outcome = OutcomeWord(OutcomeKind::kKept);
  record->detail = "the printer now has";
  for (const ValueChange& difference : ChangedValues(target.after, now.Values()))
    record->detail += " " + difference.field + " " + difference.after;
  return false;
}

std::string Joined(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& message : messages) text += (text.empty() ? "" : " ") + message;
  return text;
}

void Print(const Record& record, bool json, std::ostream& out) {
  out << (json ? RecordJson(record) : RowLine(record)) << "\n";
}

// The run's status from its rows: EXIT_OK when every row is good, EXIT_FAILED when none is,
// EXIT_PARTLY when some are; EXIT_PENDING for a dry run whose rows are all good and some
// would change.
int RowsStatus(const std::vector<Record>& records) {
  size_t good = 0;
  bool pending = false;
  for (const Record& record : records) {
    pending = pending || record.outcome == RECORD_WOULD_CHANGE;
    good += RowGood(record) ? 1 : 0;
  }
  if (good == records.size()) return pending ? EXIT_PENDING : EXIT_OK;
  return good == 0 ? EXIT_FAILED : EXIT_PARTLY;
}

}  // namespace

int RunApply(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunApplyFrom(args, std::cin, out, err);
}

int RunApplyFrom(const std::vector<std::string>& args, std::istream& input, std::ostream& out,
                 std::ostream& err) {
  ParsedOptions options;
  std::string error;
  const bool parsed = ParseOptions(args,
                                   {{"--dry-run", OptionKind::kFlag},
                                    {"--json", OptionKind::kFlag},
                                    {"--interface", OptionKind::kRepeatable},
                                    {"--to", OptionKind::kRepeatable},
                                    {"--force", OptionKind::kFlag},
                                    {"--log", OptionKind::kValue},
                                    {"--quiet", OptionKind::kFlag},
                                    {"--wait", OptionKind::kValue}},
                                   &options, &error, 1);
  if (parsed && options.Has("--help")) {
    out << APPLY_HELP << CHANGE_LOG_OPTION_HELP << QUIET_OPTION_HELP << WAIT_OPTION_HELP
        << ExitStatusHelp(
               "every row stored, or unchanged, and verified", "no row did",
               "bad usage, a plan refused by its checks (nothing sent), or a local failure",
               {EXIT_PENDING_MEANING, EXIT_PARTLY_MEANING, EXIT_BUSY_MEANING});
    return EXIT_OK;
  }
  if (parsed && options.positional.empty())
    error = "the PLAN file (or - for standard input) is required";
  std::string text;
  if (!parsed || !error.empty() ||
      !ReadPlanText(options.positional.front(), input, &text, &error)) {
    err << "netvora-cli apply: " << error << "\n";
    return EXIT_USAGE;
  }
  const std::string path =
      options.positional.front() == "-" ? "standard input" : options.positional.front();
  std::vector<PlanRow> rows;
  std::vector<std::string> faults;
  if (!ParsePlan(text, &rows, &faults)) {
    for (const std::string& fault : faults)
      err << "netvora-cli apply: " << path << ": " << fault << "\n";
    err << "netvora-cli apply: nothing was sent\n";
    return EXIT_USAGE;
  }
  const bool dryRun = options.Has("--dry-run");
  const bool json = options.Has("--json");
  SendScope scope;
  PortWait wait;
  ChangeLog log;
  const bool explicitLog = options.Has("--log");
  if (!wait.Read(options, &error) ||
      (!dryRun && !log.Open(explicitLog ? options.values["--log"] : DefaultChangeLogPath(),
                            !explicitLog, &error)) ||
      !ReadSendScope(options, &scope, &error)) {
    err << "netvora-cli apply: " << error << "\n";
    return EXIT_USAGE;
  }

  FoundPrinters found;
  const int searched = SearchAllPrinters(scope, nullptr, wait, &found, err);
  if (searched != EXIT_OK) return searched;
  std::vector<Target> targets;
  for (const PlanRow& row : rows) targets.push_back(Match(row, found));
  std::vector<PlanFinding> findings =
      CheckPlan(PlannedPrinters(targets), KeptPrinters(found, rows));
  std::vector<AddressWrite> moves;  // the rows that give their printer a new address
  std::vector<int> moveLines;
  for (const Target& target : targets) {
    if (!target.Changes()) continue;
    const std::string several = SeveralInterfacesRefusal(*target.printer, scope);
    if (!several.empty()) findings.push_back({target.row->line, several});
    if (target.after.ip != target.before.ip) {
      moves.push_back({target.printer, target.after.ip});
      moveLines.push_back(target.row->line);
    }
  }
  if (findings.empty() && !options.Has("--force")) {
    const std::vector<AddressHolder> holders = FindAddressHolders(scope, moves);
    for (size_t i = 0; i < holders.size(); ++i) {
      if (!holders[i].held) continue;
      findings.push_back({moveLines[i], holders[i].Describe(moves[i].newAddress) +
                                            " (--force writes it all the same)"});
    }
  }
  std::stable_sort(findings.begin(), findings.end(),
                   [](const PlanFinding& a, const PlanFinding& b) { return a.line < b.line; });
  for (const PlanFinding& finding : findings) {
    err << "netvora-cli apply: " << path << ": line " << finding.line << ": " << finding.text
        << "\n";
  }
  if (!findings.empty()) {
    err << "netvora-cli apply: the plan is refused; nothing was written\n";
    return EXIT_USAGE;
  }

  std::vector<Record> records;
  for (const Target& target : targets) {
    Record record;
    record.verb = "apply";
    record.line = target.row->line;
    record.outcome = RECORD_NOT_FOUND;
    record.mac = FormatMac(target.row->change.mac);
    if (target.Found()) {
      record.printer = *target.printer;
      record.interfaceName = scope.InterfaceName(target.printer->interfaceIndex);
      record.changes = ChangedValues(target.before, target.after);
      record.outcome = !target.Changes() ? RECORD_UNCHANGED
                       : dryRun          ? RECORD_WOULD_CHANGE
                                         : OutcomeWord(OutcomeKind::kStored);
    }
    records.push_back(record);
  }
  if (dryRun) {
    for (const Record& record : records) Print(record, json, out);
    return RowsStatus(records);
  }

  // Writes, then one search for every verification, then the change log's lines.
  bool sent = false;
  bool portBusy = false;
  bool localFailure = false;
  std::vector<std::optional<Outcome>> outcomes(targets.size());
  for (size_t i = 0; i < targets.size(); ++i) {
    const Target& target = targets[i];
    if (!target.Changes()) continue;
    Outcome outcome;
    do {
      outcome = WriteSettings(scope, *target.printer, {target.after, target.row->change.password});
    } while (outcome.kind == OutcomeKind::kFailed && wait.Again(outcome.systemError));
    outcomes[i] = outcome;
    Record& record = records[i];
    // What a printer kept, the search after the writes tells.
    if (outcome.kind != OutcomeKind::kKept)
      record.detail = Joined(WriteMessages(outcome, target.printer->family, "apply"));
    if (outcome.readBack) record.printer = *outcome.readBack;
    switch (outcome.kind) {
      case OutcomeKind::kStored:
      case OutcomeKind::kKept:
      case OutcomeKind::kNoAnswer:
        sent = true;  // an answer may be lost or wrong while the printer stored the settings
        break;
      case OutcomeKind::kRefused:
        sent = true;
        record.outcome = OutcomeWord(outcome.kind);
        break;
      case OutcomeKind::kFailed:
        localFailure = true;
        portBusy = portBusy || PortBusy(outcome.systemError);
        record.outcome = OutcomeWord(outcome.kind);
        break;
      case OutcomeKind::kRejected:
        record.outcome = OutcomeWord(outcome.kind);
        break;
    }
  }
  FoundPrinters after;
  if (sent) {
    const int searchedAgain = SearchAllPrinters(scope, nullptr, wait, &after, err);
    if (searchedAgain != EXIT_OK) {
      localFailure = true;
      portBusy = portBusy || searchedAgain == EXIT_BUSY;
    }
  }
  bool allLogged = true;
  for (size_t i = 0; i < targets.size(); ++i) {
    Record& record = records[i];
    const bool verifiable =
        record.outcome == OutcomeWord(OutcomeKind::kStored) || record.outcome == RECORD_UNCHANGED;
    if (verifiable && Verified(targets[i], sent ? after : found, &record)) {
      if (record.outcome == OutcomeWord(OutcomeKind::kStored))
        record.detail.clear();  // a lost or wrong answer that the search made good
    }
    if (outcomes[i] && WentOut(*outcomes[i])) allLogged = log.Append(record) && allLogged;
    Print(record, json, out);
  }
  if (!allLogged) {
    err << "netvora-cli apply: changes were sent to printers but not logged: cannot write the "
           "change log "
        << log.Path() << "\n";
  }
  if (portBusy) return EXIT_BUSY;
  if (localFailure) return EXIT_USAGE;
  const int status = RowsStatus(records);
  return !allLogged && status == EXIT_OK ? EXIT_FAILED : status;
}
