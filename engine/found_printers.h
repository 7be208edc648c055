// The printers a search found, both families in one table: one row per printer, with the
// interface its first answer came in on, the other interfaces it answered on too, and what
// it answered (a configuration-protocol record, kept compact, or a text-protocol
// information reply). The rows are in the order both front-ends list them: configuration
// printers sorted by MAC address, then text printers in the order they first answered. The
// table keeps at most SEARCH_PRINTERS_MAX printers of each family and counts the answers of
// any more. Owned by the engine's caller (the window, a CLI verb); the engine's searches
// fill it and its writes update it. Not thread-safe.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/filing_index.h"
#include "engine/printer_values.h"
#include "protocol/compact_record.h"
#include "protocol/discovery.h"
#include "textproto/text_exchange.h"

enum class PrinterFamily : uint8_t { kConfig, kText };

using MacAddress = std::array<uint8_t, 6>;

// "config" or "text".
const char* FamilyName(PrinterFamily family);

// Another interface a printer answered on, and the IP address it gave there (network order).
struct Sighting {
  uint32_t interfaceIndex;
  uint32_t address;
};

struct FoundPrinter {
  PrinterFamily family = PrinterFamily::kConfig;
  uint32_t interfaceIndex = 0;      // the interface its first answer came in on; 0 when not known
  uint32_t sourceAddress = 0;       // the address that answer came from (network order)
  std::array<uint8_t, 6> mac{};     // kConfig: its hardware address
  CompactRecord record;             // kConfig: the record its answer carried
  std::string reply;                // kText: the 128 characters of its information reply
  std::vector<Sighting> elsewhere;  // the other interfaces it answered on, in order

  bool IsText() const { return family == PrinterFamily::kText; }
  // kConfig: the record as its answer carried it.
  PrinterInfo Record() const { return record.Expand(); }
  // kText: the fields of its information reply (version, whether it has the DHCP switch).
  TextInfo Info() const { return DecodeTextInfo(reply); }
  // The MAC address as the row shows it: "02:00:00:00:00:0A" for a configuration printer,
  // the characters a text printer sent for one.
  std::string MacText() const;
  PrinterValues Values() const;
  // Whether the printer has this MAC address (a text printer's MAC text compared without
  // regard to the case of its letters).
  bool HasMac(const uint8_t mac[6]) const;
};

// A configuration printer's row, and a text printer's row from a reply of at least 128
// characters (its first 128 are kept).
FoundPrinter ConfigPrinter(const PrinterInfo& record, uint32_t interfaceIndex);
FoundPrinter TextPrinter(const std::string& reply, uint32_t interfaceIndex,
                         uint32_t sourceAddress = 0);

// The configuration printers of one search as the table lists them: one row per MAC
// address, the interfaces after the first as its sightings; sorted by MAC (bytes compared
// unsigned, equal ones in the order given).
class ConfigRows {
 public:
  // Files one printer's answer on one interface.
  void Add(const FoundRecord& found);
  // The rows, sorted; the builder is empty afterwards.
  std::vector<FoundPrinter> Take();

 private:
  std::vector<FoundPrinter> m_rows;
  FilingIndex m_macs;  // each MAC's row
};

class FoundPrinters {
 public:
  size_t Size() const { return m_order.size(); }
  bool Empty() const { return m_order.empty(); }
  // Row `row`, which must be below Size().
  const FoundPrinter& Row(size_t row) const { return m_store[m_order[row]]; }
  // Every row, in order.
  std::vector<FoundPrinter> Rows() const;
  // Answers of text printers not listed because the table held SEARCH_PRINTERS_MAX of them.
  uint32_t Overflow() const { return m_nOverflow; }

  // Forgets every row and the overflow.
  void Clear();
  // The printers listed even when the table holds SEARCH_PRINTERS_MAX text printers: the
  // ones a caller asks for, which a flood of others must not crowd out.
  void KeepAlways(std::vector<MacAddress> macs) { m_kept = std::move(macs); }
  // Lists the configuration printers of a search (ConfigRows::Take), in place of the
  // configuration rows listed before and ahead of the text rows.
  void ListConfigPrinters(std::vector<FoundPrinter> rows);
  // Lists a text printer's information reply (TXT_INFO, at least 128 characters) at the end:
  // the new row; or -1 when a printer with its MAC text (whatever the case of its letters)
  // is listed already (the reply's interface then joins its sightings when it is another),
  // for a reply of another code, and, counted in Overflow, when the table holds
  // SEARCH_PRINTERS_MAX text printers (but for one KeepAlways names).
  long AddTextReply(const TextReply& reply);
  // Replaces row `row` by `readBack`, what the same printer answered after a write (its
  // interface, source and sightings stay). A configuration row keeps its place; a text row
  // moves to the end, as the printer that answered last. Returns the row's new position.
  size_t Update(size_t row, const FoundPrinter& readBack);
  // The first row of a printer with that MAC address, or -1.
  long Find(const uint8_t mac[6]) const;
  // The row of `printer` (the same family, MAC text and interface), or -1.
  long Find(const FoundPrinter& printer) const;

 private:
  std::vector<FoundPrinter> m_store;  // every printer, at an id that never changes
  std::vector<size_t> m_order;        // row i shows m_store[m_order[i]]
  size_t m_nConfigRows = 0;
  size_t m_nTextPrinters = 0;
  FilingIndex m_textMacs;  // the MAC texts of the text printers, each at its id
  uint32_t m_nOverflow = 0;
  std::vector<MacAddress> m_kept;
};
