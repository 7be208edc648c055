/*
 * Turns a found printer's answer into the test page's values, then prints the page over TCP; a
 * refused connection, a timeout, any other connect error and a send that fails each give their own
 * Outcome.
 */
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
  const int connected = link.ConnectWithTimeout(address.c_str(), port);
  if (connected != TCP_OK) {
    // Refusal is checked first, whatever code the connect returned.
    if (link.ConnectRefused()) return Outcome::ConnectionRefused();
    if (connected == TCP_ERR_TIMEOUT) return Outcome::TimedOut();
    return Outcome::NotConnected(connected);
  }
  if (!SendTestPage(&link, BuildTestPageLines(values, korean))) return Outcome::PageNotTaken();
  return Outcome::Printed();
}
