// Fuzzes ParseReply: the first input byte picks the operation, the rest is the datagram,
// filed twice (the second time as a repeat). A search files it at most once; a write keeps
// at most one entry.
#include <cstdlib>

#include "protocol/exchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const uint8_t OPERATIONS[] = {OP_SEARCH, OP_SEARCH_DIRECTED, OP_SET};
  ExchangeContext context;
  context.operation = OPERATIONS[data[0] % 3];
  context.requestFlags = context.operation == OP_SEARCH_DIRECTED ? FLAG_DIRECTED : 0;
  context.request.header.mac[5] = 1;
  context.request.info.replyAddress = 0x0200A8C0;
  const long length = static_cast<long>(size - 1);
  for (int round = 0; round < 2; ++round) {
    const bool filedNew = ParseReply(&context, 0x0200A8C0, data + 1, length);
    if ((filedNew && round == 1) || context.results.size() > 1) std::abort();
  }
  return 0;
}
