/*
 * Answers text-protocol datagrams for a set of simulated printers, shaping each reply by that
 * printer's faults and by the service-wide faults. HandleDatagram decodes one request under the
 * mutex and returns the replies in sending order. Search replies are built ahead of time and
 * rebuilt whenever a settings write is stored. Mirror takes over all answering when writes are
 * mirrored. Serve waits on the socket, lets the periodic sender run on each wakeup, and sends each
 * reply to the requester's address at TEXT_PORT.
 */
#include "sim/text_service.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>

#include "common/checksum32.h"
#include "common/clock.h"
#include "common/mac_text.h"

namespace {

// The longest wait between checks of the stop flag.
constexpr uint32_t SERVE_POLL_MS = 100;

// The faults that replace characters of a built reply, which is sealed again.
void SpoilFields(std::string* reply, const SimTextFaults& faults) {
  // With no field fault the reply is left exactly as built, check digits included.
  if (faults.macChars.empty() && faults.ipChars.empty() && faults.portChars.empty() &&
      faults.nulAt < 0)
    return;
  // Each replace swaps exactly as many characters as it is given, so the reply keeps its length;
  // an empty string changes nothing.
  reply->replace(TXT_POS_MAC, faults.macChars.size(), faults.macChars);
  reply->replace(TXT_POS_IP, faults.ipChars.size(), faults.ipChars);
  reply->replace(TXT_POS_PORT, faults.portChars.size(), faults.portChars);
  // A position past the reply's end is ignored.
  if (faults.nulAt >= 0 && static_cast<size_t>(faults.nulAt) < reply->size())
    (*reply)[static_cast<size_t>(faults.nulAt)] = '\0';
  // Eight upper-case hex digits plus the terminator that snprintf writes. The checksum covers the
  // body after the field changes, so a spoiled reply still passes the check.
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X",
                Checksum32(reinterpret_cast<const uint8_t*>(reply->data()) + TEXT_BODY_OFFSET,
                           TEXT_BODY_SIZE));
  reply->replace(0, 8, digits);
}

// A reply built by `build` from a filler seed, as the printer's faults shape it.
void Add(std::vector<std::string>* out, const std::function<std::string(unsigned)>& build,
         unsigned seed, const SimTextFaults& faults) {
  std::string reply = build(seed);
  SpoilFields(&reply, faults);
  if (faults.lowerCaseDigits) {
    // Lower case only spoils check digits that hold a letter: draw filler until they do.
    while (reply.find_first_of("ABCDEF") >= 8) reply = build(++seed);
    // Only the eight check digits are lowered; the rest of the reply keeps its case.
    for (size_t i = 0; i < 8; ++i)
      reply[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(reply[i])));
  }
  // Both resizes come after the check digits, so the digits stay as built. With both faults set,
  // byte 127 becomes 'z' and the reply runs on to 4000 bytes.
  if (faults.shortReply) reply.resize(TEXT_MESSAGE_SIZE - 1);
  if (faults.longReply) reply.resize(SIM_LONG_REPLY_SIZE, 'z');
  // Two identical entries make the reply go out twice, back to back.
  if (faults.replyTwice) out->push_back(reply);
  out->push_back(std::move(reply));
}

}  // namespace

TextService::TextService(std::vector<SimTextPrinter> printers, TextServiceFaults faults,
                         std::function<void(const SimTextPrinter&)> onStored)
    : m_printers(std::move(printers)), m_faults(faults), m_onStored(std::move(onStored)) {
  PrebuildSearchReplies();
  // A flood's printers: a MAC of its own each (02F1 and the number), run on to floodSize.
  m_periodic.SetFloodAnswer([size = m_faults.floodSize](uint32_t n) {
    char digits[13];
    // "02F1" and the number as eight upper-case hex digits fill the 12 MAC characters; flood
    // number 26 gives 02F10000001A.
    std::snprintf(digits, sizeof digits, "02F1%08X", static_cast<unsigned>(n));
    std::string reply =
        BuildTextInfo(TextSettings{digits, 0xC6336414, 0xFFFFFF00, 0, 9100, false}, "2.05", n);
    // Padding only lengthens: a floodSize under the built length leaves the reply whole.
    reply.resize(std::max(size, reply.size()), 'x');
    return std::vector<uint8_t>(reply.begin(), reply.end());
  });
}

void TextService::PrebuildSearchReplies() {
  m_searchReplies.clear();
  for (SimTextPrinter& printer : m_printers) {
    // The seed is one more than the count of replies built so far, so printers draw different
    // filler; a printer with replyTwice advances it by two.
    Add(
        &m_searchReplies,
        [&printer](unsigned filler) {
          return BuildTextInfo(printer.settings, printer.version, filler);
        },
        static_cast<unsigned>(m_searchReplies.size()) + 1, printer.faults);
  }
}

std::vector<std::string> TextService::HandleDatagram(const uint8_t* data, size_t length) {
  std::vector<std::string> out;
  // An invalid request gets no reply at all, not even the stray datagram.
  if (!IsValidTextRequest(data, length)) return out;
  // Only the first TEXT_MESSAGE_SIZE bytes form the request.
  const std::string request(reinterpret_cast<const char*>(data), TEXT_MESSAGE_SIZE);
  const std::string code = TextMessageCode(request);
  const std::string mac = request.substr(TXT_POS_MAC, 12);
  // The clock supplies the filler seed, so repeated requests can get differently filled replies.
  const unsigned seed = MillisecondClock();
  bool stored = false;
  // The lock is held to the end, including the m_onStored call and the rebuild of the search
  // replies, so Printers() sees a write either not yet stored or fully stored.
  std::lock_guard<std::mutex> lock(m_mutex);
  // With mirrorWrites set, neither the printers nor the other service faults take part.
  if (m_faults.mirrorWrites) return Mirror(request, seed);
  // A general search gets a copy of every printer's prebuilt replies.
  if (code == TXT_SEARCH) out = m_searchReplies;
  // The stranger's acknowledgement comes before any printer's reply, and the loop's write branch
  // is then skipped for every printer.
  if (code == TXT_SET && m_faults.strangerOnWrite)
    out.push_back(BuildTextSetAck(SIM_STRANGER_MAC_DIGITS, seed));
  for (SimTextPrinter& printer : m_printers) {
    if (code == TXT_SEARCH_MAC && SameMacText(mac, printer.settings.macDigits)) {
      // Seeds follow the count of replies so far, so two printers with one MAC get different
      // filler.
      Add(
          &out,
          [&printer](unsigned filler) {
            return BuildTextInfo(printer.settings, printer.version, filler);
          },
          seed + static_cast<unsigned>(out.size()), printer.faults);
    } else if (code == TXT_SET && !m_faults.strangerOnWrite &&
               SameMacText(mac, printer.settings.macDigits)) {
      // Only the network fields are taken; the printer keeps its own MAC digits.
      const TextSettings received = DecodeTextSet(request);
      // With keepsSettings the write is still acknowledged below, but nothing is stored or
      // reported.
      if (!printer.faults.keepsSettings) {
        printer.settings.ipAddress = received.ipAddress;
        printer.settings.subnetMask = received.subnetMask;
        printer.settings.gateway = received.gateway;
        printer.settings.port = received.port;
        printer.settings.dhcp = received.dhcp;
        if (m_onStored) m_onStored(printer);
        stored = true;
      }
      // The acknowledgement carries the printer's own MAC and goes out whether or not the settings
      // were stored.
      Add(
          &out,
          [&printer](unsigned filler) {
            return BuildTextSetAck(printer.settings.macDigits, filler);
          },
          seed, printer.faults);
    }
  }
  // A stored write changes what a search reports, so the search replies are rebuilt before the
  // lock is released.
  if (stored) PrebuildSearchReplies();
  // Junk goes only before replies: a request that gets no answer gets no junk either.
  if (m_faults.strayDatagram && !out.empty()) {
    out.insert(out.begin(), std::string(SIM_STRAY_DATAGRAM_SIZE, 'x'));
  }
  return out;
}

std::vector<std::string> TextService::Mirror(const std::string& request, unsigned seed) {
  const std::string code = TextMessageCode(request);
  const std::string mac = request.substr(TXT_POS_MAC, 12);
  if (code == TXT_SET) {
    TextSettings written = DecodeTextSet(request);
    // An earlier write to the same MAC is dropped first, so a search by that MAC reports only the
    // latest write.
    m_mirrored.erase(
        std::remove_if(m_mirrored.begin(), m_mirrored.end(),
                       [&](const TextSettings& s) { return SameMacText(s.macDigits, mac); }),
        m_mirrored.end());
    m_mirrored.push_back(written);
    // The acknowledgement echoes the MAC from the request, whichever printer it names.
    return {BuildTextSetAck(mac, seed)};
  }
  // A general search, or any other code, gets no answer from the mirroring host.
  if (code != TXT_SEARCH_MAC) return {};
  for (const TextSettings& written : m_mirrored) {
    if (SameMacText(written.macDigits, mac)) return {BuildTextInfo(written, "2.05", seed)};
  }
  return {};
}

bool TextService::Serve(SocketHandle socket, const std::atomic<bool>& stop) {
  uint8_t datagram[1500];  // larger than any request; longer ones are not requests
  while (!stop.load()) {
    const IoResult ready =
        WaitReadable(socket, m_periodic.MsUntilDue(MillisecondClock(), SERVE_POLL_MS));
    if (!ready.Ok()) return false;
    // Periodic sends go out on every wakeup, whether a datagram arrived or the wait ran out.
    m_periodic.SendDue(socket, MillisecondClock());
    // A count of zero means the wait ran out with nothing to read.
    if (ready.count == 0) continue;
    uint32_t source = 0;
    const IoResult received = ReceiveDatagram(socket, datagram, sizeof datagram, &source, nullptr);
    // A failed or empty read drops the datagram and goes back to waiting.
    if (received.count <= 0) continue;
    std::vector<std::vector<uint8_t>> repeated;
    for (const std::string& reply : HandleDatagram(datagram, static_cast<size_t>(received.count))) {
      const IoResult sent = SendDatagram(socket, reinterpret_cast<const uint8_t*>(reply.data()),
                                         reply.size(), source, TEXT_PORT);
      // A failed send is reported, and the remaining replies still go out.
      if (!sent.Ok()) {
        std::fprintf(stderr, "printer-sim: send failed: %s\n", SocketErrorText(sent.error).c_str());
      }
      if (m_periodic.RepeatsAnswers()) repeated.emplace_back(reply.begin(), reply.end());
    }
    // This is called after every datagram received, even when there are no replies to repeat.
    m_periodic.Restart(std::move(repeated), source, TEXT_PORT, MillisecondClock());
  }
  return true;
}

// The copy is taken under the lock, so it shows each printer's settings as stored.
std::vector<SimTextPrinter> TextService::Printers() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_printers;
}
