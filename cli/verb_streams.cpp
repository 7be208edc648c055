/*
 * Holds a stream buffer that passes every character on to a target buffer while counting them and,
 * when asked, keeping a copy. It also holds ErrorJson, which turns a verb's error text into one
 * JSON object. ErrorJson strips the verb-specific or general tool lead from each line, and joins
 * unled lines to the message before them.
 */
#include "cli/verb_streams.h"

#include <sstream>

#include "common/json_writer.h"

ForwardingBuffer::int_type ForwardingBuffer::overflow(int_type c) {
  // EOF is not a character: it is neither counted nor forwarded, and not_eof reports success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  ++m_nCount;
  if (m_bKeepText) m_strText += traits_type::to_char_type(c);
  // The target's sputc result tells the stream whether the write succeeded; the count and the copy
  // have already grown even when it failed.
  return m_pTarget->sputc(traits_type::to_char_type(c));
}

std::streamsize ForwardingBuffer::xsputn(const char* text, std::streamsize count) {
  // Counts the whole request, not what the target accepted.
  m_nCount += static_cast<size_t>(count);
  if (m_bKeepText) m_strText.append(text, static_cast<size_t>(count));
  return m_pTarget->sputn(text, count);
}

int ForwardingBuffer::sync() { return m_pTarget->pubsync(); }

std::string ErrorJson(const std::string& verb, int status, const std::string& errText) {
  std::string lines;
  std::istringstream in(errText);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bool led = false;
    // The verb's own lead is tried before the general one; only the first that matches is removed.
    for (const std::string& lead : {"netvora-cli " + verb + ": ", std::string("netvora-cli: ")}) {
      if (line.rfind(lead, 0) == 0) {
        line.erase(0, lead.size());
        led = true;
        break;
      }
    }
    // A line without a lead goes on the message before it, wrapped for a terminal: one
    // message is one line of the string.
    lines += (lines.empty() ? "" : led ? "\n" : " ") + line;
  }
  JsonWriter json;
  json.BeginObject();
  json.Key("verb").String(verb);
  json.Key("exit").Number(status);
  json.Key("error").String(lines);
  return json.EndObject().Text();
}
