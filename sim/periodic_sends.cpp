/*
 * Sends the periodic faults that follow a request. Restart records the answers to repeat and where
 * they go. MsUntilDue tells Serve how long it may wait. SendDue sends the repeats, one-byte junk
 * and flood answers that have come due. Nothing is sent before the first Restart; all times are on
 * a wrapping millisecond clock.
 */
#include "sim/periodic_sends.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint32_t FLOOD_STEP = 2000;  // flood answers sent at once at most

// Milliseconds from `now` until `due` on the wrapping clock (0 when it has passed).
uint32_t Until(uint32_t due, uint32_t now) {
  // Read as signed so a due time just behind now counts as passed: due 0xFFFFFFF0 with now 0x10
  // gives -32, so 0.
  const int32_t left = static_cast<int32_t>(due - now);
  return left > 0 ? static_cast<uint32_t>(left) : 0;
}

void Send(SocketHandle socket, const std::vector<uint8_t>& bytes, uint32_t address, uint16_t port) {
  const IoResult sent = SendDatagram(socket, bytes.data(), bytes.size(), address, port);
  if (!sent.Ok()) {
    std::fprintf(stderr, "printer-sim: send failed: %s\n", SocketErrorText(sent.error).c_str());
  }
}

}  // namespace

void PeriodicSends::Restart(std::vector<std::vector<uint8_t>> answers, uint32_t address,
                            uint16_t port, uint32_t now) {
  m_answers = std::move(answers);
  m_address = address;
  m_port = port;
  m_bActive = true;
  // Every restart resets the repeat, junk and flood timers.
  m_nextRepeat = now + m_faults.repeatMs;
  m_nextJunk = now + m_faults.junkMs;
  m_floodStart = now;
  m_floodSent = 0;
}

uint32_t PeriodicSends::MsUntilDue(uint32_t now, uint32_t limit) const {
  uint32_t wait = limit;
  if (!m_bActive) return wait;
  if (m_faults.repeatMs != 0 && !m_answers.empty()) wait = std::min(wait, Until(m_nextRepeat, now));
  if (m_faults.junkMs != 0) wait = std::min(wait, Until(m_nextJunk, now));
  // While flooding, Serve waits at most 1 ms.
  if (Flooding()) wait = std::min(wait, 1u);
  return wait;
}

void PeriodicSends::SendDue(SocketHandle socket, uint32_t now) {
  if (!m_bActive) return;
  if (m_faults.repeatMs != 0 && !m_answers.empty() && Until(m_nextRepeat, now) == 0) {
    for (const std::vector<uint8_t>& answer : m_answers) Send(socket, answer, m_address, m_port);
    m_nextRepeat = now + m_faults.repeatMs;
  }
  if (m_faults.junkMs != 0 && Until(m_nextJunk, now) == 0) {
    Send(socket, {'x'}, m_address, m_port);
    m_nextJunk = now + m_faults.junkMs;
  }
  if (Flooding()) {
    // The answers due by now, in steps, so that requests are still served between them.
    const uint64_t elapsed = std::min<uint64_t>(now - m_floodStart, FLOOD_SPAN_MS);
    const uint64_t due =
        std::min<uint64_t>(m_faults.floodCount, elapsed * m_faults.floodCount / FLOOD_SPAN_MS + 1);
    // m_floodSent carries across calls, so each answer goes out once.
    for (uint32_t sent = 0; m_floodSent < due && sent < FLOOD_STEP; ++sent) {
      Send(socket, m_flood(m_floodSent++), m_address, m_port);
    }
  }
}
