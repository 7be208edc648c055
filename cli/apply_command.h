// netvora-cli apply: sets up many printers from one plan file.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

// `apply [--dry-run] [--json] [--interface NAME]... [--to ADDRESS]... [--log FILE]
// PLAN.csv | -`: checks every row of the plan (read from standard input for "-"),
// searches, refuses a plan whose addresses conflict, then (unless --dry-run) writes each
// printer that changes, searches again and verifies every planned value. One line (or with
// --json one JSON record) per row. 0 when every row ended stored or unchanged and verified
// (a dry run: every printer found and nothing to change), 1 when no row did, 2 on bad
// usage, a refused plan (nothing is sent or written) or a local failure, 3 for a dry run
// that would change something, 4 when some rows did and others did not, 5 when a port
// stayed held by another program.
[[nodiscard]] int RunApply(const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err);

// RunApply with standard input given: the plan "-" is read from `input`.
[[nodiscard]] int RunApplyFrom(const std::vector<std::string>& args, std::istream& input,
                               std::ostream& out, std::ostream& err);
