#include "sim/tcp_services.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include "common/checksum32.h"
#include "common/clock.h"
#include "tcp/download_header.h"

namespace {

constexpr uint32_t POLL_MS = 100;
constexpr uint32_t BODY_TIMEOUT_MS = 10000;  // a body that stops arriving this long is given up
// Between a NAK ready reply and the final one, which the client cannot ask for: long enough
// for the client to take the first in a receive of its own.
constexpr uint32_t REPLY_GAP_MS = 200;
// Between the pieces of a split reply: long enough for each to arrive in a segment of its
// own and be received alone.
constexpr uint32_t PIECE_GAP_MS = 30;
// How long a download that stalls its body holds the connection at most, and how long an
// early ACK is followed by nothing before the reset.
constexpr uint32_t STALL_HOLD_MS = 60000;
constexpr uint32_t EARLY_ACK_HOLD_MS = 500;

// The next connection on the listener, or INVALID_SOCKET_HANDLE after a quiet poll.
SocketHandle AcceptWithin(SocketHandle listener, uint32_t milliseconds) {
  if (WaitReadable(listener, milliseconds).count != 1) return INVALID_SOCKET_HANDLE;
  return AcceptConnection(listener);
}

// Receives exactly `length` bytes unless the peer closes or goes quiet; returns the count.
size_t ReceiveAll(SocketHandle connection, uint8_t* buffer, size_t length) {
  size_t got = 0;
  while (got < length) {
    if (WaitReadable(connection, BODY_TIMEOUT_MS).count != 1) break;
    const IoResult received = ReceiveStream(connection, buffer + got, length - got);
    if (received.count <= 0) break;
    got += static_cast<size_t>(received.count);
  }
  return got;
}

// Sleeps `milliseconds` in short steps; false as soon as `stop` is set.
bool PauseUnlessStopped(uint32_t milliseconds, const std::atomic<bool>& stop) {
  const uint32_t start = MillisecondClock();
  while (MillisecondClock() - start < milliseconds) {
    if (stop.load()) return false;
    const uint32_t left = milliseconds - (MillisecondClock() - start);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, POLL_MS)));
  }
  return !stop.load();
}

// Keeps the connection's receive buffer at its smallest, so that the kernel cannot take a
// body in for a service that stops reading it: the client's send then stays unfinished.
void LimitReceiveBuffer(SocketHandle connection) {
  const int smallest = 1;  // raised to the system's minimum
  if (!SetReceiveBufferSize(connection, smallest)) {
    std::fprintf(stderr, "printer-sim: SO_RCVBUF: %s\n",
                 SocketErrorText(LastSocketError()).c_str());
  }
}

// Ends the connection with a reset rather than an orderly close.
void ResetOnClose(SocketHandle connection) {
  if (!SetResetOnClose(connection)) {
    std::fprintf(stderr, "printer-sim: SO_LINGER: %s\n",
                 SocketErrorText(LastSocketError()).c_str());
  }
}

// Receives until the peer closes or `stop` is set, handing each block to `take`.
void ReceiveUntilClosed(SocketHandle connection, const std::atomic<bool>& stop,
                        const std::function<void(const uint8_t*, size_t)>& take) {
  uint8_t buffer[4096];
  while (!stop.load()) {
    const IoResult ready = WaitReadable(connection, POLL_MS);
    if (!ready.Ok()) return;
    if (ready.count == 0) continue;
    const IoResult received = ReceiveStream(connection, buffer, sizeof buffer);
    if (received.count <= 0) return;
    take(buffer, static_cast<size_t>(received.count));
  }
}

}  // namespace

void DownloadService::Serve(SocketHandle listener, const std::atomic<bool>& stop) {
  while (!stop.load()) {
    const SocketHandle connection = AcceptWithin(listener, POLL_MS);
    if (connection == INVALID_SOCKET_HANDLE) continue;
    if (m_faults.unanswered) {
      ReceiveUntilClosed(connection, stop, [](const uint8_t*, size_t) {});
    } else {
      ServeConnection(connection, stop);
    }
    CloseSocket(connection);
  }
}

bool DownloadService::SendReply(SocketHandle connection, const uint8_t* bytes,
                                size_t length) const {
  const size_t piece = m_faults.splitReplies == 0 ? length : m_faults.splitReplies;
  for (size_t at = 0; at < length; at += piece) {
    if (at > 0) std::this_thread::sleep_for(std::chrono::milliseconds(PIECE_GAP_MS));
    const size_t count = std::min(piece, length - at);
    const IoResult sent = SendStream(connection, bytes + at, count);
    if (sent.count != static_cast<long>(count)) {
      // A failure is reported on standard error (the client may be gone).
      std::fprintf(stderr, "printer-sim: download reply not sent: %s\n",
                   SocketErrorText(sent.error).c_str());
      return false;
    }
  }
  return true;
}

void DownloadService::ServeConnection(SocketHandle connection, const std::atomic<bool>& stop) {
  DownloadRecord record{false, 0, 0, 0};
  if (m_faults.cutBody || m_faults.stallBody || m_faults.earlyAck) LimitReceiveBuffer(connection);
  uint8_t header[DOWNLOAD_HEADER_SIZE];
  uint32_t checksum = 0;
  record.headerValid =
      ReceiveAll(connection, header, sizeof header) == sizeof header &&
      ParseDownloadHeader(header, sizeof header, &record.announcedLength, &checksum);
  if (record.headerValid && PauseUnlessStopped(m_faults.readyDelayMs, stop)) {
    FillerGenerator random(MillisecondClock());
    const DownloadReply ready =
        BuildDownloadReply(m_faults.nakReady ? REPLY_NAK : REPLY_READY, &random);
    if (m_faults.joinReplies) {
      // Both NAKs in one send: the client receives them together.
      std::vector<uint8_t> both(ready.begin(), ready.end());
      const DownloadReply final = BuildDownloadReply(REPLY_NAK, &random);
      both.insert(both.end(), final.begin(), final.end());
      record.finalStatus = REPLY_NAK;
      (void)SendReply(connection, both.data(), both.size());
    } else if (SendReply(connection, ready.data(), ready.size())) {
      TakeBodyAndAnswer(connection, checksum, &random, stop, &record);
    }
  }
  Record(record);
}

void DownloadService::TakeBodyAndAnswer(SocketHandle connection, uint32_t checksum,
                                        FillerGenerator* random, const std::atomic<bool>& stop,
                                        DownloadRecord* record) {
  record->finalStatus = REPLY_NAK;
  if (m_faults.stallBody) {
    (void)PauseUnlessStopped(STALL_HOLD_MS, stop);  // nothing read
    return;
  }
  if (m_faults.earlyAck) {
    std::this_thread::sleep_for(std::chrono::milliseconds(REPLY_GAP_MS));
    record->finalStatus = REPLY_ACK;
    const DownloadReply ack = BuildDownloadReply(REPLY_ACK, random);
    if (SendReply(connection, ack.data(), ack.size())) {
      (void)PauseUnlessStopped(EARLY_ACK_HOLD_MS, stop);
    }
    ResetOnClose(connection);  // nothing of the body was read
    return;
  }
  if (m_faults.earlyAckThenNak) {
    std::this_thread::sleep_for(std::chrono::milliseconds(REPLY_GAP_MS));
    const DownloadReply ack = BuildDownloadReply(REPLY_ACK, random);
    if (!SendReply(connection, ack.data(), ack.size())) return;
  }
  if (m_faults.nakReady) {
    std::this_thread::sleep_for(std::chrono::milliseconds(REPLY_GAP_MS));
  } else if (record->announcedLength <= FILE_BODY_MAX) {
    std::vector<uint8_t> image(record->announcedLength);
    const size_t wanted =
        m_faults.cutBody ? std::min(image.size(), SIM_CUT_BODY_BYTES) : image.size();
    record->receivedLength = ReceiveAll(connection, image.data(), wanted);
    if (m_faults.cutBody) {
      ResetOnClose(connection);
      return;
    }
    if (record->receivedLength == image.size() && !m_faults.earlyAckThenNak &&
        Checksum32(image.data(), image.size()) == checksum) {
      record->finalStatus = REPLY_ACK;
    }
  }
  if (!PauseUnlessStopped(m_faults.finalDelayMs, stop)) return;
  DownloadReply final = BuildDownloadReply(record->finalStatus, random);
  if (m_faults.badByte6) final[6] ^= 0xFF;
  std::vector<uint8_t> sent(final.begin(), final.end());
  sent.resize(static_cast<size_t>(m_faults.finalLength), 0);
  (void)SendReply(connection, sent.data(), sent.size());  // the last step either way
}

void DownloadService::Record(const DownloadRecord& record) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_downloads.push_back(record);
}

std::vector<DownloadRecord> DownloadService::Downloads() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_downloads;
}

void PrintService::Serve(SocketHandle listener, const std::atomic<bool>& stop) {
  while (!stop.load()) {
    const SocketHandle connection = AcceptWithin(listener, POLL_MS);
    if (connection == INVALID_SOCKET_HANDLE) continue;
    if (m_bResetAtOnce) {
      ResetOnClose(connection);
      CloseSocket(connection);
      continue;
    }
    std::string page;
    ReceiveUntilClosed(connection, stop, [&page](const uint8_t* data, size_t length) {
      page.append(reinterpret_cast<const char*>(data), length);
    });
    CloseSocket(connection);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pages.push_back(page);
  }
}

std::vector<std::string> PrintService::Pages() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_pages;
}
