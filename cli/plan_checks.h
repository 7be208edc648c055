// The checks of a plan as a whole, once its printers have been found and before anything
// is written: no two printers end up with one address, no address goes to a printer that
// another found printer holds and keeps, no port outside 1024..50000 that the printer does
// not have already, no setting that the printer's family does not have. What each write
// must pass on its own the engine checks (CheckWrites). Pure; thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/found_printers.h"
#include "engine/printer_values.h"

// A plan row whose printer was found.
struct PlannedPrinter {
  int line;
  std::string mac;  // as messages name the printer
  bool textFamily;
  PrinterValues before;  // as found
  PrinterValues after;   // with the row's changes made
  bool ipGiven;          // the row's ip cell names an address (a kept one too)
  bool dhcpGiven;
  bool passwordGiven;
};

// A found printer that the plan does not name: it keeps its address.
struct KeptPrinter {
  std::string mac;  // as messages name the printer: its MAC text made printable
  uint32_t ip;      // network order
};

// The found printers whose MAC address is none of `planned`, each keeping its address.
std::vector<KeptPrinter> KeptPrinters(const FoundPrinters& found,
                                      const std::vector<MacAddress>& planned);

// A reason to refuse a plan, on the line of the row it concerns.
struct PlanFinding {
  int line;
  std::string text;
};

// Every refusal, in the order of the rows' lines. A pair of rows that give one
// address to two printers is reported once, on the later line.
std::vector<PlanFinding> CheckPlan(const std::vector<PlannedPrinter>& planned,
                                   const std::vector<KeptPrinter>& kept);
