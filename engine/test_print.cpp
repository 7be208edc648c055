#include "engine/test_print.h"

#include "common/byte_reader.h"
#include "engine/peer_address.h"

TestPageValues TestPageValuesOf(const FoundPrinter& printer) {
  const PrinterValues values = printer.Values();
  return {printer.MacText(), NetworkToHost32(values.ip), NetworkToHost32(values.mask),
          NetworkToHost32(values.gateway), values.port};
}

Outcome PrintTestPage(const std::string& address, int port, const TestPageValues& values,
                      bool korean) {
  if (const std::optional<Outcome> refused = RefusePeerAddress(address)) return *refused;
  CTcpLink link;
  Outcome outcome;
  outcome.code = link.ConnectWithTimeout(address.c_str(), port);
  if (outcome.code != TCP_OK) {
    outcome.kind = link.ConnectRefused() ? OutcomeKind::kRefused : OutcomeKind::kFailed;
    return outcome;
  }
  outcome.code = 0;
  const bool whole = SendTestPage(&link, BuildTestPageLines(values, korean));
  outcome.kind = whole ? OutcomeKind::kStored : OutcomeKind::kFailed;
  return outcome;
}
