// Rows of found printers as netvora-cli prints them, in the order the window lists them:
// configuration-protocol printers sorted by MAC, then text-protocol printers in the order
// their replies arrived, each with the name of the interface it answered on (from the
// scope of the search). A text table, a JSON array or CSV. Pure.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/json_writer.h"
#include "engine/found_printers.h"
#include "engine/send_scope.h"

// Text that a printer supplies (a text printer's MAC and version characters) and interface
// names (UTF-8, "이더넷" on a Korean Windows) are escaped in the table and in JSON, so that
// any byte they hold leaves them well-formed and printable; CSV quotes them and keeps every
// byte.

// One line per printer: MAC, IP address, subnet mask, gateway, port, interface, family, and
// for text printers DHCP and firmware version; columns padded to a terminal's widths; control
// characters and bytes that are not UTF-8 shown as \xNN and a backslash doubled.
void PrintPrinterTable(const std::vector<FoundPrinter>& rows, const SendScope& scope,
                       std::ostream& out);

// The MAC address as every JSON record gives it: "02:00:00:00:00:0A", upper-case digits, for
// both families (a text printer's MAC text that is not of that shape as it was sent).
std::string RecordMac(const FoundPrinter& printer);

// The printer's members of a JSON record (cli/record.h). Configuration printers: family
// "config", mac, ip, mask, gateway, port, model, interface. Text printers: family "text",
// mac, ip, mask, gateway, port, dhcp, firmware (version text or null), interface.
// interface is null when not known.
void WritePrinterFields(const FoundPrinter& printer, const std::string& interfaceName,
                        JsonWriter* json);

// A JSON array with one object of WritePrinterFields per printer. Written by JsonWriter:
// UTF-8, bytes that are not UTF-8 as U+FFFD.
void PrintPrinterJson(const std::vector<FoundPrinter>& rows, const SendScope& scope,
                      std::ostream& out);

// CSV as RFC 4180 writes it: the header row family,mac,ip,mask,gateway,port,model,dhcp,
// firmware,interface, then one row per printer (model empty for text printers, dhcp "on" or
// "off" and firmware empty for configuration printers), CRLF line ends.
void PrintPrinterCsv(const std::vector<FoundPrinter>& rows, const SendScope& scope,
                     std::ostream& out);
