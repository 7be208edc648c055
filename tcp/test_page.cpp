#include "tcp/test_page.h"

#include <cstdio>

#include "common/clock.h"
#include "common/code_page.h"
#include "tcp/texts.h"

namespace {

std::string AddressLine(const std::string& label, uint32_t address) {
  char text[PAGE_LINE_MAX + 1];
  std::snprintf(text, sizeof text, "%s%3u.%3u.%3u.%3u\r\n", label.c_str(), (address >> 24) & 0xFF,
                (address >> 16) & 0xFF, (address >> 8) & 0xFF, address & 0xFF);
  return text;
}

// After the page: ends the sending side and waits up to TEST_PAGE_END_WAIT_MS for the
// printer's side. A reset (the printer dropped the connection, page and all) is a failure;
// an orderly end, or a printer that keeps its side open, took the page.
bool PrinterEndedInOrder(CTcpLink* link) {
  if (!ShutdownSend(link->Socket())) return false;
  const uint32_t start = MillisecondClock();
  uint8_t discarded[256];
  while (MillisecondClock() - start < TEST_PAGE_END_WAIT_MS) {
    const IoResult received = link->ReceiveBytes(discarded, sizeof discarded);
    if (received.Ok() && received.count == 0) return true;
    if (!received.Ok() && !IsTransientReceiveError(received.error)) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> BuildTestPageLines(const TestPageValues& values, bool korean) {
  // The printer takes code page 949 bytes.
  const auto label = [korean](const CoreText& text) {
    return korean ? ToCodePage949(text.In(true)) : std::string(text.english);
  };
  char port[PAGE_LINE_MAX + 1];
  std::snprintf(port, sizeof port, "%s%u\r\n", label(TEXT_PAGE_PORT).c_str(), values.port);
  return {
      (label(TEXT_PAGE_MAC) + values.macText + "\r\n").substr(0, PAGE_LINE_MAX),
      AddressLine(label(TEXT_PAGE_IP), values.ipAddress),
      AddressLine(label(TEXT_PAGE_MASK), values.subnetMask),
      AddressLine(label(TEXT_PAGE_GATEWAY), values.gateway),
      port,
  };
}

bool SendTestPage(CTcpLink* link, const std::vector<std::string>& lines) {
  bool whole = true;
  for (const std::string& line : lines) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(line.data());
    whole = link->SendBytes(bytes, line.size()).count == static_cast<long>(line.size());
    if (!whole) break;
  }
  if (whole)
    whole = link->SendBytes(CUT_COMMAND, sizeof CUT_COMMAND).count ==
            static_cast<long>(sizeof CUT_COMMAND);
  if (whole) whole = PrinterEndedInOrder(link);
  link->CloseLink();
  return whole;
}
