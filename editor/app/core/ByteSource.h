// Random access to a file's bytes through a window of it, so that walks
// reading a few bytes at a time cost few reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// Reads up to `size` bytes at `offset` into `out`; returns how many it read,
// fewer at the end of the file or on a read error.
using ReadAt = std::function<std::size_t(std::uint64_t offset, std::uint8_t* out, std::size_t size)>;

// Reads from bytes held in memory, which must outlive the reader.
ReadAt ReadFromBytes(std::span<const std::uint8_t> bytes);

class ByteSource {
 public:
  explicit ByteSource(const ReadAt& read) : FRead(read) {}

  // Copies n bytes at offset; false when the file ends first.
  bool Read(std::uint64_t offset, std::uint8_t* out, std::size_t n);
  std::optional<std::uint8_t> Byte(std::uint64_t offset);
  // Unsigned numbers of 2, 4 or 8 bytes in either byte order.
  std::optional<std::uint64_t> Number(std::uint64_t offset, std::size_t n, bool bigEndian);

 private:
  bool Fill(std::uint64_t offset);

  const ReadAt& FRead;
  std::vector<std::uint8_t> FBuffer;
  std::uint64_t FStart = 0;
};
