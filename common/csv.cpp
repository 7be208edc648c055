/*
 * Writes and reads comma-separated text. CsvField quotes a field only when NeedsQuotes finds
 * something a reader could misread, and CsvRecord joins the quoted fields. SpreadsheetText guards
 * text that a spreadsheet would run. ReadCsv walks the text one character at a time, keeping a
 * position and a line counter in step.
 */
#include "common/csv.h"

#include <string_view>

namespace {

// What SpreadsheetText puts before a text that begins with one of FORMULA_STARTS, the
// characters with which a spreadsheet begins a formula.
constexpr char SPREADSHEET_TEXT_MARK = '\'';
constexpr std::string_view FORMULA_STARTS = "=+-@\t\r";

bool NeedsQuotes(const std::string& text) {
  if (!text.empty() &&
      (text.front() == ' ' || text.back() == ' ' || text.front() == SPREADSHEET_TEXT_MARK))
    return true;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Every byte of 0x7F or above counts, so any UTF-8 text outside ASCII is quoted.
    if (c == ',' || c == '"' || byte < 0x20 || byte >= 0x7F) return true;
  }
  return false;
}

}  // namespace

std::string CsvField(const std::string& text) {
  if (!NeedsQuotes(text)) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // Each double quote is doubled: a"b is written as "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string SpreadsheetText(const std::string& text) {
  if (text.empty() || FORMULA_STARTS.find(text.front()) == std::string_view::npos) return text;
  // For example, =1+1 becomes '=1+1, which CsvField then puts in double quotes because it begins
  // with the mark.
  return SPREADSHEET_TEXT_MARK + text;
}

std::string CsvRecord(const std::vector<std::string>& fields) {
  std::string record;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    record += CsvField(fields[i]);
  }
  return record + "\r\n";
}

bool ReadCsv(const std::string& text, std::vector<CsvRow>* rows, std::string* error) {
  rows->clear();
  int line = 1;
  size_t at = 0;
  const size_t end = text.size();
  // Steps over a line end at `at` (CRLF, LF or CR); false when there is none.
  const auto lineEnd = [&] {
    if (at < end && text[at] == '\r') {
      ++at;
      // A CR followed by LF is one line end, so the line count grows by one, not two.
      if (at < end && text[at] == '\n') ++at;
    } else if (at < end && text[at] == '\n') {
      ++at;
    } else {
      return false;
    }
    ++line;
    return true;
  };
  const auto fail = [&](int where, const std::string& what) {
    *error = "line " + std::to_string(where) + ": " + what;
    return false;
  };
  while (at < end) {
    CsvRow row{line, {}};
    for (;;) {  // one field per turn
      std::string field;
      if (at < end && text[at] == '"') {
        const int opened = line;
        ++at;
        for (;;) {
          if (at == end) return fail(opened, "a quoted field never closes");
          const char c = text[at];
          if (c == '"' && at + 1 < end && text[at + 1] == '"') {
            field += '"';
            at += 2;
          } else if (c == '"') {
            ++at;
            break;
          } else {
            // Counts line breaks inside the field so that later errors name the right line: the CR
            // of a CRLF is not counted, only its LF.
            if (c == '\n' || (c == '\r' && (at + 1 == end || text[at + 1] != '\n'))) ++line;
            field += c;
            ++at;
          }
        }
        if (at < end && text[at] != ',' && text[at] != '\r' && text[at] != '\n')
          return fail(line, "text after a closing double quote");
      } else {
        while (at < end && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
          if (text[at] == '"') return fail(line, "a double quote inside an unquoted field");
          field += text[at++];
        }
      }
      row.fields.push_back(std::move(field));
      if (at < end && text[at] == ',') {
        ++at;
        continue;
      }
      // Here `at` is at the end or on a CR or LF, because the field loops stop only there or at a
      // comma. After the last line end, `at` equals `end`, so no empty record follows.
      lineEnd();
      break;
    }
    rows->push_back(std::move(row));
  }
  return true;
}
