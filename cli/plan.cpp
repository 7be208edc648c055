/*
 * Parses an apply plan. It decodes UTF-16 or strips a UTF-8 byte order mark, reads the text as
 * CSV, and maps the first non-blank row's cells to columns. Each later row is then read cell by
 * cell into a SettingsChange. Faults are collected rather than ending the parse, so one call
 * reports every bad cell, row and repeated MAC. Rows with faults are left out of the result but
 * still count as naming their printer.
 */
#include "cli/plan.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "common/csv.h"
#include "common/mac_text.h"
#include "common/utf8.h"

namespace {

enum class Column { kMac, kIp, kMask, kGateway, kPort, kDhcp, kPassword, kIgnored };

// Header names are matched after trimming and lower-casing, so "MAC " or "Ip" match.
constexpr struct {
  const char* name;
  Column column;
} COLUMNS[] = {{"mac", Column::kMac},          {"ip", Column::kIp},     {"mask", Column::kMask},
               {"gateway", Column::kGateway},  {"port", Column::kPort}, {"dhcp", Column::kDhcp},
               {"password", Column::kPassword}};

// The other columns of `search --csv`: what a printer reports, not what a plan sets.
constexpr const char* IGNORED_COLUMNS[] = {"family", "model", "firmware", "interface"};

// These bytes are stripped before the CSV is read, so that the first header cell can match a
// column name.
constexpr char UTF8_BOM[] = "\xEF\xBB\xBF";

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // Only spaces and tabs are trimmed; e.g. "  ip\t" gives "ip", and a blank cell gives "".
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// "1 cell", "3 cells".
std::string Count(size_t count, const std::string& thing) {
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

std::string At(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

// The columns the header names; false after adding its faults.
bool ReadHeader(const CsvRow& header, std::vector<Column>* columns,
                std::vector<std::string>* errors) {
  // Errors are compared before and after, so the result reflects only the faults this header adds.
  const size_t before = errors->size();
  for (const std::string& cell : header.fields) {
    const std::string name = Lower(Trimmed(cell));
    if (std::find(std::begin(IGNORED_COLUMNS), std::end(IGNORED_COLUMNS), name) !=
        std::end(IGNORED_COLUMNS)) {
      columns->push_back(Column::kIgnored);  // named twice or not, never read
      continue;
    }
    const auto known = std::find_if(std::begin(COLUMNS), std::end(COLUMNS),
                                    [&](const auto& c) { return name == c.name; });
    if (known == std::end(COLUMNS)) {
      // The message quotes the cell as written, while the message for a repeated name uses the
      // trimmed, lower-cased name.
      errors->push_back(At(header.line, "unknown column '" + cell +
                                            "' (columns: mac, ip, mask, gateway, port, dhcp, "
                                            "password)"));
    } else if (std::find(columns->begin(), columns->end(), known->column) != columns->end()) {
      errors->push_back(At(header.line, "column '" + name + "' is named twice"));
    } else {
      columns->push_back(known->column);
    }
  }
  // A missing mac column is reported in addition to any unknown or repeated names.
  if (std::find(columns->begin(), columns->end(), Column::kMac) == columns->end()) {
    errors->push_back(At(header.line, "the header row must name the column mac"));
  }
  return errors->size() == before;
}

// Reads one cell into the change; false with *error.
bool ReadCell(Column column, const std::string& cell, SettingsChange* change, std::string* error) {
  if (column == Column::kIgnored) return true;
  // Password cells are not trimmed, so leading or trailing blanks stay part of the value.
  const std::string value = column == Column::kPassword ? cell : Trimmed(cell);
  // An empty cell leaves that field of the change untouched; only an empty mac cell is an error.
  if (value.empty()) {
    if (column != Column::kMac) return true;
    *error = "the mac cell is empty";
    return false;
  }
  switch (column) {
    case Column::kMac:
      return ReadMacValue(value, change->mac, error);
    case Column::kIp:
      return ReadAddressValue("ip", value, &change->ip, error);
    case Column::kMask:
      return ReadAddressValue("mask", value, &change->mask, error);
    case Column::kGateway:
      return ReadAddressValue("gateway", value, &change->gateway, error);
    case Column::kPort:
      return ReadReportedPortValue(value, &change->port, error);
    case Column::kDhcp:
      // Only the dhcp cell is lower-cased before it is read, so ON and Off read like on and off.
      return ReadDhcpValue("dhcp", Lower(value), &change->dhcp, error);
    case Column::kPassword:
      return ReadPasswordValue(value, &change->password, error);
    case Column::kIgnored:
      return true;
  }
  // Unreachable for the listed columns; it gives the function a return value on every path.
  return false;
}

bool AllEmpty(const CsvRow& row) {
  return std::all_of(row.fields.begin(), row.fields.end(),
                     [](const std::string& cell) { return Trimmed(cell).empty(); });
}

}  // namespace

bool ParsePlan(const std::string& text, std::vector<PlanRow>* rows,
               std::vector<std::string>* errors) {
  rows->clear();
  errors->clear();
  // The size limit applies to the raw bytes, before any decoding.
  if (text.size() > PLAN_SIZE_MAX) {
    errors->push_back("the plan has more than " + std::to_string(PLAN_SIZE_MAX) + " bytes");
    return false;
  }
  // UTF-16 with its byte order mark (Windows PowerShell 5.1's "search --csv > plan.csv")
  // reads as the same text in UTF-8.
  std::string decoded;
  if (HasUtf16Bom(text)) {
    size_t fault = 0;
    if (!Utf16WithBomToUtf8(text, &decoded, &fault)) {
      errors->push_back("the plan begins as UTF-16 but is not UTF-16 from byte " +
                        std::to_string(fault) + " on");
      return false;
    }
  }
  // decoded is filled only when the text has a UTF-16 mark, so the same test picks which text to
  // read.
  const std::string& utf8 = HasUtf16Bom(text) ? decoded : text;
  const bool bom = utf8.compare(0, std::strlen(UTF8_BOM), UTF8_BOM) == 0;
  std::vector<CsvRow> records;
  std::string error;
  if (!ReadCsv(bom ? utf8.substr(std::strlen(UTF8_BOM)) : utf8, &records, &error)) {
    errors->push_back(error);
    return false;
  }
  // Leading rows that are all blank are skipped, so the header is the first row with any non-blank
  // cell.
  const auto header = std::find_if_not(records.begin(), records.end(), AllEmpty);
  if (header == records.end()) {
    errors->push_back("the plan is empty: its first row must name the columns (mac, ...)");
    return false;
  }
  std::vector<Column> columns;
  // Header faults end the parse, because rows cannot be read without known columns.
  if (!ReadHeader(*header, &columns, errors)) return false;

  std::vector<PlanRow> named;  // every row whose MAC could be read
  for (auto record = header + 1; record != records.end(); ++record) {
    if (AllEmpty(*record)) continue;
    // A row with the wrong number of cells is reported and skipped whole, so it names no printer
    // and takes no part in the duplicate check.
    if (record->fields.size() != columns.size()) {
      errors->push_back(At(record->line, "the row has " + Count(record->fields.size(), "cell") +
                                             ", but the header names " +
                                             Count(columns.size(), "column")));
      continue;
    }
    PlanRow row{record->line, {}};
    bool good = true;
    bool macRead = false;
    // Every cell is read even after one fails, so each bad cell gets its own message.
    for (size_t i = 0; i < columns.size(); ++i) {
      const bool read = ReadCell(columns[i], record->fields[i], &row.change, &error);
      if (!read) errors->push_back(At(row.line, error));
      good = good && read;
      if (columns[i] == Column::kMac) macRead = read;
    }
    // A row whose MAC could not be read names no printer, so it skips the duplicate check.
    if (!macRead) continue;
    // A row with a fault still names its printer: a later row naming it too is a fault.
    const auto earlier = std::find_if(named.begin(), named.end(), [&](const PlanRow& other) {
      // MACs are compared as their six parsed bytes, not as the text of the cells.
      return std::memcmp(other.change.mac, row.change.mac, sizeof row.change.mac) == 0;
    });
    if (earlier != named.end()) {
      errors->push_back(At(row.line, "MAC " + FormatMac(row.change.mac) + " is on line " +
                                         std::to_string(earlier->line) + " already"));
      continue;
    }
    named.push_back(row);
    // named takes every row whose MAC was read, while rows takes only faultless ones; e.g. a row
    // with a bad ip stays in named, so a later row for the same MAC is still reported.
    if (good) rows->push_back(row);
  }
  // A plan that has a header but no printer rows, and no faults, still fails with its own message.
  if (errors->empty() && rows->empty()) errors->push_back("the plan has no printer rows");
  return errors->empty();
}
