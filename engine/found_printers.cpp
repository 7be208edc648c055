/*
 * Holds a search's printers in two layers. m_store keeps each printer's data at an id, and m_order
 * lists ids in display order, so Update moves a row without copying it; ListConfigPrinters
 * renumbers every id. Configuration answers are merged by MAC and sorted in a ConfigRows, then
 * listed ahead of the text rows. Text replies arrive one at a time through AddTextReply and are
 * merged by MAC text in m_textMacs. Sighted records each further interface a printer answered on.
 */
#include "engine/found_printers.h"

#include <algorithm>
#include <cstring>

#include "common/mac_text.h"

namespace {

// The first interface or one already sighted adds nothing, so each interface appears at most once
// per printer. The address kept is the one the printer gave on the new interface.
void Sighted(FoundPrinter* printer, uint32_t interfaceIndex, uint32_t address) {
  if (interfaceIndex == printer->interfaceIndex) return;
  for (const Sighting& seen : printer->elsewhere) {
    if (seen.interfaceIndex == interfaceIndex) return;
  }
  printer->elsewhere.push_back({interfaceIndex, address});
}

}  // namespace

const char* FamilyName(PrinterFamily family) {
  return family == PrinterFamily::kText ? "text" : "config";
}

std::string FoundPrinter::MacText() const {
  return IsText() ? Info().macText : FormatMac(mac.data());
}

PrinterValues FoundPrinter::Values() const {
  return IsText() ? ValuesOf(Info()) : ValuesOf(Record());
}

bool FoundPrinter::HasMac(const uint8_t wanted[6]) const {
  if (!IsText()) return std::memcmp(mac.data(), wanted, 6) == 0;
  // A text printer's MAC is compared as text: the wanted bytes are formatted, then matched with
  // SameMacText.
  return SameMacText(Info().macText, FormatMac(wanted));
}

FoundPrinter ConfigPrinter(const PrinterInfo& record, uint32_t interfaceIndex) {
  FoundPrinter printer;
  printer.record = CompactRecord(record);
  std::memcpy(printer.mac.data(), record.mac, MAC_SIZE);
  printer.interfaceIndex = interfaceIndex;
  printer.sourceAddress = record.replyAddress;
  return printer;
}

FoundPrinter TextPrinter(const std::string& reply, uint32_t interfaceIndex,
                         uint32_t sourceAddress) {
  FoundPrinter printer;
  printer.family = PrinterFamily::kText;
  // Only the first TEXT_MESSAGE_SIZE characters are kept.
  printer.reply = reply.substr(0, TEXT_MESSAGE_SIZE);
  printer.interfaceIndex = interfaceIndex;
  printer.sourceAddress = sourceAddress;
  return printer;
}

void ConfigRows::Add(const FoundRecord& found) {
  // A MAC already filed turns a later answer into a sighting on its row instead of a second row.
  const long row = m_macs.Find(MacKey(found.info.mac));
  if (row >= 0) {
    Sighted(&m_rows[static_cast<size_t>(row)], found.interfaceIndex, found.info.ipAddress);
    return;
  }
  // The MAC is filed at the index the row is about to take.
  m_macs.File(MacKey(found.info.mac), m_rows.size());
  m_rows.push_back(ConfigPrinter(found.info, found.interfaceIndex));
}

std::vector<FoundPrinter> ConfigRows::Take() {
  // std::array compares its uint8_t bytes from first to last. The stable sort keeps equal MACs in
  // the order Add saw them.
  std::stable_sort(m_rows.begin(), m_rows.end(), [](const FoundPrinter& a, const FoundPrinter& b) {
    return a.mac < b.mac;  // bytes compared unsigned, first to last
  });
  m_macs.Clear();
  return std::move(m_rows);
}

std::vector<FoundPrinter> FoundPrinters::Rows() const {
  std::vector<FoundPrinter> rows;
  rows.reserve(m_order.size());
  for (size_t id : m_order) rows.push_back(m_store[id]);
  return rows;
}

void FoundPrinters::Clear() {
  m_store.clear();
  m_order.clear();
  m_nConfigRows = 0;
  m_nTextPrinters = 0;
  m_textMacs.Clear();
  m_nOverflow = 0;
}

// The text rows are read from m_order at positions m_nConfigRows onward, which relies on every
// text row following the configuration rows. For example, with 2 old configuration rows, 3 text
// rows and 4 new configuration rows, the store holds 7 printers and the text rows get ids 4 to 6,
// refiled in m_textMacs.
void FoundPrinters::ListConfigPrinters(std::vector<FoundPrinter> rows) {
  // The text printers keep their order behind the new configuration rows, at new ids.
  std::vector<FoundPrinter> store = std::move(rows);
  const size_t configRows = store.size();
  m_textMacs.Clear();
  for (size_t row = m_nConfigRows; row < m_order.size(); ++row) {
    FoundPrinter& text = m_store[m_order[row]];
    m_textMacs.File(MacTextKey(text.reply.data() + TXT_POS_MAC), store.size());
    store.push_back(std::move(text));
  }
  m_store = std::move(store);
  m_order.resize(m_store.size());
  // The ids are reset to match the rows, so ids and rows are equal again.
  for (size_t id = 0; id < m_order.size(); ++id) m_order[id] = id;
  m_nConfigRows = configRows;
}

long FoundPrinters::AddTextReply(const TextReply& reply) {
  const std::string& message = reply.message;
  // A short reply, or one of another code, is dropped without counting toward Overflow.
  if (message.size() < TEXT_MESSAGE_SIZE || TextMessageCode(message) != TXT_INFO) return -1;
  const FilingKey key = MacTextKey(message.data() + TXT_POS_MAC);
  const long listed = m_textMacs.Find(key);
  if (listed >= 0) {
    FoundPrinter& printer = m_store[static_cast<size_t>(listed)];
    // The sighting carries the IP address from this reply.
    Sighted(&printer, reply.interfaceIndex, ValuesOf(DecodeTextInfo(message)).ip);
    return -1;
  }
  uint8_t mac[6];
  // A reply is kept past the limit only when its MAC text parses and matches a MAC given to
  // KeepAlways.
  const bool kept = ParseMac(DecodeTextInfo(message).macText, mac) &&
                    std::any_of(m_kept.begin(), m_kept.end(), [&](const MacAddress& wanted) {
                      return std::memcmp(wanted.data(), mac, sizeof mac) == 0;
                    });
  if (m_nTextPrinters >= SEARCH_PRINTERS_MAX && !kept) {
    ++m_nOverflow;
    return -1;
  }
  // The index, the order and the store all take the same new id, m_store.size(), before the push.
  m_textMacs.File(key, m_store.size());
  m_order.push_back(m_store.size());
  m_store.push_back(TextPrinter(message, reply.interfaceIndex, reply.sourceAddress));
  ++m_nTextPrinters;
  return static_cast<long>(m_order.size() - 1);
}

size_t FoundPrinters::Update(size_t row, const FoundPrinter& readBack) {
  const size_t id = m_order[row];
  FoundPrinter& printer = m_store[id];
  if (printer.IsText()) {
    printer.reply = readBack.reply;
    // The text row is taken out and appended. Rows after it move up by one, and the row is now
    // last.
    m_order.erase(m_order.begin() + static_cast<long>(row));
    m_order.push_back(id);
    return m_order.size() - 1;
  }
  // Only the record and MAC are replaced, so the interface, the source and the sightings stay.
  printer.record = readBack.record;
  printer.mac = readBack.mac;
  return row;
}

long FoundPrinters::Find(const uint8_t mac[6]) const {
  for (size_t row = 0; row < m_order.size(); ++row) {
    // The scan runs in row order, so the first row with that MAC wins.
    if (Row(row).HasMac(mac)) return static_cast<long>(row);
  }
  return -1;
}

long FoundPrinters::Find(const FoundPrinter& printer) const {
  const std::string mac = printer.MacText();
  for (size_t row = 0; row < m_order.size(); ++row) {
    const FoundPrinter& candidate = Row(row);
    // Family and interface must match as well, so the same printer found on another interface is
    // not this row.
    if (candidate.family == printer.family && candidate.interfaceIndex == printer.interfaceIndex &&
        SameMacText(candidate.MacText(), mac)) {
      return static_cast<long>(row);
    }
  }
  return -1;
}
