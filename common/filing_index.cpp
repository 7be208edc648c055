/*
 * Gives FilingIndex a hash table of Slots with linear probing. SlotOf hashes a FilingKey with
 * SipHash24 under ProcessHashKey, which is drawn once, then walks forward to the key or to the
 * first free slot. Find and File both go through SlotOf. File grows the table first, so at most
 * half the slots are ever used, and Grow rehashes everything into a table twice as large.
 */
#include "common/filing_index.h"

#include <cctype>
#include <cstring>
#include <random>

namespace {

constexpr size_t FIRST_SLOTS = 64;

uint64_t Rotate(uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

void SipRound(uint64_t* v) {
  v[0] += v[1];
  v[1] = Rotate(v[1], 13) ^ v[0];
  v[0] = Rotate(v[0], 32);
  v[2] += v[3];
  v[3] = Rotate(v[3], 16) ^ v[2];
  v[0] += v[3];
  v[3] = Rotate(v[3], 21) ^ v[0];
  v[2] += v[1];
  v[1] = Rotate(v[1], 17) ^ v[2];
  v[2] = Rotate(v[2], 32);
}

uint64_t LoadLe64(const uint8_t* bytes, size_t count) {
  uint64_t value = 0;
  for (size_t i = 0; i < count; ++i) value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  return value;
}

// The process's hash key, drawn once; a sender on the network cannot know it.
struct HashKey {
  uint64_t k0;
  uint64_t k1;
};

const HashKey& ProcessHashKey() {
  static const HashKey key = [] {
    std::random_device random;
    const auto draw = [&random] {
      return (static_cast<uint64_t>(random()) << 32) ^ static_cast<uint64_t>(random());
    };
    return HashKey{draw(), draw()};
  }();
  return key;
}

size_t Hash(const FilingKey& key) {
  const HashKey& secret = ProcessHashKey();
  return static_cast<size_t>(SipHash24(key.bytes, sizeof key.bytes, secret.k0, secret.k1));
}

FilingKey WithInterface(FilingKey key, uint32_t interfaceIndex) {
  // Bytes 12 to 15 hold the index in host byte order. The other key bytes use at most bytes 0 to
  // 11, so the index never overlaps them.
  std::memcpy(key.bytes + 12, &interfaceIndex, sizeof interfaceIndex);
  return key;
}

}  // namespace

uint64_t SipHash24(const uint8_t* data, size_t length, uint64_t k0, uint64_t k1) {
  uint64_t v[4] = {k0 ^ 0x736f6d6570736575ull, k1 ^ 0x646f72616e646f6dull,
                   k0 ^ 0x6c7967656e657261ull, k1 ^ 0x7465646279746573ull};
  // `whole` is the length rounded down to a multiple of 8. For a 16-byte FilingKey, two full words
  // go through the loop, and the last block holds only the length in its top byte.
  const size_t whole = length - length % 8;
  for (size_t at = 0; at < whole; at += 8) {
    const uint64_t word = LoadLe64(data + at, 8);
    v[3] ^= word;
    SipRound(v);
    SipRound(v);
    v[0] ^= word;
  }
  const uint64_t last = (static_cast<uint64_t>(length) << 56) | LoadLe64(data + whole, length % 8);
  v[3] ^= last;
  SipRound(v);
  SipRound(v);
  v[0] ^= last;
  v[2] ^= 0xFF;
  for (int round = 0; round < 4; ++round) SipRound(v);
  return v[0] ^ v[1] ^ v[2] ^ v[3];
}

bool FilingKey::operator==(const FilingKey& other) const {
  return std::memcmp(bytes, other.bytes, sizeof bytes) == 0;
}

FilingKey MacKey(const uint8_t mac[6], uint32_t interfaceIndex) {
  FilingKey key;
  std::memcpy(key.bytes, mac, 6);
  return WithInterface(key, interfaceIndex);
}

FilingKey AddressKey(uint32_t address, uint32_t interfaceIndex) {
  FilingKey key;
  std::memcpy(key.bytes, &address, sizeof address);
  return WithInterface(key, interfaceIndex);
}

FilingKey MacTextKey(const char text[12], uint32_t interfaceIndex) {
  FilingKey key;
  for (size_t i = 0; i < 12; ++i) {
    key.bytes[i] = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(text[i])));
  }
  return WithInterface(key, interfaceIndex);
}

long FilingIndex::Find(const FilingKey& key) const {
  // An index that has never filed anything has no slots, and SlotOf's mask needs at least one.
  if (m_slots.empty()) return -1;
  const Slot& slot = m_slots[SlotOf(key)];
  return slot.used ? static_cast<long>(slot.position) : -1;
}

bool FilingIndex::File(const FilingKey& key, size_t position) {
  // At most half the slots are used, so that probes stay short.
  if (2 * (m_nSize + 1) > m_slots.size()) Grow();
  Slot& slot = m_slots[SlotOf(key)];
  if (slot.used) return false;
  slot = Slot{key, position, true};
  ++m_nSize;
  return true;
}

void FilingIndex::Clear() {
  // Only the used flags are reset; stale keys are never compared, because SlotOf stops at the
  // first unused slot.
  for (Slot& slot : m_slots) slot.used = false;
  m_nSize = 0;
}

size_t FilingIndex::SlotOf(const FilingKey& key) const {
  const size_t mask = m_slots.size() - 1;
  size_t at = Hash(key) & mask;
  while (m_slots[at].used && !(m_slots[at].key == key)) at = (at + 1) & mask;
  return at;
}

void FilingIndex::Grow() {
  // The larger table is built first and swapped in, so SlotOf below already works on the new size
  // while `old` is walked.
  std::vector<Slot> old(m_slots.empty() ? FIRST_SLOTS : 2 * m_slots.size(), Slot{{}, 0, false});
  old.swap(m_slots);
  for (const Slot& slot : old) {
    if (slot.used) m_slots[SlotOf(slot.key)] = slot;
  }
}
