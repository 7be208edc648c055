#include "cli/plan_report.h"

#include <cstdlib>

#include "common/ipv4_text.h"
#include "common/json_writer.h"

namespace {

std::string OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

std::vector<FieldChange> ChangedFields(const PrinterValues& before, const PrinterValues& after) {
  std::vector<FieldChange> changes;
  const struct {
    const char* field;
    uint32_t before;
    uint32_t after;
  } addresses[] = {{"ip", before.ip, after.ip},
                   {"mask", before.mask, after.mask},
                   {"gateway", before.gateway, after.gateway}};
  for (const auto& address : addresses) {
    if (address.before != address.after)
      changes.push_back(
          {address.field, FormatIpv4(address.before), FormatIpv4(address.after), true});
  }
  if (before.port != after.port)
    changes.push_back({"port", std::to_string(before.port), std::to_string(after.port), false});
  if (before.dhcp && after.dhcp && *before.dhcp != *after.dhcp)
    changes.push_back({"dhcp", OnOff(*before.dhcp), OnOff(*after.dhcp), false});
  return changes;
}

std::string RowLine(const RowReport& row) {
  std::string line = "line " + std::to_string(row.line) + ": " + row.mac + " " + row.outcome;
  const char* separator = ": ";
  for (const FieldChange& change : row.changes) {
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
  for (const FieldChange& change : row.changes) {
    json.Key(change.field).BeginArray();
    for (const std::string* value : {&change.before, &change.after}) {
      if (change.quoted) {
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
