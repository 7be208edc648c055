/*
 * Runs a search of both printer families and merges what each returns. SearchConfigPrinters
 * collects the configuration family's rows and losses in one blocking call. A SearchSession takes
 * those rows, the text replies and the text channel's loss counts, and judges from its start time
 * and its last new printer whether the search has settled. SearchBothFamilies drives one session:
 * it opens the text channel, starts the configuration search on a second thread, sends the text
 * request, and polls both until the session settles.
 */
#include "engine/search.h"

#include <algorithm>
#include <future>

#include "common/clock.h"
#include "common/mac_text.h"
#include "engine/text_channel.h"
#include "protocol/discovery.h"
#include "textproto/text_message.h"

namespace {

// While the configuration part of a search runs, the CLI's loop looks at it this often.
constexpr uint32_t CONFIG_POLL_MS = 10;

// Records the failure and its socket error, and returns false so that callers can return its
// result directly.
bool Fail(SearchReport::Failure failure, int error, SearchReport* report) {
  report->failure = failure;
  report->error = error;
  return false;
}

}  // namespace

ConfigSearchResult SearchConfigPrinters(const SendScope& scope,
                                        const std::vector<MacAddress>& kept) {
  ConfigSearchResult result;
  SearchLosses losses;
  int error = 0;
  ConfigRows rows;
  const int mode = scope.Directed() ? SEARCH_MODE_DIRECTED : SEARCH_MODE_BROADCAST;
  const FoundSink file = [&rows](const FoundRecord& printer) { rows.Add(printer); };
  if (SearchPrintersInto(mode, scope.Routes(), file, &losses, &error, kept) != 1) {
    result.report.failure = SearchReport::Failure::kConfigPort;
    result.report.error = error;
    return result;
  }
  result.ran = true;
  result.rows = rows.Take();
  // answersHeld starts at ANSWER_BURST, so the result keeps the smaller of that and the search's
  // own figure.
  result.report.answersHeld = std::min(result.report.answersHeld, losses.answersHeld);
  result.report.dropped = losses.dropped;
  result.report.overflow = losses.overflow;
  return result;
}

// m_bConfigListed starts true for a one-MAC search, because the configuration family is not asked
// then and Settled must not wait for it.
SearchSession::SearchSession(SendScope scope, std::optional<std::string> macDigits, uint32_t now,
                             std::vector<MacAddress> kept)
    : m_scope(std::move(scope)),
      m_macDigits(std::move(macDigits)),
      m_kept(std::move(kept)),
      m_nStart(now),
      m_nLastActivity(now),
      m_bConfigListed(m_macDigits.has_value()) {
  m_found.KeepAlways(m_kept);
}

std::string SearchSession::TextRequest(unsigned seed) const {
  return m_macDigits ? BuildTextSearchMac(*m_macDigits, seed) : BuildTextSearch(seed);
}

void SearchSession::ListConfigPrinters(ConfigSearchResult result, uint32_t now) {
  m_found.ListConfigPrinters(std::move(result.rows));
  m_configReport = result.report;
  m_bConfigListed = true;
  // Listing counts as activity, so the quiet period restarts here and text printers get a full
  // quiet period after the configuration rows arrive.
  m_nLastActivity = now;
}

long SearchSession::OnTextReply(const TextReply& reply, uint32_t now) {
  // A search for one MAC lists that printer alone, whoever else answers.
  if (m_macDigits && !SameMacText(MacDigitsOf(DecodeTextInfo(reply.message).macText), *m_macDigits))
    return -1;
  const long row = m_found.AddTextReply(reply);
  // Only a new row counts as activity; a repeated answer gets a negative row and does not lengthen
  // the search.
  if (row >= 0) m_nLastActivity = now;
  return row;
}

void SearchSession::CountTextLosses(uint32_t dropped, uint32_t answersHeld) {
  m_nTextDropped = dropped;
  m_nTextHeld = answersHeld;
}

uint32_t SearchSession::Remaining(uint32_t now) const {
  if (Settled(now)) return 0;
  // The +1 is needed because Settled wants strictly more than TEXT_SEARCH_QUIET_MS. At now =
  // m_nLastActivity + TEXT_SEARCH_QUIET_MS this gives 1, and one millisecond later Settled is
  // true.
  const uint32_t quiet = m_nLastActivity + TEXT_SEARCH_QUIET_MS + 1 - now;
  const uint32_t ceiling = m_nStart + TEXT_SEARCH_CEILING_MS - now;
  // Takes the nearer of the two limits, and never less than 1 while the search is unsettled.
  return std::max<uint32_t>(1, std::min(quiet, ceiling));
}

bool SearchSession::Settled(uint32_t now) const {
  return m_bConfigListed &&
         (now - m_nLastActivity > TEXT_SEARCH_QUIET_MS || now - m_nStart >= TEXT_SEARCH_CEILING_MS);
}

SearchReport SearchSession::Report() const {
  SearchReport report = m_configReport;
  // The smaller of the two buffers limits how many answers are held at once, while the drops and
  // overflows of both families add up.
  report.answersHeld = std::min(report.answersHeld, m_nTextHeld);
  report.dropped += m_nTextDropped;
  report.overflow += m_found.Overflow();
  return report;
}

bool SearchBothFamilies(const SendScope& scope, const std::string* macDigits,
                        const std::vector<MacAddress>& kept, FoundPrinters* found,
                        SearchReport* report) {
  *report = SearchReport{};
  found->Clear();
  SearchSession session(scope, macDigits ? std::optional<std::string>(*macDigits) : std::nullopt,
                        MillisecondClock(), kept);
  TextChannel channel;
  ChannelFailure failure{};
  if (!channel.Open(TEXT_PORT, &failure))
    return Fail(SearchReport::Failure::kTextPort, failure.error, report);

  std::future<ConfigSearchResult> config;
  // The thread captures scope and kept by reference. Each return below therefore comes after
  // waiting for it or after taking its result.
  if (session.AsksConfigPrinters())
    config = std::async(std::launch::async,
                        [&scope, &kept] { return SearchConfigPrinters(scope, kept); });
  const ChannelSend sent =
      channel.SendRequest(session.TextRequest(MillisecondClock()), scope.Routes());
  if (!sent.taken) {
    if (config.valid()) config.wait();
    return Fail(SearchReport::Failure::kTextSend, sent.error, report);
  }
  for (;;) {
    // Polled without blocking. get() leaves the future invalid, so this branch runs only once.
    if (config.valid() &&
        config.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready) {
      ConfigSearchResult configResult = config.get();
      if (!configResult.ran)
        return Fail(SearchReport::Failure::kConfigPort, configResult.report.error, report);
      session.ListConfigPrinters(std::move(configResult), MillisecondClock());
    }
    const uint32_t now = MillisecondClock();
    if (session.Settled(now)) break;
    // While the configuration search runs, each wait is capped at CONFIG_POLL_MS so that its end
    // is noticed soon.
    const uint32_t wait =
        config.valid() ? std::min(session.Remaining(now), CONFIG_POLL_MS) : session.Remaining(now);
    TextReply reply;
    const TextReceived received = channel.Receive(wait, &reply);
    if (received == TextReceived::kFailed) {
      // With no configuration search left, a failed channel ends the loop. Otherwise the loop
      // sleeps instead of receiving, until that search is listed and lets the session settle.
      if (!config.valid()) break;
      SleepMilliseconds(CONFIG_POLL_MS);  // the configuration part goes on
    }
    if (received == TextReceived::kReply && TextMessageCode(reply.message) == TXT_INFO)
      (void)session.OnTextReply(reply, MillisecondClock());
  }
  uint32_t dropped = 0;
  if (!channel.DroppedDatagrams(&dropped)) dropped = 0;
  session.CountTextLosses(dropped, channel.AnswersHeld());
  *report = session.Report();
  *found = std::move(session.Found());
  return true;
}
