// FilingIndex: the lookup of a table that grows by one entry per distinct key, such as the
// printers a search files (by hardware address, by source address, or by the MAC text of a
// text-protocol reply). Each key is filed once with the position its entry has in the
// caller's table; lookups and filings take constant time on average, and memory is
// allocated only when the index doubles. Not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A key of up to 12 bytes; unused bytes are zero.
struct FilingKey {
  uint8_t bytes[12] = {};

  bool operator==(const FilingKey& other) const;
};

// The key of a hardware address, of an IPv4 address (network order), and of twelve
// characters of MAC text compared without regard to the case of their letters.
[[nodiscard]] FilingKey MacKey(const uint8_t mac[6]);
[[nodiscard]] FilingKey AddressKey(uint32_t address);
[[nodiscard]] FilingKey MacTextKey(const char text[12]);

class FilingIndex {
 public:
  // The position filed under `key`, or -1 when it is not filed.
  [[nodiscard]] long Find(const FilingKey& key) const;
  // Files `key` at `position`: true, or false (nothing changed) when the key is filed.
  bool File(const FilingKey& key, size_t position);
  size_t Size() const { return m_nSize; }
  // Forgets every key and keeps the memory.
  void Clear();

 private:
  struct Slot {
    FilingKey key;
    size_t position;
    bool used;
  };
  size_t SlotOf(const FilingKey& key) const;  // the key's slot, or the free slot it would take
  void Grow();

  std::vector<Slot> m_slots;  // open addressing, linear probing; size a power of two
  size_t m_nSize = 0;
};
