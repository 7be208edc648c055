/*
 * Turns the file checks and the TCP download into the engine's Outcomes. LoadFirmwareFile reads
 * and vets a chosen file once. DownloadFirmware checks the address, runs RunFirmwareDownload on a
 * link of its own and maps each DownloadOutcome to an Outcome. IncompleteBody and Unreadable put
 * the reasons into words.
 */
#include "engine/firmware.h"

#include <cerrno>
#include <system_error>

#include "common/process_text.h"
#include "engine/peer_address.h"

namespace {

// Why a body that did not go out whole cannot be the image the header announced.
std::string IncompleteBody(const DownloadResult& result) {
  // The checks run in order: a stall is named first, then an acknowledgement with no valid ready
  // reply, then a count below zero meaning nothing went out, then a short count.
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

// Why a file that ReadFirmwareFile could not read cannot be downloaded.
std::string Unreadable(const IoResult& read) {
  // ENOENT, EISDIR, ENODEV and EFBIG get their own wording; any other error is described by
  // ErrorCodeText.
  switch (read.error) {
    case ENOENT:
      return "there is no such file";
    case EISDIR:
    case ENODEV:
      return "it is not a file (a folder, a device or a pipe)";
    case EFBIG:
      // For EFBIG, count holds the file's size in bytes.
      return "it has " + std::to_string(read.count) + " bytes; at most " +
             std::to_string(FILE_BODY_MAX) + " can be downloaded";
    default:
      break;
  }
  return "it cannot be read: " +
         ErrorCodeText(std::error_code(read.error, std::generic_category()));
}

}  // namespace

std::optional<Outcome> LoadFirmwareFile(const std::string& path, FirmwareFile* file) {
  std::vector<uint8_t> image;
  const IoResult read = ReadFirmwareFile(path, &image);
  // A missing file is named as such whatever its name.
  if (read.error != ENOENT && !IsFirmwareFileName(path))
    return Outcome::FileUnusable("a firmware file's path must contain \"QNEther_v\" and \"bin\"");
  // The image is moved into *file only after both checks pass, so a refused file leaves *file
  // untouched.
  if (!read.Ok()) return Outcome::FileUnusable(Unreadable(read));
  *file = FirmwareFile{path, std::move(image)};
  return std::nullopt;
}

Outcome DownloadFirmware(const std::string& address, const FirmwareFile& file, unsigned seed,
                         const DownloadObserver& observer) {
  // An address no printer can have is refused before any link is opened.
  if (std::optional<Outcome> refused = RefusePeerAddress(address)) return *refused;
  CTcpLink link;
  const DownloadResult result =
      RunFirmwareDownload(&link, address, file.image, file.path, seed, observer);
  switch (result.outcome) {
    case DownloadOutcome::kAccepted:
      return Outcome::Accepted();
    case DownloadOutcome::kRefused:
      // A NAK after a body cut short: the printer refused an image it never had whole.
      return Outcome::FileRefused(
          result.readyReplyValid && !result.bodyComplete ? IncompleteBody(result) : "");
    case DownloadOutcome::kIncomplete:
      return Outcome::FileCutShort(IncompleteBody(result));
    case DownloadOutcome::kNoAnswer:
      return Outcome::NoAnswer(OutcomeReason::kNotConfirmed);
    case DownloadOutcome::kNotConnected:
      // A refused connect is checked first, so a printer that refuses gets ConnectionRefused
      // rather than NotConnected.
      if (link.ConnectRefused()) return Outcome::ConnectionRefused();
      if (result.connectResult == TCP_ERR_TIMEOUT) return Outcome::TimedOut();
      return Outcome::NotConnected(result.connectResult);
    case DownloadOutcome::kTooLarge:
      break;
  }
  // kTooLarge leaves the switch and is worded like a file over FILE_BODY_MAX, with the image's
  // size as its count.
  return Outcome::FileUnusable(Unreadable({static_cast<long>(file.image.size()), EFBIG}));
}
