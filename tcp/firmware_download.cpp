#include "tcp/firmware_download.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/clock.h"
#include "common/process_text.h"

namespace {

constexpr int MAX_CLOSED_PAUSES = 50;
constexpr uint32_t CLOSED_PAUSE_MS = 100;

void Notify(const DownloadObserver& observer, DownloadStep step, long value) {
  if (observer) observer(step, value);
}

// The outcome once every step has run: only a whole body with an ACK is accepted.
DownloadOutcome OutcomeOf(const DownloadResult& result, bool finalReplyValid) {
  if (finalReplyValid && result.finalStatus == REPLY_NAK) return DownloadOutcome::kRefused;
  if (result.readyReplyValid && !result.bodyComplete) return DownloadOutcome::kIncomplete;
  if (finalReplyValid && result.finalStatus == REPLY_ACK) {
    // An ACK to a header whose ready reply let no body go: the printer has no image.
    return result.bodyComplete ? DownloadOutcome::kAccepted : DownloadOutcome::kIncomplete;
  }
  return DownloadOutcome::kNoAnswer;
}

}  // namespace

IoResult WaitForDownloadReply(CTcpLink* link, uint8_t* buffer, size_t length) {
  std::memset(buffer, 0, length);
  const uint32_t start = MillisecondClock();
  size_t got = 0;
  int pauses = 0;
  while (got < length) {
    const IoResult received = link->ReceiveBytes(buffer + got, length - got);
    if (received.count > 0) {
      got += static_cast<size_t>(received.count);
      continue;
    }
    // A closed stream completes no reply that has begun.
    if (received.Ok() && got > 0) break;
    if (received.Ok()) {
      if (pauses == MAX_CLOSED_PAUSES) return received;
      ++pauses;
      SleepMilliseconds(CLOSED_PAUSE_MS);
    } else if (!IsTransientReceiveError(received.error) ||
               MillisecondClock() - start >= DOWNLOAD_REPLY_WAIT_MS) {
      if (got == 0) return received;
      break;
    }
  }
  return IoResult::Done(static_cast<long>(got));
}

IoResult ReadFirmwareFile(const std::string& path, std::vector<uint8_t>* image) {
  const std::filesystem::path file = PathOfText(path);
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (status.type() == std::filesystem::file_type::not_found) return IoResult::Failed(ENOENT);
  if (error) return IoResult::Failed(error.value());
  if (status.type() == std::filesystem::file_type::directory) return IoResult::Failed(EISDIR);
  if (status.type() != std::filesystem::file_type::regular) return IoResult::Failed(ENODEV);
  const uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return IoResult::Failed(error.value());
  if (size > FILE_BODY_MAX) return {static_cast<long>(size), EFBIG};
  // Read as it is now, up to one byte more than a download carries: a file that has grown
  // past it since its size was asked would go out cut short.
  errno = 0;
  std::ifstream stream(file, std::ios::binary);
  std::vector<uint8_t> read(FILE_BODY_MAX + 1);
  stream.read(reinterpret_cast<char*>(read.data()), static_cast<std::streamsize>(read.size()));
  if (stream.bad() || !stream.is_open()) return IoResult::Failed(errno != 0 ? errno : EIO);
  read.resize(static_cast<size_t>(stream.gcount()));
  if (read.size() > FILE_BODY_MAX) return {static_cast<long>(read.size()), EFBIG};
  *image = std::move(read);
  return IoResult::Done(static_cast<long>(image->size()));
}

BodySendResult SendFileBody(CTcpLink* link, const std::string& path) {
  std::vector<uint8_t> body;
  if (!ReadFirmwareFile(path, &body).Ok()) return {-1, false, false};
  // The body counts as sent once the printer has taken it, not when it is queued.
  const StreamSendResult sent = link->SendTaken(body.data(), body.size());
  return {static_cast<long>(sent.taken), sent.complete, sent.stalled, sent.answeredEarly};
}

DownloadResult RunFirmwareDownload(CTcpLink* link, const std::string& address,
                                   const std::vector<uint8_t>& image, const std::string& path,
                                   unsigned seed, const DownloadObserver& observer) {
  DownloadResult result{DownloadOutcome::kNoAnswer, 0, false, -1, 0, false, false};
  if (image.size() > FILE_BODY_MAX) {
    result.outcome = DownloadOutcome::kTooLarge;
    return result;
  }
  result.connectResult = link->ConnectWithTimeout(address.c_str(), DOWNLOAD_PORT);
  Notify(observer, DownloadStep::kConnected, result.connectResult);
  if (result.connectResult != TCP_OK) {
    result.outcome = DownloadOutcome::kNotConnected;
    return result;
  }
  FillerGenerator random(seed);
  const DownloadHeader header = BuildDownloadHeader(image.data(), image.size(), &random);
  const IoResult headerSent = link->SendBytes(header.data(), header.size());
  Notify(observer, DownloadStep::kHeaderSent, headerSent.Ok() ? headerSent.count : -1);
  if (headerSent.count != static_cast<long>(header.size())) {
    link->CloseLink();
    return result;
  }

  DownloadReply reply{};
  uint8_t status = 0;
  IoResult received = WaitForDownloadReply(link, reply.data(), reply.size());
  result.readyReplyValid =
      IsDownloadReply(reply.data(), received.count, &status) && status == REPLY_READY;
  Notify(observer, DownloadStep::kReadyReply, result.readyReplyValid ? 1 : 0);
  if (result.readyReplyValid) {
    const BodySendResult body = SendFileBody(link, path);
    result.bodyBytesSent = body.taken;
    result.bodyComplete = body.complete;
    result.bodyStalled = body.stalled;
    Notify(observer, DownloadStep::kBodySent, result.bodyBytesSent);
    // An answer before the printer had the whole file is set aside: the final reply is the
    // one after the body.
    if (body.answeredEarly && body.complete) {
      received = WaitForDownloadReply(link, reply.data(), reply.size());
      result.earlyStatus = IsDownloadReply(reply.data(), received.count, &status) ? status : 0xFF;
      Notify(observer, DownloadStep::kEarlyReply, result.earlyStatus);
    }
  }

  bool finalReplyValid = false;
  // A printer that has stopped taking the body for 10 s is given up, not waited for again.
  if (!result.bodyStalled) {
    received = WaitForDownloadReply(link, reply.data(), reply.size());
    finalReplyValid = IsDownloadReply(reply.data(), received.count, &status);
    if (finalReplyValid) result.finalStatus = status;
    Notify(observer, DownloadStep::kFinalReply, result.finalStatus);
  }
  result.outcome = OutcomeOf(result, finalReplyValid);
  link->CloseLink();
  return result;
}

bool IsFirmwareFileName(const std::string& path) {
  return path.find("QNEther_v") != std::string::npos && path.find("bin") != std::string::npos;
}
