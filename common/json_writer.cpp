/*
 * Builds JSON text by appending to one string. Every key and value first calls BeforeItem, which
 * uses the stack of open containers to write the separator and, inside an array laid out in lines,
 * the line break and indent. A pending key suppresses that separator for the one value that
 * follows it. Begin pushes a container and End pops it, so the calls must pair for the text to be
 * complete.
 */
#include "common/json_writer.h"

#include <cstdio>

#include "common/utf8.h"

namespace {

bool IsEscapedCharacter(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F) || character == 0x2028 ||
         character == 0x2029;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  json.reserve(text.size() + 2);
  size_t position = 0;
  while (position < text.size()) {
    char32_t character = 0;
    if (!ReadUtf8(text, &position, &character)) character = UTF8_REPLACEMENT;
    if (character == '"' || character == '\\') {
      json += '\\';
      json += static_cast<char>(character);
    } else if (IsEscapedCharacter(character)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(character));
      json += escape;
    } else {
      AppendUtf8(character, &json);
    }
  }
  return json + "\"";
}

void JsonWriter::BeforeItem() {
  // A value after Key follows ": " directly, with no separator; the flag is used up by that one
  // value.
  if (m_bAfterKey) {
    m_bAfterKey = false;
    return;
  }
  if (m_containers.empty()) return;
  Container& container = m_containers.back();
  if (!container.empty) m_strText += ",";
  if (container.lines) {
    // The indent is always two spaces, whatever the nesting depth. Trace for two objects in a
    // kLines array: "[" is written, then "\n  {…}", then ",\n  {…}", then EndArray's "\n]".
    m_strText += "\n  ";
  } else if (!container.empty) {
    m_strText += " ";
  }
  container.empty = false;
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeItem();
  m_strText += "{";
  // Objects are always laid out on one line: lines is false and empty is true.
  m_containers.push_back({false, true});
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  if (m_containers.empty()) return *this;  // nothing to end: the text stays incomplete
  m_containers.pop_back();
  m_strText += "}";
  return *this;
}

JsonWriter& JsonWriter::BeginArray(JsonLayout layout) {
  BeforeItem();
  m_strText += "[";
  m_containers.push_back({layout == JsonLayout::kLines, true});
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  if (m_containers.empty()) return *this;
  const Container container = m_containers.back();
  m_containers.pop_back();
  // An empty kLines array closes as "[]", because no element wrote a line break.
  m_strText += container.lines && !container.empty ? "\n]" : "]";
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  BeforeItem();
  m_strText += JsonString(key) + ": ";
  m_bAfterKey = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  BeforeItem();
  m_strText += JsonString(text);
  return *this;
}

JsonWriter& JsonWriter::Number(int64_t value) {
  BeforeItem();
  m_strText += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeItem();
  m_strText += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeItem();
  m_strText += "null";
  return *this;
}

JsonWriter& JsonWriter::StringOrNull(std::string_view text) {
  return text.empty() ? Null() : String(text);
}
