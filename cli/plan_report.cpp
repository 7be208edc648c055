#include "cli/plan_report.h"

#include <cstdlib>

#include "common/ipv4_text.h"
#include "common/json_writer.h"

std::string RowLine(const RowReport& row) {
  std::string line = "line " + std::to_string(row.line) + ": " + row.mac + " " + row.outcome;
  const char* separator = ": ";
  for (const ValueChange& change : row.changes) {
    line += separator + change.field + " " + change.before + " -> " + change.after;
    separator = ", ";
  }
  if (!row.detail.empty()) line += " (" + row.detail + ")";
  return line;
}

std::string RowJson(const RowReport& row) {
  JsonWriter json;
  json.BeginObject();
  json.Key("line").Number(row.line);
  json.Key("mac").String(row.mac);
  json.Key("family").StringOrNull(row.family);
  json.Key("outcome").String(row.outcome);
  json.Key("changes").BeginObject();
  for (const ValueChange& change : row.changes) {
    json.Key(change.field).BeginArray();
    for (const std::string* value : {&change.before, &change.after}) {
      if (change.isAddress) {
        json.String(*value);
      } else if (change.field == "dhcp") {
        json.Bool(*value == "on");
      } else {
        json.Number(std::strtoll(value->c_str(), nullptr, 10));  // a port
      }
    }
    json.EndArray();
  }
  json.EndObject();
  json.Key("detail").StringOrNull(row.detail);
  return json.EndObject().Text();
}
