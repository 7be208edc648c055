/*
 * Reads --wait into a PortWait and decides after each busy-port failure whether to pause and
 * retry; the clock starts in Read, so the wait counts from then, not from the first failure.
 */
#include "cli/run_options.h"

#include <algorithm>

#include "common/clock.h"
#include "common/socket_port.h"

namespace {

// How often a busy port is tried again.
constexpr uint32_t PORT_RETRY_MS = 200;

}  // namespace

bool PortWait::Read(const ParsedOptions& options, std::string* error) {
  m_nStartMs = MillisecondClock();
  const auto it = options.values.find("--wait");
  if (it == options.values.end()) return true;
  const std::string& text = it->second;
  // At most five digits keeps stoul from throwing; anything else, such as "-1", becomes a value
  // over the maximum and so an error.
  const bool digits = !text.empty() && text.size() <= 5 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  const unsigned long seconds = digits ? std::stoul(text) : WAIT_SECONDS_MAX + 1;
  if (seconds > WAIT_SECONDS_MAX) {
    *error = "--wait takes a number of seconds from 0 to " + std::to_string(WAIT_SECONDS_MAX) +
             ", not '" + text + "'";
    return false;
  }
  m_nWaitMs = static_cast<uint32_t>(seconds) * 1000;
  m_bGiven = true;
  return true;
}

bool PortWait::Again(int error) const {
  if (!PortBusy(error)) return false;
  const uint32_t waited = MillisecondClock() - m_nStartMs;
  if (waited >= m_nWaitMs) return false;
  // The pause never runs past the wait: with 5000 ms allowed and 4900 waited, it sleeps 100.
  SleepMilliseconds(std::min(PORT_RETRY_MS, m_nWaitMs - waited));
  return true;
}

bool PortBusy(int error) { return error == SOCKET_ERR_ADDRESS_IN_USE; }
