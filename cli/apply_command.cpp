#include "cli/apply_command.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "cli/change_log.h"
#include "cli/exit_codes.h"
#include "cli/plan.h"
#include "cli/plan_checks.h"
#include "cli/plan_report.h"
#include "cli/scope_options.h"
#include "cli/search_command.h"
#include "cli/write_report.h"
#include "common/mac_text.h"
#include "common/option_parser.h"
#include "common/process_text.h"
#include "engine/settings_write.h"

namespace {

constexpr const char* APPLY_HELP =
    "Usage: netvora-cli apply [--dry-run] [--json] [--interface NAME]... [--log FILE]\n"
    "                         PLAN.csv\n"
    "Sets up the printers that a plan names. PLAN.csv is CSV with a header row naming\n"
    "any of the columns mac, ip, mask, gateway, port, dhcp, password (mac required) and\n"
    "one row per printer; an empty cell keeps the printer's value. Every row is checked,\n"
    "the printers are searched and a plan whose addresses conflict is refused before\n"
    "anything is sent; then each printer that changes is written, the printers are\n"
    "searched again and every planned value is verified.\n"
    "  --dry-run          show each field that would change (old -> new); write nothing\n"
    "  --json             one JSON object per row instead of a line\n"
    "  --interface NAME   broadcast out of this interface only (repeatable)\n";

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

bool ReadPlanFile(const std::string& path, std::string* text, std::string* error) {
  std::error_code failure;
  const std::filesystem::path file = PathOfText(path);
  const uintmax_t size = std::filesystem::file_size(file, failure);  // regular files only
  if (failure) {
    *error = "cannot read the plan " + path + ": " + ErrorCodeText(failure);
    return false;
  }
  if (size > PLAN_SIZE_MAX) {
    *error = "the plan " + path + " has more than " + std::to_string(PLAN_SIZE_MAX) + " bytes";
    return false;
  }
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream content;
  content << stream.rdbuf();
  if (!stream) {
    *error = "cannot read the plan " + path;
    return false;
  }
  *text = content.str();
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

// Whether the printer, as a later search found it, holds every value the row gives.
bool Verified(const Target& target, const FoundPrinters& found, std::string* detail) {
  const long at = found.Find(target.row->change.mac);
  if (at < 0 || found.Row(static_cast<size_t>(at)).family != target.printer->family) {
    *detail = "not found again";
    return false;
  }
  const PrinterValues now = found.Row(static_cast<size_t>(at)).Values();
  if (DescribeDifferences(target.after, now).empty()) return true;
  *detail = "the printer now has";
  for (const ValueChange& difference : ChangedValues(target.after, now))
    *detail += " " + difference.field + " " + difference.after;
  return false;
}

// The change log's outcome of a row's write, as the search after the writes verified it:
// "stored" only when the printer showed every planned value.
std::string LoggedRowOutcome(const Outcome& outcome, const RowReport& report,
                             const std::string& detail) {
  if (report.outcome == ROW_CHANGED) return "stored";
  if (outcome.kind == OutcomeKind::kRefused || outcome.kind == OutcomeKind::kNoAnswer)
    return LoggedOutcome(outcome);
  return "not stored: " + detail;
}

std::string Joined(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& message : messages) text += (text.empty() ? "" : " ") + message;
  return text;
}

void Print(const RowReport& report, bool json, std::ostream& out) {
  out << (json ? RowJson(report) : RowLine(report)) << "\n";
}

}  // namespace

int RunApply(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedOptions options;
  std::string error;
  const bool parsed = ParseOptions(args,
                                   {{"--dry-run", OptionKind::kFlag},
                                    {"--json", OptionKind::kFlag},
                                    {"--interface", OptionKind::kRepeatable},
                                    {"--log", OptionKind::kValue}},
                                   &options, &error, 1);
  if (parsed && options.Has("--help")) {
    out << APPLY_HELP << CHANGE_LOG_OPTION_HELP
        << ExitStatusHelp(
               "every row changed or unchanged and verified", "any other ending",
               "bad usage, a plan refused by its checks (nothing sent), or a local failure");
    return EXIT_OK;
  }
  if (parsed && options.positional.empty()) error = "the PLAN file is required";
  std::string text;
  if (!error.empty() || !ReadPlanFile(options.positional.front(), &text, &error)) {
    err << "netvora-cli apply: " << error << "\n";
    return EXIT_USAGE;
  }
  const std::string& path = options.positional.front();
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
  ChangeLog log;
  const bool explicitLog = options.Has("--log");
  if ((!dryRun && !log.Open(explicitLog ? options.values["--log"] : DefaultChangeLogPath(),
                            !explicitLog, &error)) ||
      !ReadSendScope(options, &scope, &error)) {
    err << "netvora-cli apply: " << error << "\n";
    return EXIT_USAGE;
  }

  FoundPrinters found;
  if (!SearchAllPrinters(scope, nullptr, &found, err)) return EXIT_USAGE;
  std::vector<Target> targets;
  for (const PlanRow& row : rows) targets.push_back(Match(row, found));
  const std::vector<PlanFinding> findings =
      CheckPlan(PlannedPrinters(targets), KeptPrinters(found, rows));
  for (const PlanFinding& finding : findings) {
    err << "netvora-cli apply: " << path << ": line " << finding.line << ": " << finding.text
        << "\n";
  }
  if (!findings.empty()) {
    err << "netvora-cli apply: the plan is refused; nothing was written\n";
    return EXIT_USAGE;
  }

  std::vector<RowReport> reports;
  for (const Target& target : targets) {
    RowReport report{target.row->line,
                     FormatMac(target.row->change.mac),
                     target.Family(),
                     ROW_NOT_FOUND,
                     {},
                     ""};
    if (target.Found()) {
      report.changes = ChangedValues(target.before, target.after);
      report.outcome = !target.Changes() ? ROW_UNCHANGED : dryRun ? ROW_WOULD_CHANGE : ROW_CHANGED;
    }
    reports.push_back(report);
  }
  if (dryRun) {
    for (const RowReport& report : reports) Print(report, json, out);
    return EXIT_OK;
  }

  // Writes, then one search for every verification, then the change log's lines.
  bool sent = false;
  bool localFailure = false;
  std::vector<std::optional<Outcome>> outcomes(targets.size());
  for (size_t i = 0; i < targets.size(); ++i) {
    const Target& target = targets[i];
    if (!target.Changes()) continue;
    outcomes[i] =
        WriteSettings(scope, *target.printer, {target.after, target.row->change.password});
    const Outcome& outcome = *outcomes[i];
    RowReport& report = reports[i];
    // What a printer kept, the search after the writes tells.
    if (outcome.kind != OutcomeKind::kKept)
      report.detail = Joined(WriteMessages(outcome, target.printer->family, "apply"));
    switch (outcome.kind) {
      case OutcomeKind::kStored:
      case OutcomeKind::kKept:
      case OutcomeKind::kNoAnswer:
        sent = true;  // an answer may be lost or wrong while the printer stored the settings
        break;
      case OutcomeKind::kRefused:
        sent = true;
        report.outcome = ROW_REFUSED;
        break;
      case OutcomeKind::kFailed:
        localFailure = true;
        report.outcome = ROW_NOT_WRITTEN;
        break;
      case OutcomeKind::kRejected:
        report.outcome = ROW_NOT_WRITTEN;
        break;
    }
  }
  FoundPrinters after;
  if (sent && !SearchAllPrinters(scope, nullptr, &after, err)) localFailure = true;
  bool allGood = true;
  bool allLogged = true;
  for (size_t i = 0; i < targets.size(); ++i) {
    RowReport& report = reports[i];
    const bool verifiable = report.outcome == ROW_CHANGED || report.outcome == ROW_UNCHANGED;
    std::string detail;
    if (verifiable && !Verified(targets[i], sent ? after : found, &detail)) {
      report.outcome = ROW_NOT_VERIFIED;
      report.detail += (report.detail.empty() ? "" : "; ") + detail;
    } else if (report.outcome == ROW_CHANGED) {
      report.detail.clear();  // a lost or wrong answer that the search made good
    }
    if (outcomes[i] && WentOut(*outcomes[i])) {
      const ChangeRecord change = ChangeOf("apply", *targets[i].printer, targets[i].after,
                                           LoggedRowOutcome(*outcomes[i], report, detail));
      allLogged = log.Append(change) && allLogged;
    }
    allGood = allGood && (report.outcome == ROW_CHANGED || report.outcome == ROW_UNCHANGED);
    Print(report, json, out);
  }
  if (!allLogged) {
    err << "netvora-cli apply: changes were sent to printers but not logged: cannot write the "
           "change log "
        << log.Path() << "\n";
    allGood = false;
  }
  if (localFailure) return EXIT_USAGE;
  return allGood ? EXIT_OK : EXIT_FAILED;
}
