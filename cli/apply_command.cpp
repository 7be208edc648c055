/*
 * Runs the apply subcommand. It reads a plan of at most PLAN_SIZE_MAX bytes, parses its rows and
 * searches only for the planned MACs. Each row is paired with its found printer as a Target.
 * Findings from the plan checks, the interface refusals and the per-write checks refuse the whole
 * plan before anything is sent. Otherwise each row becomes a Record: a dry run prints them, and a
 * real run writes each changing printer, retries socket failures while the wait allows, logs each
 * write that went out and prints the record. The exit status weighs busy ports first, then local
 * failures, then the rows and whether every change was logged.
 */
#include "cli/apply_command.h"

#include <algorithm>
#include <array>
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
#include "engine/outcome_text.h"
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
    "anything is sent; then each printer that changes is written and read back: a row\n"
    "counts only when its printer shows every planned value.\n"
    "  --dry-run          show each field that would change (old -> new); write nothing\n"
    "  --json             one JSON record per row instead of a line\n"
    "  --interface NAME   broadcast out of this interface (name or address) only\n"
    "                     (repeatable)\n"
    "  --to ADDRESS       reach the printers at this address (a printer's, or a subnet's\n"
    "                     broadcast address behind a router) without broadcasting\n"
    "                     (repeatable)\n"
    "  --force            write new addresses even when another host holds them or\n"
    "                     they cannot be checked (each new address is first asked for on\n"
    "                     its printer's link; with --to it cannot be, so new addresses\n"
    "                     are refused without --force)\n";

// A plan row with the printer the search found for it (none when not found).
struct Target {
  // Points into the caller's parsed rows and into the search results, so both must outlive the
  // Target.
  const PlanRow* row;
  const FoundPrinter* printer;
  // Default values when the printer was not found. `after` is the plan's change applied to
  // `before`, so empty cells keep the printer's values.
  PrinterValues before;
  PrinterValues after;

  bool Found() const { return printer != nullptr; }
  // Rows whose printer was not found never count as changing, so they are never checked for
  // writing or written.
  bool Changes() const { return Found() && !(after == before); }
  const char* Family() const { return printer ? FamilyName(printer->family) : ""; }
};

// Reads at most PLAN_SIZE_MAX bytes and one more from `stream`: false when more are there.
bool ReadBounded(std::istream& stream, std::string* text) {
  // Reading stops as soon as the text holds more than PLAN_SIZE_MAX bytes, so at most one buffer
  // past the limit is read. A plan of exactly PLAN_SIZE_MAX bytes passes; one byte more returns
  // false.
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
    // Only a folder is refused here, so pipes and devices go on to be opened and read like files.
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
  // For "-" this checks the given input stream's state instead of a file's.
  if (!*stream) {
    *error = "cannot read the plan " + name;
    return false;
  }
  if (!ReadBounded(*stream, text)) {
    *error = "the plan " + name + " has more than " + std::to_string(PLAN_SIZE_MAX) + " bytes";
    return false;
  }
  // End of input sets only eof and fail; bad() marks a real read error.
  if (stream->bad()) {
    *error = "cannot read the plan " + name;
    return false;
  }
  return true;
}

Target Match(const PlanRow& row, const FoundPrinters& found) {
  // A negative index means the MAC was not among the found printers.
  const long at = found.Find(row.change.mac);
  Target target{&row, at < 0 ? nullptr : &found.Row(static_cast<size_t>(at)), {}, {}};
  if (target.printer != nullptr) target.before = target.printer->Values();
  target.after = row.change.AppliedTo(target.before);
  return target;
}

std::vector<MacAddress> PlannedMacs(const std::vector<PlanRow>& rows) {
  std::vector<MacAddress> macs(rows.size());
  // Copies the six MAC bytes of each row, in row order.
  for (size_t i = 0; i < rows.size(); ++i) std::memcpy(macs[i].data(), rows[i].change.mac, 6);
  return macs;
}

std::vector<PlannedPrinter> PlannedPrinters(const std::vector<Target>& targets) {
  std::vector<PlannedPrinter> planned;
  for (const Target& target : targets) {
    if (!target.Found()) continue;
    const SettingsChange& change = target.row->change;
    // Only found rows are checked, each with its plan line, MAC text, text flag, old and new
    // values and whether the plan sets ip, dhcp and password.
    planned.push_back({target.row->line, FormatMac(change.mac), target.printer->IsText(),
                       target.before, target.after, change.ip.has_value(), change.dhcp.has_value(),
                       change.password.has_value()});
  }
  return planned;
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
    // The pending flag matters only when every row is good.
    pending = pending || record.outcome == RECORD_WOULD_CHANGE;
    good += RowGood(record) ? 1 : 0;
  }
  // With three records, all good and one would change: EXIT_PENDING. One good: EXIT_PARTLY. None
  // good: EXIT_FAILED. No records at all gives EXIT_OK.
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
  // Short-circuiting reaches front() only when parsing succeeded and a positional argument exists.
  if (!parsed || !error.empty() ||
      !ReadPlanText(options.positional.front(), input, &text, &error)) {
    err << "netvora-cli apply: " << error << "\n";
    return EXIT_USAGE;
  }
  const std::string path =
      options.positional.front() == "-" ? "standard input" : options.positional.front();
  std::vector<PlanRow> rows;
  std::vector<std::string> faults;
  // Parse faults end the run before the wait, log or scope options are read, so nothing is
  // searched or sent.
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
  // The log is opened only for real runs. The default path gets its folders created; an explicit
  // --log file does not.
  if (!wait.Read(options, &error) ||
      (!dryRun && !log.Open(explicitLog ? options.values["--log"] : DefaultChangeLogPath(),
                            !explicitLog, &error)) ||
      !ReadSendScope(options, &scope, &error)) {
    err << "netvora-cli apply: " << error << "\n";
    return EXIT_USAGE;
  }

  FoundPrinters found;
  uint32_t lost = 0;
  const int searched =
      SearchAllPrinters(scope, nullptr, PlannedMacs(rows), wait, &found, &lost, err);
  // A search failure's exit status is returned as it is, before any row is matched.
  if (searched != EXIT_OK) return searched;
  std::vector<Target> targets;
  for (const PlanRow& row : rows) targets.push_back(Match(row, found));
  std::vector<PlanFinding> findings =
      CheckPlan(PlannedPrinters(targets), KeptPrinters(found, PlannedMacs(rows)));
  for (const Target& target : targets) {
    if (!target.Changes()) continue;
    // An empty text means the printer's interfaces pose no refusal for this scope.
    const std::string several = SeveralInterfacesRefusal(*target.printer, scope);
    if (!several.empty()) findings.push_back({target.row->line, several});
  }
  // Each row's write is checked as the engine checks it; its new address is asked for on
  // its printer's network only when the plan as a whole holds and no --force.
  const bool askAddresses = findings.empty() && !options.Has("--force");
  std::vector<PlannedWrite> writes;  // the rows that change their printer
  std::vector<int> writeLines;
  for (const Target& target : targets) {
    if (!target.Changes()) continue;
    writes.push_back({target.printer, {target.after, target.row->change.password, !askAddresses}});
    writeLines.push_back(target.row->line);
  }
  // The checks run parallel to writes; writeLines maps each index back to its plan line.
  const std::vector<std::optional<Outcome>> checks = CheckWrites(scope, writes);
  for (size_t i = 0; i < checks.size(); ++i) {
    if (!checks[i]) continue;
    std::string refusal = OutcomeLine(*checks[i]);
    if (checks[i]->AddressInDoubt()) refusal += " (--force writes it all the same)";
    findings.push_back({writeLines[i], refusal});
  }
  // A stable sort keeps findings of one line in the order gathered: plan checks, interface
  // refusals, then write checks.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const PlanFinding& a, const PlanFinding& b) { return a.line < b.line; });
  for (const PlanFinding& finding : findings) {
    err << "netvora-cli apply: " << path << ": line " << finding.line << ": " << finding.text
        << "\n";
  }
  // Any finding refuses the whole plan before a single write or record is made.
  if (!findings.empty()) {
    err << "netvora-cli apply: the plan is refused; nothing was written\n";
    return EXIT_USAGE;
  }

  std::vector<Record> records;
  for (const Target& target : targets) {
    Record record;
    record.verb = "apply";
    record.line = target.row->line;
    // Rows whose printer was not found keep RECORD_NOT_FOUND; found rows are overwritten below.
    record.outcome = RECORD_NOT_FOUND;
    record.mac = FormatMac(target.row->change.mac);
    record.lost = lost;
    if (target.Found()) {
      NamePrinter(*target.printer, scope, &record);
      record.changes = ChangedValues(target.before, target.after);
      // A row that changes its printer takes the write's outcome, unless it is a dry run.
      record.outcome = target.Changes() ? RECORD_WOULD_CHANGE : RECORD_UNCHANGED;
    }
    records.push_back(record);
  }
  // A dry run never opened the log and writes nothing; its status can be EXIT_PENDING.
  if (dryRun) {
    for (const Record& record : records) Print(record, json, out);
    return RowsStatus(records);
  }

  // The writes, each verified by the engine, then the change log's lines.
  bool portBusy = false;
  bool localFailure = false;
  bool allLogged = true;
  for (size_t i = 0; i < targets.size(); ++i) {
    const Target& target = targets[i];
    Record& record = records[i];
    if (target.Changes()) {
      // The plan's checks have just asked for its new addresses (CheckWrites).
      const SettingsRequest request{target.after, target.row->change.password, true};
      Outcome outcome;
      do {
        outcome = WriteSettings(scope, *target.printer, request);
      } while (outcome.reason == OutcomeReason::kSocket && wait.Again(outcome.systemError));
      RecordOutcome(outcome, &record);
      if (outcome.kind == OutcomeKind::kFailed) {
        localFailure = true;
        // A busy port outranks any other local failure in the final status.
        portBusy = portBusy || OutcomeStatus(outcome) == EXIT_BUSY;
      }
      // Append runs before the && so later records are still logged after one append fails.
      if (outcome.WentOut()) allLogged = log.Append(record) && allLogged;
    }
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
  // A run whose rows all succeeded but whose log failed reports EXIT_FAILED instead of EXIT_OK.
  return !allLogged && status == EXIT_OK ? EXIT_FAILED : status;
}
