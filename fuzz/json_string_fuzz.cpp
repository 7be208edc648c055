// Fuzzes the JSON writer's strings with any byte string, as a printer's text or an adapter's
// name reaches it. Checks what must hold for any input: the string is JSON that a parser
// (nlohmann/json) accepts, it reads back as the input whenever the input is UTF-8, and an
// object and an array built around it (as key and as values) stay JSON.
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "common/json_writer.h"
#include "common/utf8.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string json = JsonString(text);
  const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  Check(parsed.is_string());
  if (IsUtf8(text)) Check(parsed.get<std::string>() == text);
  JsonWriter writer;
  writer.BeginArray(JsonLayout::kLines).BeginObject();
  writer.Key(text).String(text);
  writer.EndObject().String(text).EndArray();
  Check(writer.Complete());
  Check(nlohmann::json::accept(writer.Text()));
  return 0;
}
