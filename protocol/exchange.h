// What the discovery and settings-write exchanges share: the working state of one exchange
// (ExchangeContext), the socket set-up (OpenConfigSocket) and the filing of each received
// datagram (ParseReply). One exchange at a time per context; a context is not thread-safe.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/filing_index.h"
#include "common/net_interfaces.h"
#include "common/socket_port.h"
#include "protocol/config_header.h"
#include "protocol/elements.h"
#include "protocol/printer_info.h"

constexpr size_t RECEIVE_BUFFER_SIZE = 1460;  // a longer datagram is a failed receive
constexpr size_t SEND_BUFFER_SIZE = CONFIG_HEADER_SIZE + MAX_RECORD_ENCODING;

// A datagram's header together with the record its payload decoded into.
struct ExchangeRecord {
  ConfigHeader header;
  PrinterInfo info;
};

// The most printers one search files: more than any broadcast domain holds. Answers of
// printers beyond it are counted, not kept, so that a host that answers with endless MACs
// cannot exhaust the memory.
constexpr size_t SEARCH_PRINTERS_MAX = 65536;

// The working state of one exchange. A search files every distinct printer that answers,
// once per interface it answers on, up to `capacity`: the table grows, and `filed` finds an
// entry by its key (the hardware address, or the source address in a directed search, with
// the arrival interface) without a scan of the table.
struct ExchangeContext {
  std::vector<ExchangeRecord> results;    // in the order of the printers' first replies
  FilingIndex filed;                      // a search's keys, each the position of its entry
  uint32_t arrival = 0;                   // the interface of the datagram being processed
  size_t capacity = SEARCH_PRINTERS_MAX;  // the keys a search files at most
  uint32_t overflow = 0;                  // answers of printers not filed for want of capacity
  // Printers a search files even beyond `capacity`, by hardware address: the ones its caller
  // asks for, which a flood of others must not crowd out.
  std::vector<std::array<uint8_t, MAC_SIZE>> kept;
  ExchangeRecord reply{};    // the datagram being processed
  ExchangeRecord request{};  // zero for a search; the target for a write
  uint8_t operation = 0;     // OP_SEARCH, OP_SEARCH_DIRECTED or OP_SET
  uint8_t requestFlags = 0;  // 0 or FLAG_DIRECTED
  uint8_t sendBuffer[SEND_BUFFER_SIZE] = {};
  size_t requestLength = 0;
};

// Starts the sockets library, asking for version 1.1, creates a UDP socket with
// SO_BROADCAST and binds it to any address and CONFIG_PORT without address reuse. Returns
// the socket with *error = 0, or INVALID_SOCKET_HANDLE with *error set to the failing
// call's socket error; on failure nothing stays open and the library is released again.
[[nodiscard]] SocketHandle OpenConfigSocket(int* error);

// OpenConfigSocket for an exchange that collects answers: its receive buffer asks for room
// for a burst of ANSWER_BURST answers of RECEIVE_BUFFER_SIZE bytes. *answersHeld (may be
// null) receives how many the granted buffer holds (ReserveAnswerRoom).
[[nodiscard]] SocketHandle OpenCollectingSocket(int* error, uint32_t* answersHeld);

// Files or drops one received datagram for the context's operation, which came in on the
// interface in context->arrival. `sourceAddress` is the sender (network order); `length` is
// the count received, 0 after a failed receive (a datagram too long for the buffer
// included); a datagram longer than RECEIVE_BUFFER_SIZE, or a negative length, is dropped;
// a new printer's answer when `capacity` keys are filed is counted in `overflow` and
// dropped, unless its hardware address is one of `kept`.
// Never reports an error: a dropped datagram leaves the result table as it was. Returns
// true when the datagram filed a printer that a search had not filed yet (always false in
// a settings write).
bool ParseReply(ExchangeContext* context, uint32_t sourceAddress, const uint8_t* datagram,
                long length);

// Sends the context's request along every route (to its destination:CONFIG_PORT, out of its
// interface), and 10 ms later along every route again: with one route, the request goes out
// twice, 10 ms apart. Count: the routes of the second round; or the error of its first
// failed send, where the round stops (the first round's results are not examined).
[[nodiscard]] IoResult SendRequestAlong(SocketHandle socket, const ExchangeContext& context,
                                        const std::vector<DatagramRoute>& routes);
