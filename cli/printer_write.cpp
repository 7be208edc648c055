/*
 * Writes new network settings into one found printer and builds a WriteResult with its outcome,
 * messages and change-log record. WriteConfigPrinter applies the values to a copy of the found
 * record, sends it directed or along the scope's routes, and compares the record the printer
 * answers with against the wanted values through HoldsValues. WriteTextPrinter sends a set message
 * on its own socket and waits for an acknowledgement. OutcomeWord turns a result into the log's
 * word, and LogWrite stamps the verb and a caller's outcome onto the record and appends it.
 */
#include "cli/printer_write.h"

#include <algorithm>
#include <cstring>

#include "cli/plan_report.h"
#include "common/byte_reader.h"
#include "common/clock.h"
#include "common/mac_text.h"
#include "protocol/settings_edit.h"
#include "protocol/settings_write.h"
#include "textproto/text_exchange.h"

namespace {

// Every local socket failure ends here: the caller's messages get one more line naming the socket
// error, and the result is kFailed with sent false, so it carries no change record.
WriteResult Failed(int socketError, std::vector<std::string> messages) {
  messages.push_back("netvora-cli: " + SocketErrorText(socketError));
  return {WriteOutcome::kFailed, std::move(messages), socketError, {}, false, {}, {}};
}

}  // namespace

std::string KeptMessage(const char* verb, const std::string& kept) {
  return "netvora-cli " + std::string(verb) +
         (kept.empty() ? ": the printer acknowledged but was not found again; nothing is verified"
                       : ": the printer answered but kept " + kept);
}

bool HoldsValues(const PrinterValues& wanted, const PrinterValues& now, std::string* kept) {
  // Cleared first, so a call that finds no difference leaves *kept empty and returns true; each
  // field ChangedFields reports adds its name and after value, joined by ", ".
  kept->clear();
  for (const FieldChange& difference : ChangedFields(wanted, now)) {
    *kept += (kept->empty() ? "" : ", ") + difference.field + " " + difference.after;
  }
  return kept->empty();
}

bool LogWrite(const WriteLog& log, const WriteResult& result, const std::string& outcome) {
  // Only the copy takes the log's verb and the caller's outcome, which may differ from the outcome
  // the write itself recorded.
  ChangeRecord record = result.change;
  record.verb = log.verb;
  record.outcome = outcome;
  return log.log->Append(record);
}

std::string OutcomeWord(const WriteResult& result) {
  switch (result.outcome) {
    case WriteOutcome::kStored:
      return "stored";
    case WriteOutcome::kKept:
      return result.kept.empty() ? "not verified: not found again"
                                 : "not stored: kept " + result.kept;
    case WriteOutcome::kRefused:
      return "refused by the printer";
    case WriteOutcome::kNoAnswer:
      return "no answer";
    case WriteOutcome::kRejected:
      return "not sent";
    case WriteOutcome::kFailed:
      return "failed";
  }
  return "failed";
}

WriteResult WriteConfigPrinter(const SendScope& scope, const FoundConfig& found,
                               const PrinterValues& wanted,
                               const std::optional<std::string>& password, const char* verb) {
  // The found record is edited as a copy, so `found` keeps the values as found for the change
  // record's before side; when ApplyNetworkSettings fails nothing is sent.
  PrinterInfo record = found.record;
  if (!ApplyNetworkSettings(&record, {wanted.ip, wanted.mask, wanted.gateway, wanted.port})) {
    return {WriteOutcome::kRejected, {TEXT_WRONG_LOCAL_IP.english}, 0, {}, false, {}, {}};
  }
  // Zero-filled first: a given password shorter than PASSWORD_SIZE leaves zero bytes after it, and
  // a longer one is cut to PASSWORD_SIZE bytes.
  uint8_t key[PASSWORD_SIZE] = {};
  if (password) {
    std::memcpy(key, password->data(), std::min(password->size(), sizeof key));
  } else {
    std::memcpy(key, record.password, PASSWORD_SIZE);
  }
  int error = 0;
  int socketError = 0;
  const int written =
      scope.Directed()
          ? WritePrinterSettings(WRITE_MODE_DIRECTED, &record, key, &error, &socketError)
          : WritePrinterSettingsAlong(scope.Routes(), &record, key, &error, &socketError);
  WriteResult result{WriteOutcome::kStored, {}, 0, {}, true, {}, {}};
  if (written == 1 && !HoldsValues(wanted, ValuesOf(record), &result.kept)) {
    // The answer carries the printer's record as it now holds it.
    result.outcome = WriteOutcome::kKept;
    result.messages = {KeptMessage(verb, result.kept)};
  } else if (written == 1) {
    result.stored.configs.push_back({record, found.interfaceName});
  } else if (error == SET_ERR_SOCKET) {
    return Failed(socketError, WriteFailureMessages(error, socketError));
  } else {
    result.messages = WriteFailureMessages(error, socketError);
    // SET_ERR_SOCKET has already left as kFailed; a password error is kRefused, no response
    // kNoAnswer, and any other error kRejected, each with sent left true.
    result.outcome = error == SET_ERR_PASSWORD      ? WriteOutcome::kRefused
                     : error == SET_ERR_NO_RESPONSE ? WriteOutcome::kNoAnswer
                                                    : WriteOutcome::kRejected;
  }
  // The before values come from found.record, which the write never touched, and the after values
  // are the wanted ones.
  result.change = {verb, FormatMac(found.record.mac), "config", ValuesOf(found.record), wanted, ""};
  result.change.outcome = OutcomeWord(result);
  return result;
}

WriteResult WriteTextPrinter(const SendScope& scope, const FoundText& found,
                             const PrinterValues& wanted, const char* verb) {
  const TextInfo info = DecodeTextInfo(found.reply);
  const TextSettings settings{MacDigitsOf(info.macText),
                              NetworkToHost32(wanted.ip),
                              NetworkToHost32(wanted.mask),
                              NetworkToHost32(wanted.gateway),
                              wanted.port,
                              wanted.dhcp.value_or(info.dhcp)};
  int error = 0;
  const SocketHandle socket = OpenTextSocket(&error);
  if (socket == INVALID_SOCKET_HANDLE) {
    return Failed(error, {"netvora-cli: cannot use UDP port " + std::to_string(TEXT_PORT)});
  }
  const IoResult sent =
      SendTextMessageAlong(socket, BuildTextSet(settings, MillisecondClock()), scope.Routes());
  std::string ack;
  const bool acknowledged =
      sent.Ok() && WaitForTextReply(socket, TXT_SET_ACK, TEXT_SET_ACK_WAIT_MS, &ack);
  // Closed before the send result is checked, so no path after this point leaves the socket open;
  // the acknowledgement is awaited only when sending succeeded.
  CloseSocket(socket);
  if (!sent.Ok()) {
    return Failed(sent.error, {"Sever Socket failed to send: " + std::to_string(sent.error)});
  }
  WriteResult result{WriteOutcome::kStored, {}, 0, {}, true, {}, {}};
  if (acknowledged) {
    // The acknowledgement names no values, so the stored reply is the found one edited with the
    // settings that were sent.
    result.stored.texts.push_back({EditStoredReply(found.reply, settings), found.interfaceName});
  } else {
    result.outcome = WriteOutcome::kNoAnswer;
    result.messages = {TEXT_SAVE_ERROR.english};
  }
  PrinterValues after = wanted;
  // The logged dhcp is the one sent: the wanted value or, when none was given, the printer's own
  // from its reply.
  after.dhcp = settings.dhcp;
  result.change = {verb, info.macText, "text", ValuesOf(info), after, OutcomeWord(result)};
  return result;
}
