/*
 * Encodes and checks the firmware download's 32-byte header and its replies. Building fills every
 * byte with filler from the caller's generator, then writes the fixed fields over it. Parsing
 * checks the size, start byte, length byte, mask and header checksum before it reads the two hex
 * fields.
 */
#include "tcp/download_header.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/byte_reader.h"
#include "common/checksum32.h"

namespace {

// Writes exactly eight lower-case hex digits, without the terminator; 4096 gives "00001000".
void PutHexDigits(uint8_t* out, uint32_t value) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", value);
  std::memcpy(out, digits, 8);
}

// Only lower-case hex is accepted, as PutHexDigits writes it; any other character fails the whole
// field and leaves *value untouched.
bool ReadHexDigits(const uint8_t* in, uint32_t* value) {
  uint32_t result = 0;
  for (int i = 0; i < 8; ++i) {
    const char c = static_cast<char>(in[i]);
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<uint32_t>(c - 'a' + 10);
    else
      return false;
    // Each digit shifts the earlier ones up four bits: "00001000" gives 0x1, then 0x10, 0x100 and
    // 0x1000 (4096).
    result = (result << 4) | digit;
  }
  *value = result;
  return true;
}

}  // namespace

DownloadHeader BuildDownloadHeader(const uint8_t* image, size_t length, FillerGenerator* random) {
  DownloadHeader header;
  // Filler comes from 1..255, so the five bytes 2..6 that stay random are never zero.
  std::uniform_int_distribution<int> nonZero(1, 255);
  for (uint8_t& byte : header) byte = static_cast<uint8_t>(nonZero(*random));
  header[0] = 0x02;
  header[1] = static_cast<uint8_t>(DOWNLOAD_HEADER_SIZE);
  // Bytes 7..11 repeat bytes 2..6 under the mask; the parser checks them byte by byte.
  for (int i = 0; i < 5; ++i) header[7 + i] = header[2 + i] ^ HANDSHAKE_MASK[i];
  PutHexDigits(header.data() + 12, static_cast<uint32_t>(length));
  PutHexDigits(header.data() + 20, Checksum32(image, length));
  // The checksum covers bytes 0..27, so it is written last, after both hex fields.
  StoreLe32(header.data() + 28, Checksum32(header.data(), 28));
  return header;
}

bool ParseDownloadHeader(const uint8_t* received, size_t count, uint32_t* imageLength,
                         uint32_t* imageChecksum) {
  // The count must be exactly 32: a short or long read is refused.
  const uint8_t* header = ByteReader(received, count).Peek(DOWNLOAD_HEADER_SIZE);
  if (header == nullptr || count != DOWNLOAD_HEADER_SIZE || header[0] != 0x02 ||
      header[1] != DOWNLOAD_HEADER_SIZE)
    return false;
  for (int i = 0; i < 5; ++i) {
    if (header[7 + i] != (header[2 + i] ^ HANDSHAKE_MASK[i])) return false;
  }
  // The checksum is checked before the hex fields, so any damaged byte in 0..27 fails here even
  // when the digits still read.
  if (LoadLe32(header + 28) != Checksum32(header, 28)) return false;
  return ReadHexDigits(header + 12, imageLength) && ReadHexDigits(header + 20, imageChecksum);
}

DownloadReply BuildDownloadReply(uint8_t status, FillerGenerator* random) {
  DownloadReply reply;
  // Unlike the header's, the reply's filler may be zero.
  std::uniform_int_distribution<int> anyByte(0, 255);
  for (uint8_t& byte : reply) byte = static_cast<uint8_t>(anyByte(*random));
  reply[0] = 0x02;
  // Byte 6 ties the reply only to its own byte 1; nothing links it to the header that was sent.
  reply[6] = reply[1] ^ HANDSHAKE_MASK[0];
  reply[11] = status;
  return reply;
}

bool IsDownloadReply(const uint8_t* reply, long count, uint8_t* status) {
  if (count != static_cast<long>(DOWNLOAD_REPLY_SIZE)) return false;
  // 0 start 02 | 1 key | 2-5 any | 6 key ^ mask[0] | 7-10 any | 11 status | 12-31 any
  ByteReader reader(reply, DOWNLOAD_REPLY_SIZE);
  uint8_t start = 0, key = 0, keyMasked = 0, replyStatus = 0;
  // Bytes 2..5 and 7..10 are skipped unread; only the start byte, key, masked key and status
  // count.
  const bool read = reader.ReadU8(&start) && reader.ReadU8(&key) && reader.Skip(4) &&
                    reader.ReadU8(&keyMasked) && reader.Skip(4) && reader.ReadU8(&replyStatus);
  if (!read || start != 0x02 || keyMasked != (key ^ HANDSHAKE_MASK[0])) return false;
  *status = replyStatus;
  return true;
}
