#include "engine/search.h"

#include <algorithm>
#include <atomic>
#include <future>

#include "engine/text_channel.h"
#include "protocol/discovery.h"
#include "textproto/text_message.h"

namespace {

bool Fail(SearchReport::Failure failure, int error, SearchReport* report) {
  report->failure = failure;
  report->error = error;
  return false;
}

}  // namespace

bool SearchConfigPrinters(const SendScope& scope, std::vector<FoundPrinter>* found,
                          SearchReport* report) {
  SearchLosses losses;
  int error = 0;
  ConfigRows rows;
  const int mode = scope.Directed() ? SEARCH_MODE_DIRECTED : SEARCH_MODE_BROADCAST;
  const FoundSink file = [&rows](const FoundRecord& printer) { rows.Add(printer); };
  if (SearchPrintersInto(mode, scope.Routes(), file, &losses, &error) != 1) {
    found->clear();
    return Fail(SearchReport::Failure::kConfigPort, error, report);
  }
  *found = rows.Take();
  report->answersHeld = std::min(report->answersHeld, losses.answersHeld);
  report->dropped += losses.dropped;
  report->overflow += losses.overflow;
  return true;
}

bool SearchBothFamilies(const SendScope& scope, const std::string* macDigits, FoundPrinters* found,
                        SearchReport* report) {
  *report = SearchReport{};
  found->Clear();
  TextChannel channel;
  ChannelFailure failure{};
  if (!channel.Open(TEXT_PORT, &failure))
    return Fail(SearchReport::Failure::kTextPort, failure.error, report);

  std::atomic<bool> configRunning{macDigits == nullptr};
  std::future<bool> config;
  std::vector<FoundPrinter> records;
  SearchReport configReport;
  if (macDigits == nullptr) {
    config = std::async(std::launch::async, [&] {
      const bool ran = SearchConfigPrinters(scope, &records, &configReport);
      configRunning.store(false);
      return ran;
    });
  }
  const ChannelSend sent = channel.SendSearch(scope.Routes(), macDigits);
  std::vector<TextReply> replies;
  uint32_t textOverflow = 0;
  if (sent.taken) {
    replies = CollectTextReplies(
        channel.Handle(), TXT_INFO, TEXT_SEARCH_QUIET_MS, TEXT_SEARCH_CEILING_MS,
        [&] { return configRunning.load(); }, SEARCH_PRINTERS_MAX, &textOverflow);
  }
  uint32_t textDropped = 0;
  if (!channel.DroppedDatagrams(&textDropped)) textDropped = 0;
  const uint32_t textHeld = channel.AnswersHeld();
  channel.Close();
  const bool configRan = !config.valid() || config.get();
  if (!sent.taken) return Fail(SearchReport::Failure::kTextSend, sent.error, report);
  if (!configRan) return Fail(SearchReport::Failure::kConfigPort, configReport.error, report);

  found->ListConfigPrinters(std::move(records));
  for (const TextReply& reply : replies) found->AddTextReply(reply);
  report->answersHeld = std::min(configReport.answersHeld, textHeld);
  report->dropped = configReport.dropped + textDropped;
  report->overflow = configReport.overflow + textOverflow;
  return true;
}
