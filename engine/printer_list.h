// The found printers as CSV and as JSON: one writer for both front-ends, so that
// `netvora-cli search --csv` / `--json` and the window's "Save list as..." give the same
// bytes for the same printers. Rows are written in the order given, each with the name of
// the interface it answered on (from the scope of its search). Pure; thread-safe.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/json_writer.h"
#include "engine/found_printers.h"
#include "engine/send_scope.h"

// A text printer's firmware version as the lists write it, without the reply's leading
// space ("2.05"); "" when its reply carries none.
std::string FirmwareVersionText(const TextInfo& info);

// The MAC address as every JSON record gives it: "02:00:00:00:00:0A", upper-case digits, for
// both families (a text printer's MAC text that is not of that shape as it was sent).
std::string RecordMac(const FoundPrinter& printer);

// The address of a directed search (`scope.directed`, network order) that found the printer:
// the one its answer came from, else the one that is the broadcast address of that
// source's subnet by the mask the printer reports, else, when the search asked one address
// only, that one; 0 for a broadcast search, and when no address fits.
uint32_t DirectedTarget(const FoundPrinter& printer, const SendScope& scope);

// The printer's members of a JSON object. Configuration printers: family "config", mac, ip,
// mask, gateway, port, model, interface, answered_from. Text printers: family "text", mac,
// ip, mask, gateway, port, dhcp, firmware (version text or null), interface, answered_from.
// interface is null when not known (`interfaceName` empty); answered_from is the address
// the printer's answer came from (null when not known), which differs from ip for a printer
// behind a router that rewrites it or one that reports an address it does not hold.
void WritePrinterFields(const FoundPrinter& printer, const std::string& interfaceName,
                        JsonWriter* json);

// A JSON array with one object of WritePrinterFields per printer and its member "to" (its
// DirectedTarget, null for a broadcast search), one element per line, then
// a line end; written by JsonWriter: UTF-8, bytes that are not UTF-8 (what a printer may
// send, an interface's name) as U+FFFD.
void PrintPrinterJson(const std::vector<FoundPrinter>& rows, const SendScope& scope,
                      std::ostream& out);

// CSV as RFC 4180 writes it: the header row family,mac,ip,mask,gateway,port,model,dhcp,
// firmware,interface, then one row per printer (model empty for text printers, dhcp "on" or
// "off" and firmware empty for configuration printers), CRLF line ends. Text that a printer
// sends and interface names are quoted when they need it and keep every byte; text that a
// printer sends (its MAC and firmware characters) and that begins as a spreadsheet formula
// does gets a single quote before it (SpreadsheetText), so that a spreadsheet shows it as
// text. Addresses and numbers, which the writer formats itself, and interface names, which the
// PC's system gives, are not guarded.
void PrintPrinterCsv(const std::vector<FoundPrinter>& rows, const SendScope& scope,
                     std::ostream& out);
