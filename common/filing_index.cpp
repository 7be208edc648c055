#include "common/filing_index.h"

#include <cctype>
#include <cstring>

namespace {

constexpr size_t FIRST_SLOTS = 64;

// FNV-1a over the key's bytes.
size_t Hash(const FilingKey& key) {
  uint64_t hash = 14695981039346656037ull;
  for (uint8_t byte : key.bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return static_cast<size_t>(hash ^ (hash >> 32));
}

}  // namespace

bool FilingKey::operator==(const FilingKey& other) const {
  return std::memcmp(bytes, other.bytes, sizeof bytes) == 0;
}

FilingKey MacKey(const uint8_t mac[6]) {
  FilingKey key;
  std::memcpy(key.bytes, mac, 6);
  return key;
}

FilingKey AddressKey(uint32_t address) {
  FilingKey key;
  std::memcpy(key.bytes, &address, sizeof address);
  return key;
}

FilingKey MacTextKey(const char text[12]) {
  FilingKey key;
  for (size_t i = 0; i < sizeof key.bytes; ++i) {
    key.bytes[i] = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(text[i])));
  }
  return key;
}

long FilingIndex::Find(const FilingKey& key) const {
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
  std::vector<Slot> old(m_slots.empty() ? FIRST_SLOTS : 2 * m_slots.size(), Slot{{}, 0, false});
  old.swap(m_slots);
  for (const Slot& slot : old) {
    if (slot.used) m_slots[SlotOf(slot.key)] = slot;
  }
}
