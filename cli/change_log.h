// The change log of netvora-cli: one JSON line for every settings write that `set` or
// `apply` makes, appended to the file that --log names or to its default place
// (DefaultChangeLogPath). Nothing else writes there. Not thread-safe.
#pragma once

#include <ctime>
#include <fstream>
#include <string>

#include "engine/printer_values.h"

struct ChangeRecord {
  std::string verb;      // "set" or "apply"
  std::string mac;       // as the printer gave it
  std::string family;    // "config" or "text"
  PrinterValues before;  // as the search found them
  PrinterValues after;   // as the write asked for them
  // "stored" (the values read back match), "not stored: kept ...", "not verified: not
  // found again", "refused by the printer" or "no answer"
  std::string outcome;
};

// The --log line of the help of `set` and `apply`: the log's default place on each platform.
constexpr const char* CHANGE_LOG_OPTION_HELP =
    "  --log FILE         the change log (default: $XDG_STATE_HOME/netvora/changes.jsonl,\n"
    "                     else ~/.local/state/netvora/changes.jsonl; on Windows\n"
    "                     %LOCALAPPDATA%\\netvora\\changes.jsonl)\n";

// The log's place when --log names none: netvora/changes.jsonl in the user's state folder
// (UserStateFolder: $XDG_STATE_HOME, else $HOME/.local/state; %LOCALAPPDATA% on Windows),
// with the platform's separators; "" when the folder is not known. UTF-8.
std::string DefaultChangeLogPath();

// One line of the log, without its line end: {"time": "2024-05-01T12:00:00Z", "verb": ...,
// "mac": ..., "family": ..., "before": {...}, "after": {...}, "outcome": ...}, the values
// as {"ip", "mask", "gateway", "port"[, "dhcp"]}; the time in UTC.
std::string ChangeLine(const ChangeRecord& record, std::time_t when);

class ChangeLog {
 public:
  // Opens the file (a UTF-8 path) for appending, creating it; with `createFolders` also the
  // folders on its path. False with *error saying why.
  [[nodiscard]] bool Open(const std::string& path, bool createFolders, std::string* error);
  // Appends the record's line, stamped with the current time, and flushes it to the file;
  // false when it could not be written.
  [[nodiscard]] bool Append(const ChangeRecord& record);
  const std::string& Path() const { return m_strPath; }

 private:
  std::ofstream m_file;
  std::string m_strPath;
};
