// SearchPrinters: finds the configuration-protocol printers on the local network by a
// broadcast (or directed) search on UDP port 50005. Blocks the calling thread until no new
// printer has answered for 2 seconds, or 10 seconds after the request at the latest.
// Thread-compatible: one exchange binds the port.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "protocol/exchange.h"

constexpr int SEARCH_MODE_BROADCAST = 0;
constexpr int SEARCH_MODE_DIRECTED = 1;
// A search ends when no new printer has answered for SEARCH_QUIET_MS: repeated answers,
// answers that fail the checks and stray datagrams do not prolong it. It ends at the latest
// SEARCH_CEILING_MS after its request, with what it has filed; 10,000 printers answering
// within 2 s are all filed well before.
constexpr uint32_t SEARCH_QUIET_MS = 2000;
constexpr uint32_t SEARCH_CEILING_MS = 10000;

// A printer that a search found, with the interface its first reply came in on (its
// record's replyAddress is the address that reply came from).
struct FoundRecord {
  PrinterInfo info;
  uint32_t interfaceIndex;  // 0 when not known
};

// Fills the context's header and send buffer with the 32-byte search request for its
// operation and request flags.
void BuildSearchRequest(ExchangeContext* context);

// What a search can tell about answers that did not reach it.
struct SearchLosses {
  uint32_t answersHeld = 0;  // answers its receive buffer holds (ReserveAnswerRoom)
  bool dropsKnown = false;   // whether the system counts dropped datagrams (not on Windows)
  uint32_t dropped = 0;      // datagrams the system dropped for want of room, when known
  uint32_t overflow = 0;     // answers of printers beyond SEARCH_PRINTERS_MAX, not kept
};

// Takes each printer a search files, as its first answer comes in; the search keeps none.
using FoundSink = std::function<void(const FoundRecord& printer)>;

// mode 0 broadcasts; mode 1 asks `address` (network order) only. Returns 1 when the
// exchange ran: *table holds every printer that answered, in the order of their first
// replies. Returns -1 with *error set when the socket could not be prepared or the request
// not sent (*table untouched), or with *error = EINVAL for a mode other than 0 or 1.
[[nodiscard]] int SearchPrinters(int mode, uint32_t address, std::vector<PrinterInfo>* table,
                                 int* error);

// The same search with its request sent along every route on the one socket: mode 0, each
// route a limited broadcast out of its interface; mode 1, each route a directed address (a
// host or a subnet's broadcast address). Every reply counts as in SearchPrinters, whichever
// route brought it; a printer is filed once per interface it answers on, up to
// SEARCH_PRINTERS_MAX printers (the answers of further ones count in losses->overflow and do
// not prolong the search). Returns 1 with *found holding the printers in the order of their
// first replies, each with its interface; -1 with *error as SearchPrinters (EINVAL also for
// no route), *found untouched.
[[nodiscard]] int SearchPrintersAlong(int mode, const std::vector<DatagramRoute>& routes,
                                      std::vector<FoundRecord>* found, int* error);
// SearchPrintersAlong that also fills *losses when the exchange ran.
[[nodiscard]] int SearchPrintersAlong(int mode, const std::vector<DatagramRoute>& routes,
                                      std::vector<FoundRecord>* found, SearchLosses* losses,
                                      int* error);
// SearchPrintersAlong that hands each printer to `sink` as it is filed, for a caller that
// keeps them in a form of its own: the exchange holds no record beyond the one it decodes.
// Fills *losses (may be null) when the exchange ran. The printers with a hardware address
// of `kept` are filed even beyond SEARCH_PRINTERS_MAX.
[[nodiscard]] int SearchPrintersInto(int mode, const std::vector<DatagramRoute>& routes,
                                     const FoundSink& sink, SearchLosses* losses, int* error,
                                     const std::vector<std::array<uint8_t, MAC_SIZE>>& kept = {});
