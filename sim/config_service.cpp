/*
 * Plays the printers' side of the configuration protocol. BuildConfigReply assembles a reply
 * datagram: the header, then the enciphered identity and record elements. HandleDatagram vets a
 * request's header and hands searches to AnswerSearch and settings writes to AnswerWrite. Serve
 * runs that on a socket, holding each answer until its delay has passed. Search answers are built
 * at construction and again after each write answered with status 0. m_mutex guards the printers'
 * records and those prebuilt answers, so Printers() can read them from another thread while Serve
 * runs.
 */
#include "sim/config_service.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "common/clock.h"
#include "protocol/config_crc16.h"
#include "protocol/elements.h"
#include "protocol/exchange.h"
#include "protocol/payload_cipher.h"

namespace {

// Upper bound on each wait in Serve, so `stop` is looked at no less often than this.
constexpr uint32_t SERVE_POLL_MS = 100;
constexpr size_t IDENTITY_ELEMENT_SIZE = 20;  // 12 data bytes, 2 padding, 6 overhead

}  // namespace

std::vector<uint8_t> BuildConfigReply(const PrinterInfo& stored, uint8_t operation, uint8_t flags,
                                      uint8_t status, const SimFaults& faults) {
  PrinterInfo record = stored;
  // Only the copy being sent loses its password; the stored record keeps it.
  if (faults.hidesPassword) std::memset(record.password, 0, PASSWORD_SIZE);
  ConfigHeader header{};
  std::memcpy(header.magic, CONFIG_MAGIC, sizeof CONFIG_MAGIC);
  header.headerCode = HEADER_CODE;
  header.flags = flags;
  header.operation = operation;
  header.status = status;
  // The header carries the record's MAC even when the headerOnly fault leaves out the payload; the
  // check word then stays 0 from the zeroed header.
  std::memcpy(header.mac, record.mac, MAC_SIZE);

  // Sized for the header plus the largest identity element and record encoding; it is cut to what
  // was written before returning.
  std::vector<uint8_t> datagram(CONFIG_HEADER_SIZE + IDENTITY_ELEMENT_SIZE + MAX_RECORD_ENCODING);
  size_t payloadLength = 0;
  if (!faults.headerOnly) {
    uint8_t* payload = datagram.data() + CONFIG_HEADER_SIZE;
    ByteWriter out(payload, datagram.size() - CONFIG_HEADER_SIZE);
    // 12 bytes: the MAC, then identityTail.
    uint8_t identity[12];
    std::memcpy(identity, record.mac, MAC_SIZE);
    std::memcpy(identity + MAC_SIZE, record.identityTail, sizeof record.identityTail);
    // The buffer holds the largest identity and record: both always fit.
    (void)EncodeElement(&out, ELEM_IDENTITY, 0, identity, sizeof identity);
    (void)EncodeRecord(record, &out);
    payloadLength = out.Written();
    // The check word is taken over the plain payload before the badCheckWord fault flips the last
    // byte, so that byte no longer matches the word once deciphered.
    header.checkWord = ConfigCrc16(payload, payloadLength);
    if (faults.badCheckWord) payload[payloadLength - 1] ^= 0x5A;
    // Enciphered in place, keyed by the check word the header carries; the same call with that
    // word deciphers it, as AnswerWrite does with a request.
    CryptPayload(header.checkWord, payload, payload, payloadLength);
  }
  // The header is encoded last because its check word exists only once the payload is done.
  ByteWriter headerOut(datagram.data(), CONFIG_HEADER_SIZE);
  (void)EncodeConfigHeader(header, &headerOut);
  datagram.resize(CONFIG_HEADER_SIZE + payloadLength);
  return datagram;
}

namespace {

// With replyTwice a copy is queued before the original, both with the same delay.
void Schedule(std::vector<OutgoingDatagram>* out, std::vector<uint8_t> bytes,
              const SimFaults& faults) {
  if (faults.replyTwice) out->push_back({bytes, faults.replyDelayMs});
  out->push_back({std::move(bytes), faults.replyDelayMs});
}

}  // namespace

ConfigService::ConfigService(std::vector<SimPrinter> printers, ConfigServiceFaults faults,
                             std::function<void(const PrinterInfo&)> onStored)
    : m_printers(std::move(printers)), m_faults(faults), m_onStored(std::move(onStored)) {
  PrebuildSearchAnswers();
  // A flood's printers: one record, a MAC of its own each (02:F1 and the number).
  m_periodic.SetFloodAnswer([](uint32_t n) {
    SimPrinterSettings settings{};
    // n goes big-endian into the last four bytes: n = 258 gives 02:F1:00:00:01:02.
    const uint8_t mac[MAC_SIZE] = {0x02,
                                   0xF1,
                                   static_cast<uint8_t>(n >> 24),
                                   static_cast<uint8_t>(n >> 16),
                                   static_cast<uint8_t>(n >> 8),
                                   static_cast<uint8_t>(n)};
    std::memcpy(settings.mac, mac, MAC_SIZE);
    settings.ipAddress = 0x0A6433C6;  // 198.51.100.10
    settings.subnetMask = 0x00FFFFFF;
    settings.port = 9100;
    settings.modelCode = MODEL_BLOCK38;
    return BuildConfigReply(MakeSimPrinter(settings).record, OP_SEARCH, FLAG_REPLY, 0, SimFaults{});
  });
}

// Broadcast searches are answered with FLAG_REPLY alone, directed ones with FLAG_DIRECTED added.
void ConfigService::PrebuildSearchAnswers() {
  m_broadcastAnswers = BuildSearchAnswers(OP_SEARCH, FLAG_REPLY);
  m_directedAnswers = BuildSearchAnswers(OP_SEARCH_DIRECTED, FLAG_REPLY | FLAG_DIRECTED);
}

std::vector<OutgoingDatagram> ConfigService::HandleDatagram(const uint8_t* data, size_t length) {
  // Serve's buffer is one byte larger than RECEIVE_BUFFER_SIZE, so an oversized datagram arrives
  // longer than that and is dropped here rather than read cut short.
  if (length < CONFIG_HEADER_SIZE || length > RECEIVE_BUFFER_SIZE) return {};
  ByteReader reader(data, length);
  ConfigHeader request{};
  if (!DecodeConfigHeader(&reader, &request)) return {};
  // Only requests count: right magic, request flag set, reply flag clear. Replies, including other
  // printers' answers, get nothing.
  if (std::memcmp(request.magic, CONFIG_MAGIC, sizeof CONFIG_MAGIC) != 0 ||
      (request.flags & FLAG_REQUEST) == 0 || (request.flags & FLAG_REPLY) != 0) {
    return {};
  }
  std::vector<OutgoingDatagram> out;
  // Any other operation gets no answer.
  if (request.operation == OP_SEARCH || request.operation == OP_SEARCH_DIRECTED) {
    out = AnswerSearch(request);
  } else if (request.operation == OP_SET) {
    out = AnswerWrite(request, data + CONFIG_HEADER_SIZE, length - CONFIG_HEADER_SIZE);
  }
  // The junk goes first with no delay, and only when something would be answered.
  if (m_faults.strayDatagram && !out.empty()) {
    out.insert(out.begin(), {std::vector<uint8_t>(SIM_STRAY_DATAGRAM_SIZE, 'x'), 0});
  }
  return out;
}

std::vector<OutgoingDatagram> ConfigService::AnswerSearch(const ConfigHeader& request) {
  // The reply keeps the request's directed bit.
  const uint8_t flags = static_cast<uint8_t>(FLAG_REPLY | (request.flags & FLAG_DIRECTED));
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_faults.mirrorWrites) return {};  // a mirroring host answers writes only
  // A plain search and a directed search with its directed bit get the prebuilt answers; any other
  // mix of operation and bit gets answers built for those flags.
  if (request.operation == OP_SEARCH && flags == FLAG_REPLY) return m_broadcastAnswers;
  if (request.operation == OP_SEARCH_DIRECTED && (flags & FLAG_DIRECTED) != 0)
    return m_directedAnswers;
  return BuildSearchAnswers(request.operation, flags);
}

std::vector<OutgoingDatagram> ConfigService::BuildSearchAnswers(uint8_t operation,
                                                                uint8_t flags) const {
  std::vector<OutgoingDatagram> out;
  for (const SimPrinter& printer : m_printers) {
    // Silent printers are left out.
    if (printer.faults.silent) continue;
    Schedule(&out, BuildConfigReply(printer.record, operation, flags, 0, printer.faults),
             printer.faults);
  }
  // The stable sort keeps the printers' order among equal delays, so this order is the sending
  // order.
  std::stable_sort(
      out.begin(), out.end(),
      [](const OutgoingDatagram& a, const OutgoingDatagram& b) { return a.delayMs < b.delayMs; });
  return out;
}

std::vector<OutgoingDatagram> ConfigService::AnswerWrite(const ConfigHeader& request,
                                                         const uint8_t* payload,
                                                         size_t payloadLength) {
  std::vector<OutgoingDatagram> out;
  const uint8_t flags = static_cast<uint8_t>(FLAG_REPLY | (request.flags & FLAG_DIRECTED));
  // The stranger answers before the payload is even deciphered, with delay 0.
  if (m_faults.strangerOnWrite) {
    PrinterInfo stranger{};
    std::memcpy(stranger.mac, SIM_STRANGER_MAC, MAC_SIZE);
    out.push_back(
        {BuildConfigReply(stranger, OP_SET, flags, m_faults.strangerStatus, SimFaults{}), 0});
  }
  // Deciphered in a copy, leaving the received bytes as they were.
  std::vector<uint8_t> plain(payload, payload + payloadLength);
  CryptPayload(request.checkWord, plain.data(), plain.data(), plain.size());
  PrinterInfo received{};
  // A payload that does not decode gets only the stranger's answer, if any.
  if (!DecodeElements(plain.data(), plain.size(), &received)) return out;
  // A mirroring host answers under the request's MAC with the written record and status 0, storing
  // nothing.
  if (m_faults.mirrorWrites) {
    std::memcpy(received.mac, request.mac, MAC_SIZE);
    out.push_back({BuildConfigReply(received, OP_SET, flags, 0, SimFaults{}), 0});
    return out;
  }

  std::lock_guard<std::mutex> lock(m_mutex);
  // The target is picked by the header's MAC; an unknown MAC, silent or silentOnWrite means no
  // answer from it.
  const auto target = std::find_if(m_printers.begin(), m_printers.end(), [&](const SimPrinter& p) {
    return std::memcmp(p.record.mac, request.mac, MAC_SIZE) == 0;
  });
  if (target == m_printers.end() || target->faults.silent || target->faults.silentOnWrite)
    return out;

  PrinterInfo& stored = target->record;
  // An all-zero stored password means none is set: any sent password is accepted.
  const bool passwordSet = std::any_of(std::begin(stored.password), std::end(stored.password),
                                       [](uint8_t b) { return b != 0; });
  uint8_t status = 0;
  // A password mismatch wins over a forced writeStatus, which wins over storing. keepsSettings
  // answers 0 without storing, and a refused write answers with the unchanged record.
  if (passwordSet && std::memcmp(stored.password, received.password, PASSWORD_SIZE) != 0) {
    status = STATUS_PASSWORD_MISMATCH;
  } else if (target->faults.writeStatus != 0) {
    status = target->faults.writeStatus;
  } else if (!target->faults.keepsSettings) {
    // MAC and identityTail stay the stored printer's; everything else comes from the request.
    std::memcpy(received.mac, stored.mac, MAC_SIZE);
    std::memcpy(received.identityTail, stored.identityTail, sizeof stored.identityTail);
    stored = received;
    // The callback runs with m_mutex held.
    if (m_onStored) m_onStored(stored);
  }
  SimFaults answerFaults = target->faults;
  // headerOnlyOnWrite cuts only write answers to the header.
  answerFaults.headerOnly = answerFaults.headerOnly || answerFaults.headerOnlyOnWrite;
  const std::vector<uint8_t> answer = BuildConfigReply(stored, OP_SET, flags, status, answerFaults);
  // After status 0 the prebuilt search answers are rebuilt, so the next search shows the new
  // record.
  if (status == 0) PrebuildSearchAnswers();
  Schedule(&out, answer, target->faults);
  return out;
}

bool ConfigService::Serve(SocketHandle socket, const std::atomic<bool>& stop) {
  struct Pending {
    std::vector<uint8_t> bytes;
    uint32_t address;
    uint16_t port;
  };
  std::multimap<uint32_t, Pending> pending;  // by due time on the millisecond clock
  // One byte over RECEIVE_BUFFER_SIZE so HandleDatagram can tell an oversized datagram from a full
  // one.
  uint8_t datagram[RECEIVE_BUFFER_SIZE + 1];
  while (!stop.load()) {
    uint32_t wait = m_periodic.MsUntilDue(MillisecondClock(), SERVE_POLL_MS);
    if (!pending.empty()) {
      // The difference is read as signed, so a due time already passed on the wrapping clock waits
      // 0: due 10 with now 12 gives -2.
      const uint32_t untilDue = pending.begin()->first - MillisecondClock();
      wait = static_cast<int32_t>(untilDue) <= 0 ? 0 : std::min(wait, untilDue);
    }
    const IoResult ready = WaitReadable(socket, wait);
    // A socket failure ends serving with false.
    if (!ready.Ok()) return false;
    if (ready.count == 1) {
      uint32_t source = 0;
      uint16_t sourcePort = 0;
      const IoResult received =
          ReceiveDatagram(socket, datagram, sizeof datagram, &source, &sourcePort);
      if (received.count > 0) {
        const uint32_t now = MillisecondClock();
        std::vector<std::vector<uint8_t>> repeated;
        for (OutgoingDatagram& answer :
             HandleDatagram(datagram, static_cast<size_t>(received.count))) {
          if (m_periodic.RepeatsAnswers()) repeated.push_back(answer.bytes);
          // Each answer is due at arrival plus its delay and goes to the request's source. The
          // multimap keeps equal due times in insertion order.
          pending.emplace(now + answer.delayMs,
                          Pending{std::move(answer.bytes), source, sourcePort});
        }
        // Every received datagram restarts the periodic sends, even one that got no answers,
        // replacing what is repeated and to whom.
        m_periodic.Restart(std::move(repeated), source, sourcePort, now);
      }
    }
    m_periodic.SendDue(socket, MillisecondClock());
    while (!pending.empty() &&
           static_cast<int32_t>(pending.begin()->first - MillisecondClock()) <= 0) {
      const Pending& due = pending.begin()->second;
      const IoResult sent =
          SendDatagram(socket, due.bytes.data(), due.bytes.size(), due.address, due.port);
      // A failed send is reported and dropped; serving goes on.
      if (!sent.Ok()) {
        std::fprintf(stderr, "printer-sim: send failed: %s\n", SocketErrorText(sent.error).c_str());
      }
      pending.erase(pending.begin());
    }
  }
  return true;
}

std::vector<PrinterInfo> ConfigService::Printers() const {
  // Records are copied under the lock, since a write on Serve's thread may replace them.
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<PrinterInfo> records;
  for (const SimPrinter& printer : m_printers) records.push_back(printer.record);
  return records;
}
