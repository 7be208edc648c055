/*
 * Appends one JSON line per record to a change log. Each line carries a UTC time with
 * milliseconds, a run id fixed for the process and the record's fields. DefaultChangeLogPath
 * places the file under the user's state folder. Open must succeed before Append, and it creates
 * missing folders only when asked.
 */
#include "cli/change_log.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>

#include "common/json_writer.h"
#include "common/process_text.h"

namespace {

std::string UtcTime(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  const auto sinceSecond = when - std::chrono::system_clock::from_time_t(seconds);
  long millis =
      static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count());
  // A fraction outside 0 to 999 is written as .000, so the text always has three digits.
  if (millis < 0 || millis > 999) millis = 0;
  char text[40] = {};
  const std::tm* utc = std::gmtime(&seconds);
  if (utc == nullptr || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", utc) == 0)
    return "unknown";
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03ldZ", millis);
  return std::string(text) + fraction;
}

}  // namespace

std::string DefaultChangeLogPath() {
  const std::string folder = UserStateFolder();
  // An empty path is what Open turns into the error asking for a state folder or --log.
  if (folder.empty()) return "";
  return TextOfPath(PathOfText(folder) / "netvora" / "changes.jsonl");
}

const std::string& RunId() {
  // Drawn once per process from the random device mixed with the steady clock, so every line of
  // one run shares the same 16-digit hex id.
  static const std::string id = [] {
    std::random_device source;
    std::mt19937_64 generator(
        (static_cast<uint64_t>(source()) << 32) ^ source() ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));
    return std::string(text);
  }();
  return id;
}

std::string ChangeLine(const Record& record, std::chrono::system_clock::time_point when) {
  JsonWriter json;
  json.BeginObject();
  json.Key("time").String(UtcTime(when));
  json.Key("run").String(RunId());
  WriteRecordFields(record, &json);
  return json.EndObject().Text();
}

bool ChangeLog::Open(const std::string& path, bool createFolders, std::string* error) {
  if (path.empty()) {
    *error =
        "no place for the change log: set XDG_STATE_HOME or HOME (LOCALAPPDATA on Windows), or "
        "give --log FILE";
    return false;
  }
  std::error_code failure;
  const std::filesystem::path file = PathOfText(path);
  const std::filesystem::path folder = file.parent_path();
  // A folder creation error is kept in failure; the open is still tried, but Open then fails and
  // reports that error.
  if (createFolders && !folder.empty()) std::filesystem::create_directories(folder, failure);
  m_file.open(file, std::ios::app | std::ios::binary);
  if (failure || !m_file.is_open()) {
    *error = "cannot write the change log " + path +
             (failure ? ": " + ErrorCodeText(failure) : std::string());
    return false;
  }
  m_strPath = path;
  return true;
}

bool ChangeLog::Append(const Record& record) {
  m_file << ChangeLine(record, std::chrono::system_clock::now()) << '\n';
  // Flushing after each line passes it to the system before the next printer is written, and
  // good() then reports a failed write for this record.
  m_file.flush();
  return m_file.good();
}
