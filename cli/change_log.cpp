#include "cli/change_log.h"

#include <filesystem>
#include <system_error>

#include "common/ipv4_text.h"
#include "common/json_writer.h"
#include "common/process_text.h"

namespace {

void WriteValues(const PrinterValues& values, JsonWriter* json) {
  json->BeginObject();
  json->Key("ip").String(FormatIpv4(values.ip));
  json->Key("mask").String(FormatIpv4(values.mask));
  json->Key("gateway").String(FormatIpv4(values.gateway));
  json->Key("port").Number(values.port);
  if (values.dhcp) json->Key("dhcp").Bool(*values.dhcp);
  json->EndObject();
}

std::string UtcTime(std::time_t when) {
  char text[32] = {};
  const std::tm* utc = std::gmtime(&when);
  if (utc == nullptr || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", utc) == 0)
    return "unknown";
  return text;
}

}  // namespace

std::string DefaultChangeLogPath() {
  const std::string folder = UserStateFolder();
  if (folder.empty()) return "";
  return TextOfPath(PathOfText(folder) / "netvora" / "changes.jsonl");
}

std::string ChangeLine(const ChangeRecord& record, std::time_t when) {
  JsonWriter json;
  json.BeginObject();
  json.Key("time").String(UtcTime(when));
  json.Key("verb").String(record.verb);
  json.Key("mac").String(record.mac);
  json.Key("family").String(record.family);
  WriteValues(record.before, &json.Key("before"));
  WriteValues(record.after, &json.Key("after"));
  json.Key("outcome").String(record.outcome);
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

bool ChangeLog::Append(const ChangeRecord& record) {
  m_file << ChangeLine(record, std::time(nullptr)) << '\n';
  m_file.flush();
  return m_file.good();
}
