/*
 * Joins the pieces of an ICC profile that a JPEG spreads over APP2 segments. One pass over the
 * segments notes where each piece lies, filed by sequence number, without loading it; the pieces
 * are then checked for gaps, their sizes summed and their bytes copied in order. A missing,
 * repeated or unreadable piece gives an empty result.
 */
#include "JpegColourProfile.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "JpegSegments.h"

namespace {
constexpr std::uint8_t kApp2 = 0xE2;
constexpr char kSignature[] = "ICC_PROFILE";  // with its terminating zero
constexpr std::size_t kSignatureSize = sizeof(kSignature);
constexpr std::size_t kPieceHead = kSignatureSize + 2;  // then sequence number and count

struct Piece {
  std::uint64_t offset = 0, length = 0;
  bool seen = false;
};
}  // namespace

std::vector<std::uint8_t> JpegColourProfile(const ReadAt& read) {
  ByteSource s(read);
  std::array<std::uint8_t, 3> start{};
  if (!s.Read(0, start.data(), start.size()) || start != std::array<std::uint8_t, 3>{0xFF, 0xD8, 0xFF}) return {};
  // Indexed by the sequence byte itself, so 256 slots take whatever value it has; numbering starts
  // at 1 and slot 0 stays unused in a valid set.
  std::array<Piece, 256> pieces{};
  unsigned count = 0;
  bool consistent = true;
  WalkJpegSegments(s, [&](const JpegSegment& segment) {
    if (segment.marker != kApp2 || segment.length < kPieceHead) return true;
    std::array<std::uint8_t, kPieceHead> head{};
    if (!s.Read(segment.offset, head.data(), head.size())) return true;
    if (std::memcmp(head.data(), kSignature, kSignatureSize) != 0) return true;
    const unsigned sequence = head[kSignatureSize], total = head[kSignatureSize + 1];
    Piece& piece = pieces[sequence];
    if (sequence == 0 || sequence > total || (count != 0 && total != count) || piece.seen) consistent = false;
    count = total;
    piece = {segment.offset + kPieceHead, segment.length - kPieceHead, true};
    return consistent;
  });
  // The walk's own result is ignored: a head damaged after the last piece still yields its
  // profile.
  if (!consistent || count == 0) return {};
  std::uint64_t size = 0;
  for (unsigned i = 1; i <= count; ++i) {
    if (!pieces[i].seen) return {};
    size += pieces[i].length;
  }
  // At most 255 pieces of 65,519 bytes (65,533 less the 14-byte piece head), about 16 MB.
  std::vector<std::uint8_t> profile(size);
  std::uint8_t* out = profile.data();
  for (unsigned i = 1; i <= count; ++i) {
    if (!s.Read(pieces[i].offset, out, pieces[i].length)) return {};
    out += pieces[i].length;
  }
  return profile;
}

std::vector<std::uint8_t> JpegColourProfile(std::span<const std::uint8_t> bytes) {
  return JpegColourProfile(ReadFromBytes(bytes));
}
