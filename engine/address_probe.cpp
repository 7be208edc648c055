/*
 * Decides whether a write may move a printer to a new address by asking, with ProbeNeighbour,
 * which hosts on the printer's link answer for that address. It then compares their hardware
 * addresses with the printer's own.
 */
#include "engine/address_probe.h"

#include <algorithm>

#include "common/mac_text.h"
#include "common/neighbour_probe.h"

AddressCheck CheckNewAddress(const SendScope& scope, const FoundPrinter& printer,
                             uint32_t newAddress) {
  AddressCheck check;
  if (newAddress == printer.Values().ip) {
    check.verdict = AddressCheck::Verdict::kFree;
    return check;
  }
  const NetInterface* via = scope.Find(printer.interfaceIndex);
  // A directed scope, or an interface the scope does not list, leaves the verdict kUnchecked with
  // systemError 0.
  if (via == nullptr || scope.Directed()) return check;
  const NeighbourProbe probe = ProbeNeighbour(newAddress, *via, ADDRESS_PROBE_WAIT_MS);
  if (probe.result == NeighbourProbe::Result::kFailed) {
    check.systemError = probe.systemError;
    return check;
  }
  HardwareAddress own{};
  // When the printer's MAC text does not parse, every host that answers counts as another holder.
  const bool ownKnown = ParseMac(printer.MacText(), own.data());
  const auto other =
      std::find_if(probe.holders.begin(), probe.holders.end(),
                   [&](const HardwareAddress& mac) { return !ownKnown || mac != own; });
  if (other == probe.holders.end()) {
    check.verdict = AddressCheck::Verdict::kFree;
    return check;
  }
  check.verdict = AddressCheck::Verdict::kHeld;
  check.holder = *other;
  return check;
}
