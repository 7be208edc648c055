#include "engine/outcome.h"

const char* OutcomeWord(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::kStored:
      return "stored";
    case OutcomeKind::kKept:
      return "kept";
    case OutcomeKind::kRefused:
      return "refused";
    case OutcomeKind::kNoAnswer:
      return "no answer";
    case OutcomeKind::kRejected:
      return "rejected";
    case OutcomeKind::kFailed:
      return "failed";
  }
  return "failed";
}
