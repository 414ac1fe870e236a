// Numbers of 1 to 8 bytes in either byte order, read from and written into
// byte buffers, for the containers whose blocks the editor reads and writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using ByteBlock = std::vector<std::uint8_t>;

// The caller checks that `n` bytes are there at `at`.
inline std::uint64_t GetNumber(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t n, bool bigEndian) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t(bytes[at + (bigEndian ? i : n - 1 - i)]) << (8 * (n - 1 - i));
  return v;
}

inline void SetNumber(std::span<std::uint8_t> bytes, std::size_t at, std::uint64_t v, std::size_t n, bool bigEndian) {
  for (std::size_t i = 0; i < n; ++i) bytes[at + (bigEndian ? n - 1 - i : i)] = std::uint8_t(v >> (8 * i));
}

inline void PutNumber(ByteBlock& out, std::uint64_t v, std::size_t n, bool bigEndian) {
  out.resize(out.size() + n);
  SetNumber(out, out.size() - n, v, n, bigEndian);
}

inline void PutBytes(ByteBlock& out, std::span<const std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// A text's characters as bytes, without its terminating zero.
template <std::size_t N>
std::span<const std::uint8_t, N - 1> TextBytes(const char (&text)[N]) {
  return std::span<const std::uint8_t, N - 1>(reinterpret_cast<const std::uint8_t*>(text), N - 1);
}

// Whether `bytes` begins with `prefix`.
inline bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}
