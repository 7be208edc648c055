/*
 * Writes a Record as JSON members: WriteRecordFields fills an object the caller has open, and
 * RecordJson wraps it in one object and returns its text.
 */
#include "cli/record.h"

#include <cstdlib>

#include "engine/printer_list.h"

namespace {

void WriteChanges(const std::vector<ValueChange>& changes, JsonWriter* json) {
  json->BeginObject();
  for (const ValueChange& change : changes) {
    json->Key(change.field).BeginArray();
    // Each change becomes [old, new]: addresses as strings, "dhcp" true only for "on", any other
    // field parsed as a base-10 number, so "9100" writes 9100.
    for (const std::string* value : {&change.before, &change.after}) {
      if (change.isAddress) {
        json->String(*value);
      } else if (change.field == "dhcp") {
        json->Bool(*value == "on");
      } else {
        json->Number(std::strtoll(value->c_str(), nullptr, 10));  // a port
      }
    }
    json->EndArray();
  }
  json->EndObject();
}

}  // namespace

void WriteRecordFields(const Record& record, JsonWriter* json) {
  json->Key("verb").String(record.verb);
  // Verbs other than apply leave line at 0, so their records have no "line" member.
  if (record.line > 0) json->Key("line").Number(record.line);
  json->Key("outcome").String(record.outcome);
  WriteChanges(record.changes, &json->Key("changes"));
  json->Key("detail").StringOrNull(record.detail);
  if (record.printer) {
    WritePrinterFields(*record.printer, record.interfaceName, json);
    json->Key("to").StringOrNull(record.to);
  } else {
    json->Key("family").Null();
    json->Key("mac").StringOrNull(record.mac);
    if (!record.address.empty()) json->Key("ip").String(record.address);
    json->Key("interface").Null();
  }
  json->Key("lost").Number(record.lost);
}

std::string RecordJson(const Record& record) {
  JsonWriter json;
  json.BeginObject();
  WriteRecordFields(record, &json);
  return json.EndObject().Text();
}
