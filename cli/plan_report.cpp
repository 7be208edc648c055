/*
 * Turns a plan row's record into one line of text. RowWord maps the engine's outcome words onto
 * the row's wording, RowLine joins that word with the line number, the MAC, each field change and
 * any detail, and RowGood tells which outcomes ended as planned.
 */
#include "cli/plan_report.h"

#include "engine/outcome.h"

std::string RowWord(const std::string& outcome) {
  const struct {
    const char* outcome;
    const char* word;
  } words[] = {{OutcomeWord(OutcomeKind::kStored), "changed"},
               {OutcomeWord(OutcomeKind::kRefused), "refused by the printer"},
               {OutcomeWord(OutcomeKind::kRejected), "not written"},
               {OutcomeWord(OutcomeKind::kFailed), "not written"},
               {OutcomeWord(OutcomeKind::kKept), "not verified"},
               {OutcomeWord(OutcomeKind::kNoAnswer), "not verified"}};
  for (const auto& pair : words) {
    if (outcome == pair.outcome) return pair.word;
  }
  return outcome;  // unchanged, would change, not found
}

bool RowGood(const Record& record) {
  return record.outcome == OutcomeWord(OutcomeKind::kStored) ||
         record.outcome == RECORD_UNCHANGED || record.outcome == RECORD_WOULD_CHANGE;
}

std::string RowLine(const Record& record) {
  std::string line =
      "line " + std::to_string(record.line) + ": " + record.mac + " " + RowWord(record.outcome);
  // The first change follows ": " after the word and each later one ", ", giving "changed: ip a ->
  // b, port 9100 -> 9300"; with no changes nothing follows the word.
  const char* separator = ": ";
  for (const ValueChange& change : record.changes) {
    line += separator + change.field + " " + change.before + " -> " + change.after;
    separator = ", ";
  }
  if (!record.detail.empty()) line += " (" + record.detail + ")";
  return line;
}
