#include "textproto/text_message.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/byte_reader.h"
#include "common/checksum32.h"

namespace {

// The 128 characters of a message read through the bounds-checked reader, or nullptr when
// the text is shorter: every decoder below reads its fields from these characters only.
const char* WholeMessage(const std::string& text) {
  ByteReader reader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return reinterpret_cast<const char*>(reader.Peek(TEXT_MESSAGE_SIZE));
}

// A message of filler whose check digits are still to be written.
std::string FillerMessage(unsigned seed) {
  std::srand(seed);
  std::string message(TEXT_MESSAGE_SIZE, ' ');
  for (size_t i = TEXT_BODY_OFFSET; i < TEXT_MESSAGE_SIZE; ++i) {
    message[i] = static_cast<char>(std::rand() % 96 + 32);
  }
  return message;
}

void Put(std::string* message, size_t position, const std::string& text) {
  message->replace(position, text.size(), text);
}

std::string AddressDigits(uint32_t address) {
  char text[9];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", (address >> 24) & 0xFF,
                (address >> 16) & 0xFF, (address >> 8) & 0xFF, address & 0xFF);
  return text;
}

// The port as an information reply carries it: the low byte's two digits, then the high's.
std::string ReplyPortDigits(uint16_t port) {
  char text[5];
  std::snprintf(text, sizeof text, "%02X%02X", port & 0xFF, port >> 8);
  return text;
}

void PutSettings(std::string* message, const TextSettings& settings,
                 const std::string& portDigits) {
  Put(message, TXT_POS_IP, AddressDigits(settings.ipAddress));
  Put(message, TXT_POS_MASK, AddressDigits(settings.subnetMask));
  Put(message, TXT_POS_GATEWAY, AddressDigits(settings.gateway));
  Put(message, TXT_POS_PORT, portDigits);
  (*message)[TXT_POS_DHCP] = settings.dhcp ? '1' : '0';
}

std::string CheckDigits(const std::string& message, bool upperCase) {
  const uint32_t sum = Checksum32(
      reinterpret_cast<const uint8_t*>(message.data()) + TEXT_BODY_OFFSET, TEXT_BODY_SIZE);
  char digits[9];
  std::snprintf(digits, sizeof digits, upperCase ? "%08X" : "%08x", sum);
  return digits;
}

std::string Seal(std::string message, bool upperCase) {
  Put(&message, 0, CheckDigits(message, upperCase));
  return message;
}

bool HasCheckDigits(const uint8_t* data, size_t length, bool upperCase) {
  const uint8_t* bytes = ByteReader(data, length).Peek(TEXT_MESSAGE_SIZE);
  if (bytes == nullptr) return false;
  const std::string message(reinterpret_cast<const char*>(bytes), TEXT_MESSAGE_SIZE);
  return message.compare(0, 8, CheckDigits(message, upperCase)) == 0;
}

uint8_t Nibble(uint8_t digit) {
  if (digit >= '0' && digit <= '9') return static_cast<uint8_t>(digit - '0');
  if (digit >= 'A' && digit <= 'F') return static_cast<uint8_t>(digit - 'A' + 10);
  if (digit >= 'a' && digit <= 'f') return static_cast<uint8_t>(digit - 'a' + 10);
  return 0;
}

// The N bytes that the 2 * N hexadecimal digits at `position` of a whole message stand
// for, the first digit of each pair giving the high four bits; a character that is no
// hexadecimal digit counts as 0. All zero for a field that does not lie inside the message.
template <size_t N>
std::array<uint8_t, N> HexField(const char* message, size_t position) {
  std::array<uint8_t, N> bytes{};
  ByteReader digits(reinterpret_cast<const uint8_t*>(message), TEXT_MESSAGE_SIZE);
  if (!digits.Skip(position)) return {};
  for (uint8_t& byte : bytes) {
    uint8_t high = 0;
    uint8_t low = 0;
    if (!digits.ReadU8(&high) || !digits.ReadU8(&low)) return {};
    byte = static_cast<uint8_t>((Nibble(high) << 4) | Nibble(low));
  }
  return bytes;
}

uint32_t DecodeAddress(const char* message, size_t position) {
  return LoadBe32(HexField<4>(message, position).data());
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Whether the `count` characters at `position` of a whole message are hexadecimal digits.
bool AllHexDigits(const uint8_t* message, size_t position, size_t count) {
  for (size_t i = position; i < position + count; ++i) {
    if (!IsHexDigit(static_cast<char>(message[i]))) return false;
  }
  return true;
}

// Characters compare as signed bytes, so one above 127 is below every digit.
bool AtLeast(char c, char digit) {
  return static_cast<signed char>(c) >= static_cast<signed char>(digit);
}

}  // namespace

std::string BuildTextSearch(unsigned seed) {
  std::string message = FillerMessage(seed);
  Put(&message, TXT_POS_CODE, TXT_SEARCH);
  return Seal(message, false);
}

std::string BuildTextSearchMac(const std::string& macDigits, unsigned seed) {
  std::string message = FillerMessage(seed);
  Put(&message, TXT_POS_CODE, TXT_SEARCH_MAC);
  Put(&message, TXT_POS_MAC, macDigits.substr(0, 12));
  return Seal(message, false);
}

std::string BuildTextSet(const TextSettings& settings, unsigned seed) {
  std::string message = FillerMessage(seed);
  Put(&message, TXT_POS_CODE, TXT_SET);
  Put(&message, TXT_POS_MAC, settings.macDigits.substr(0, 12));
  char port[5];
  std::snprintf(port, sizeof port, "%04X", settings.port);
  PutSettings(&message, settings, port);
  return Seal(message, false);
}

std::string BuildTextInfo(const TextSettings& settings, const std::string& version, unsigned seed) {
  std::string message = FillerMessage(seed);
  Put(&message, TXT_POS_CODE, TXT_INFO);
  Put(&message, TXT_POS_MAC, settings.macDigits.substr(0, 12));
  PutSettings(&message, settings, ReplyPortDigits(settings.port));
  if (version.size() == 4) {  // "M.mm" as " M.mm0"
    Put(&message, TXT_POS_VERSION, " " + version + "0");
  } else {
    message[TXT_POS_VERSION] = 'x';  // no version: position 60 is not a space
  }
  return Seal(message, true);
}

std::string BuildTextSetAck(const std::string& macDigits, unsigned seed) {
  std::string message = FillerMessage(seed);
  Put(&message, TXT_POS_CODE, TXT_SET_ACK);
  Put(&message, TXT_POS_MAC, macDigits.substr(0, 12));
  return Seal(message, true);
}

bool IsValidTextReply(const uint8_t* data, size_t length) {
  return HasCheckDigits(data, length, true);
}

size_t AcceptTextReply(const uint8_t* datagram, size_t length) {
  if (length == 0) return 0;
  const auto* end = static_cast<const uint8_t*>(std::memchr(datagram, 0, length));
  const size_t textLength = end != nullptr ? static_cast<size_t>(end - datagram) : length;
  // A text longer than a message is no reply: nobody keeps what a sender runs on with.
  if (textLength != TEXT_MESSAGE_SIZE || !IsValidTextReply(datagram, textLength)) return 0;
  // Every reply names its printer by MAC: twelve hexadecimal digits in either case, as
  // printers send them, or the reply names no printer at all.
  if (!AllHexDigits(datagram, TXT_POS_MAC, 12)) return 0;
  if (std::memcmp(datagram + TXT_POS_CODE, TXT_INFO, 2) == 0 &&
      !AllHexDigits(datagram, TXT_POS_IP, TXT_POS_PORT + 4 - TXT_POS_IP)) {
    return 0;
  }
  return textLength;
}

bool IsValidTextRequest(const uint8_t* data, size_t length) {
  return HasCheckDigits(data, length, false);
}

std::string TextMessageCode(const std::string& message) {
  ByteReader reader(reinterpret_cast<const uint8_t*>(message.data()), message.size());
  if (!reader.Skip(TXT_POS_CODE)) return "";
  const char* code = reinterpret_cast<const char*>(reader.Peek(2));
  return code != nullptr ? std::string(code, 2) : "";
}

TextInfo DecodeTextInfo(const std::string& reply) {
  TextInfo info{};
  const char* m = WholeMessage(reply);
  if (m == nullptr) return info;
  for (int pair = 0; pair < 6; ++pair) {
    if (pair > 0) info.macText += ':';
    info.macText.append(m + TXT_POS_MAC + 2 * pair, 2);
  }
  info.ipAddress = DecodeAddress(m, TXT_POS_IP);
  info.subnetMask = DecodeAddress(m, TXT_POS_MASK);
  info.gateway = DecodeAddress(m, TXT_POS_GATEWAY);
  info.port = LoadLe16(HexField<2>(m, TXT_POS_PORT).data());  // low byte's digits first
  info.dhcp = m[TXT_POS_DHCP] == '1';
  const char* v = m + TXT_POS_VERSION;
  info.hasVersion = v[0] == ' ' && v[5] == '0';
  if (info.hasVersion) info.version = std::string{v[0], v[1], '.', v[3], v[4]};
  info.dhcpSupported =
      AtLeast(v[1], '2') && (AtLeast(v[3], '1') || (AtLeast(v[3], '0') && AtLeast(v[4], '5')));
  return info;
}

TextSettings DecodeTextSet(const std::string& request) {
  TextSettings settings{};
  const char* m = WholeMessage(request);
  if (m == nullptr) return settings;
  settings.macDigits.assign(m + TXT_POS_MAC, 12);
  settings.ipAddress = DecodeAddress(m, TXT_POS_IP);
  settings.subnetMask = DecodeAddress(m, TXT_POS_MASK);
  settings.gateway = DecodeAddress(m, TXT_POS_GATEWAY);
  const std::array<uint8_t, 2> port = HexField<2>(m, TXT_POS_PORT);
  settings.port = static_cast<uint16_t>((port[0] << 8) | port[1]);
  settings.dhcp = m[TXT_POS_DHCP] == '1';
  return settings;
}

std::string EditStoredReply(const std::string& stored, const TextSettings& settings) {
  if (WholeMessage(stored) == nullptr) return stored;
  std::string edited = stored;
  PutSettings(&edited, settings, ReplyPortDigits(settings.port));
  return edited;
}
