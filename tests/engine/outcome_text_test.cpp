// How every outcome is worded, the one wording of the window, the CLI's lines and its JSON
// records: a table of outcomes made by their named constructors, with their words and
// messages in both languages.
#include "engine/outcome_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/socket_port.h"
#include "tcp/tcp_link.h"
#include "tests/common/address.h"

namespace {

using Messages = std::vector<std::string>;

// Each row pairs an outcome made by its named constructor with the word OutcomeWord gives for its
// kind and the messages expected in each language, and one loop checks them all, so a new outcome
// needs only a new row.
TEST(OutcomeMessages, WordEveryEndingInBothLanguages) {
  // A default FoundPrinter is passed to the constructors that take a printer; none of the expected
  // messages name anything from it.
  const FoundPrinter printer;
  const struct {
    const char* name;
    Outcome outcome;
    const char* word;
    // An empty English list marks an outcome with nothing to report; the loop expects Done() to be
    // true exactly for those rows: stored, printed and accepted.
    Messages english;
    // The wrong-password row repeats the English text in this column, which checks the same thing
    // as leaving it empty would.
    Messages korean;  // empty: as in English
  } rows[] = {
      {"stored", Outcome::Stored(printer), "stored", {}, {}},
      {"a page printed", Outcome::Printed(), "printed", {}, {}},
      {"a download accepted", Outcome::Accepted(), "accepted", {}, {}},
      {"kept another port",
       Outcome::Kept("port 9101", printer),
       "kept",
       {"The printer answered but kept port 9101."},
       {"프린터가 응답했지만 설정 값을 바꾸지 않았습니다: port 9101"}},
      {"not read back",
       Outcome::NotReadBack(),
       "kept",
       {"The printer acknowledged the settings but did not answer when read back: nothing is "
        "verified."},
       {"프린터가 설정을 받았다고 응답했지만 다시 읽을 때 응답하지 않았습니다. 저장 여부를 확인할 "
        "수 없습니다."}},
      {"a wrong password",
       Outcome::WrongPassword(printer),
       "refused",
       {"Password mismatch error occured."},
       {"Password mismatch error occured."}},
      {"a status of its own",
       Outcome::PrinterStatus(7, printer),
       "refused",
       {"The printer refused the settings (status 7)."},
       {"프린터가 설정을 거부했습니다 (상태 7)."}},
      {"no answer to a write",
       Outcome::NoAnswer(OutcomeReason::kNoResponse),
       "no answer",
       {"No response from selected Ethernet Card."},
       {}},
      {"no acknowledgement",
       Outcome::NoAnswer(OutcomeReason::kNotAcknowledged),
       "no answer",
       {"Save Error !!!"},
       {}},
      {"a download not confirmed",
       Outcome::NoAnswer(OutcomeReason::kNotConfirmed),
       "no answer",
       {"The printer did not confirm the download."},
       {"프린터가 다운로드를 확인하지 않았습니다."}},
      {"a record the write's checks refuse",
       Outcome::RecordCheck(-400),
       "rejected",
       {"value=-400", "Unknown Error..."},
       {}},
      {"an address held",
       Outcome::AddressHeld(Address("198.51.100.77"), {0x02, 0, 0, 0, 0, 0x63}),
       "rejected",
       {"198.51.100.77 is in use by 02:00:00:00:00:63; nothing was written."},
       {"198.51.100.77 주소는 02:00:00:00:00:63 장치가 사용하고 있습니다. 아무것도 쓰지 "
        "않았습니다."}},
      {"an address not checked: the printer reached at an address",
       Outcome::AddressUnchecked(Address("198.51.100.77"), 0),
       "rejected",
       {"198.51.100.77 could not be checked: the printer is reached at an address, not on a "
        "link of this PC, so no host that holds it can be asked; nothing was written."},
       {"198.51.100.77 주소가 사용 중인지 확인할 수 없습니다: 프린터가 이 PC의 네트워크가 아닌 "
        "주소로 연결되어 있어 그 주소를 가진 장치에 물어볼 수 없습니다. 아무것도 쓰지 "
        "않았습니다."}},
      {"an address not checked: the link could not be asked",
       Outcome::AddressUnchecked(Address("198.51.100.77"), 1),
       "rejected",
       {"198.51.100.77 could not be checked: the printer's link cannot be asked (" +
        SocketErrorText(1) + "); nothing was written."},
       {"198.51.100.77 주소가 사용 중인지 확인할 수 없습니다: 프린터의 네트워크에 물어볼 수 "
        "없습니다(" +
        SocketErrorText(1) + "). 아무것도 쓰지 않았습니다."}},
      {"an address no printer can have",
       Outcome::NotAPrinterAddress("127.0.0.1", "127.x.x.x is the loopback network"),
       "rejected",
       {"127.0.0.1 cannot be a printer's address: 127.x.x.x is the loopback network; nothing "
        "was sent."},
       {"127.0.0.1 주소는 프린터 주소가 될 수 없습니다(127.x.x.x is the loopback network). "
        "아무것도 보내지 않았습니다."}},
      {"a file that cannot be downloaded",
       Outcome::FileUnusable("there is no such file"),
       "rejected",
       {"Can't Open File !", "there is no such file"},
       {}},
      {"a refused connection",
       Outcome::ConnectionRefused(),
       "refused",
       {"The printer refused the connection: nothing listens on that port."},
       {"프린터가 연결을 거부했습니다: 그 포트에서 연결을 받는 서비스가 없습니다."}},
      {"a connect that timed out",
       Outcome::TimedOut(),
       "failed",
       {"connect timeout ERROR"},
       {"연결 시간 초과 에러"}},
      {"a connect that failed at select()",
       Outcome::NotConnected(TCP_ERR_SELECT),
       "failed",
       {"select() ERROR"},
       {"select() 에러"}},
      {"a page not taken",
       Outcome::PageNotTaken(),
       "failed",
       {"The test page did not reach the printer: it reset the connection or stopped taking "
        "the page."},
       {"테스트 페이지가 프린터에 전달되지 않았습니다: 프린터가 연결을 끊었거나 받지 "
        "않았습니다."}},
      {"a file cut short",
       Outcome::FileCutShort("the printer took only 10 bytes of it"),
       "failed",
       {"the printer took only 10 bytes of it", "Fail Program Download!"},
       {}},
      {"a file refused", Outcome::FileRefused(), "refused", {"Fail Program Download!"}, {}},
  };
  for (const auto& row : rows) {
    // The row's name is printed with any failure, so the failing outcome among the many rows can
    // be told apart.
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(row.word, OutcomeWord(row.outcome.kind));
    // Done() must agree with an empty English list, so an outcome that has messages never counts
    // as done.
    EXPECT_EQ(row.english.empty(), row.outcome.Done());
    EXPECT_EQ(row.english, OutcomeMessages(row.outcome, false));
    // Korean falls back to English row by row: for kNotAcknowledged the Korean column is empty, so
    // OutcomeMessages(..., true) must still give {"Save Error !!!"}.
    EXPECT_EQ(row.korean.empty() ? row.english : row.korean, OutcomeMessages(row.outcome, true));
  }
}

// The system's reason for EADDRINUSE differs between platforms, so only the fixed prefix and the
// presence of some reason after it are checked.
TEST(OutcomeMessages, ASocketFailureSaysWhatFailedAndTheSystemsReason) {
  const std::vector<std::string> messages =
      OutcomeMessages(Outcome::SocketFailure("cannot use UDP port 27700", EADDRINUSE), false);
  ASSERT_EQ(1u, messages.size());
  // A find result of 0 means the message begins with what failed, followed directly by the ": "
  // separator.
  EXPECT_EQ(0u, messages[0].find("cannot use UDP port 27700: ")) << messages[0];
  // Being longer than the prefix shows that a reason was appended after the colon.
  EXPECT_GT(messages[0].size(), std::string("cannot use UDP port 27700: ").size());
}

// The messages are joined with one space: RecordCheck(-500) yields "value=-500" and "Unknown
// Error...", which become a single line.
TEST(OutcomeLine, JoinsTheMessagesInEnglish) {
  // Printed has no messages, so its line is empty.
  EXPECT_EQ("value=-500 Unknown Error...", OutcomeLine(Outcome::RecordCheck(-500)));
  EXPECT_EQ("", OutcomeLine(Outcome::Printed()));
}

// The first argument "port %2" fills %1, and the "%2" it brings is not then replaced by the second
// argument "x", so text from a printer is never read as a placeholder.
TEST(Worded, PutsTheArgumentsInOnceEach) {
  // A printer's text that holds "%2" stays as it came.
  EXPECT_EQ("The printer answered but kept port %2.",
            Worded({"The printer answered but kept %1.", nullptr}, false, "port %2", "x"));
}

}  // namespace
