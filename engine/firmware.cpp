#include "engine/firmware.h"

#include "engine/peer_address.h"

namespace {

Outcome Ending(OutcomeKind kind, int code, std::string detail = "") {
  Outcome outcome;
  outcome.kind = kind;
  outcome.code = code;
  outcome.detail = std::move(detail);
  return outcome;
}

// Why a body that did not go out whole cannot be the image the header announced.
std::string IncompleteBody(const DownloadResult& result) {
  if (result.bodyStalled) {
    return "the printer stopped taking the firmware file after " +
           std::to_string(result.bodyBytesSent) + " bytes";
  }
  if (!result.readyReplyValid)
    return "the printer acknowledged a download whose firmware file it never got";
  if (result.bodyBytesSent < 0)
    return "the firmware file did not go out whole: none of it was sent (it could not be read "
           "again, or the connection failed)";
  return "the firmware file did not go out whole: the printer took only " +
         std::to_string(result.bodyBytesSent) + " bytes of it";
}

}  // namespace

Outcome DownloadFirmware(const std::string& address, const std::vector<uint8_t>& image,
                         const std::string& path, unsigned seed, const DownloadObserver& observer,
                         DownloadResult* details) {
  if (const std::optional<Outcome> refused = RefusePeerAddress(address)) return *refused;
  CTcpLink link;
  const DownloadResult result = RunFirmwareDownload(&link, address, image, path, seed, observer);
  if (details != nullptr) *details = result;
  switch (result.outcome) {
    case DownloadOutcome::kAccepted:
      return Ending(OutcomeKind::kStored, 0);
    case DownloadOutcome::kRefused:
      // A NAK after a body cut short: the printer refused an image it never had whole.
      return Ending(OutcomeKind::kRefused, 0,
                    result.readyReplyValid && !result.bodyComplete ? IncompleteBody(result) : "");
    case DownloadOutcome::kIncomplete:
      return Ending(OutcomeKind::kFailed, 0, IncompleteBody(result));
    case DownloadOutcome::kNoAnswer:
      return Ending(OutcomeKind::kNoAnswer, 0);
    case DownloadOutcome::kNotConnected:
      return Ending(link.ConnectRefused() ? OutcomeKind::kRefused : OutcomeKind::kFailed,
                    result.connectResult);
    case DownloadOutcome::kTooLarge:
      break;
  }
  return Ending(OutcomeKind::kRejected, 0, "the file is larger than a download carries");
}
