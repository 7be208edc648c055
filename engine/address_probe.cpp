#include "engine/address_probe.h"

#include <cstring>

#include "common/mac_text.h"
#include "common/neighbour_probe.h"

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
