// Writing a printer's network settings and verifying them, for both families: the written
// values count as stored only when the printer, read back, shows every one of them. A
// configuration printer answers the write with its record; a text printer acknowledges it
// and is then read back by its MAC address. Only answers that come in on the interface the
// printer answered the search on count. Blocking (WriteConfigSettings up to 3 s,
// WriteTextSettings up to 7 s for the acknowledgement and TEXT_READ_BACK_WAIT_MS for the
// read-back). TextSettingsWrite is the text write's steps for a caller that sends and
// receives on its own channel. Not thread-safe.
#pragma once

#include <optional>
#include <string>

#include "engine/outcome.h"
#include "engine/send_scope.h"
#include "engine/text_channel.h"

// How long a text printer that acknowledged a write has to answer its read-back.
constexpr uint32_t TEXT_READ_BACK_WAIT_MS = 3000;

struct SettingsRequest {
  PrinterValues values;  // every value the printer is to hold (dhcp: text printers)
  // Configuration printers: the password the write carries, at most PASSWORD_SIZE bytes,
  // also to a printer that reported none; the one the printer reported when not given. The
  // password a user types after a refusal comes in here for the second write.
  std::optional<std::string> password;
};

// kRejected, for a write that must not go out, when `values` break the address rules
// (CheckValues): code SET_ERR_BAD_ADDRESS for the address and mask, 0 for the gateway, the
// detail naming the rule; nothing for values a printer can hold.
std::optional<Outcome> RefuseValues(const PrinterValues& values);

// Writes into a configuration printer found in `scope` (out of the interface it answered on,
// or directed when the scope is): kStored when the answer's record holds every value;
// kKept when it holds others (detail: what it holds; readBack: its record); kRefused when
// the printer refused the password (code SET_ERR_PASSWORD) or answered with another error
// status (detail "status N"), with its record; kNoAnswer (code SET_ERR_NO_RESPONSE);
// kRejected, nothing sent, when the values break the address rules (RefuseValues) or the
// record fails the write's own checks (code SET_ERR_*); kFailed with the system's error
// (code SET_ERR_SOCKET).
[[nodiscard]] Outcome WriteConfigSettings(const SendScope& scope, const FoundPrinter& printer,
                                          const SettingsRequest& request);

// The steps of a write into a text printer: the request; once the printer acknowledges it
// (on the printer's interface), the read-back of the printer by MAC, which counts only from
// the printer's old or new address; then the outcome from the read-back's values. With DHCP on, the
// printer's addresses come from the DHCP server, so only the switch and the port are compared.
class TextSettingsWrite {
 public:
  enum class Step {
    kIgnored,       // not an answer of this write
    kAcknowledged,  // the acknowledgement came: send ReadBackRequest
    kDone,          // the read-back came: Result() is the outcome
  };

  // `wanted.dhcp` is the printer's own switch when not given.
  TextSettingsWrite(const FoundPrinter& printer, const PrinterValues& wanted);

  // The TXT_SET request and the read-back (TXT_SEARCH_MAC), with filler from `seed`.
  std::string Request(unsigned seed) const;
  std::string ReadBackRequest(unsigned seed) const;
  // The interface the printer answered its search on (0 when not known).
  uint32_t Interface() const { return m_printer.interfaceIndex; }
  const PrinterValues& Wanted() const { return m_wanted; }

  // Takes one reply heard on the channel.
  Step OnReply(const TextReply& reply);
  bool Acknowledged() const { return m_bAcknowledged; }
  bool Done() const { return m_result.has_value(); }
  // The outcome once Done; before that kNoAnswer (no acknowledgement yet), or kKept with an
  // empty detail (acknowledged, not read back).
  Outcome Result() const;

 private:
  // Whether a reply came in on the interface the printer answered the search on.
  bool FromPrinter(const TextReply& reply) const;
  // Whether it came from the address the printer answered the search from, or its new one.
  bool FromPrintersAddress(const TextReply& reply) const;

  FoundPrinter m_printer;
  PrinterValues m_wanted;
  bool m_bAcknowledged = false;
  std::optional<Outcome> m_result;
};

// Writes into a printer of either family, as WriteConfigSettings or, on a text channel of its
// own, WriteTextSettings (the request's password is not used); a channel that cannot be
// opened is kFailed with its system error and the detail "cannot use UDP port 27700".
[[nodiscard]] Outcome WriteSettings(const SendScope& scope, const FoundPrinter& printer,
                                    const SettingsRequest& request);

// Writes into a text printer found in `scope`, on `channel` (open): the request out of the
// interface it answered on (or directed), up to TEXT_SET_ACK_WAIT_MS for the
// acknowledgement, then the read-back. Replies of other printers heard meanwhile are
// dropped. kRejected as RefuseValues says, nothing sent; kFailed (systemError, detail
// "cannot send on UDP port 27700") when the request cannot be sent.
[[nodiscard]] Outcome WriteTextSettings(TextChannel* channel, const SendScope& scope,
                                        const FoundPrinter& printer, const PrinterValues& wanted);
