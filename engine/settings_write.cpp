#include "engine/settings_write.h"

#include <algorithm>
#include <cstring>

#include "common/byte_reader.h"
#include "common/clock.h"
#include "common/mac_text.h"
#include "protocol/settings_edit.h"
#include "protocol/settings_write.h"
#include "textproto/text_message.h"

namespace {

Outcome Ending(OutcomeKind kind, int code = 0) {
  Outcome outcome;
  outcome.kind = kind;
  outcome.code = code;
  return outcome;
}

// A failure of the text protocol's socket: what failed on its port, and the system's code.
Outcome SystemFailure(const char* what, int systemError) {
  Outcome failed = Ending(OutcomeKind::kFailed);
  failed.detail = std::string(what) + " " + std::to_string(TEXT_PORT);
  failed.systemError = systemError;
  return failed;
}

// The outcome of an answer that carried the printer's record or reply as it now stands.
Outcome Judged(const PrinterValues& wanted, FoundPrinter answer) {
  Outcome outcome = Ending(OutcomeKind::kStored);
  outcome.detail = DescribeDifferences(wanted, answer.Values());
  if (!outcome.detail.empty()) outcome.kind = OutcomeKind::kKept;
  outcome.readBack = std::move(answer);
  return outcome;
}

}  // namespace

std::optional<Outcome> RefuseValues(const PrinterValues& values) {
  const ValuesCheck check = CheckValues(values);
  if (check.fault == ValuesCheck::Fault::kNone) return std::nullopt;
  Outcome refused = Ending(OutcomeKind::kRejected,
                           check.fault == ValuesCheck::Fault::kAddress ? SET_ERR_BAD_ADDRESS : 0);
  refused.detail = check.text;
  return refused;
}

Outcome WriteConfigSettings(const SendScope& scope, const FoundPrinter& printer,
                            const SettingsRequest& request) {
  if (const std::optional<Outcome> refused = RefuseValues(request.values)) return *refused;
  PrinterInfo record = printer.Record();
  const PrinterValues& wanted = request.values;
  if (!ApplyNetworkSettings(&record, {wanted.ip, wanted.mask, wanted.gateway, wanted.port}))
    return Ending(OutcomeKind::kRejected, SET_ERR_BAD_ADDRESS);
  // A password given is the one the write carries, also to a printer that reports none.
  if (request.password) {
    std::memset(record.password, 0, PASSWORD_SIZE);
    std::memcpy(record.password, request.password->data(),
                std::min(request.password->size(), sizeof record.password));
  }
  uint8_t key[PASSWORD_SIZE];
  std::memcpy(key, record.password, PASSWORD_SIZE);
  SettingsWrite write;
  write.mode = scope.Directed() ? WRITE_MODE_DIRECTED : WRITE_MODE_BROADCAST;
  if (!scope.Directed()) write.routes = scope.RoutesTo(printer.interfaceIndex);
  write.answerInterface = printer.interfaceIndex;
  // The printer answers from the address it answered the search from, or from its new one.
  if (printer.sourceAddress != 0) write.answerSources = {printer.sourceAddress, wanted.ip};
  const SettingsWriteResult written = RunSettingsWrite(write, &record, key);
  const FoundPrinter answer = ConfigPrinter(record, printer.interfaceIndex);
  if (written.result == 1 && written.status != 0) {
    Outcome refused = Ending(OutcomeKind::kRefused);
    refused.detail = "status " + std::to_string(written.status);
    refused.readBack = answer;
    return refused;
  }
  if (written.result == 1) return Judged(wanted, answer);
  switch (written.error) {
    case SET_ERR_PASSWORD: {
      Outcome refused = Ending(OutcomeKind::kRefused, SET_ERR_PASSWORD);
      refused.readBack = answer;  // the printer answers with its record unchanged
      return refused;
    }
    case SET_ERR_NO_RESPONSE:
      return Ending(OutcomeKind::kNoAnswer, SET_ERR_NO_RESPONSE);
    case SET_ERR_SOCKET: {
      Outcome failed = Ending(OutcomeKind::kFailed, SET_ERR_SOCKET);
      failed.systemError = written.socketError;
      return failed;
    }
    default:
      return Ending(OutcomeKind::kRejected, written.error);
  }
}

TextSettingsWrite::TextSettingsWrite(const FoundPrinter& printer, const PrinterValues& wanted)
    : m_printer(printer), m_wanted(wanted) {
  if (!m_wanted.dhcp) m_wanted.dhcp = printer.Values().dhcp;
}

std::string TextSettingsWrite::Request(unsigned seed) const {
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

bool TextSettingsWrite::FromPrinter(const TextReply& reply) const {
  return m_printer.interfaceIndex == 0 || reply.interfaceIndex == m_printer.interfaceIndex;
}

bool TextSettingsWrite::FromPrintersAddress(const TextReply& reply) const {
  return m_printer.sourceAddress == 0 || reply.sourceAddress == m_printer.sourceAddress ||
         reply.sourceAddress == m_wanted.ip;
}

TextSettingsWrite::Step TextSettingsWrite::OnReply(const TextReply& reply) {
  if (Done() || !FromPrinter(reply)) return Step::kIgnored;
  const std::string code = TextMessageCode(reply.message);
  if (!m_bAcknowledged) {
    // The acknowledgement names no printer: the one the write went to is taken to send it.
    if (code != TXT_SET_ACK) return Step::kIgnored;
    m_bAcknowledged = true;
    return Step::kAcknowledged;
  }
  if (code != TXT_INFO || !FromPrintersAddress(reply)) return Step::kIgnored;
  const FoundPrinter answer = TextPrinter(reply.message, m_printer.interfaceIndex);
  if (!SameMacText(answer.MacText(), m_printer.MacText())) return Step::kIgnored;
  m_result = Judged(m_wanted, answer);
  return Step::kDone;
}

Outcome TextSettingsWrite::Result() const {
  if (m_result) return *m_result;
  return Ending(m_bAcknowledged ? OutcomeKind::kKept : OutcomeKind::kNoAnswer);
}

namespace {

// Feeds the write what the channel hears until it reaches `step` or `waitMs` pass.
bool WaitFor(TextChannel* channel, TextSettingsWrite* write, TextSettingsWrite::Step step,
             uint32_t waitMs) {
  const uint32_t start = MillisecondClock();
  for (;;) {
    const uint32_t waited = MillisecondClock() - start;
    if (waited >= waitMs) return false;
    TextReply reply;
    const TextReceived got = channel->Receive(waitMs - waited, &reply);
    if (got == TextReceived::kFailed || got == TextReceived::kNothing) return false;
    if (got == TextReceived::kReply && write->OnReply(reply) == step) return true;
  }
}

}  // namespace

Outcome WriteTextSettings(TextChannel* channel, const SendScope& scope, const FoundPrinter& printer,
                          const PrinterValues& wanted) {
  if (const std::optional<Outcome> refused = RefuseValues(wanted)) return *refused;
  TextSettingsWrite write(printer, wanted);
  const std::vector<DatagramRoute> routes = scope.RoutesTo(printer.interfaceIndex);
  const ChannelSend sent = channel->SendRequest(write.Request(MillisecondClock()), routes);
  if (!sent.taken) return SystemFailure("cannot send on UDP port", sent.error);
  if (WaitFor(channel, &write, TextSettingsWrite::Step::kAcknowledged, TEXT_SET_ACK_WAIT_MS)) {
    // A read-back that cannot be sent leaves the write acknowledged and not verified.
    if (channel->SendRequest(write.ReadBackRequest(MillisecondClock()), routes).taken)
      (void)WaitFor(channel, &write, TextSettingsWrite::Step::kDone, TEXT_READ_BACK_WAIT_MS);
  }
  return write.Result();
}

Outcome WriteSettings(const SendScope& scope, const FoundPrinter& printer,
                      const SettingsRequest& request) {
  if (!printer.IsText()) return WriteConfigSettings(scope, printer, request);
  TextChannel channel;
  ChannelFailure failure{};
  if (!channel.Open(TEXT_PORT, &failure))
    return SystemFailure("cannot use UDP port", failure.error);
  return WriteTextSettings(&channel, scope, printer, request.values);
}
