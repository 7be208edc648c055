#include "engine/printer_list.h"

#include "common/csv.h"
#include "common/ipv4_text.h"
#include "common/json_writer.h"
#include "common/mac_text.h"

std::string FirmwareVersionText(const TextInfo& info) {
  return info.hasVersion ? info.version.substr(1) : "";
}

std::string RecordMac(const FoundPrinter& printer) {
  const std::string text = printer.MacText();
  uint8_t mac[6];
  return ParseMac(text, mac) ? FormatMac(mac) : text;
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
}

void PrintPrinterJson(const std::vector<FoundPrinter>& rows, const SendScope& scope,
                      std::ostream& out) {
  JsonWriter json;
  json.BeginArray(JsonLayout::kLines);
  for (const FoundPrinter& printer : rows) {
    json.BeginObject();
    WritePrinterFields(printer, scope.InterfaceName(printer.interfaceIndex), &json);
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
    std::string model, dhcp, firmware;  // each family fills its own columns
    if (printer.IsText()) {
      const TextInfo info = printer.Info();
      dhcp = info.dhcp ? "on" : "off";
      firmware = FirmwareVersionText(info);
    } else {
      model = std::to_string(printer.Record().modelCode);
    }
    out << CsvRecord({printer.IsText() ? "text" : "config", printer.MacText(),
                      FormatIpv4(values.ip), FormatIpv4(values.mask), FormatIpv4(values.gateway),
                      std::to_string(values.port), model, dhcp, firmware,
                      scope.InterfaceName(printer.interfaceIndex)});
  }
}
