// The change log of netvora-cli: one JSON line for every settings write that `set` or
// `apply` sends, appended to the file that --log names or to its default place
// (DefaultChangeLogPath): the write's record (cli/record.h) with the time and the run it
// belongs to. Nothing else writes there. Not thread-safe.
#pragma once

#include <chrono>
#include <fstream>
#include <string>

#include "cli/record.h"

// The --log line of the help of `set` and `apply`: the log's default place on each platform.
constexpr const char* CHANGE_LOG_OPTION_HELP =
    "  --log FILE         the change log (default: $XDG_STATE_HOME/netvora/changes.jsonl,\n"
    "                     else ~/.local/state/netvora/changes.jsonl; on Windows\n"
    "                     %LOCALAPPDATA%\\netvora\\changes.jsonl, run as the system\n"
    "                     %ProgramData%\\netvora\\changes.jsonl)\n";

// The log's place when --log names none: netvora/changes.jsonl in the user's state folder
// (UserStateFolder: $XDG_STATE_HOME, else $HOME/.local/state; %LOCALAPPDATA% on Windows,
// %ProgramData% for a run as the system),
// with the platform's separators; "" when the folder is not known. UTF-8.
std::string DefaultChangeLogPath();

// This run's id: sixteen lower-case hexadecimal digits, random, the same for every line that
// one netvora-cli process logs.
const std::string& RunId();

// One line of the log, without its line end: {"time": "2024-05-01T12:00:00.250Z", "run":
// RunId(), then the record's members}; the time in UTC, to the millisecond.
std::string ChangeLine(const Record& record, std::chrono::system_clock::time_point when);

class ChangeLog {
 public:
  // Opens the file (a UTF-8 path) for appending, creating it; with `createFolders` also the
  // folders on its path. False with *error saying why.
  [[nodiscard]] bool Open(const std::string& path, bool createFolders, std::string* error);
  // Appends the record's line, stamped with the current time, and flushes it to the file;
  // false when it could not be written.
  [[nodiscard]] bool Append(const Record& record);
  const std::string& Path() const { return m_strPath; }

 private:
  std::ofstream m_file;
  std::string m_strPath;
};
