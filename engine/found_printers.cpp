#include "engine/found_printers.h"

#include <algorithm>
#include <cstring>

#include "common/mac_text.h"

const char* FamilyName(PrinterFamily family) {
  return family == PrinterFamily::kText ? "text" : "config";
}

std::string FoundPrinter::MacText() const {
  return IsText() ? DecodeTextInfo(reply).macText : FormatMac(record.mac);
}

PrinterValues FoundPrinter::Values() const {
  return IsText() ? ValuesOf(DecodeTextInfo(reply)) : ValuesOf(record);
}

bool FoundPrinter::HasMac(const uint8_t mac[6]) const {
  if (!IsText()) return std::memcmp(record.mac, mac, 6) == 0;
  return SameMacText(DecodeTextInfo(reply).macText, FormatMac(mac));
}

FoundPrinter ConfigPrinter(const PrinterInfo& record, uint32_t interfaceIndex) {
  FoundPrinter printer;
  printer.record = record;
  printer.interfaceIndex = interfaceIndex;
  return printer;
}

FoundPrinter TextPrinter(const std::string& reply, uint32_t interfaceIndex) {
  FoundPrinter printer;
  printer.family = PrinterFamily::kText;
  printer.reply = reply.substr(0, TEXT_MESSAGE_SIZE);
  printer.interfaceIndex = interfaceIndex;
  return printer;
}

void FoundPrinters::Clear() {
  m_rows.clear();
  m_nConfigRows = 0;
  m_textMacs.Clear();
}

void FoundPrinters::ListConfigPrinters(const std::vector<FoundRecord>& found) {
  std::vector<FoundPrinter> rows;
  rows.reserve(found.size() + m_rows.size() - m_nConfigRows);
  for (const FoundRecord& printer : found)
    rows.push_back(ConfigPrinter(printer.info, printer.interfaceIndex));
  std::stable_sort(rows.begin(), rows.end(), [](const FoundPrinter& a, const FoundPrinter& b) {
    return CompareMac(a.record, b.record) < 0;
  });
  rows.insert(rows.end(), m_rows.begin() + static_cast<long>(m_nConfigRows), m_rows.end());
  m_nConfigRows = found.size();
  m_rows = std::move(rows);
}

long FoundPrinters::AddTextReply(const std::string& reply, uint32_t interfaceIndex) {
  if (reply.size() < TEXT_MESSAGE_SIZE || TextMessageCode(reply) != TXT_INFO) return -1;
  if (!m_textMacs.File(MacTextKey(reply.data() + TXT_POS_MAC), m_rows.size())) return -1;
  m_rows.push_back(TextPrinter(reply, interfaceIndex));
  return static_cast<long>(m_rows.size() - 1);
}

size_t FoundPrinters::Update(size_t row, const FoundPrinter& readBack) {
  FoundPrinter updated = readBack;
  updated.interfaceIndex = m_rows[row].interfaceIndex;
  if (!updated.IsText()) {
    m_rows[row] = std::move(updated);
    return row;
  }
  m_rows.erase(m_rows.begin() + static_cast<long>(row));
  m_rows.push_back(std::move(updated));
  return m_rows.size() - 1;
}

long FoundPrinters::Find(const uint8_t mac[6]) const {
  const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                               [&](const FoundPrinter& printer) { return printer.HasMac(mac); });
  return it == m_rows.end() ? -1 : static_cast<long>(it - m_rows.begin());
}

long FoundPrinters::Find(const FoundPrinter& printer) const {
  const std::string mac = printer.MacText();
  const auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const FoundPrinter& row) {
    return row.family == printer.family && row.interfaceIndex == printer.interfaceIndex &&
           SameMacText(row.MacText(), mac);
  });
  return it == m_rows.end() ? -1 : static_cast<long>(it - m_rows.begin());
}
