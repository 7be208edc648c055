/*
 * Builds request headers and moves the 32-byte header between the struct and the wire, one field
 * at a time in wire order, so struct padding never reaches the bytes and the check word is always
 * little-endian.
 */
#include "protocol/config_header.h"

#include <cstring>

ConfigHeader RequestHeader(uint8_t flags, uint8_t operation) {
  ConfigHeader header{};
  std::memcpy(header.magic, CONFIG_MAGIC, sizeof CONFIG_MAGIC);
  header.headerCode = HEADER_CODE;
  header.flags = static_cast<uint8_t>(flags | FLAG_REQUEST);
  header.operation = operation;
  return header;
}

bool EncodeConfigHeader(const ConfigHeader& header, ByteWriter* out) {
  out->WriteBytes(header.magic, sizeof header.magic);
  out->WriteU8(header.headerCode);
  out->WriteU8(header.flags);
  out->WriteU8(header.operation);
  out->WriteU8(header.status);
  out->WriteLe16(header.checkWord);
  out->WriteBytes(header.mac, MAC_SIZE);
  out->WriteBytes(header.reserved, sizeof header.reserved);
  return !out->Failed();
}

bool DecodeConfigHeader(ByteReader* in, ConfigHeader* header) {
  // The length is checked before any read, and fields go into a local copy, so `*header` changes
  // only when all 32 bytes are read.
  if (!in->CanRead(CONFIG_HEADER_SIZE)) return false;
  ConfigHeader read{};
  const bool whole = in->ReadBytes(read.magic, sizeof read.magic) && in->ReadU8(&read.headerCode) &&
                     in->ReadU8(&read.flags) && in->ReadU8(&read.operation) &&
                     in->ReadU8(&read.status) && in->ReadLe16(&read.checkWord) &&
                     in->ReadBytes(read.mac, MAC_SIZE) &&
                     in->ReadBytes(read.reserved, sizeof read.reserved);
  if (whole) *header = read;
  return whole;
}
