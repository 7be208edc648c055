// The JSON writer: its output read back with a real JSON parser (nlohmann/json).
#include "common/json_writer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace {

// The JSON text parsed, or a discarded value when it is not JSON (no exception).
nlohmann::json Parsed(const std::string& text) {
  // The later is_string and is_array checks are false for a discarded value, so output that is not
  // JSON fails an assertion instead of throwing.
  return nlohmann::json::parse(text, nullptr, false);
}

TEST(JsonString, WritesUtf8WithControlCharactersEscaped) {
  const struct {
    const char* name;
    std::string text;
    const char* json;   // as written
    std::string value;  // as a parser reads it back
  } rows[] = {
      {"plain", "eth0", R"("eth0")", "eth0"},
      {"quote and backslash", R"(say "hi" \ bye)", R"("say \"hi\" \\ bye")", R"(say "hi" \ bye)"},
      {"control characters", std::string("\x01\n\x1F\x7F\0", 5),
       R"("\u0001\u000a\u001f\u007f\u0000")", std::string("\x01\n\x1F\x7F\0", 5)},
      {"Korean, as it is", "이더넷", "\"이더넷\"", "이더넷"},
      {"C1 control and line separator", "\xC2\x80\xE2\x80\xA8", R"("\u0080\u2028")",
       "\xC2\x80\xE2\x80\xA8"},
      {"four-byte character", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\"", "\xF0\x9F\x98\x80"},
      // Not UTF-8 (what a printer may send): one U+FFFD per maximal ill-formed part.
      {"bytes that are not UTF-8",
       "a\x80\xFF\xE1\x9D"
       "b",
       "\"a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
       "b\"",
       "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
       "b"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string json = JsonString(row.text);
    EXPECT_EQ(row.json, json);
    const nlohmann::json parsed = Parsed(json);
    ASSERT_TRUE(parsed.is_string()) << json;
    EXPECT_EQ(row.value, parsed.get<std::string>());
  }
}

// A second value of -1 stands for no second byte. Longer texts are tried only for lead bytes E0 to
// F4, with continuation bytes at both edges (80, BF) and bytes just outside them (7F, C0).
TEST(JsonString, AnyBytesMakeValidJson) {
  // Every text of one and two bytes, and three- and four-byte texts from every lead byte.
  std::string text;
  for (int first = 0; first < 256; ++first) {
    for (int second = -1; second < 256; ++second) {
      text.assign(1, static_cast<char>(first));
      if (second >= 0) text += static_cast<char>(second);
      ASSERT_TRUE(nlohmann::json::accept(JsonString(text))) << first << " " << second;
      if (first < 0xE0 || first > 0xF4 || second < 0) continue;
      for (int third : {0x00, 0x7F, 0x80, 0xBF, 0xC0}) {
        for (int fourth : {-1, 0x80, 0xBF, 0xC0}) {
          std::string longer = text + static_cast<char>(third);
          if (fourth >= 0) longer += static_cast<char>(fourth);
          ASSERT_TRUE(nlohmann::json::accept(JsonString(longer)))
              << first << " " << second << " " << third << " " << fourth;
        }
      }
    }
  }
}

// kLines puts each element of the outer array on its own line, indented two spaces. Nested values
// stay on one line with ", " and ": ". StringOrNull("") writes null, and Number keeps -1 and
// 4294967296, which is past 32 bits.
TEST(JsonWriter, WritesNestedValuesOnOneLineAndListsInLines) {
  JsonWriter json;
  json.BeginArray(JsonLayout::kLines);
  json.BeginObject();
  json.Key("interface").String("이더넷");
  json.Key("port").Number(9100);
  json.Key("below").Number(-1);
  json.Key("large").Number(4294967296);
  json.Key("dhcp").Bool(true);
  json.Key("firmware").Null();
  json.Key("none").StringOrNull("");
  json.Key("changes").BeginObject();
  json.Key("ip").BeginArray().String("198.51.100.10").String("198.51.100.20").EndArray();
  json.EndObject();
  json.Key("empty").BeginArray().EndArray();
  json.EndObject();
  // The outer array is still open, so the text is not yet complete.
  EXPECT_FALSE(json.Complete());
  json.BeginObject().Key("dhcp").Bool(false).EndObject().EndArray();
  EXPECT_TRUE(json.Complete());
  EXPECT_EQ(
      "[\n"
      "  {\"interface\": \"이더넷\", \"port\": 9100, \"below\": -1, \"large\": 4294967296, "
      "\"dhcp\": true, \"firmware\": null, \"none\": null, \"changes\": {\"ip\": "
      "[\"198.51.100.10\", \"198.51.100.20\"]}, \"empty\": []},\n"
      "  {\"dhcp\": false}\n"
      "]",
      json.Text());
  const nlohmann::json parsed = Parsed(json.Text());
  ASSERT_TRUE(parsed.is_array());
  ASSERT_EQ(2u, parsed.size());
  EXPECT_EQ("이더넷", parsed[0]["interface"]);
  EXPECT_EQ(4294967296, parsed[0]["large"]);
  EXPECT_TRUE(parsed[0]["firmware"].is_null());
  EXPECT_EQ("198.51.100.20", parsed[0]["changes"]["ip"][1]);
  EXPECT_EQ(false, parsed[1]["dhcp"]);

  JsonWriter empty;
  // An empty kLines array is written as "[]", without line breaks.
  empty.BeginArray(JsonLayout::kLines).EndArray();
  EXPECT_EQ("[]", empty.Text());
  EXPECT_TRUE(empty.Complete());
}

}  // namespace
