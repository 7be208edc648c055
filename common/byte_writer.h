// Bounds-checked writing into a byte block: every encoder of the core writes through one
// ByteWriter, so no encoding can run past the room its caller gave it. A write that does
// not fit writes nothing and leaves the writer failed; every later write is refused too,
// so an encoder checks Failed() once at its end. Not thread-safe; the block must stay
// alive while the writer is in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/byte_reader.h"

class ByteWriter {
 public:
  ByteWriter(uint8_t* data, size_t capacity) : m_pData(data), m_nCapacity(capacity) {}

  size_t Written() const { return m_nPos; }
  bool Failed() const { return m_bFailed; }
  // The bytes written so far (Written() of them).
  const uint8_t* Data() const { return m_pData; }

  bool WriteU8(uint8_t value) { return WriteBytes(&value, 1); }
  bool WriteLe16(uint16_t value) {
    uint8_t bytes[2];
    StoreLe16(bytes, value);
    return WriteBytes(bytes, sizeof bytes);
  }
  bool WriteLe32(uint32_t value) {
    uint8_t bytes[4];
    StoreLe32(bytes, value);
    return WriteBytes(bytes, sizeof bytes);
  }
  bool WriteBytes(const void* bytes, size_t count) {
    if (!Reserve(count)) return false;
    if (count > 0) std::memcpy(m_pData + m_nPos, bytes, count);
    m_nPos += count;
    return true;
  }
  bool WriteZeros(size_t count) {
    if (!Reserve(count)) return false;
    if (count > 0) std::memset(m_pData + m_nPos, 0, count);
    m_nPos += count;
    return true;
  }

 private:
  bool Reserve(size_t count) {
    if (m_bFailed || count > m_nCapacity - m_nPos) m_bFailed = true;
    return !m_bFailed;
  }

  uint8_t* m_pData;
  size_t m_nCapacity;
  size_t m_nPos = 0;
  bool m_bFailed = false;
};
