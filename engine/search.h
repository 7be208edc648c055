// The search: asks the printers of both families along a scope's routes and lists each
// printer once, with the interface of its first answer. One session holds a search's state
// and its time limits: the CLI runs it to its end (SearchBothFamilies); the window feeds it
// the text replies its socket hears and runs its configuration part as a blocking call. A
// session is not thread-safe; SearchConfigPrinters is, but each call binds the port without
// sharing, so one runs at a time per process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/answer_room.h"
#include "engine/found_printers.h"
#include "engine/send_scope.h"

// What a search can say besides its printers: why it could not run, and answers lost.
struct SearchReport {
  enum class Failure {
    kNone,
    kTextPort,    // the text protocol's socket could not be opened (UDP 27700)
    kTextSend,    // its request could not be sent
    kConfigPort,  // the configuration search could not run on UDP 50005
  };
  Failure failure = Failure::kNone;
  int error = 0;                        // the system's socket error code of the failure
  uint32_t answersHeld = ANSWER_BURST;  // answers the smallest receive buffer holds at once
  uint32_t dropped = 0;                 // answers the system dropped for want of room
  // Answers of printers beyond SEARCH_PRINTERS_MAX of a family: counted, not listed.
  uint32_t overflow = 0;
};

// The configuration family's part of a search: its rows for FoundPrinters::ListConfigPrinters
// (one per MAC, sorted), and what it lost; `ran` false with report.failure kConfigPort when
// the search could not run.
struct ConfigSearchResult {
  bool ran = false;
  std::vector<FoundPrinter> rows;
  SearchReport report;
};

// The configuration search along the scope's routes, until SEARCH_QUIET_MS pass without a
// new printer (SEARCH_CEILING_MS at most). Only search answers count: the answer to a
// settings write, or its late duplicate, is none. The printers of `kept` are listed even
// beyond SEARCH_PRINTERS_MAX.
[[nodiscard]] ConfigSearchResult SearchConfigPrinters(const SendScope& scope,
                                                      const std::vector<MacAddress>& kept = {});

// One search of both families. It has settled once its configuration part is listed (or was
// not asked) and no new printer has answered for more than TEXT_SEARCH_QUIET_MS since then,
// or TEXT_SEARCH_CEILING_MS after it began; text printers that answer later are still listed.
class SearchSession {
 public:
  // A search of every printer in `scope`, or, with `macDigits` (twelve hexadecimal digits),
  // of the text printer with that address alone, whose replies alone it lists; begun at
  // `now`. The printers of `kept` (the ones the caller asks for) are listed even when a
  // flood of others fills the table.
  SearchSession(SendScope scope, std::optional<std::string> macDigits, uint32_t now,
                std::vector<MacAddress> kept = {});

  const SendScope& Scope() const { return m_scope; }
  const std::vector<MacAddress>& Kept() const { return m_kept; }
  // Whether the configuration family is asked (not in a search for one MAC).
  bool AsksConfigPrinters() const { return !m_macDigits; }
  // The text request, TXT_SEARCH or TXT_SEARCH_MAC, with filler from `seed`.
  std::string TextRequest(unsigned seed) const;

  // The configuration part's result, at `now`: its rows are listed ahead of the text rows.
  void ListConfigPrinters(ConfigSearchResult result, uint32_t now);
  // A text reply heard at `now`: the new row of a printer not listed yet, or -1.
  long OnTextReply(const TextReply& reply, uint32_t now);
  // Answers that the text channel's system dropped, and how many its buffer holds.
  void CountTextLosses(uint32_t dropped, uint32_t answersHeld);

  bool Settled(uint32_t now) const;
  // Milliseconds from `now` until the search settles if nothing new answers (0 when settled
  // or while the configuration part runs).
  uint32_t Remaining(uint32_t now) const;

  FoundPrinters& Found() { return m_found; }
  const FoundPrinters& Found() const { return m_found; }
  // The losses of both families (overflow: the table's and the configuration search's).
  SearchReport Report() const;

 private:
  SendScope m_scope;
  std::optional<std::string> m_macDigits;
  std::vector<MacAddress> m_kept;
  FoundPrinters m_found;
  SearchReport m_configReport;
  uint32_t m_nTextDropped = 0;
  uint32_t m_nTextHeld = ANSWER_BURST;
  uint32_t m_nStart;
  uint32_t m_nLastActivity;
  bool m_bConfigListed;
};

// Runs a session to its end: the text request on a channel of its own, the configuration
// search on a second thread meanwhile. Fills *found afresh and *report. False, with the
// failure in *report and *found empty, when a port cannot be used or the text request
// cannot be sent.
[[nodiscard]] bool SearchBothFamilies(const SendScope& scope, const std::string* macDigits,
                                      const std::vector<MacAddress>& kept, FoundPrinters* found,
                                      SearchReport* report);
