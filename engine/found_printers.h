// The printers a search found, both families in one table: one row per printer, with the
// interface its first answer came in on and what it answered (a configuration-protocol
// record or a text-protocol information reply). The rows are in the order both front-ends
// list them: configuration printers sorted by MAC address, then text printers in the order
// they first answered. Owned by the engine's caller (the window, a CLI verb); the engine's
// searches fill it and its writes update it. Not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/filing_index.h"
#include "engine/printer_values.h"
#include "protocol/discovery.h"

enum class PrinterFamily : uint8_t { kConfig, kText };

// "config" or "text".
const char* FamilyName(PrinterFamily family);

struct FoundPrinter {
  PrinterFamily family = PrinterFamily::kConfig;
  uint32_t interfaceIndex = 0;  // the interface its first answer came in on; 0 when not known
  PrinterInfo record{};         // kConfig: the record its answer carried
  std::string reply;            // kText: the 128 characters of its information reply

  bool IsText() const { return family == PrinterFamily::kText; }
  // The MAC address as the row shows it: "02:00:00:00:00:0A" for a configuration printer,
  // the characters a text printer sent for one.
  std::string MacText() const;
  PrinterValues Values() const;
  // kText: the fields of its information reply (version, whether it has the DHCP switch).
  TextInfo Info() const { return DecodeTextInfo(reply); }
  // Whether the printer has this MAC address (a text printer's MAC text compared without
  // regard to the case of its letters).
  bool HasMac(const uint8_t mac[6]) const;
};

// A configuration printer's row, and a text printer's row from a reply of at least 128
// characters (its first 128 are kept).
FoundPrinter ConfigPrinter(const PrinterInfo& record, uint32_t interfaceIndex);
FoundPrinter TextPrinter(const std::string& reply, uint32_t interfaceIndex);

class FoundPrinters {
 public:
  size_t Size() const { return m_rows.size(); }
  bool Empty() const { return m_rows.empty(); }
  // Row `row`, which must be below Size().
  const FoundPrinter& Row(size_t row) const { return m_rows[row]; }
  const std::vector<FoundPrinter>& Rows() const { return m_rows; }

  // Forgets every row.
  void Clear();
  // Lists the printers of a configuration search, sorted by MAC address (bytes compared
  // unsigned, equal ones in the order given), in place of the configuration rows listed
  // before and ahead of the text rows.
  void ListConfigPrinters(const std::vector<FoundRecord>& found);
  // Lists a text printer's information reply (TXT_INFO, at least 128 characters) at the end,
  // unless a printer with its MAC text (whatever the case of its letters) is listed already:
  // the new row, or -1 (also for a reply of another code).
  long AddTextReply(const std::string& reply, uint32_t interfaceIndex);
  // Replaces row `row` by `readBack`, what the same printer answered after a write (its
  // interface stays). A configuration row keeps its place; a text row moves to the end, as
  // the printer that answered last. Returns the row's new position.
  size_t Update(size_t row, const FoundPrinter& readBack);
  // The first row of a printer with that MAC address, or -1.
  long Find(const uint8_t mac[6]) const;
  // The row of `printer` (the same family, MAC text and interface), or -1.
  long Find(const FoundPrinter& printer) const;

 private:
  std::vector<FoundPrinter> m_rows;
  size_t m_nConfigRows = 0;
  FilingIndex m_textMacs;  // the MAC texts of the text rows
};
