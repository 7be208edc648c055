// Room for a burst of answers in the receive buffer of a socket that collects them (the
// discovery and settings-write exchanges, the text-protocol collections): when hundreds or
// thousands of printers answer one broadcast at once, whatever does not fit while the
// process is busy is dropped by the system. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/socket_port.h"

// The answers that a collecting socket makes room for.
constexpr uint32_t ANSWER_BURST = 10000;
// What the system charges a queued datagram beyond its bytes (its own bookkeeping: about
// 700 to 900 bytes on Linux).
constexpr size_t DATAGRAM_BOOKKEEPING = 1024;

// Asks for a receive buffer that holds ANSWER_BURST answers of at most `largestAnswer`
// bytes (RequestReceiveBuffer). Returns how many such answers the granted buffer holds,
// which is below ANSWER_BURST when the system cuts the request to its cap; 0 when the
// buffer cannot be set or read.
[[nodiscard]] uint32_t ReserveAnswerRoom(SocketHandle socket, size_t largestAnswer);
