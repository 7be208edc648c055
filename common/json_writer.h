// The one JSON writer of Netvora: every JSON text that a program prints or saves (the CLI's
// printer lists, plan reports and change log, the window's saved printer list) is built
// with it, so that all of them are valid JSON in UTF-8 (RFC 8259). Qt-free. A JsonWriter
// belongs to one thread at a time; JsonString is pure and thread-safe.
//
// Strings: characters that are well-formed UTF-8 are written as they are (Korean adapter
// names stay readable); '"' and '\' are escaped; the control characters U+0000..U+001F,
// U+007F..U+009F and the line separators U+2028 and U+2029 are written as \u00XX-style
// escapes; bytes that are not well-formed UTF-8 (what a printer may send) become U+FFFD,
// one for each maximal ill-formed part, as a UTF-8 decoder reads them.
//
// Layout: members and elements are separated by ", " and keys from values by ": ", all on
// one line ({"ip": "198.51.100.2", "port": 9100}), except in an array begun with
// JsonLayout::kLines, which puts each element on a line of its own, indented by two spaces
// ("[\n  {...},\n  {...}\n]"; an empty one is "[]").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// `text` as a JSON string, with its quotes.
std::string JsonString(std::string_view text);

enum class JsonLayout { kOneLine, kLines };

class JsonWriter {
 public:
  // Containers. Each Begin is closed by the matching End.
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray(JsonLayout layout = JsonLayout::kOneLine);
  JsonWriter& EndArray();

  // The key of the next member of the current object.
  JsonWriter& Key(std::string_view key);

  // Values: a member's after Key, an array's element, or the whole text.
  JsonWriter& String(std::string_view text);
  JsonWriter& Number(int64_t value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();
  // A string, or null when `text` is empty.
  JsonWriter& StringOrNull(std::string_view text);

  // The text so far. Complete once every container begun has ended and one value is written.
  const std::string& Text() const { return m_strText; }
  bool Complete() const { return m_containers.empty() && !m_strText.empty(); }

 private:
  struct Container {
    bool lines;  // JsonLayout::kLines
    bool empty;  // nothing written inside yet
  };
  // Writes what goes before a value or key: the separator from the previous element, and
  // the line break and indent of an array laid out in lines.
  void BeforeItem();

  std::string m_strText;
  std::vector<Container> m_containers;
  bool m_bAfterKey = false;
};
