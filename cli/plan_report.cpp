#include "cli/plan_report.h"

#include "cli/printer_rows.h"
#include "common/ipv4_text.h"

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
  const auto value = [](const ValueChange& change, const std::string& text) {
    if (change.isAddress) return JsonString(text);
    if (change.field == "dhcp") return std::string(text == "on" ? "true" : "false");
    return text;
  };
  std::string json =
      "{\"line\": " + std::to_string(row.line) + ", \"mac\": " + JsonString(row.mac) +
      ", \"family\": " + (row.family.empty() ? std::string("null") : JsonString(row.family)) +
      ", \"outcome\": " + JsonString(row.outcome) + ", \"changes\": {";
  const char* separator = "";
  for (const ValueChange& change : row.changes) {
    json += separator + JsonString(change.field) + ": [" + value(change, change.before) + ", " +
            value(change, change.after) + "]";
    separator = ", ";
  }
  return json +
         "}, \"detail\": " + (row.detail.empty() ? std::string("null") : JsonString(row.detail)) +
         "}";
}
