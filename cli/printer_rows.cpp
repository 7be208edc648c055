#include "cli/printer_rows.h"

#include <cstdio>
#include <iterator>
#include <vector>

#include "cli/csv.h"
#include "common/byte_reader.h"
#include "common/ipv4_text.h"
#include "common/json_writer.h"
#include "common/mac_text.h"
#include "common/socket_port.h"
#include "common/utf8.h"

namespace {

std::string DottedHost(uint32_t hostOrder) { return FormatIpv4(HostToNetwork32(hostOrder)); }

// The version without its leading space: "2.05".
std::string VersionText(const TextInfo& info) {
  return info.hasVersion ? info.version.substr(1) : "";
}

// A cell of the table: its text and the columns a terminal gives it.
struct Cell {
  std::string text;
  size_t columns = 0;
};

// Text for the table, as a terminal shows it: well-formed UTF-8 characters as they are (a
// Korean adapter name stays readable); control characters and bytes that are not UTF-8 as
// \xNN, a backslash doubled. Whatever a printer sends, no control character gets through.
Cell TableText(const std::string& text) {
  Cell cell;
  size_t position = 0;
  while (position < text.size()) {
    const size_t start = position;
    char32_t character = 0;
    if (ReadUtf8(text, &position, &character) && character >= 0x20 &&
        (character < 0x7F || character > 0x9F)) {
      if (character == '\\') cell.text += '\\';
      cell.text.append(text, start, position - start);
      cell.columns += static_cast<size_t>(CharacterColumns(character)) + (character == '\\');
      continue;
    }
    for (size_t at = start; at < position; ++at) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(text[at]));
      cell.text += code;
      cell.columns += 4;
    }
  }
  return cell;
}

Cell AsciiCell(const std::string& text) { return {text, text.size()}; }

// The cells joined by two spaces, each but the last padded to its column's width.
void PrintLine(std::ostream& out, const std::vector<Cell>& cells) {
  static constexpr size_t WIDTHS[] = {17, 15, 15, 15, 5, 9};
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) {
    line += cells[i].text;
    if (i + 1 == cells.size()) break;
    const size_t width = i < std::size(WIDTHS) ? WIDTHS[i] : 0;
    if (cells[i].columns < width) line.append(width - cells[i].columns, ' ');
    line += "  ";
  }
  out << line << "\n";
}

void PrintRow(std::ostream& out, const Cell& mac, const std::string& ip, const std::string& mask,
              const std::string& gateway, unsigned port, const std::string& interfaceName,
              const Cell& family) {
  PrintLine(out, {mac, AsciiCell(ip), AsciiCell(mask), AsciiCell(gateway),
                  AsciiCell(std::to_string(port)),
                  interfaceName.empty() ? AsciiCell("-") : TableText(interfaceName), family});
}

}  // namespace

void PrintPrinterTable(const std::vector<FoundPrinter>& rows, const SendScope& scope,
                       std::ostream& out) {
  PrintLine(out,
            {AsciiCell("MAC"), AsciiCell("IP address"), AsciiCell("Subnet mask"),
             AsciiCell("Gateway"), AsciiCell("Port"), AsciiCell("Interface"), AsciiCell("Family")});
  for (const FoundPrinter& printer : rows) {
    const std::string interfaceName = scope.InterfaceName(printer.interfaceIndex);
    if (!printer.IsText()) {
      const PrinterInfo& record = printer.record;
      PrintRow(out, AsciiCell(FormatMac(record.mac)), FormatIpv4(record.ipAddress),
               FormatIpv4(record.subnetMask), FormatIpv4(record.gateway), GetPrintPort(record),
               interfaceName, AsciiCell("config"));
      continue;
    }
    const TextInfo info = printer.Info();
    std::string family = std::string("text, DHCP ") + (info.dhcp ? "on" : "off");
    if (info.hasVersion) family += ", F/W " + TableText(VersionText(info)).text;
    PrintRow(out, TableText(info.macText), DottedHost(info.ipAddress), DottedHost(info.subnetMask),
             DottedHost(info.gateway), info.port, interfaceName, AsciiCell(family));
  }
}

std::string RecordMac(const FoundPrinter& printer) {
  const std::string text = printer.MacText();
  uint8_t mac[6];
  return ParseMac(text, mac) ? FormatMac(mac) : text;
}

void WritePrinterFields(const FoundPrinter& printer, const std::string& interfaceName,
                        JsonWriter* json) {
  if (!printer.IsText()) {
    const PrinterInfo& record = printer.record;
    json->Key("family").String("config");
    json->Key("mac").String(RecordMac(printer));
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
      json->Key("firmware").String(VersionText(info));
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
      const PrinterInfo& record = printer.record;
      out << CsvRecord({"config", FormatMac(record.mac), FormatIpv4(record.ipAddress),
                        FormatIpv4(record.subnetMask), FormatIpv4(record.gateway),
                        std::to_string(GetPrintPort(record)), std::to_string(record.modelCode), "",
                        "", interfaceName});
      continue;
    }
    const TextInfo info = printer.Info();
    out << CsvRecord({"text", info.macText, DottedHost(info.ipAddress), DottedHost(info.subnetMask),
                      DottedHost(info.gateway), std::to_string(info.port), "",
                      info.dhcp ? "on" : "off", VersionText(info), interfaceName});
  }
}
