// FilingIndex: the lookup of a table that grows by one entry per distinct key, such as the
// printers a search files (by hardware address, by source address, or by the MAC text of a
// text-protocol reply, each with the interface it came in on). Each key is filed once with
// the position its entry has in the caller's table; lookups and filings take constant time
// on average, and memory is allocated only when the index doubles. The keys come from the
// network, so their slots come from a keyed hash (SipHash-2-4 under a key drawn at random
// once per process): no sender can aim many keys at one slot. Not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A key of up to 16 bytes; unused bytes are zero.
struct FilingKey {
  uint8_t bytes[16] = {};

  bool operator==(const FilingKey& other) const;
};

// The key of a hardware address, of an IPv4 address (network order), and of twelve
// characters of MAC text compared without regard to the case of their letters; each for
// one interface (its index; 0 when the interface does not count).
[[nodiscard]] FilingKey MacKey(const uint8_t mac[6], uint32_t interfaceIndex = 0);
[[nodiscard]] FilingKey AddressKey(uint32_t address, uint32_t interfaceIndex = 0);
[[nodiscard]] FilingKey MacTextKey(const char text[12], uint32_t interfaceIndex = 0);

// SipHash-2-4 of `length` bytes under the 128-bit key (k0, k1), as its authors define it.
[[nodiscard]] uint64_t SipHash24(const uint8_t* data, size_t length, uint64_t k0, uint64_t k1);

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
