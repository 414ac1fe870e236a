/*
 * Serves small reads from a window of 64 KiB, which Fill moves to start at the first byte it
 * lacks. Byte and Number both go through Read, which copies in pieces when a request runs past the
 * window's end. ByteSource keeps only a reference to its ReadAt, so that function must outlive it.
 */
#include "ByteSource.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
constexpr std::size_t kWindow = 1 << 16;
}

ReadAt ReadFromBytes(std::span<const std::uint8_t> bytes) {
  return [bytes](std::uint64_t offset, std::uint8_t* out, std::size_t size) -> std::size_t {
    if (offset >= bytes.size() || size == 0) return 0;  // `out` may be null then
    const std::size_t n = std::min<std::uint64_t>(size, bytes.size() - offset);
    std::memcpy(out, bytes.data() + offset, n);
    return n;
  };
}

bool ByteSource::Read(std::uint64_t offset, std::uint8_t* out, std::size_t n) {
  while (n > 0) {
    if (!Fill(offset)) return false;
    // Fill has put the offset inside the window, so at least one byte is taken and the loop moves
    // on. When a later Fill fails, `out` keeps the bytes copied so far.
    const std::size_t at = std::size_t(offset - FStart);
    const std::size_t take = std::min(n, FBuffer.size() - at);
    std::memcpy(out, FBuffer.data() + at, take);
    out += take;
    offset += take;
    n -= take;
  }
  return true;
}

std::optional<std::uint8_t> ByteSource::Byte(std::uint64_t offset) {
  std::uint8_t b;
  if (!Read(offset, &b, 1)) return std::nullopt;
  return b;
}

std::optional<std::uint64_t> ByteSource::Number(std::uint64_t offset, std::size_t n, bool bigEndian) {
  // Room for the widest number: n must not exceed 8.
  std::array<std::uint8_t, 8> b{};
  if (!Read(offset, b.data(), n)) return std::nullopt;
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t(b[bigEndian ? i : n - 1 - i]) << (8 * (n - 1 - i));
  return v;
}

bool ByteSource::Fill(std::uint64_t offset) {
  if (offset >= FStart && offset - FStart < FBuffer.size()) return true;
  // Keeps the end of the window from wrapping past the largest 64-bit offset.
  if (offset > UINT64_MAX - kWindow) return false;
  FBuffer.resize(kWindow);
  const std::size_t got = FRead(offset, FBuffer.data(), kWindow);
  // Cut to what was really read, so that bytes past the file's end are never served.
  FBuffer.resize(std::min(got, kWindow));
  FStart = offset;
  return !FBuffer.empty();
}
