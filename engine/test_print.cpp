#include "engine/test_print.h"

#include "common/byte_reader.h"
#include "common/ipv4_text.h"

TestPageValues TestPageValuesOf(const FoundPrinter& printer) {
  const PrinterValues values = printer.Values();
  return {printer.MacText(), NetworkToHost32(values.ip), NetworkToHost32(values.mask),
          NetworkToHost32(values.gateway), values.port};
}

Outcome PrintTestPage(const TestPageValues& values, bool korean) {
  const std::string address = FormatIpv4(HostToNetwork32(values.ipAddress));
  CTcpLink link;
  Outcome outcome;
  outcome.code = link.ConnectWithTimeout(address.c_str(), static_cast<int>(values.port));
  if (outcome.code != TCP_OK) {
    outcome.kind = link.ConnectRefused() ? OutcomeKind::kRefused : OutcomeKind::kFailed;
    return outcome;
  }
  outcome.code = 0;
  const bool whole = SendTestPage(&link, BuildTestPageLines(values, korean));
  outcome.kind = whole ? OutcomeKind::kStored : OutcomeKind::kFailed;
  return outcome;
}
