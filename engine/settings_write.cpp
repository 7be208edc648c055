/*
 * Checks and writes a printer's new network settings for both families, and judges what the
 * printer holds afterwards. CheckWrite and CheckWrites apply the value rules, refuse a new address
 * that is one of the PC's own, and then probe for a changed address; CheckWrites runs its probes
 * in parallel batches. WriteConfigSettings sends one settings write, compares the answers it gets,
 * and reads the printer back by a search when the answer carries no record. TextSettingsWrite is a
 * state machine that the caller feeds with sends, replies and the time, and that WriteTextSettings
 * drives on one channel.
 */
#include "engine/settings_write.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "common/byte_reader.h"
#include "common/clock.h"
#include "common/ipv4_text.h"
#include "common/mac_text.h"
#include "engine/address_probe.h"
#include "engine/peer_address.h"
#include "engine/search.h"
#include "protocol/settings_edit.h"
#include "protocol/settings_write.h"
#include "textproto/text_message.h"

namespace {

// Caps how many probe threads CheckWrites runs at once. For example, 70 probed writes run in
// batches of 32, 32 and 6, and each batch is joined before the next one starts.
constexpr size_t PROBES_AT_ONCE = 32;

// The outcome of an answer that carried the printer's record or reply as it now stands.
Outcome Judged(const PrinterValues& wanted, FoundPrinter answer) {
  // No difference from what was asked gives Stored; otherwise the outcome is Kept, with the text
  // of what the printer holds instead.
  std::string holds = DescribeDifferences(wanted, answer.Values());
  if (holds.empty()) return Outcome::Stored(std::move(answer));
  return Outcome::Kept(std::move(holds), std::move(answer));
}

// One answer in the printer's name: where it came from, what it holds, its status.
struct AnswerSeen {
  uint32_t source;  // network order
  PrinterValues values;
  uint8_t status;
};

// Where two answers in the printer's name disagree, each by its source and what it holds
// ("198.51.100.50: port 9300; 198.51.100.2: port 9100"); "" when they agree.
std::string Disagreement(const AnswerSeen& first, const AnswerSeen& later) {
  // Each side is described as it differs from the other side's values.
  std::string firstHolds = DescribeDifferences(later.values, first.values);
  std::string laterHolds = DescribeDifferences(first.values, later.values);
  if (first.status != later.status) {
    firstHolds += (firstHolds.empty() ? "status " : ", status ") + std::to_string(first.status);
    laterHolds += (laterHolds.empty() ? "status " : ", status ") + std::to_string(later.status);
  }
  // A differing status always makes firstHolds non-empty, so a status difference alone is
  // reported.
  if (firstHolds.empty()) return "";
  return FormatIpv4(first.source) + ": " + firstHolds + "; " + FormatIpv4(later.source) + ": " +
         laterHolds;
}

// The first disagreement of the configuration printer's later answers with its answer
// (`answer`, the record it carried); "" when none. Answers without a record disagree only by
// their status.
std::string ConfigDisagreement(const SettingsWriteResult& written, const PrinterInfo& answer) {
  // The first answer's values come from `answer`. Index 0 is passed because only the values are
  // compared.
  const AnswerSeen first{written.source, ConfigPrinter(answer, 0).Values(), written.status};
  for (const SettingsAnswer& later : written.later) {
    const bool bothCarried = written.carriedRecord && later.carriedRecord;
    // When either answer lacks a record, the later one reuses the first one's values, so only a
    // differing status can make them disagree.
    const AnswerSeen other{later.source,
                           bothCarried ? ConfigPrinter(later.info, 0).Values() : first.values,
                           later.status};
    std::string disagreement = Disagreement(first, other);
    if (!disagreement.empty()) return disagreement;
  }
  return "";
}

// The value rules alone.
std::optional<Outcome> RefuseValues(const PrinterValues& values) {
  const ValuesCheck check = CheckValues(values);
  switch (check.fault) {
    case ValuesCheck::Fault::kNone:
      return std::nullopt;
    case ValuesCheck::Fault::kAddress:
      return Outcome::AddressUnusable(check.text);
    case ValuesCheck::Fault::kGateway:
      // kGateway leaves the switch and returns below; both faults carry the check's own text.
      break;
  }
  return Outcome::GatewayUnusable(check.text);
}

// Whether the write must ask the printer's link for its new address.
bool Probes(const FoundPrinter& printer, const SettingsRequest& request) {
  return !request.allowHeldAddress && request.values.ip != printer.Values().ip;
}

// The refusal of a new address that another host holds or that could not be checked.
std::optional<Outcome> AddressRefusal(const SettingsRequest& request, const AddressCheck& check) {
  switch (check.verdict) {
    case AddressCheck::Verdict::kFree:
      return std::nullopt;
    case AddressCheck::Verdict::kHeld:
      return Outcome::AddressHeld(request.values.ip, check.holder);
    // kUnchecked: the probe could not decide, so the outcome carries the system error instead of a
    // holder.
    case AddressCheck::Verdict::kUnchecked:
      break;
  }
  return Outcome::AddressUnchecked(request.values.ip, check.systemError);
}

// The configuration printer as a search in `scope` finds it again after a write: out of the
// interface it answered on (or at the addresses asked, and its new one), only its own answer,
// from its old or new address.
std::optional<FoundPrinter> ReadBackConfigPrinter(const SendScope& scope,
                                                  const FoundPrinter& printer,
                                                  uint32_t newAddress) {
  // A copy, so the caller's scope is untouched. A directed scope gains the new address, and a
  // broadcast scope is narrowed to the printer's interface when that interface is listed.
  SendScope readBack = scope;
  if (scope.Directed()) {
    if (std::find(readBack.directed.begin(), readBack.directed.end(), newAddress) ==
        readBack.directed.end())
      readBack.directed.push_back(newAddress);
  } else if (const NetInterface* via = scope.Find(printer.interfaceIndex)) {
    readBack.chosen = {*via};
  }
  // No kept list is passed; the printer is picked out of the rows by its MAC below.
  const ConfigSearchResult searched = SearchConfigPrinters(readBack);
  for (const FoundPrinter& found : searched.rows) {
    if (found.mac != printer.mac) continue;
    // A zero index or source address in `printer` lets any value through. The source may be either
    // the old address or the new one.
    const bool onItsInterface =
        printer.interfaceIndex == 0 || found.interfaceIndex == printer.interfaceIndex;
    const bool fromItsAddress = printer.sourceAddress == 0 ||
                                found.sourceAddress == printer.sourceAddress ||
                                found.sourceAddress == newAddress;
    if (onItsInterface && fromItsAddress) return found;
  }
  return std::nullopt;
}

// The value rules, and a new address that is one of the PC's own.
std::optional<Outcome> RefuseNewValues(const FoundPrinter& printer, const PrinterValues& values) {
  if (std::optional<Outcome> refused = RefuseValues(values)) return refused;
  // The own-address rule applies only to a changed address, so a printer already at one of the
  // PC's addresses can still take other values.
  if (values.ip != printer.Values().ip && IsOwnAddress(values.ip))
    return Outcome::AddressUnusable(FormatIpv4(values.ip) + " is not usable: " + OWN_ADDRESS_RULE);
  return std::nullopt;
}

}  // namespace

std::optional<Outcome> CheckWrite(const SendScope& scope, const FoundPrinter& printer,
                                  const SettingsRequest& request) {
  // Value rules come first, so a probe runs only for values that pass them.
  if (std::optional<Outcome> refused = RefuseNewValues(printer, request.values)) return refused;
  if (!Probes(printer, request)) return std::nullopt;
  return AddressRefusal(request, CheckNewAddress(scope, printer, request.values.ip));
}

std::vector<std::optional<Outcome>> CheckWrites(const SendScope& scope,
                                                const std::vector<PlannedWrite>& writes) {
  // One slot per write, in the order of the writes; nullopt means the write may go ahead.
  std::vector<std::optional<Outcome>> checks(writes.size());
  std::vector<size_t> probed;  // the writes whose new address is asked for
  for (size_t i = 0; i < writes.size(); ++i) {
    // The value rules run here one write after another; only writes that pass them and change
    // their address are probed.
    checks[i] = RefuseNewValues(*writes[i].printer, writes[i].request.values);
    if (!checks[i] && Probes(*writes[i].printer, writes[i].request)) probed.push_back(i);
  }
  for (size_t first = 0; first < probed.size(); first += PROBES_AT_ONCE) {
    std::vector<std::thread> probes;
    for (size_t n = first; n < std::min(probed.size(), first + PROBES_AT_ONCE); ++n) {
      // Each thread takes its own index by value and writes only checks[i], so no two threads
      // share a slot. The vector is sized before any thread starts.
      probes.emplace_back([&, i = probed[n]] {
        const PlannedWrite& write = writes[i];
        checks[i] = AddressRefusal(write.request,
                                   CheckNewAddress(scope, *write.printer, write.request.values.ip));
      });
    }
    // Joining the whole batch keeps at most PROBES_AT_ONCE threads alive, and means `checks` is
    // complete when it is returned.
    for (std::thread& probe : probes) probe.join();
  }
  return checks;
}

Outcome WriteConfigSettings(const SendScope& scope, const FoundPrinter& printer,
                            const SettingsRequest& request) {
  if (std::optional<Outcome> refused = CheckWrite(scope, printer, request)) return *refused;
  PrinterInfo record = printer.Record();
  const PrinterValues& wanted = request.values;
  // A record the network values cannot be applied to ends the write before anything is sent.
  if (!ApplyNetworkSettings(&record, {wanted.ip, wanted.mask, wanted.gateway, wanted.port}))
    return Outcome::RecordCheck(SET_ERR_BAD_ADDRESS);
  // A password given is the one the write carries, also to a printer that reports none.
  if (request.password) {
    // Zeroed first, so a shorter password leaves none of the old bytes behind; a longer one is cut
    // at the field's size.
    std::memset(record.password, 0, PASSWORD_SIZE);
    std::memcpy(record.password, request.password->data(),
                std::min(request.password->size(), sizeof record.password));
  }
  // The key is copied before RunSettingsWrite, which takes the record by pointer. Afterwards
  // `record` is read as the record the answer carried.
  uint8_t key[PASSWORD_SIZE];
  std::memcpy(key, record.password, PASSWORD_SIZE);
  SettingsWrite write;
  write.mode = scope.Directed() ? WRITE_MODE_DIRECTED : WRITE_MODE_BROADCAST;
  // Only a broadcast write is given routes, and they lead out of the printer's interface when that
  // interface is listed.
  if (!scope.Directed()) write.routes = scope.RoutesTo(printer.interfaceIndex);
  write.answerInterface = printer.interfaceIndex;
  // The printer answers from the address it answered the search from, or from its new one.
  if (printer.sourceAddress != 0) write.answerSources = {printer.sourceAddress, wanted.ip};
  write.settleMs = ANSWER_SETTLE_MS;
  const SettingsWriteResult written = RunSettingsWrite(write, &record, key);
  // A non-zero source means an answer was heard. Its later answers are compared before anything
  // else, so a disagreement takes precedence over a status or a judgement.
  if (written.source != 0) {
    std::string disagreement = ConfigDisagreement(written, record);
    if (!disagreement.empty()) return Outcome::AnswersDisagree(std::move(disagreement));
  }
  // The printer in the outcome keeps the interface and source address it was found with in the
  // search.
  FoundPrinter answer = ConfigPrinter(record, printer.interfaceIndex);
  answer.sourceAddress = printer.sourceAddress;
  // The order matters: a non-zero status is reported before any judgement, and a record-less
  // answer is read back only when its status is zero.
  if (written.result == 1 && written.status != 0)
    return Outcome::PrinterStatus(written.status, std::move(answer));
  if (written.result == 1 && !written.carriedRecord) {
    // An answer without the record says nothing of what the printer now holds: ask it.
    std::optional<FoundPrinter> readBack = ReadBackConfigPrinter(scope, printer, wanted.ip);
    if (!readBack) return Outcome::NotReadBack();
    return Judged(wanted, std::move(*readBack));
  }
  if (written.result == 1) return Judged(wanted, std::move(answer));
  // For any other result the error picks the outcome, and errors not listed here are reported as a
  // record check.
  switch (written.error) {
    case SET_ERR_PASSWORD:
      return Outcome::WrongPassword(std::move(answer));  // its record, unchanged
    case SET_ERR_NO_RESPONSE:
      return Outcome::NoAnswer(OutcomeReason::kNoResponse);
    case SET_ERR_SOCKET:
      return Outcome::WriteSocketFailure(written.socketError);
    default:
      return Outcome::RecordCheck(written.error);
  }
}

TextSettingsWrite::TextSettingsWrite(const FoundPrinter& printer, const PrinterValues& wanted)
    : m_printer(printer), m_wanted(wanted) {
  // Without a DHCP choice, the write keeps the printer's own switch. When the printer reports
  // none, Request sends off.
  if (!m_wanted.dhcp) m_wanted.dhcp = printer.Values().dhcp;
}

std::string TextSettingsWrite::Request(unsigned seed) const {
  // TextSettings takes host order, while PrinterValues holds network order.
  const TextSettings settings{MacDigitsOf(m_printer.MacText()),
                              NetworkToHost32(m_wanted.ip),
                              NetworkToHost32(m_wanted.mask),
                              NetworkToHost32(m_wanted.gateway),
                              m_wanted.port,
                              m_wanted.dhcp.value_or(false)};
  return BuildTextSet(settings, seed);
}

std::string TextSettingsWrite::ReadBackRequest(unsigned seed) const {
  return BuildTextSearchMac(MacDigitsOf(m_printer.MacText()), seed);
}

void TextSettingsWrite::Sent(uint32_t now) {
  m_wait = Wait::kAcknowledgement;
  m_waitStart = now;
}

void TextSettingsWrite::ReadBackSent(bool sent, uint32_t now) {
  // Only the step right after the acknowledgement takes this call; any other call is ignored.
  if (Done() || m_wait != Wait::kReadBackRequest) return;
  if (!sent) {
    // An unsent read-back settles the outcome, because nothing can confirm what the printer now
    // holds.
    m_result = Outcome::NotReadBack();
    return;
  }
  m_wait = Wait::kReadBack;
  m_waitStart = now;
}

bool TextSettingsWrite::FromPrinter(const TextReply& reply) const {
  // When the printer's index is 0, replies from any interface pass.
  return m_printer.interfaceIndex == 0 || reply.interfaceIndex == m_printer.interfaceIndex;
}

bool TextSettingsWrite::FromPrintersAddress(const TextReply& reply) const {
  // Either the old address or the new one passes, since the printer may answer from either after
  // the write; a zero source lets any address through.
  return m_printer.sourceAddress == 0 || reply.sourceAddress == m_printer.sourceAddress ||
         reply.sourceAddress == m_wanted.ip;
}

TextSettingsWrite::Step TextSettingsWrite::OnReply(const TextReply& reply, uint32_t now) {
  // A reply from another interface, or one that arrives after the outcome is set, changes nothing.
  if (Done() || !FromPrinter(reply)) return Step::kIgnored;
  const std::string code = TextMessageCode(reply.message);
  switch (m_wait) {
    case Wait::kAcknowledgement:
      // The acknowledgement names no printer: the one the write went to is taken to send it.
      if (code != TXT_SET_ACK) return Step::kIgnored;
      m_wait = Wait::kReadBackRequest;
      return Step::kAcknowledged;
    case Wait::kReadBackRequest:
      return Step::kIgnored;  // nothing has asked for the printer yet
    case Wait::kReadBack:
    case Wait::kSettle:
      break;
  }
  // From here on, in kReadBack or kSettle, only a TXT_INFO from the printer's interface, from one
  // of its addresses and with its MAC counts.
  if (code != TXT_INFO || !FromPrintersAddress(reply)) return Step::kIgnored;
  FoundPrinter answer = TextPrinter(reply.message, m_printer.interfaceIndex, reply.sourceAddress);
  if (!SameMacText(answer.MacText(), m_printer.MacText())) return Step::kIgnored;
  // The first read-back is kept and starts the settle timer. In kSettle, each further answer is
  // compared with it.
  if (m_wait == Wait::kReadBack) {
    m_readBack = std::move(answer);
    m_wait = Wait::kSettle;
    m_waitStart = now;
    return Step::kSettling;
  }
  // Status 0 is given on both sides, so only the values can differ.
  std::string disagreement = Disagreement({m_readBack->sourceAddress, m_readBack->Values(), 0},
                                          {answer.sourceAddress, answer.Values(), 0});
  if (disagreement.empty()) return Step::kIgnored;  // the same answer again
  m_result = Outcome::AnswersDisagree(std::move(disagreement));
  return Step::kDone;
}

uint32_t TextSettingsWrite::Remaining(uint32_t now) const {
  // kReadBackRequest waits for the caller to send the read-back, not for time, so it reports 0
  // here and OnTime never times it out.
  if (Done() || m_wait == Wait::kReadBackRequest) return 0;
  const uint32_t limit = m_wait == Wait::kAcknowledgement ? TEXT_SET_ACK_WAIT_MS
                         : m_wait == Wait::kReadBack      ? TEXT_READ_BACK_WAIT_MS
                                                          : ANSWER_SETTLE_MS;
  // Uses unsigned clock differences. With limit L and w milliseconds waited it returns L - w, and
  // 0 once w reaches L.
  const uint32_t waited = now - m_waitStart;
  return waited >= limit ? 0 : limit - waited;
}

bool TextSettingsWrite::OnTime(uint32_t now) {
  // Until the current wait runs out, this only reports Done(). On timeout, the outcome is fixed
  // from the state reached.
  if (Done() || m_wait == Wait::kReadBackRequest || Remaining(now) > 0) return Done();
  m_result = Result();
  return true;
}

Outcome TextSettingsWrite::Result() const {
  if (m_result) return *m_result;
  if (m_readBack) return Judged(m_wanted, *m_readBack);
  // With no read-back yet: still waiting for the acknowledgement means the printer never
  // acknowledged, and an acknowledgement without a read-back means it was not read back.
  return m_wait == Wait::kAcknowledgement ? Outcome::NoAnswer(OutcomeReason::kNotAcknowledged)
                                          : Outcome::NotReadBack();
}

Outcome WriteTextSettings(TextChannel* channel, const SendScope& scope, const FoundPrinter& printer,
                          const SettingsRequest& request) {
  if (std::optional<Outcome> refused = CheckWrite(scope, printer, request)) return *refused;
  TextSettingsWrite write(printer, request.values);
  // The write and the read-back share these routes: the directed ones, or a broadcast out of the
  // printer's interface.
  const std::vector<DatagramRoute> routes = scope.RoutesTo(printer.interfaceIndex);
  const ChannelSend sent = channel->SendRequest(write.Request(MillisecondClock()), routes);
  if (!sent.taken) return Outcome::SocketFailure("cannot send on UDP port 27700", sent.error);
  write.Sent(MillisecondClock());
  // The clock is read afresh at each call, so time spent receiving counts against the current
  // wait.
  while (!write.OnTime(MillisecondClock())) {
    TextReply reply;
    const TextReceived got = channel->Receive(write.Remaining(MillisecondClock()), &reply);
    // A failed receive ends the loop, and Result reports from whatever state was reached.
    if (got == TextReceived::kFailed) break;
    if (got != TextReceived::kReply) continue;
    // The read-back goes out in the same pass as the acknowledgement, so the 0 that Remaining
    // gives for kReadBackRequest never reaches Receive.
    if (write.OnReply(reply, MillisecondClock()) == TextSettingsWrite::Step::kAcknowledged) {
      const bool readBackSent =
          channel->SendRequest(write.ReadBackRequest(MillisecondClock()), routes).taken;
      write.ReadBackSent(readBackSent, MillisecondClock());
    }
  }
  return write.Result();
}

Outcome WriteSettings(const SendScope& scope, const FoundPrinter& printer,
                      const SettingsRequest& request) {
  // Configuration printers take their own write. A text printer needs a channel on TEXT_PORT,
  // which is opened here.
  if (!printer.IsText()) return WriteConfigSettings(scope, printer, request);
  TextChannel channel;
  ChannelFailure failure{};
  if (!channel.Open(TEXT_PORT, &failure))
    return Outcome::SocketFailure("cannot use UDP port 27700", failure.error);
  return WriteTextSettings(&channel, scope, printer, request);
}
