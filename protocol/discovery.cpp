#include "protocol/discovery.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include "common/clock.h"

namespace {

bool IsSearchMode(int mode) {
  return mode == SEARCH_MODE_BROADCAST || mode == SEARCH_MODE_DIRECTED;
}

// The exchange of every entry point: the request along every route, then every reply
// filed until no new printer has answered for SEARCH_QUIET_MS, or SEARCH_CEILING_MS after
// the request; each printer filed goes to `sink` with the interface its reply came in on,
// when `reportArrival` asks the socket for it (0 otherwise), and leaves the context. Returns
// 1 with *losses set, or -1 with *error set.
int RunSearch(int mode, const std::vector<DatagramRoute>& routes, bool reportArrival,
              const FoundSink& sink, SearchLosses* losses, int* error,
              const std::vector<std::array<uint8_t, MAC_SIZE>>& kept = {}) {
  const SocketHandle socket = OpenCollectingSocket(error, &losses->answersHeld);
  if (socket == INVALID_SOCKET_HANDLE) return -1;

  auto context = std::make_unique<ExchangeContext>();
  context->operation = OP_SEARCH;
  context->kept = kept;
  if (mode == SEARCH_MODE_DIRECTED) {
    context->operation = OP_SEARCH_DIRECTED;
    context->requestFlags = FLAG_DIRECTED;
  }
  BuildSearchRequest(context.get());

  int failure = 0;
  if (reportArrival && !EnableArrivalInterface(socket)) failure = LastSocketError();
  const uint32_t requested = MillisecondClock();
  if (failure == 0) failure = SendRequestAlong(socket, *context, routes).error;
  if (failure != 0) {
    *error = failure;
    CloseSocket(socket);
    SocketCleanup();
    return -1;
  }

  uint8_t datagram[RECEIVE_BUFFER_SIZE];
  uint32_t lastNew = MillisecondClock();
  for (;;) {
    const uint32_t now = MillisecondClock();
    const uint32_t quiet = now - lastNew;
    const uint32_t elapsed = now - requested;
    if (quiet >= SEARCH_QUIET_MS || elapsed >= SEARCH_CEILING_MS) break;
    const uint32_t wait = std::min(SEARCH_QUIET_MS - quiet, SEARCH_CEILING_MS - elapsed);
    if (WaitReadable(socket, wait).count != 1) break;
    uint32_t source = 0;
    context->arrival = 0;
    const IoResult received =
        ReceiveDatagramOn(socket, datagram, sizeof datagram, &source, &context->arrival);
    if (ParseReply(context.get(), source, datagram, received.count)) {
      sink({context->results.back().info, context->arrival});
      context->results.pop_back();  // the sink keeps it; the filing index keeps its key
      lastNew = MillisecondClock();
    }
    // A datagram too long for the buffer is dropped like any other that is not a reply.
    if (!received.Ok() && !IsDatagramTooLong(received.error)) break;
  }
  losses->dropsKnown = ReadDroppedDatagrams(socket, &losses->dropped);
  losses->overflow = context->overflow;
  *error = 0;
  CloseSocket(socket);
  SocketCleanup();
  return 1;
}

}  // namespace

void BuildSearchRequest(ExchangeContext* context) {
  context->request.header = RequestHeader(context->requestFlags, context->operation);
  ByteWriter out(context->sendBuffer, sizeof context->sendBuffer);
  const bool fits = EncodeConfigHeader(context->request.header, &out);
  context->requestLength = fits ? out.Written() : 0;
}

int SearchPrinters(int mode, uint32_t address, std::vector<PrinterInfo>* table, int* error) {
  if (!IsSearchMode(mode)) {
    *error = EINVAL;
    return -1;
  }
  std::vector<PrinterInfo> found;
  SearchLosses losses;
  const uint32_t destination = mode == SEARCH_MODE_DIRECTED ? address : LIMITED_BROADCAST_ADDRESS;
  const FoundSink keep = [&found](const FoundRecord& printer) { found.push_back(printer.info); };
  if (RunSearch(mode, {{destination, {}}}, false, keep, &losses, error) != 1) return -1;
  *table = std::move(found);
  return 1;
}

int SearchPrintersInto(int mode, const std::vector<DatagramRoute>& routes, const FoundSink& sink,
                       SearchLosses* losses, int* error,
                       const std::vector<std::array<uint8_t, MAC_SIZE>>& kept) {
  if (!IsSearchMode(mode) || routes.empty()) {
    *error = EINVAL;
    return -1;
  }
  SearchLosses ran;
  if (RunSearch(mode, routes, true, sink, &ran, error, kept) != 1) return -1;
  if (losses != nullptr) *losses = ran;
  return 1;
}

int SearchPrintersAlong(int mode, const std::vector<DatagramRoute>& routes,
                        std::vector<FoundRecord>* found, SearchLosses* losses, int* error) {
  std::vector<FoundRecord> filed;
  const FoundSink keep = [&filed](const FoundRecord& printer) { filed.push_back(printer); };
  if (SearchPrintersInto(mode, routes, keep, losses, error) != 1) return -1;
  *found = std::move(filed);
  return 1;
}

int SearchPrintersAlong(int mode, const std::vector<DatagramRoute>& routes,
                        std::vector<FoundRecord>* found, int* error) {
  return SearchPrintersAlong(mode, routes, found, nullptr, error);
}
