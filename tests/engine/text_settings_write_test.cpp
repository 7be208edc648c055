// The steps of a write into a text printer, fed the replies a channel hears: only the
// printer's own interface counts, the acknowledgement leads to the read-back, and the
// read-back's values decide the outcome, unless another read-back in its name disagrees
// while the write settles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/settings_write.h"

namespace {

// Interface indexes a reply can be heard on: the printer was found on PRINTER_INTERFACE, so a
// reply heard on OTHER_INTERFACE is ignored even when it names the same MAC digits.
constexpr uint32_t PRINTER_INTERFACE = 4;
constexpr uint32_t OTHER_INTERFACE = 7;
constexpr uint32_t PRINTER_SOURCE = 0x146433C6;   // 198.51.100.20, its search answer's source
// A host on the printer's own interface that is not the printer; a read-back from it must not
// count, even with the right MAC digits and the wanted port.
constexpr uint32_t STRANGER_SOURCE = 0x636433C6;  // 198.51.100.99

// Builds the information message a text printer sends, varying only the MAC digits and the port.
// It serves both as the search answer that defines the printer and as each read-back the tests
// feed in.
std::string Info(const char* macDigits, uint16_t port) {
  return BuildTextInfo(TextSettings{macDigits, 0xC6336414, 0xFFFFFF00, 0xC6336401, port, false},
                       "2.05", 3);
}

// The printer 44:a8:c2:00:00:01 (its MAC as sent) at 198.51.100.20, port 9100.
FoundPrinter Printer() {
  // Every write below starts from this one printer, so its interface and source are what each
  // later reply is matched against.
  return TextPrinter(Info("44a8c2000001", 9100), PRINTER_INTERFACE, PRINTER_SOURCE);
}

// The printer's current values with only the port changed, so a read-back with 9300 means the
// write was stored and 9100 means it was kept.
PrinterValues Wanted(uint16_t port) {
  PrinterValues wanted = Printer().Values();
  wanted.port = port;
  return wanted;
}

// A reply as a channel reports it: the message, the interface it arrived on and the source
// address, which defaults to the printer's own.
TextReply Heard(const std::string& message, uint32_t interfaceIndex,
                uint32_t source = PRINTER_SOURCE) {
  return {message, interfaceIndex, source};
}

}  // namespace

// The replies in the next test spell the MAC digits in upper case yet still count, while the
// request here must keep the digits as the printer sent them.
TEST(TextSettingsWrite, RequestsCarryThePrinterAndTheWantedValues) {
  const TextSettingsWrite write(Printer(), Wanted(9300));
  const TextSettings sent = DecodeTextSet(write.Request(1));
  EXPECT_EQ("44a8c2000001", sent.macDigits);  // the digits as the printer sent them
  EXPECT_EQ(0xC6336414u, sent.ipAddress);
  EXPECT_EQ(9300, sent.port);
  EXPECT_FALSE(sent.dhcp);  // the printer's own switch, as none was asked for
  // The read-back is a search by MAC that carries the same digits at TXT_POS_MAC.
  const std::string readBack = write.ReadBackRequest(2);
  EXPECT_EQ(TXT_SEARCH_MAC, TextMessageCode(readBack));
  EXPECT_EQ("44a8c2000001", readBack.substr(TXT_POS_MAC, 12));
}

TEST(TextSettingsWrite, OnlyThePrintersOwnAnswersDecide) {
  using Step = TextSettingsWrite::Step;
  const std::string ack = BuildTextSetAck("44A8C2000001", 4);
  // Each row feeds its replies in order. It gives the step expected after each reply, then the
  // outcome once every wait has run out.
  const struct {
    const char* name;
    std::vector<TextReply> heard;
    std::vector<Step> steps;
    OutcomeKind outcome;
    // The outcome's text. When a write is kept, it is the port read back. When two read-backs in
    // the printer's name disagree, it is each one as "address: port", joined by "; ".
    const char* detail;
  } rows[] = {
      {"acknowledged and read back with the new port",
       {Heard(ack, PRINTER_INTERFACE), Heard(Info("44A8C2000001", 9300), PRINTER_INTERFACE)},
       {Step::kAcknowledged, Step::kSettling},
       OutcomeKind::kStored,
       ""},
      {"read back with the old port",
       {Heard(ack, PRINTER_INTERFACE), Heard(Info("44A8C2000001", 9100), PRINTER_INTERFACE)},
       {Step::kAcknowledged, Step::kSettling},
       OutcomeKind::kKept,
       "port 9100"},
      {"the same read-back twice",
       {Heard(ack, PRINTER_INTERFACE), Heard(Info("44A8C2000001", 9300), PRINTER_INTERFACE),
        Heard(Info("44A8C2000001", 9300), PRINTER_INTERFACE)},
       {Step::kAcknowledged, Step::kSettling, Step::kIgnored},
       OutcomeKind::kStored,
       ""},
      {"a second read-back in its name that disagrees",
       {Heard(ack, PRINTER_INTERFACE), Heard(Info("44A8C2000001", 9300), PRINTER_INTERFACE),
        Heard(Info("44A8C2000001", 9100), PRINTER_INTERFACE)},
       {Step::kAcknowledged, Step::kSettling, Step::kDone},
       OutcomeKind::kKept,
       "198.51.100.20: port 9300; 198.51.100.20: port 9100"},
      {"an acknowledgement from another network",
       {Heard(ack, OTHER_INTERFACE)},
       {Step::kIgnored},
       OutcomeKind::kNoAnswer,
       ""},
      {"a read-back from another network or printer",
       {Heard(ack, PRINTER_INTERFACE), Heard(Info("44A8C2000001", 9300), OTHER_INTERFACE),
        Heard(Info("44A8C2000002", 9300), PRINTER_INTERFACE)},
       {Step::kAcknowledged, Step::kIgnored, Step::kIgnored},
       OutcomeKind::kKept,
       ""},
      {"a read-back from another host on the printer's network",
       {Heard(ack, PRINTER_INTERFACE),
        Heard(Info("44A8C2000001", 9300), PRINTER_INTERFACE, STRANGER_SOURCE)},
       {Step::kAcknowledged, Step::kIgnored},
       OutcomeKind::kKept,
       ""},
      {"information before the acknowledgement",
       {Heard(Info("44A8C2000001", 9300), PRINTER_INTERFACE)},
       {Step::kIgnored},
       OutcomeKind::kNoAnswer,
       ""},
  };
  // Each row gets a fresh write that is sent at time 0 and hears all of its replies at time 0.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TextSettingsWrite write(Printer(), Wanted(9300));
    write.Sent(0);
    for (size_t i = 0; i < row.heard.size(); ++i) {
      SCOPED_TRACE(i);
      const Step step = write.OnReply(row.heard[i], 0);
      EXPECT_EQ(row.steps[i], step);
      // The test stands in for the caller. After an acknowledgement it reports the read-back
      // request as sent, and without that report a read-back would be ignored, as the next test
      // shows.
      if (step == Step::kAcknowledged) write.ReadBackSent(true, 0);
    }
    // A single call at this time must end every row, whichever wait the row is in.
    EXPECT_TRUE(write.OnTime(TEXT_SET_ACK_WAIT_MS));  // every wait has run out
    const Outcome outcome = write.Result();
    EXPECT_EQ(row.outcome, outcome.kind);
    EXPECT_EQ(row.detail, outcome.detail);
  }
}

// An answer heard on the right interface, before ReadBackSent, is ignored. Had it counted, its
// port 9100 would have made the write kept.
TEST(TextSettingsWrite, OnlyAnAnswerAfterTheReadBackRequestCounts) {
  TextSettingsWrite write(Printer(), Wanted(9300));
  write.Sent(0);
  ASSERT_EQ(TextSettingsWrite::Step::kAcknowledged,
            write.OnReply(Heard(BuildTextSetAck("44A8C2000001", 4), PRINTER_INTERFACE), 0));
  // An older answer that arrives before the read-back went out says nothing of the write.
  EXPECT_EQ(TextSettingsWrite::Step::kIgnored,
            write.OnReply(Heard(Info("44A8C2000001", 9100), PRINTER_INTERFACE), 5));
  // The read-back wait starts here, at 10.
  write.ReadBackSent(true, 10);
  EXPECT_EQ(TextSettingsWrite::Step::kSettling,
            write.OnReply(Heard(Info("44A8C2000001", 9300), PRINTER_INTERFACE), 20));
  // The settle wait runs from the read-back heard at 20, so the write ends at 20 +
  // ANSWER_SETTLE_MS.
  EXPECT_TRUE(write.OnTime(20 + ANSWER_SETTLE_MS));
  EXPECT_EQ(OutcomeKind::kStored, write.Result().kind);
}

// Each wait begins at 1000. Remaining reports 1 one ms before the wait's length has passed, and at
// that length OnTime ends the write and Remaining reports 0.
TEST(TextSettingsWrite, ItsWaitsEndIt) {
  const std::string ack = BuildTextSetAck("44A8C2000001", 4);
  const struct {
    const char* name;
    bool acknowledged;
    bool readBackSent;
    bool readBack;  // the read-back came at 1000: the write settles
    uint32_t now;   // ms after the step that began the wait, which began at 1000
    bool done;
    // The milliseconds Remaining reports at 1000 + now.
    uint32_t remaining;
    OutcomeReason reason;
  } rows[] = {
      {"waiting for the acknowledgement", false, false, false, TEXT_SET_ACK_WAIT_MS - 1, false, 1,
       OutcomeReason::kNotAcknowledged},
      {"no acknowledgement in time", false, false, false, TEXT_SET_ACK_WAIT_MS, true, 0,
       OutcomeReason::kNotAcknowledged},
      {"waiting for the read-back", true, true, false, TEXT_READ_BACK_WAIT_MS - 1, false, 1,
       OutcomeReason::kNotReadBack},
      {"no read-back in time", true, true, false, TEXT_READ_BACK_WAIT_MS, true, 0,
       OutcomeReason::kNotReadBack},
      {"a read-back that could not go out", true, false, false, 0, true, 0,
       OutcomeReason::kNotReadBack},
      {"settling after the read-back", true, true, true, ANSWER_SETTLE_MS - 1, false, 1,
       OutcomeReason::kNone},
      {"settled", true, true, true, ANSWER_SETTLE_MS, true, 0, OutcomeReason::kNone},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TextSettingsWrite write(Printer(), Wanted(9300));
    write.Sent(1000);
    // Rows that are never acknowledged only call Sent, so they are still in the acknowledgement
    // wait.
    if (row.acknowledged) {
      ASSERT_EQ(TextSettingsWrite::Step::kAcknowledged,
                write.OnReply(Heard(ack, PRINTER_INTERFACE), 1000));
      // With false, the read-back could not go out, and the write is already over at 1000 + 0 with
      // kNotReadBack.
      write.ReadBackSent(row.readBackSent, 1000);
    }
    if (row.readBack) {
      ASSERT_EQ(TextSettingsWrite::Step::kSettling,
                write.OnReply(Heard(Info("44A8C2000001", 9300), PRINTER_INTERFACE), 1000));
    }
    EXPECT_EQ(row.remaining, write.Remaining(1000 + row.now));
    EXPECT_EQ(row.done, write.OnTime(1000 + row.now));
    // The settling rows end with no reason because the read-back carried the wanted port.
    EXPECT_EQ(row.reason, write.Result().reason);
  }
}
