// Comma-separated values as RFC 4180 defines them: quoting fields for output (the printer
// lists that netvora-cli prints and the window saves), guarding text that a spreadsheet
// would run as a formula, and reading a text into records with the line each starts on
// (netvora-cli apply's plans). Pure; thread-safe.
#pragma once

#include <string>
#include <vector>

// The field as it is, or in double quotes with each double quote doubled when it holds a
// comma, a double quote, a line break, a byte outside printable ASCII, space at either end,
// or begins with a single quote (SpreadsheetText's guard); a reader then gets back exactly
// the bytes written.
std::string CsvField(const std::string& text);

// Text from outside the program (what a printer sends) as a field that a spreadsheet shows
// as text: with a single quote put before it when it begins with "=", "+", "-", "@", a tab
// or a carriage return, which a spreadsheet would take for a formula to run; any other text
// as it is. CsvField then writes the guarded text in double quotes. ReadCsv gives the field
// back with its quote.
std::string SpreadsheetText(const std::string& text);

// The fields quoted and joined by commas, ending in CRLF.
std::string CsvRecord(const std::vector<std::string>& fields);

struct CsvRow {
  int line;  // the line the record starts on, counted from 1
  std::vector<std::string> fields;
};

// Reads every record of `text`: fields separated by commas, records ended by CRLF, LF or CR
// (the last one may lack its end); a quoted field may hold commas and line breaks, and a
// doubled double quote stands for one. A blank line is a record of one empty field. False,
// with *error "line N: ...", for a double quote inside an unquoted field, anything but a
// comma or a line end after a closing quote, or a quoted field that never closes.
[[nodiscard]] bool ReadCsv(const std::string& text, std::vector<CsvRow>* rows, std::string* error);
