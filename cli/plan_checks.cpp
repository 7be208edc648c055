/*
 * Checks a plan against what a search found. KeptPrinters lists the found printers whose MAC the
 * plan does not name. CheckPlan reports, row by row, a password or dhcp cell given for the wrong
 * protocol family, an address given to two rows or held by a kept printer, and a changed port
 * outside the user range. The findings come back ordered by line.
 */
#include "cli/plan_checks.h"

#include <algorithm>
#include <cstring>

#include "common/ipv4_text.h"
#include "common/mac_text.h"
#include "common/printable_text.h"

namespace {

std::string LineText(int line) { return "line " + std::to_string(line); }

// The address conflicts of one row whose ip cell names an address.
void CheckAddress(const PlannedPrinter& row, const std::vector<PlannedPrinter>& planned,
                  const std::vector<KeptPrinter>& kept, std::vector<PlanFinding>* findings) {
  const std::string address = FormatIpv4(row.after.ip);
  for (const PlannedPrinter& other : planned) {
    // A row is never compared with itself; other rows match on address value alone.
    if (&other == &row || other.after.ip != row.after.ip) continue;
    // A clash with a row that gives no ip is reported on this row only.
    if (!other.ipGiven) {
      findings->push_back({row.line, address + " goes to " + row.mac + ", but " + other.mac + " (" +
                                         LineText(other.line) + ") holds it and keeps it"});
    } else if (other.line < row.line) {
      findings->push_back({row.line, address + " goes to two printers: " + other.mac + " (" +
                                         LineText(other.line) + ") and " + row.mac});
    }
  }
  for (const KeptPrinter& other : kept) {
    if (other.ip != row.after.ip) continue;
    findings->push_back({row.line, address + " goes to " + row.mac + ", but " + other.mac +
                                       " holds it and keeps it"});
  }
}

// The port of a row that changes its printer. A port outside the range a user may give is
// refused only where it changes: one that the printer already has is kept as it is.
void CheckChangedPort(const PlannedPrinter& row, std::vector<PlanFinding>* findings) {
  const uint16_t port = row.after.port;
  // E.g. a printer already on port 80 that keeps it passes, but moving a printer to 80 is refused.
  if (port != row.before.port && (port < MIN_PRINT_PORT || port > MAX_PRINT_PORT)) {
    findings->push_back(
        {row.line, "port must be a number from 1024 to 50000, not '" + std::to_string(port) + "'"});
  }
}

}  // namespace

std::vector<KeptPrinter> KeptPrinters(const FoundPrinters& found,
                                      const std::vector<MacAddress>& planned) {
  std::vector<KeptPrinter> kept;
  for (size_t row = 0; row < found.Size(); ++row) {
    const FoundPrinter& printer = found.Row(row);
    uint8_t mac[6];
    // A found printer whose MAC text does not parse counts as not named, so it is kept.
    const bool named = ParseMac(printer.MacText(), mac) &&
                       std::any_of(planned.begin(), planned.end(), [&](const auto& given) {
                         return std::memcmp(given.data(), mac, 6) == 0;
                       });
    if (!named) kept.push_back({PrintableText(printer.MacText()), printer.Values().ip});
  }
  return kept;
}

std::vector<PlanFinding> CheckPlan(const std::vector<PlannedPrinter>& planned,
                                   const std::vector<KeptPrinter>& kept) {
  std::vector<PlanFinding> findings;
  for (const PlannedPrinter& row : planned) {
    if (row.textFamily && row.passwordGiven) {
      findings.push_back({row.line, "password applies to configuration-protocol printers only; " +
                                        row.mac + " is a text-protocol printer"});
    }
    if (!row.textFamily && row.dhcpGiven) {
      findings.push_back({row.line, "dhcp applies to text-protocol printers only; " + row.mac +
                                        " is a configuration-protocol printer"});
    }
    if (row.ipGiven) CheckAddress(row, planned, kept, &findings);
    // The port check runs only when some value of the row changes, and it then compares the port
    // alone.
    if (!(row.after == row.before)) CheckChangedPort(row, &findings);
  }
  // stable_sort groups the findings by line while keeping each line's findings in the order they
  // were found.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const PlanFinding& a, const PlanFinding& b) { return a.line < b.line; });
  return findings;
}
