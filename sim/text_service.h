// The text-protocol side of printer-sim: printers that answer searches and settings writes
// with 128-character messages on UDP port 27700. The answer logic (HandleDatagram) is pure;
// Serve runs it on a socket. Printers() may be called from any thread.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "common/socket_port.h"
#include "sim/periodic_sends.h"
#include "sim/sim_printer.h"
#include "textproto/text_message.h"

// What a text printer sends as its version with the fault hostile-text or hostile-lines
// ("M.mm" becomes the characters at positions 61 to 64; a receiver reads 62 as "."): a
// formula's "=", a double quote and a comma; a byte above ASCII, CR and LF. Its MAC stays a
// MAC, as a receiver takes no other.
constexpr const char* SIM_HOSTILE_VERSION = "=.\",";
constexpr const char* SIM_HOSTILE_LINES_VERSION = "\xE9.\r\n";
// The MAC digits of the stranger that acknowledges text writes meant for others.
constexpr const char* SIM_STRANGER_MAC_DIGITS = "02EEEEEEEEEE";

// The length of a long reply: its first 128 bytes are the message, the rest is text that a
// receiver does not read.
constexpr size_t SIM_LONG_REPLY_SIZE = 4000;

struct SimTextFaults {
  bool lowerCaseDigits = false;  // replies carry lower-case check digits (invalid)
  bool shortReply = false;       // replies are 127 bytes long
  bool longReply = false;        // replies run on to SIM_LONG_REPLY_SIZE bytes
  bool replyTwice = false;       // every reply is sent twice
  bool keepsSettings = false;    // acknowledges a settings write and keeps its settings
  // Characters sent in place of the MAC (12), IP address (8) and port (4) fields when not
  // empty, and a NUL byte at this position of every reply (-1: none); the check digits stay
  // valid.
  std::string macChars;
  std::string ipChars;
  std::string portChars;
  int nulAt = -1;
};

// Faults of the text service as a whole, beside each printer's own.
struct TextServiceFaults {
  // SIM_STRAY_DATAGRAM_SIZE bytes of junk precede the replies to every request answered.
  bool strayDatagram = false;
  // A stranger (MAC 02EEEEEEEEEE) acknowledges every settings write; the printer the write is
  // for keeps its settings and stays silent.
  bool strangerOnWrite = false;
  // Acknowledges every settings write and answers a search by that MAC with the values
  // written, whichever printer it is meant for: a host that mirrors writes.
  bool mirrorWrites = false;
  // The size of a flood's replies (PeriodicFaults::floodCount): 128, or more for text that
  // runs on past the message (up to the largest datagram, 65,507 bytes).
  size_t floodSize = TEXT_MESSAGE_SIZE;
};

struct SimTextPrinter {
  TextSettings settings;  // macDigits as the printer sends them
  std::string version;    // "2.05", or empty for none
  SimTextFaults faults;
};

class TextService {
 public:
  // The replies to a search are built here, before any request comes, and again after
  // each stored setting.
  TextService(std::vector<SimTextPrinter> printers, TextServiceFaults faults,
              std::function<void(const SimTextPrinter&)> onStored);
  // Replies repeated and junk sent periodically by Serve (none unless set before it runs).
  void SetPeriodicFaults(PeriodicFaults faults) { m_periodic.SetFaults(faults); }

  // The replies to one received datagram, in sending order.
  std::vector<std::string> HandleDatagram(const uint8_t* data, size_t length);
  // Answers requests on `socket` (bound to TEXT_PORT), each to TEXT_PORT of its sender,
  // back to back, until `stop` is set (checked every 100 ms). Returns false if the socket
  // fails.
  [[nodiscard]] bool Serve(SocketHandle socket, const std::atomic<bool>& stop);
  std::vector<SimTextPrinter> Printers() const;

 private:
  void PrebuildSearchReplies();
  // The mirroring host's answers to one request (with m_mutex held).
  std::vector<std::string> Mirror(const std::string& request, unsigned seed);

  mutable std::mutex m_mutex;
  std::vector<SimTextPrinter> m_printers;
  TextServiceFaults m_faults;
  std::function<void(const SimTextPrinter&)> m_onStored;
  std::vector<std::string> m_searchReplies;  // every printer's replies to a search
  std::vector<TextSettings> m_mirrored;      // the writes a mirroring host has answered
  PeriodicSends m_periodic;
};
