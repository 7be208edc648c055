/*
 * Prints the text table of found printers. Each row becomes a list of cells, each holding its text
 * and the terminal columns it takes, and PrintLine pads every cell but the last to a fixed width.
 * Text a printer supplies and interface names go through PrintableText and are measured by
 * TextColumns; fixed ASCII text is measured by its byte count. Configuration printers give their
 * values from their record, text printers from their decoded reply.
 */
#include "cli/printer_rows.h"

#include <iterator>
#include <vector>

#include "common/ipv4_text.h"
#include "common/mac_text.h"
#include "common/printable_text.h"
#include "common/socket_port.h"
#include "common/utf8.h"

namespace {

// Text printers' addresses are held in host order and turned to network order for FormatIpv4,
// which gets a configuration record's addresses as they are.
std::string DottedHost(uint32_t hostOrder) { return FormatIpv4(HostToNetwork32(hostOrder)); }

// A cell of the table: its text and the columns a terminal gives it.
struct Cell {
  std::string text;
  size_t columns = 0;
};

// Text for the table, as a terminal shows it (PrintableText): whatever a printer sends, no
// control character gets through.
Cell TableText(const std::string& text) {
  Cell cell{PrintableText(text), 0};
  cell.columns = TextColumns(cell.text);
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
    // Columns past the sixth get no padding, and a cell wider than its column is not cut: it
    // pushes the rest of the line to the right.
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
      const PrinterInfo record = printer.Record();
      PrintRow(out, AsciiCell(FormatMac(record.mac)), FormatIpv4(record.ipAddress),
               FormatIpv4(record.subnetMask), FormatIpv4(record.gateway), GetPrintPort(record),
               interfaceName, AsciiCell("config"));
      continue;
    }
    const TextInfo info = printer.Info();
    // The version is escaped on its own, then the whole family text is measured by its bytes, e.g.
    // "text, DHCP off, F/W " followed by the version.
    std::string family = std::string("text, DHCP ") + (info.dhcp ? "on" : "off");
    if (info.hasVersion) family += ", F/W " + TableText(FirmwareVersionText(info)).text;
    PrintRow(out, TableText(info.macText), DottedHost(info.ipAddress), DottedHost(info.subnetMask),
             DottedHost(info.gateway), info.port, interfaceName, AsciiCell(family));
  }
}
