// The engine's operations end to end against printer-sim in a lab, one table per operation:
// the kind and reason of each outcome, and the printer as read back, for the printer
// behaviours that decide them. Every exchange stays inside the lab.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/mac_text.h"
#include "engine/firmware.h"
#include "engine/search.h"
#include "engine/settings_write.h"
#include "engine/test_print.h"
#include "tests/net/sim_peer.h"

namespace {

// The printers found by a search of every interface in the lab.
FoundPrinters SearchLab(SendScope* scope) {
  // The scope is handed back so that each write sends over the same interfaces the search used.
  int error = 0;
  EXPECT_TRUE(ScopeOfEveryInterface(scope, &error)) << error;
  FoundPrinters found;
  SearchReport report;
  EXPECT_TRUE(SearchBothFamilies(*scope, nullptr, {}, &found, &report)) << report.error;
  return found;
}

// Parses the MAC text into six bytes; the colon form is used for the text printers too. Find gives
// a negative row for an unknown MAC, which becomes nullptr so that the caller's ASSERT_NE reports
// it.
const FoundPrinter* Row(const FoundPrinters& found, const char* mac) {
  uint8_t bytes[6];
  EXPECT_TRUE(ParseMac(mac, bytes)) << mac;
  const long row = found.Find(bytes);
  return row < 0 ? nullptr : &found.Row(static_cast<size_t>(row));
}

// Each row picks a printer by MAC and changes its port, and for some rows its address or password.
// It then checks the outcome's kind and reason and the port read back.
TEST(WriteSettings, EachPrinterBehaviourGivesItsOutcome) {
  NETVORA_START_PEER(
      peer, {"--printer", "mac=02:00:00:00:00:01,ip=198.51.100.10,password=secret", "--printer",
             "mac=02:00:00:00:00:02,ip=198.51.100.11,header-only-on-write", "--printer",
             "mac=02:00:00:00:00:03,ip=198.51.100.12,keeps-settings", "--printer",
             "mac=02:00:00:00:00:04,ip=198.51.100.13,write-status=7", "--printer",
             "mac=02:00:00:00:00:05,ip=198.51.100.14,silent-on-write", "--text-printer",
             "mac=44A8C2000001,ip=198.51.100.20", "--text-printer",
             "mac=44A8C2000002,ip=198.51.100.21,keeps-settings"});
  SendScope scope;
  const FoundPrinters found = SearchLab(&scope);
  // Five printers and two text printers.
  ASSERT_EQ(7u, found.Size());
  const struct {
    const char* name;
    const char* mac;
    uint16_t port;
    const char* ip;  // nullptr: the printer's own
    const char* password;
    OutcomeKind kind;
    OutcomeReason reason;
    uint16_t readBackPort;  // 0: none read back
  } rows[] = {
      {"stores", "02:00:00:00:00:01", 9300, nullptr, nullptr, OutcomeKind::kStored,
       OutcomeReason::kNone, 9300},
      // Its answer carries no record: the engine reads it back by a search.
      {"answers a write with its header only", "02:00:00:00:00:02", 9300, nullptr, nullptr,
       OutcomeKind::kStored, OutcomeReason::kNone, 9300},
      {"keeps its settings", "02:00:00:00:00:03", 9300, nullptr, nullptr, OutcomeKind::kKept,
       OutcomeReason::kValuesDiffer, 9100},
      {"answers with a status of its own", "02:00:00:00:00:04", 9300, nullptr, nullptr,
       OutcomeKind::kRefused, OutcomeReason::kPrinterStatus, 9100},
      {"refuses a wrong password", "02:00:00:00:00:01", 9400, nullptr, "wrong",
       OutcomeKind::kRefused, OutcomeReason::kWrongPassword, 9300},
      {"never answers a write", "02:00:00:00:00:05", 9300, nullptr, nullptr, OutcomeKind::kNoAnswer,
       OutcomeReason::kNoResponse, 0},
      {"a text printer stores", "44:A8:C2:00:00:01", 9300, nullptr, nullptr, OutcomeKind::kStored,
       OutcomeReason::kNone, 9300},
      {"a text printer keeps its settings", "44:A8:C2:00:00:02", 9300, nullptr, nullptr,
       OutcomeKind::kKept, OutcomeReason::kValuesDiffer, 9100},
      {"an address no printer can hold", "02:00:00:00:00:03", 9300, "198.51.100.255", nullptr,
       OutcomeKind::kRejected, OutcomeReason::kAddressUnusable, 0},
  };
  // Rows share the simulator's state, so their order matters. The wrong-password row reads back
  // 9300 because the first row already stored 9300 in the same printer.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const FoundPrinter* printer = Row(found, row.mac);
    ASSERT_NE(nullptr, printer);
    // The third field is false, so a new address is not let past the address probe. Only the .255
    // row moves the address, and it ends rejected for kAddressUnusable with nothing read back.
    SettingsRequest request{printer->Values(), std::nullopt, false};
    request.values.port = row.port;
    if (row.ip != nullptr) request.values.ip = Ipv4(row.ip);
    if (row.password != nullptr) request.password = row.password;
    const Outcome outcome = WriteSettings(scope, *printer, request);
    // Prints the kind as a word so that a failure can be read.
    EXPECT_EQ(row.kind, outcome.kind) << OutcomeWord(outcome.kind);
    EXPECT_EQ(row.reason, outcome.reason);
    // A read-back is expected exactly when readBackPort is not 0.
    EXPECT_EQ(row.readBackPort != 0, outcome.readBack.has_value());
    if (outcome.readBack) {
      EXPECT_EQ(row.readBackPort, outcome.readBack->Values().port);
    }
    // A printer answers both copies of a write: the next write waits out the second answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

// Five writes in a row to a printer whose write answer carries only a header, so each verdict
// rests on a read-back by search. Each must be stored, and the simulator's own record must then
// hold that write's port.
TEST(WriteSettings, AHeaderOnlyAnswerGivesOneVerdictEveryTime) {
  NETVORA_START_PEER(peer,
                     {"--printer", "mac=02:00:00:00:00:02,ip=198.51.100.11,header-only-on-write"});
  SendScope scope;
  const FoundPrinters found = SearchLab(&scope);
  ASSERT_EQ(1u, found.Size());
  for (uint16_t port = 9201; port <= 9205; ++port) {
    SCOPED_TRACE(port);
    SettingsRequest request{found.Row(0).Values(), std::nullopt, false};
    request.values.port = port;
    const Outcome outcome = WriteSettings(scope, found.Row(0), request);
    EXPECT_EQ(OutcomeKind::kStored, outcome.kind);
    // The simulator's own record, not what the engine read back.
    EXPECT_EQ(port, GetPrintPort(peer->Printers().front()));
  }
}

// Each row sends a test page to an address and port and checks the outcome's kind and reason.
TEST(PrintTestPage, EndsAsThePrintPortAnswers) {
  NETVORA_START_PEER(peer, {"--printer", "mac=02:00:00:00:00:01"});
  const TestPageValues values{"02:00:00:00:00:01", 0xC6336402, 0xFFFFFF00, 0, 9100};
  const struct {
    const char* name;
    const char* address;
    int port;
    OutcomeKind kind;
    OutcomeReason reason;
  } rows[] = {
      {"the print port takes the page", LAB_PRINTER_ADDRESS, 9100, OutcomeKind::kPrinted,
       OutcomeReason::kNone},
      {"nothing listens on the port", LAB_PRINTER_ADDRESS, 9101, OutcomeKind::kRefused,
       OutcomeReason::kConnectionRefused},
      {"the PC itself", "127.0.0.1", 9100, OutcomeKind::kRejected,
       OutcomeReason::kNotAPrinterAddress},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome outcome = PrintTestPage(row.address, row.port, values, false);
    EXPECT_EQ(row.kind, outcome.kind);
    EXPECT_EQ(row.reason, outcome.reason);
  }
  // Only the first row's page reaches a listening print port, so the simulator holds exactly one
  // page after all three rows.
  EXPECT_EQ(1u, peer->Pages().size());
}

// A firmware file of 5000 bytes is loaded, a missing file is refused, and two downloads are
// attempted.
TEST(DownloadFirmware, TheFileIsReadOnceAndThePrinterDecides) {
  NETVORA_START_PEER(peer, {"--printer", "mac=02:00:00:00:00:01"});
  const std::string path = "/tmp/netvora-engine-net-QNEther_v210.bin";
  std::ofstream(path, std::ios::binary) << std::string(5000, 'f');
  FirmwareFile file;
  // LoadFirmwareFile returns no outcome when the file is taken and an outcome only when it is
  // refused.
  ASSERT_FALSE(LoadFirmwareFile(path, &file).has_value());
  EXPECT_EQ(5000u, file.image.size());
  const std::optional<Outcome> missing = LoadFirmwareFile("/nonexistent/QNEther_v1.bin", &file);
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(OutcomeReason::kFileUnusable, missing->reason);
  EXPECT_EQ("there is no such file", missing->detail);
  EXPECT_EQ(5000u, file.image.size());  // a refused file leaves the chosen one as it was

  const Outcome accepted = DownloadFirmware(LAB_PRINTER_ADDRESS, file, 1, nullptr);
  EXPECT_EQ(OutcomeKind::kAccepted, accepted.kind);
  ASSERT_EQ(1u, peer->Downloads().size());
  // A multicast address is refused as not a printer address, and no download reaches the
  // simulator, so its count stays at 1.
  const Outcome toMulticast = DownloadFirmware("224.0.0.1", file, 2, nullptr);
  EXPECT_EQ(OutcomeReason::kNotAPrinterAddress, toMulticast.reason);
  EXPECT_EQ(1u, peer->Downloads().size());
  std::remove(path.c_str());
}

}  // namespace
