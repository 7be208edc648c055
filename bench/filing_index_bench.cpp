// The filing index under MACs a sender crafted to collide: 30,000 hardware addresses whose
// keys fall into one slot of an index hashed without a key (FNV-1a, as the index filed
// before), beside 30,000 plain ones. The index hashes with a key drawn per process, so a
// sender cannot aim at a slot: both sets file in the same time. The unkeyed index beside it
// shows what the crafted set did. Prints Google Benchmark's table:
//   build/bin/netvora-filing-bench
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/filing_index.h"

namespace {

constexpr size_t KEYS = 30000;
constexpr uint64_t FNV_PRIME = 1099511628211ull;
constexpr uint64_t FNV_BASIS = 14695981039346656037ull;
constexpr uint64_t CRAFTED_SLOT_BITS = 0xFFFF;  // one slot of any index up to 65,536 slots

using Mac = std::array<uint8_t, 6>;

// The unkeyed hash: FNV-1a over the 12 key bytes (the MAC and six zero bytes), folded.
uint64_t UnkeyedHash(const uint8_t key[12]) {
  uint64_t hash = FNV_BASIS;
  for (int i = 0; i < 12; ++i) hash = (hash ^ key[i]) * FNV_PRIME;
  return hash ^ (hash >> 32);
}

// MACs whose unkeyed hash has the same low 16 bits: the state after five MAC bytes is kept,
// and the last byte and the six zero bytes are one multiplication by the prime's seventh power.
const std::vector<Mac>& CraftedMacs() {
  static const std::vector<Mac> macs = [] {
    uint64_t prime7 = 1;
    for (int i = 0; i < 7; ++i) prime7 *= FNV_PRIME;
    std::vector<Mac> found;
    for (uint32_t prefix = 0; found.size() < KEYS; ++prefix) {
      const Mac head = {0x02,
                        static_cast<uint8_t>(prefix >> 24),
                        static_cast<uint8_t>(prefix >> 16),
                        static_cast<uint8_t>(prefix >> 8),
                        static_cast<uint8_t>(prefix),
                        0};
      uint64_t state = FNV_BASIS;
      for (int i = 0; i < 5; ++i) state = (state ^ head[i]) * FNV_PRIME;
      for (int last = 0; last < 256 && found.size() < KEYS; ++last) {
        const uint64_t hash = (state ^ static_cast<uint64_t>(last)) * prime7;
        if (((hash ^ (hash >> 32)) & CRAFTED_SLOT_BITS) == 0) {
          Mac mac = head;
          mac[5] = static_cast<uint8_t>(last);
          found.push_back(mac);
        }
      }
    }
    return found;
  }();
  return macs;
}

const std::vector<Mac>& PlainMacs() {
  static const std::vector<Mac> macs = [] {
    std::vector<Mac> numbered(KEYS);
    for (size_t n = 0; n < KEYS; ++n) {
      numbered[n] = {0x02,
                     0,
                     0,
                     static_cast<uint8_t>(n >> 16),
                     static_cast<uint8_t>(n >> 8),
                     static_cast<uint8_t>(n)};
    }
    return numbered;
  }();
  return macs;
}

void FileInTheIndex(benchmark::State& state, const std::vector<Mac>& macs) {
  for (auto _ : state) {
    FilingIndex index;
    for (size_t n = 0; n < macs.size(); ++n) index.File(MacKey(macs[n].data()), n);
    benchmark::DoNotOptimize(index.Size());
  }
}

// An open-addressing table like the index, hashed without a key.
void FileUnkeyed(benchmark::State& state, const std::vector<Mac>& macs) {
  for (auto _ : state) {
    std::vector<std::array<uint8_t, 12>> slots(2 * 65536);
    std::vector<uint8_t> used(slots.size());
    const size_t mask = slots.size() - 1;
    for (const Mac& mac : macs) {
      std::array<uint8_t, 12> key{};
      std::memcpy(key.data(), mac.data(), mac.size());
      size_t at = UnkeyedHash(key.data()) & mask;
      while (used[at] && slots[at] != key) at = (at + 1) & mask;
      used[at] = 1;
      slots[at] = key;
    }
    benchmark::DoNotOptimize(used.data());
  }
}

void BM_FilingIndexPlainMacs(benchmark::State& state) { FileInTheIndex(state, PlainMacs()); }
void BM_FilingIndexCraftedMacs(benchmark::State& state) { FileInTheIndex(state, CraftedMacs()); }
void BM_UnkeyedIndexPlainMacs(benchmark::State& state) { FileUnkeyed(state, PlainMacs()); }
void BM_UnkeyedIndexCraftedMacs(benchmark::State& state) { FileUnkeyed(state, CraftedMacs()); }

BENCHMARK(BM_FilingIndexPlainMacs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilingIndexCraftedMacs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnkeyedIndexPlainMacs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnkeyedIndexCraftedMacs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
