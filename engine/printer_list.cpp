/*
 * Writes found printers as JSON and CSV. WritePrinterFields gives the members shared by every JSON
 * record, and PrintPrinterJson adds each printer's directed target as "to". PrintPrinterCsv writes
 * the same values as fixed columns, leaving empty the columns the printer's family does not fill.
 */
#include "engine/printer_list.h"

#include "common/csv.h"
#include "common/ipv4_text.h"
#include "common/json_writer.h"
#include "common/mac_text.h"

std::string FirmwareVersionText(const TextInfo& info) {
  // substr(1) drops the first character, the reply's leading space, so " 2.05" becomes "2.05".
  return info.hasVersion ? info.version.substr(1) : "";
}

std::string RecordMac(const FoundPrinter& printer) {
  const std::string text = printer.MacText();
  uint8_t mac[6];
  // Parsing and formatting again gives one shape to every MAC that parses; text that does not
  // parse is kept as sent.
  return ParseMac(text, mac) ? FormatMac(mac) : text;
}

uint32_t DirectedTarget(const FoundPrinter& printer, const SendScope& scope) {
  // With no known source, only a search of exactly one address names a target.
  if (printer.sourceAddress == 0) return scope.directed.size() == 1 ? scope.directed[0] : 0;
  const uint32_t mask = printer.Values().mask;
  // An exact match on the answer's source wins before any broadcast match.
  for (const uint32_t target : scope.directed) {
    if (target == printer.sourceAddress) return target;
  }
  for (const uint32_t target : scope.directed) {
    if (mask != 0 && target == ((printer.sourceAddress & mask) | ~mask)) return target;
  }
  // A broadcast search has no directed addresses and gets 0, as does a search of several addresses
  // that none of the rules fit.
  return scope.directed.size() == 1 ? scope.directed[0] : 0;
}

void WritePrinterFields(const FoundPrinter& printer, const std::string& interfaceName,
                        JsonWriter* json) {
  const PrinterValues values = printer.Values();
  json->Key("family").String(printer.IsText() ? "text" : "config");
  json->Key("mac").String(RecordMac(printer));
  json->Key("ip").String(FormatIpv4(values.ip));
  json->Key("mask").String(FormatIpv4(values.mask));
  json->Key("gateway").String(FormatIpv4(values.gateway));
  json->Key("port").Number(values.port);
  if (!printer.IsText()) {
    json->Key("model").Number(printer.Record().modelCode);
  } else {
    const TextInfo info = printer.Info();
    json->Key("dhcp").Bool(info.dhcp);
    if (info.hasVersion) {
      json->Key("firmware").String(FirmwareVersionText(info));
    } else {
      json->Key("firmware").Null();
    }
  }
  json->Key("interface").StringOrNull(interfaceName);
  json->Key("answered_from")
      .StringOrNull(printer.sourceAddress != 0 ? FormatIpv4(printer.sourceAddress) : "");
}

void PrintPrinterJson(const std::vector<FoundPrinter>& rows, const SendScope& scope,
                      std::ostream& out) {
  JsonWriter json;
  json.BeginArray(JsonLayout::kLines);
  for (const FoundPrinter& printer : rows) {
    json.BeginObject();
    WritePrinterFields(printer, scope.InterfaceName(printer.interfaceIndex), &json);
    const uint32_t target = DirectedTarget(printer, scope);
    json.Key("to").StringOrNull(target != 0 ? FormatIpv4(target) : "");
    json.EndObject();
  }
  out << json.EndArray().Text() << "\n";
}

void PrintPrinterCsv(const std::vector<FoundPrinter>& rows, const SendScope& scope,
                     std::ostream& out) {
  out << CsvRecord(
      {"family", "mac", "ip", "mask", "gateway", "port", "model", "dhcp", "firmware", "interface"});
  for (const FoundPrinter& printer : rows) {
    const PrinterValues values = printer.Values();
    // Declared for each row, so a column the family does not fill stays empty.
    std::string model, dhcp, firmware;  // each family fills its own columns
    if (printer.IsText()) {
      const TextInfo info = printer.Info();
      dhcp = info.dhcp ? "on" : "off";
      firmware = SpreadsheetText(FirmwareVersionText(info));
    } else {
      model = std::to_string(printer.Record().modelCode);
    }
    out << CsvRecord({printer.IsText() ? "text" : "config", SpreadsheetText(printer.MacText()),
                      FormatIpv4(values.ip), FormatIpv4(values.mask), FormatIpv4(values.gateway),
                      std::to_string(values.port), model, dhcp, firmware,
                      scope.InterfaceName(printer.interfaceIndex)});
  }
}
