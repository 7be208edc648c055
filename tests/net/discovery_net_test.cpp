// The discovery exchange on a real network: our client in the lab's client namespace,
// printer-sim's configuration service on the printer side.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "protocol/discovery.h"
#include "tests/net/sim_peer.h"

namespace {

struct SearchResult {
  int result = 0;
  int error = -7;
  double seconds = 0;
  std::vector<PrinterInfo> table;
  int count = -7;  // the table's size; untouched when the search fails
};

SearchResult Search(int mode, uint32_t address = 0) {
  SearchResult out;
  out.table.resize(3);  // stays as it is when the search fails
  const auto start = std::chrono::steady_clock::now();
  out.result = SearchPrinters(mode, address, &out.table, &out.error);
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (out.result == 1) out.count = static_cast<int>(out.table.size());
  return out;
}

// Search in a bounded time: a search that never ended fails the test instead of hanging it
// (stopping the simulator then ends the search).
SearchResult SearchWithin(std::unique_ptr<SimPeer>* peer, int seconds) {
  auto search = std::async(std::launch::async, [] { return Search(SEARCH_MODE_BROADCAST); });
  if (search.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    ADD_FAILURE() << "the search went on for more than " << seconds << " s";
    peer->reset();
  }
  return search.get();
}

int Number(const PrinterInfo& info) { return (info.mac[4] << 8) | info.mac[5]; }

uint8_t MacLast(const PrinterInfo& info) { return info.mac[5]; }

TEST(SearchPrinters, BroadcastFilesTheFirstReplyOfEachPrinterDecoded) {
  NETVORA_START_PEER(peer, {"--printer",
                            "mac=02:00:00:00:00:01,ip=198.51.100.10,mask=255.255.255.0,"
                            "gateway=198.51.100.1,port=9300,model=16",
                            "--printer", "mac=02:00:00:00:00:02,ip=198.51.100.11,model=19,twice",
                            "--printer", "mac=02:00:00:00:00:01,ip=198.51.100.99,delay=300"});
  const SearchResult found = Search(SEARCH_MODE_BROADCAST);
  ASSERT_EQ(1, found.result);
  // Our own broadcast request reaches our socket too and must not be filed.
  ASSERT_EQ(2, found.count);
  const PrinterInfo& first = found.table[0];
  EXPECT_EQ(1, MacLast(first));
  EXPECT_EQ(Ipv4("198.51.100.10"), first.ipAddress);  // not the later .99 reply
  EXPECT_EQ(Ipv4("255.255.255.0"), first.subnetMask);
  EXPECT_EQ(Ipv4("198.51.100.1"), first.gateway);
  EXPECT_EQ(Ipv4(LAB_PRINTER_ADDRESS), first.replyAddress);
  EXPECT_EQ(9300, GetPrintPort(first));
  EXPECT_EQ(MODEL_EXPRESSION, first.modelCode);
  EXPECT_EQ(1u, first.hasExpressionBlock);
  EXPECT_EQ(2, MacLast(found.table[1]));
  EXPECT_EQ(MODEL_BLOCK38, found.table[1].modelCode);
}

TEST(SearchPrinters, FilesHeaderOnlyRepliesAndDropsBadCheckWords) {
  NETVORA_START_PEER(peer, {"--printer", "mac=02:00:00:00:00:03,header-only", "--printer",
                            "mac=02:00:00:00:00:04,bad-check-word", "--printer",
                            "mac=02:00:00:00:00:05,ip=198.51.100.15"});
  const SearchResult found = Search(SEARCH_MODE_BROADCAST);
  ASSERT_EQ(1, found.result);
  ASSERT_EQ(2, found.count);
  const PrinterInfo& headerOnly = found.table[0];
  EXPECT_EQ(3, MacLast(headerOnly));
  EXPECT_EQ(Ipv4(LAB_PRINTER_ADDRESS), headerOnly.replyAddress);
  EXPECT_EQ(0u, headerOnly.ipAddress);
  EXPECT_EQ(0, GetPrintPort(headerOnly));
  EXPECT_EQ(5, MacLast(found.table[1]));
  EXPECT_EQ(Ipv4("198.51.100.15"), found.table[1].ipAddress);
}

TEST(SearchPrinters, DirectedSearchFilesOneReplyPerSourceAddress) {
  NETVORA_START_PEER(peer, {});  // two printers, both answering from one address
  const SearchResult found = Search(SEARCH_MODE_DIRECTED, Ipv4(LAB_PRINTER_ADDRESS));
  ASSERT_EQ(1, found.result);
  ASSERT_EQ(1, found.count);
  EXPECT_EQ(1, MacLast(found.table[0]));
  EXPECT_EQ(Ipv4(LAB_PRINTER_ADDRESS), found.table[0].replyAddress);
}

TEST(SearchPrinters, ADatagramTooLongForTheBufferIsDroppedAndTheSearchGoesOn) {
  // 2,000 bytes of junk reach our socket before the two printers' replies.
  NETVORA_START_PEER(peer, {"--stray-datagram"});
  const SearchResult found = Search(SEARCH_MODE_BROADCAST);
  ASSERT_EQ(1, found.result);
  EXPECT_EQ(2, found.count);
  EXPECT_GE(found.seconds, 1.9);  // still ended by two quiet seconds
}

TEST(SearchPrinters, ThreeThousandPrintersAnsweringInOneBurstAreAllFiledInOrder) {
  NETVORA_START_PEER(peer, {"--printers", "3000"});
  const SearchResult found = Search(SEARCH_MODE_BROADCAST);
  ASSERT_EQ(1, found.result);
  ASSERT_EQ(3000, found.count);
  for (int i = 0; i < found.count; ++i) ASSERT_EQ(i + 1, Number(found.table[i])) << "entry " << i;
}

TEST(SearchPrinters, EveryNewPrinterRestartsTheQuietTime) {
  NETVORA_START_PEER(peer, {"--printers", "3", "--reply-interval", "1500"});
  const SearchResult found = Search(SEARCH_MODE_BROADCAST);
  ASSERT_EQ(1, found.result);
  EXPECT_EQ(3, found.count);
  // The last reply comes 3 s after the request; the search ends 2 s later.
  EXPECT_GE(found.seconds, 4.9);
  EXPECT_LT(found.seconds, 7.0);
}

TEST(SearchPrinters, RepeatsAndStrayDatagramsDoNotProlongTheQuietTime) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
  } rows[] = {
      {"every answer repeated every 1.9 s", {"--repeat-answers", "1900"}},
      {"a junk byte every 0.5 s", {"--junk-every", "500"}},
      {"answers that fail the checks every 0.5 s",
       {"--printer", "mac=02:00:00:00:00:01", "--printer", "mac=02:00:00:00:00:02,bad-check-word",
        "--repeat-answers", "500"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto peer = SimPeer::Start(row.args);
    if (!peer) return;
    const SearchResult found = SearchWithin(&peer, 20);
    ASSERT_EQ(1, found.result);
    EXPECT_GE(found.count, 1);
    EXPECT_LT(found.seconds, 3.0);  // 2 s after the last new printer
  }
}

TEST(SearchPrinters, EndsTenSecondsAfterItsRequestWhileNewPrintersKeepAnswering) {
  // A new printer every 0.9 s for 27 s: the quiet time never runs out.
  NETVORA_START_PEER(peer, {"--printers", "30", "--reply-interval", "900"});
  const SearchResult found = SearchWithin(&peer, 40);
  ASSERT_EQ(1, found.result);
  EXPECT_GE(found.seconds, 9.9);
  EXPECT_LT(found.seconds, 10.5);
  EXPECT_GE(found.count, 11);  // those that answered within 10 s, in order
  EXPECT_LE(found.count, 12);
  for (int i = 0; i < found.count; ++i) EXPECT_EQ(i + 1, Number(found.table[i]));
}

TEST(SearchPrinters, NoReplyEndsAfterTwoQuietSecondsWithNothingFiled) {
  NETVORA_START_PEER(peer, {"--silent"});
  const SearchResult found = Search(SEARCH_MODE_BROADCAST);
  EXPECT_EQ(1, found.result);
  EXPECT_EQ(0, found.count);
  EXPECT_GE(found.seconds, 1.9);
  EXPECT_LT(found.seconds, 4.0);
}

TEST(SearchPrinters, PortInUseFailsWithTheBindErrorAndLeavesTheCount) {
  NETVORA_START_PEER(peer, {});
  const SocketHandle holder = CreateUdpSocket();
  ASSERT_TRUE(BindAnyAddress(holder, CONFIG_PORT));
  const SearchResult found = Search(SEARCH_MODE_BROADCAST);
  CloseSocket(holder);
  EXPECT_EQ(-1, found.result);
  EXPECT_EQ(EADDRINUSE, found.error);
  EXPECT_EQ(-7, found.count);
  EXPECT_EQ(3u, found.table.size());
  EXPECT_LT(found.seconds, 1.0);
}

}  // namespace
