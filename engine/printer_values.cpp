/*
 * Puts both printer families' values into one PrinterValues, in network order. It lists what
 * differs between two sets of values and checks an address, mask and gateway before a write. It
 * also words what a printer kept instead of what was asked. ChangedValues is the shared comparison
 * that DescribeDifferences builds on.
 */
#include "engine/printer_values.h"

#include "common/byte_reader.h"
#include "common/host_address.h"
#include "common/ipv4_text.h"

namespace {

std::string OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

PrinterValues ValuesOf(const PrinterInfo& record) {
  // The configuration record's addresses are used without conversion, and dhcp is left without a
  // value.
  return {record.ipAddress, record.subnetMask, record.gateway, GetPrintPort(record), {}};
}

PrinterValues ValuesOf(const TextInfo& info) {
  // The text reply's addresses are converted from host to network order, so values from both
  // families compare alike.
  return {HostToNetwork32(info.ipAddress), HostToNetwork32(info.subnetMask),
          HostToNetwork32(info.gateway), info.port, info.dhcp};
}

std::vector<ValueChange> ChangedValues(const PrinterValues& before, const PrinterValues& after) {
  std::vector<ValueChange> changes;
  const struct {
    const char* field;
    uint32_t before;
    uint32_t after;
  } addresses[] = {{"ip", before.ip, after.ip},
                   {"mask", before.mask, after.mask},
                   {"gateway", before.gateway, after.gateway}};
  // Changes are listed as ip, mask, gateway, port, dhcp, and the last member is true only for the
  // three addresses.
  for (const auto& address : addresses) {
    if (address.before != address.after)
      changes.push_back(
          {address.field, FormatIpv4(address.before), FormatIpv4(address.after), true});
  }
  if (before.port != after.port)
    changes.push_back({"port", std::to_string(before.port), std::to_string(after.port), false});
  // dhcp is compared only when both sides hold a value, so a configuration printer's empty dhcp
  // never counts as a change.
  if (before.dhcp && after.dhcp && *before.dhcp != *after.dhcp)
    changes.push_back({"dhcp", OnOff(*before.dhcp), OnOff(*after.dhcp), false});
  return changes;
}

ValuesCheck CheckValues(const PrinterValues& values) {
  const uint32_t address = NetworkToHost32(values.ip);
  const uint32_t mask = NetworkToHost32(values.mask);
  const AddressRule rule = CheckHostAddress(address, mask);
  if (rule != AddressRule::kUsable) {
    return {ValuesCheck::Fault::kAddress, FormatIpv4(values.ip) + " is not usable with mask " +
                                              FormatIpv4(values.mask) + ": " +
                                              AddressRuleText(rule)};
  }
  // The gateway is checked only once the address and mask pass, so one ValuesCheck names one
  // fault.
  const GatewayRule gatewayRule = CheckGateway(NetworkToHost32(values.gateway), address, mask);
  if (gatewayRule != GatewayRule::kUsable) {
    return {ValuesCheck::Fault::kGateway, "gateway " + FormatIpv4(values.gateway) +
                                              " is not usable with " + FormatIpv4(values.ip) + "/" +
                                              FormatIpv4(values.mask) + ": " +
                                              GatewayRuleText(gatewayRule)};
  }
  // An empty ValuesCheck means both checks passed.
  return {};
}

std::string DescribeDifferences(const PrinterValues& wanted, PrinterValues now) {
  // When DHCP is wanted, the printer's addresses are overwritten with the wanted ones, so only
  // port and dhcp can be named as kept.
  if (wanted.dhcp.value_or(false)) {
    now.ip = wanted.ip;
    now.mask = wanted.mask;
    now.gateway = wanted.gateway;
  }
  std::string kept;
  // Each field is named with the value the printer holds now, joined by ", ": wanting port 9100
  // from a printer on 9101 gives "port 9101".
  for (const ValueChange& difference : ChangedValues(wanted, now))
    kept += (kept.empty() ? "" : ", ") + difference.field + " " + difference.after;
  return kept;
}
