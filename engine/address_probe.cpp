#include "engine/address_probe.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "common/ipv4_text.h"
#include "common/mac_text.h"
#include "common/neighbour_probe.h"

std::string AddressHolder::Describe(uint32_t address) const {
  return FormatIpv4(address) + " is in use by " + FormatMac(mac.data());
}

namespace {

constexpr size_t PROBES_AT_ONCE = 32;

}  // namespace

std::vector<AddressHolder> FindAddressHolders(const SendScope& scope,
                                              const std::vector<AddressWrite>& writes) {
  std::vector<AddressHolder> holders(writes.size());
  for (size_t first = 0; first < writes.size(); first += PROBES_AT_ONCE) {
    std::vector<std::thread> probes;
    for (size_t i = first; i < std::min(writes.size(), first + PROBES_AT_ONCE); ++i) {
      probes.emplace_back([&, i] {
        holders[i] = FindAddressHolder(scope, *writes[i].printer, writes[i].newAddress);
      });
    }
    for (std::thread& probe : probes) probe.join();
  }
  return holders;
}

AddressHolder FindAddressHolder(const SendScope& scope, const FoundPrinter& printer,
                                uint32_t newAddress) {
  AddressHolder holder;
  const NetInterface* via = scope.Find(printer.interfaceIndex);
  if (via == nullptr || scope.Directed() || newAddress == printer.Values().ip) return holder;
  const NeighbourProbe probe = ProbeNeighbour(newAddress, *via, ADDRESS_PROBE_WAIT_MS);
  if (probe.result != NeighbourProbe::Result::kHeld) return holder;
  uint8_t own[6] = {};
  const bool ownKnown = ParseMac(printer.MacText(), own);
  holder.held = !ownKnown || std::memcmp(own, probe.mac.data(), sizeof own) != 0;
  holder.mac = probe.mac;
  return holder;
}
