// The zlib streams inside PNG text and profile chunks: read (inflated) and
// written (as stored blocks, which every reader takes; the blocks written
// here are small beside the picture).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "ByteFields.h"

// The stream's contents; nothing when it is malformed, its check sum is
// wrong, or it would inflate to more than `limit` bytes.
std::optional<ByteBlock> Inflate(std::span<const std::uint8_t> stream, std::size_t limit);

// A zlib stream holding `data` in stored blocks.
ByteBlock StoredZlib(std::span<const std::uint8_t> data);

// The CRC-32 a PNG chunk ends with.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
