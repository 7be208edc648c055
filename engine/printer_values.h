// A printer's network settings in one form for both printer families, and the differences
// between two sets of them: what the engine writes and verifies, and what the front-ends
// show and report. Pure; thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/printer_info.h"
#include "textproto/text_message.h"

// The print ports a user may set.
constexpr unsigned MIN_PRINT_PORT = 1024;
constexpr unsigned MAX_PRINT_PORT = 50000;

// Addresses in network order; `dhcp` only for text-protocol printers, which have the switch.
struct PrinterValues {
  uint32_t ip = 0;
  uint32_t mask = 0;
  uint32_t gateway = 0;
  uint16_t port = 0;
  std::optional<bool> dhcp;

  bool operator==(const PrinterValues& other) const {
    return ip == other.ip && mask == other.mask && gateway == other.gateway && port == other.port &&
           dhcp == other.dhcp;
  }
};

PrinterValues ValuesOf(const PrinterInfo& record);
PrinterValues ValuesOf(const TextInfo& info);

// One field whose value differs, as text: an address dotted, a port in decimal, the DHCP
// switch "on" or "off".
struct ValueChange {
  std::string field;  // "ip", "mask", "gateway", "port", "dhcp"
  std::string before;
  std::string after;
  bool isAddress;  // ip, mask, gateway
};

// The fields whose values differ, in the order ip, mask, gateway, port, dhcp (dhcp only when
// both have the switch).
std::vector<ValueChange> ChangedValues(const PrinterValues& before, const PrinterValues& after);

// What is wrong with values a printer is to hold, by the rules of common/host_address.
struct ValuesCheck {
  enum class Fault { kNone, kAddress, kGateway };
  Fault fault = Fault::kNone;
  // "198.51.100.255 is not usable with mask 255.255.255.0: it is a broadcast address", or
  // "gateway 10.0.0.1 is not usable with 198.51.100.20/255.255.255.0: the gateway is outside
  // the printer's subnet, ..."; "" when nothing is.
  std::string text;
};

// The address and mask first (CheckHostAddress), then the gateway (CheckGateway).
ValuesCheck CheckValues(const PrinterValues& values);

// The values of `now`, a printer read back, that differ from `wanted`, as the printer holds
// them: "port 9101, ip 198.51.100.10"; "" when it holds every value of `wanted`. With DHCP
// on in `wanted`, the printer's addresses are the DHCP server's and are not compared.
std::string DescribeDifferences(const PrinterValues& wanted, PrinterValues now);
