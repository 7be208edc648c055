#include "cli/printer_rows.h"

#include <cstdio>
#include <cstring>

#include "cli/csv.h"
#include "common/byte_reader.h"
#include "common/ipv4_text.h"
#include "common/mac_text.h"
#include "common/socket_port.h"

namespace {

std::string DottedHost(uint32_t hostOrder) { return FormatIpv4(HostToNetwork32(hostOrder)); }

// The version without its leading space: "2.05".
std::string VersionText(const TextInfo& info) {
  return info.hasVersion ? info.version.substr(1) : "";
}

// Text made safe for an output: printable ASCII stays as it came, with a backslash before
// each character of `special`; every other byte is written with `byteFormat`. Whatever a
// printer sends, no control character or stray quote gets through.
std::string Escaped(const std::string& text, const char* special, const char* byteFormat) {
  std::string escaped;
  for (char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      if (std::strchr(special, c) != nullptr) escaped += '\\';
      escaped += c;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, byteFormat, static_cast<unsigned char>(c));
      escaped += code;
    }
  }
  return escaped;
}

std::string JsonInterface(const std::string& name) {
  return name.empty() ? std::string("null") : JsonString(name);
}

// Text for the table, other bytes as \xNN.
std::string TableText(const std::string& text) { return Escaped(text, "\\", "\\x%02X"); }

void PrintRow(std::ostream& out, const std::string& mac, const std::string& ip,
              const std::string& mask, const std::string& gateway, unsigned port,
              const std::string& interfaceName, const std::string& family) {
  char line[512];  // room for escaped printer text
  std::snprintf(line, sizeof line, "%-17s  %-15s  %-15s  %-15s  %-5u  %-9s  %s\n", mac.c_str(),
                ip.c_str(), mask.c_str(), gateway.c_str(), port,
                interfaceName.empty() ? "-" : TableText(interfaceName).c_str(), family.c_str());
  out << line;
}

}  // namespace

std::string JsonString(const std::string& text) {
  return "\"" + Escaped(text, "\"\\", "\\u%04x") + "\"";
}

void PrintPrinterTable(const std::vector<FoundPrinter>& rows, const SendScope& scope,
                       std::ostream& out) {
  char heading[160];
  std::snprintf(heading, sizeof heading, "%-17s  %-15s  %-15s  %-15s  %-5s  %-9s  %s\n", "MAC",
                "IP address", "Subnet mask", "Gateway", "Port", "Interface", "Family");
  out << heading;
  for (const FoundPrinter& printer : rows) {
    const std::string interfaceName = scope.InterfaceName(printer.interfaceIndex);
    if (!printer.IsText()) {
      const PrinterInfo& record = printer.record;
      PrintRow(out, FormatMac(record.mac), FormatIpv4(record.ipAddress),
               FormatIpv4(record.subnetMask), FormatIpv4(record.gateway), GetPrintPort(record),
               interfaceName, "config");
      continue;
    }
    const TextInfo info = printer.Info();
    std::string family = std::string("text, DHCP ") + (info.dhcp ? "on" : "off");
    if (info.hasVersion) family += ", F/W " + TableText(VersionText(info));
    PrintRow(out, TableText(info.macText), DottedHost(info.ipAddress), DottedHost(info.subnetMask),
             DottedHost(info.gateway), info.port, interfaceName, family);
  }
}

void PrintPrinterJson(const std::vector<FoundPrinter>& rows, const SendScope& scope,
                      std::ostream& out) {
  const char* separator = "\n";
  out << "[";
  for (const FoundPrinter& printer : rows) {
    const std::string interfaceName = JsonInterface(scope.InterfaceName(printer.interfaceIndex));
    out << separator;
    separator = ",\n";
    if (!printer.IsText()) {
      const PrinterInfo& record = printer.record;
      out << "  {\"family\": \"config\", \"mac\": \"" << FormatMac(record.mac) << "\", \"ip\": \""
          << FormatIpv4(record.ipAddress) << "\", \"mask\": \"" << FormatIpv4(record.subnetMask)
          << "\", \"gateway\": \"" << FormatIpv4(record.gateway)
          << "\", \"port\": " << GetPrintPort(record) << ", \"model\": " << record.modelCode
          << ", \"interface\": " << interfaceName << "}";
      continue;
    }
    const TextInfo info = printer.Info();
    out << "  {\"family\": \"text\", \"mac\": " << JsonString(info.macText) << ", \"ip\": \""
        << DottedHost(info.ipAddress) << "\", \"mask\": \"" << DottedHost(info.subnetMask)
        << "\", \"gateway\": \"" << DottedHost(info.gateway) << "\", \"port\": " << info.port
        << ", \"dhcp\": " << (info.dhcp ? "true" : "false") << ", \"firmware\": "
        << (info.hasVersion ? JsonString(VersionText(info)) : std::string("null"))
        << ", \"interface\": " << interfaceName << "}";
  }
  out << (rows.empty() ? "]\n" : "\n]\n");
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
