#include "engine/printer_list.h"

#include "common/byte_reader.h"
#include "common/csv.h"
#include "common/ipv4_text.h"
#include "common/json_writer.h"
#include "common/mac_text.h"

namespace {

std::string DottedHost(uint32_t hostOrder) { return FormatIpv4(HostToNetwork32(hostOrder)); }

}  // namespace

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
  if (!printer.IsText()) {
    const PrinterInfo record = printer.Record();
    json->Key("family").String("config");
    json->Key("mac").String(FormatMac(record.mac));
    json->Key("ip").String(FormatIpv4(record.ipAddress));
    json->Key("mask").String(FormatIpv4(record.subnetMask));
    json->Key("gateway").String(FormatIpv4(record.gateway));
    json->Key("port").Number(GetPrintPort(record));
    json->Key("model").Number(record.modelCode);
  } else {
    const TextInfo info = printer.Info();
    json->Key("family").String("text");
    json->Key("mac").String(RecordMac(printer));
    json->Key("ip").String(DottedHost(info.ipAddress));
    json->Key("mask").String(DottedHost(info.subnetMask));
    json->Key("gateway").String(DottedHost(info.gateway));
    json->Key("port").Number(info.port);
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
    const std::string interfaceName = scope.InterfaceName(printer.interfaceIndex);
    if (!printer.IsText()) {
      const PrinterInfo record = printer.Record();
      out << CsvRecord({"config", FormatMac(record.mac), FormatIpv4(record.ipAddress),
                        FormatIpv4(record.subnetMask), FormatIpv4(record.gateway),
                        std::to_string(GetPrintPort(record)), std::to_string(record.modelCode), "",
                        "", interfaceName});
      continue;
    }
    const TextInfo info = printer.Info();
    out << CsvRecord({"text", info.macText, DottedHost(info.ipAddress), DottedHost(info.subnetMask),
                      DottedHost(info.gateway), std::to_string(info.port), "",
                      info.dhcp ? "on" : "off", FirmwareVersionText(info), interfaceName});
  }
}
