// printer-sim's periodic faults, shared by its UDP services: after each request, the
// answers to it sent again every `repeatMs` (a printer that keeps repeating its answer),
// one junk byte every `junkMs` (a stranger that keeps sending), and the answers of
// `floodCount` made-up printers, each with a MAC of its own, spread evenly over
// FLOOD_SPAN_MS (a host that answers with endless printers), all to the requester, until
// the next request replaces them. Belongs to the service's serving thread.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "common/socket_port.h"

struct PeriodicFaults {
  uint32_t repeatMs = 0;    // 0: answers go out once
  uint32_t junkMs = 0;      // 0: no junk
  uint32_t floodCount = 0;  // 0: no flood
};

constexpr uint32_t FLOOD_SPAN_MS = 10000;

// The service's answer of made-up printer number `n` of a flood.
using FloodAnswer = std::function<std::vector<uint8_t>(uint32_t n)>;

class PeriodicSends {
 public:
  void SetFaults(PeriodicFaults faults) { m_faults = faults; }
  // How the service makes a flood's answers (none are sent without it).
  void SetFloodAnswer(FloodAnswer answer) { m_flood = std::move(answer); }
  bool RepeatsAnswers() const { return m_faults.repeatMs != 0; }
  // Starts over at `now` after a request from `address`:`port` that `answers` (may be
  // empty) answer.
  void Restart(std::vector<std::vector<uint8_t>> answers, uint32_t address, uint16_t port,
               uint32_t now);
  // Milliseconds from `now` until the next send is due (0: due), at most `limit`.
  uint32_t MsUntilDue(uint32_t now, uint32_t limit) const;
  // Sends whatever is due at `now` on `socket`.
  void SendDue(SocketHandle socket, uint32_t now);

 private:
  PeriodicFaults m_faults;
  std::vector<std::vector<uint8_t>> m_answers;
  uint32_t m_address = 0;
  uint16_t m_port = 0;
  bool m_bActive = false;
  uint32_t m_nextRepeat = 0;
  uint32_t m_nextJunk = 0;
  FloodAnswer m_flood;
  uint32_t m_floodStart = 0;
  uint32_t m_floodSent = 0;

  bool Flooding() const { return m_flood && m_floodSent < m_faults.floodCount; }
};
