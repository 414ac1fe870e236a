/*
 * Classifies a byte block by its leading fields: length first, then the enhanced signature, and
 * otherwise a Windows header found after an optional placeable header.
 */
#include "MetafileRules.h"

namespace {

std::uint32_t Word32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

constexpr std::uint32_t kEnhancedRecord = 1;
constexpr std::uint32_t kEnhancedSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeader = 22;
constexpr std::size_t kSizeField = 6;

}  // namespace

MetafileCheck CheckMetafile(const std::uint8_t* data, std::size_t size) {
  // The minimum covers the furthest read below, bytes 40 to 43, and keeps size - offset from
  // wrapping.
  if (size < kMinimumMetafileBytes) return {MetafileKind::TooShort, 0, 0};
  if (Word32(data) == kEnhancedRecord && Word32(data + 40) == kEnhancedSignature)
    return {MetafileKind::Enhanced, 0, size};
  const std::size_t offset = Word32(data) == kPlaceableKey ? kPlaceableHeader : 0;
  // The field counts 16-bit words, so a stored 60 claims 120 bytes.
  const std::size_t needed = std::size_t(Word32(data + offset + kSizeField)) * 2;
  if (needed > size - offset) return {MetafileKind::TooSmall, offset, needed};
  return {MetafileKind::Windows, offset, needed};
}
