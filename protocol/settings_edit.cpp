/*
 * Prepares a record for a settings write. The new addresses are always stored. The print port and
 * the channel-word bits of channels 0 and 1 change only when the address check passes.
 */
#include "protocol/settings_edit.h"

#include "protocol/settings_write.h"

namespace {

constexpr uint32_t CHANNEL_BIT_10 = 0x400;
constexpr uint32_t CHANNEL_BIT_11 = 0x800;

}  // namespace

bool ApplyNetworkSettings(PrinterInfo* record, const NetworkSettings& settings) {
  record->ipAddress = settings.ipAddress;
  record->subnetMask = settings.subnetMask;
  record->gateway = settings.gateway;
  if (!IsUsableHostAddress(*record)) return false;
  SetPrintPort(record, settings.port);
  for (int channel = 0; channel < 2; ++channel) {
    const uint32_t word = GetChannelWord(*record, channel);
    // The word's other bits are kept as read.
    SetChannelWord(record, channel, (word & ~CHANNEL_BIT_11) | CHANNEL_BIT_10);
  }
  return true;
}
