// The streams that netvora-cli hands a verb: standard output counted (so that main knows
// whether the verb printed anything), or silenced for --quiet; standard error copied (so
// that an error can also be given as JSON). And the JSON object that stands for an error
// when --json was asked for and the verb printed no record. Each object belongs to one
// thread at a time, except that the forwarding buffers serialise nothing themselves.
#pragma once

#include <cstddef>
#include <streambuf>
#include <string>

// Forwards every character to `target` and counts them; with `keepText`, also keeps a copy
// of the text (standard error's, which is short; standard output's may not be).
class ForwardingBuffer : public std::streambuf {
 public:
  ForwardingBuffer(std::streambuf* target, bool keepText)
      : m_pTarget(target), m_bKeepText(keepText) {}
  size_t Count() const { return m_nCount; }
  const std::string& Text() const { return m_strText; }  // "" unless keepText

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  std::streambuf* m_pTarget;
  bool m_bKeepText;
  size_t m_nCount = 0;
  std::string m_strText;
};

// Takes every character and keeps none (--quiet).
class NullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// {"verb": "apply", "exit": 2, "error": "the PLAN file ... is required"}: the messages that
// the verb wrote on standard error, each without its "netvora-cli VERB: " or "netvora-cli: "
// lead, joined by line ends (a message wrapped over several lines, the lines after the first
// without a lead, is joined by spaces into one); one line of JSON, without a line end.
std::string ErrorJson(const std::string& verb, int status, const std::string& errText);
