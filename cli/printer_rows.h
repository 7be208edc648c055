// Rows of found printers as netvora-cli prints them, in the order the window lists them:
// configuration-protocol printers sorted by MAC, then text-protocol printers in the order
// their replies arrived, each with the name of the interface it answered on (from the
// scope of the search). A text table here; the JSON array and CSV come from the engine's
// writer (engine/printer_list.h), which the window's saved lists share. Pure.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/found_printers.h"
#include "engine/printer_list.h"
#include "engine/send_scope.h"

// Text that a printer supplies (a text printer's MAC and version characters) and interface
// names (UTF-8, "이더넷" on a Korean Windows) are escaped in the table, so that any byte they
// hold leaves it well-formed and printable.

// One line per printer: MAC, IP address, subnet mask, gateway, port, interface, family, and
// for text printers DHCP and firmware version; columns padded to a terminal's widths; control
// characters and bytes that are not UTF-8 shown as \xNN and a backslash doubled.
void PrintPrinterTable(const std::vector<FoundPrinter>& rows, const SendScope& scope,
                       std::ostream& out);
