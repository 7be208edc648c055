// How `netvora-cli apply` words each plan row as a text line: its outcome and the fields
// that change (old -> new). Its JSON form is the row's record (cli/record.h). Pure;
// thread-safe.
#pragma once

#include <string>

#include "cli/record.h"

// The line's word for a record's outcome: "changed" (stored), "unchanged", "would change",
// "not found", "refused by the printer" (refused), "not written" (rejected, failed) or
// "not verified" (kept, no answer).
std::string RowWord(const std::string& outcome);

// Whether a row ended as planned: stored, unchanged, or (a dry run) would change.
bool RowGood(const Record& record);

// "line 2: 02:00:00:00:00:01 changed: ip 198.51.100.10 -> 198.51.100.20, port 9100 -> 9300"
// and " (detail)" after it when there is one.
std::string RowLine(const Record& record);
