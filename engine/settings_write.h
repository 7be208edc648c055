// Writing a printer's network settings and verifying them, for both families: the written
// values count as stored only when the printer, read back, shows every one of them. A
// configuration printer answers the write with its record (one that answers with its header
// alone is read back by a search); a text printer acknowledges it and is then read back by
// its MAC address. Only answers that come in on the interface the printer answered the
// search on count. Before anything goes out, the engine checks the request: the address
// rules, and whether another host holds a new address, asked on the printer's link.
// Blocking (a check about ADDRESS_PROBE_WAIT_MS; WriteConfigSettings up to 3 s, and a search
// when it reads back; WriteTextSettings up to TEXT_SET_ACK_WAIT_MS for the acknowledgement
// and TEXT_READ_BACK_WAIT_MS for the read-back). TextSettingsWrite is the text write as a
// session, for a caller that sends and receives on its own channel. Not thread-safe.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/outcome.h"
#include "engine/send_scope.h"
#include "engine/text_channel.h"

// How long a text printer that acknowledged a write has to answer its read-back.
constexpr uint32_t TEXT_READ_BACK_WAIT_MS = 3000;
// How long a write keeps listening after the printer's answer (a configuration printer's
// answer to the write, a text printer's read-back) for another answer in its name that
// disagrees. Any host can answer for a printer, from its new address too; printers answer
// within milliseconds, and a host that answers first is most often a few hundred
// milliseconds ahead of the printer at most.
constexpr uint32_t ANSWER_SETTLE_MS = 500;

struct SettingsRequest {
  PrinterValues values;  // every value the printer is to hold (dhcp: text printers)
  // Configuration printers: the password the write carries, at most PASSWORD_SIZE bytes,
  // also to a printer that reported none; the one the printer reported when not given. The
  // password a user types after a refusal comes in here for the second write.
  std::optional<std::string> password;
  // Write a new address without asking the printer's link for it: even when another host
  // holds it, or when that cannot be checked (the user said so).
  bool allowHeldAddress = false;
};

// A printer and the request to write into it.
struct PlannedWrite {
  const FoundPrinter* printer;
  SettingsRequest request;
};

// The checks of a write, nothing sent to the printer: kRejected when the values break the
// address rules (kAddressUnusable, kGatewayUnusable, detail the rule), or when the write
// gives the printer a new address that another host on its link holds (kAddressHeld), or
// one that could not be checked (kAddressUnchecked: the scope is directed, the printer's
// interface is not listed, or its link could not be asked); neither is asked with
// allowHeldAddress. Nothing when the write may go out.
[[nodiscard]] std::optional<Outcome> CheckWrite(const SendScope& scope, const FoundPrinter& printer,
                                                const SettingsRequest& request);

// CheckWrite for many writes at once, one result per write in order; the address probes run
// side by side, so that many new addresses are asked for in about ADDRESS_PROBE_WAIT_MS.
[[nodiscard]] std::vector<std::optional<Outcome>> CheckWrites(
    const SendScope& scope, const std::vector<PlannedWrite>& writes);

// Writes into a configuration printer found in `scope` (out of the interface it answered on,
// or directed when the scope is), after CheckWrite: kStored when the printer's record holds
// every value; kKept (kValuesDiffer) when it holds others, (kNotReadBack) when it answered
// without its record and was not found again, (kAnswersDisagree) when another answer in its
// name within ANSWER_SETTLE_MS of the first holds other values or another status; kRefused
// (kWrongPassword, kPrinterStatus) with its record; kNoAnswer (kNoResponse); kRejected as
// CheckWrite says, or (kRecordCheck) when the record fails the write's own checks; kFailed
// (kSocket) with the system's error.
[[nodiscard]] Outcome WriteConfigSettings(const SendScope& scope, const FoundPrinter& printer,
                                          const SettingsRequest& request);

// A write into a text printer as a session: the request; once the printer acknowledges it
// (on the printer's interface) within TEXT_SET_ACK_WAIT_MS, the read-back of the printer by
// MAC, which counts only from the printer's old or new address and only after the read-back
// request went out, within TEXT_READ_BACK_WAIT_MS; then, after ANSWER_SETTLE_MS more in which
// no other read-back answer in its name disagrees, the outcome from the read-back's values. With
// DHCP on, the printer's addresses come from the DHCP server, so only the switch and the port are
// compared. The caller sends the requests, feeds the replies it hears and the time; the session
// alone decides when an answer counts and when a wait is over.
class TextSettingsWrite {
 public:
  enum class Step {
    kIgnored,       // not an answer of this write
    kAcknowledged,  // the acknowledgement came: send ReadBackRequest, then ReadBackSent
    kSettling,      // the read-back came: the write ends when Remaining runs out
    kDone,          // the write has ended: Result() is the outcome
  };

  // `wanted.dhcp` is the printer's own switch when not given.
  TextSettingsWrite(const FoundPrinter& printer, const PrinterValues& wanted);

  // The TXT_SET request and the read-back (TXT_SEARCH_MAC), with filler from `seed`.
  std::string Request(unsigned seed) const;
  std::string ReadBackRequest(unsigned seed) const;
  // The interface the printer answered its search on (0 when not known).
  uint32_t Interface() const { return m_printer.interfaceIndex; }

  // The request went out at `now`: the wait for the acknowledgement begins.
  void Sent(uint32_t now);
  // The read-back request went out at `now` (`sent`), or could not go out: the write then
  // ends as acknowledged and not read back.
  void ReadBackSent(bool sent, uint32_t now);
  // Takes one reply heard on the channel at `now`.
  Step OnReply(const TextReply& reply, uint32_t now);
  // The time is `now`: ends the write when its wait has run out. True when it has ended.
  bool OnTime(uint32_t now);
  // Milliseconds from `now` until the current wait runs out; 0 when it has, or has ended.
  uint32_t Remaining(uint32_t now) const;

  bool Done() const { return m_result.has_value(); }
  // The outcome once Done: kStored, kKept (kValuesDiffer; kNotReadBack when acknowledged and
  // not read back in time; kAnswersDisagree), kNoAnswer (kNotAcknowledged). Before, what it would
  // be if the waiting ended now (the caller's channel failed).
  Outcome Result() const;

 private:
  enum class Wait { kAcknowledgement, kReadBackRequest, kReadBack, kSettle };

  // Whether a reply came in on the interface the printer answered the search on.
  bool FromPrinter(const TextReply& reply) const;
  // Whether it came from the address the printer answered the search from, or its new one.
  bool FromPrintersAddress(const TextReply& reply) const;

  FoundPrinter m_printer;
  PrinterValues m_wanted;
  Wait m_wait = Wait::kAcknowledgement;
  uint32_t m_waitStart = 0;
  std::optional<FoundPrinter> m_readBack;  // the read-back's answer, while settling
  std::optional<Outcome> m_result;
};

// Writes into a printer of either family, as WriteConfigSettings or, on a text channel of its
// own, WriteTextSettings (the request's password is not used); a channel that cannot be
// opened is kFailed (kSocket) "cannot use UDP port 27700".
[[nodiscard]] Outcome WriteSettings(const SendScope& scope, const FoundPrinter& printer,
                                    const SettingsRequest& request);

// Writes into a text printer found in `scope`, on `channel` (open), after CheckWrite: the
// TextSettingsWrite session run to its end, its requests out of the interface the printer
// answered on (or directed). Replies of other printers heard meanwhile are dropped. kFailed
// (kSocket) "cannot send on UDP port 27700" when the request cannot be sent.
[[nodiscard]] Outcome WriteTextSettings(TextChannel* channel, const SendScope& scope,
                                        const FoundPrinter& printer,
                                        const SettingsRequest& request);
