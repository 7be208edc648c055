// The firmware download exchange on the link to port 26600, without a window: header,
// ready reply, the file, final reply. Blocks the calling thread (a connect of at most 1 s,
// each reply wait up to 10 s, the body send until the printer takes nothing for 10 s).
// Not thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tcp/download_header.h"
#include "tcp/tcp_link.h"

enum class DownloadOutcome {
  kAccepted,    // the whole body went out and the final reply said ACK (0x06)
  kRefused,     // the final reply said NAK (0x15): "Fail Program Download!"
  kIncomplete,  // the body did not go out whole, whatever the final reply said
  kNoAnswer,    // anything else after a successful connect; no message
  kNotConnected,
  kTooLarge,  // the image exceeds FILE_BODY_MAX; nothing was sent
};

// The steps as they happen, for a caller that reports progress.
enum class DownloadStep {
  kConnected,
  kHeaderSent,
  kReadyReply,
  kBodySent,
  kEarlyReply,  // a reply before the printer had the whole file, set aside
  kFinalReply,
};

struct DownloadResult {
  DownloadOutcome outcome;
  int connectResult;     // TCP_OK or the connect's TCP_ERR_* code
  bool readyReplyValid;  // the printer said ready, so the body went out
  long bodyBytesSent;    // bytes of the body the printer took; -1 when it was not sent
  uint8_t finalStatus;   // byte 11 of a whole final reply, else 0
  bool bodyComplete;     // the printer took the whole file
  bool bodyStalled;      // the printer stopped taking the body for 10 s (then no final wait)
  // A reply that came before the printer had the whole file: not its final reply, which
  // is the one after it (0: none came early; else its status byte, 0xFF when malformed).
  uint8_t earlyStatus = 0;
};

// `value`: the connect result, the header's byte count (-1 when its send failed), 1/0 for a
// valid ready reply, the body's byte count taken by the printer (-1 none), the early reply's
// status (0xFF when malformed), the final status.
using DownloadObserver = std::function<void(DownloadStep step, long value)>;

// Downloads `image` (as loaded when the file was chosen; it fills the header) to the
// address, sending the body from the file at `path` (UTF-8) as it is now. The link is closed on
// every ending after a successful connect. A printer whose ready reply is not valid gets no
// body, and its final reply is still waited for; a body that stalls ends the download.
[[nodiscard]] DownloadResult RunFirmwareDownload(CTcpLink* link, const std::string& address,
                                                 const std::vector<uint8_t>& image,
                                                 const std::string& path, unsigned seed,
                                                 const DownloadObserver& observer);

// Reads the file again and sends it whole, until the printer has taken it or has taken
// nothing for 10 s (CTcpLink::SendTaken). Returns what the printer took, with
// taken = -1 when nothing was sent because the file cannot be read or now holds more
// than FILE_BODY_MAX bytes.
struct BodySendResult {
  long taken;
  bool complete;               // every byte of the file was taken
  bool stalled;                // the printer stopped taking it; the connection is still open
  bool answeredEarly = false;  // the printer answered before it had the whole file
};
[[nodiscard]] BodySendResult SendFileBody(CTcpLink* link, const std::string& path);

// A printer may check a whole image before it answers: a reply wait gives it this long.
constexpr uint32_t DOWNLOAD_REPLY_WAIT_MS = 10000;

// One wait for a reply: receives exactly `length` bytes into the zeroed buffer, however the
// stream delivers them (in pieces, or together with the next reply, which stays unread). A
// receive that runs out of its 100 ms time-out (or that a signal interrupts) is made again
// until DOWNLOAD_REPLY_WAIT_MS have passed since the wait began; after each 0 (the printer
// closed its side) before any byte came, it pauses 100 ms and receives again, at most 50
// times. Count: `length` when the reply came whole, else the bytes that came when some did,
// else 0 after the fiftieth pause; the last receive's error when nothing came (in time, or
// the link failed).
[[nodiscard]] IoResult WaitForDownloadReply(CTcpLink* link, uint8_t* buffer, size_t length);

// Reads the update file at `path` (UTF-8) whole into *image: the one reader of update files,
// when one is chosen and again when its body goes out. Count: its bytes. Errors (errno
// values): ENOENT no such file, EISDIR a folder, ENODEV a device or a pipe, EFBIG more than
// FILE_BODY_MAX bytes (count: its size), else the system's error of the read.
[[nodiscard]] IoResult ReadFirmwareFile(const std::string& path, std::vector<uint8_t>* image);

// Whether a path names an update file: it contains "QNEther_v" and "bin" anywhere, case
// sensitive (folders included).
bool IsFirmwareFileName(const std::string& path);
