/*
 * Reads and writes zlib streams and computes the two check sums they and PNG chunks need. Inflate
 * checks the two header bytes, hands the rest to an Inflater, and compares the Adler-32 that
 * follows the deflate data with that of the output. The Inflater pulls bits from one BitReader
 * shared by all its block methods, so each field must be read in stream order. Its output doubles
 * as the window that later matches copy from. StoredZlib goes the other way without compressing.
 */
#include "ZlibStreams.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::uint32_t kAdlerBase = 65521;

// Both sums are reduced after each byte, so they stay below 65521 and fit the 16 bits each has in
// the result. Empty input gives 1.
std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : bytes) {
    a = (a + byte) % kAdlerBase;
    b = (b + a) % kAdlerBase;
  }
  return (b << 16) | a;
}

// Bits of a deflate stream, least significant first.
class BitReader {
 public:
  // Keeps a view, not a copy: the bytes must outlive the reader.
  explicit BitReader(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}
  // Nothing once the stream ends.
  std::optional<std::uint32_t> Bits(int n) {
    // Loads a byte only when bits are short, so fewer than 8 bits are left over after a read. The
    // largest n used here is 13: at most 12 bits plus a new byte, which the 32-bit buffer holds
    // easily. With n = 0 nothing is read and the result is 0.
    while (FCount < n) {
      if (FAt >= FBytes.size()) return std::nullopt;
      FBuffer |= std::uint32_t(FBytes[FAt++]) << FCount;
      FCount += 8;
    }
    const std::uint32_t v = FBuffer & ((1u << n) - 1);
    FBuffer >>= n;
    FCount -= n;
    return v;
  }
  // Drops the rest of a partly used byte. Since the buffer never keeps a whole unread byte, FAt is
  // then the next byte of the stream.
  void ToByte() {
    FBuffer = 0;
    FCount = 0;
  }
  std::size_t ByteAt() const { return FAt; }
  // Call ToByte first, and check that n bytes are left: nothing is checked here.
  void Skip(std::size_t n) { FAt += n; }
  std::span<const std::uint8_t> Bytes() const { return FBytes; }

 private:
  std::span<const std::uint8_t> FBytes;
  std::size_t FAt = 0;
  std::uint32_t FBuffer = 0;
  int FCount = 0;
};

constexpr int kMaxBits = 15;

// A canonical Huffman code: how many codes of each length, and the symbols
// in code order.
struct Huffman {
  std::array<std::uint16_t, kMaxBits + 1> counts{};
  std::array<std::uint16_t, 288> symbols{};
  // Takes one code length per symbol, 0 for a symbol that is not used; n may be 288 at most and a
  // length 15 at most. Lengths {2, 1, 2} give symbols {1, 0, 2}: the shortest code first, equal
  // lengths in symbol order.
  bool Build(const std::uint8_t* lengths, int n) {
    counts.fill(0);
    for (int i = 0; i < n; ++i) ++counts[lengths[i]];
    counts[0] = 0;
    // Codes still free at this length; each further bit doubles them. Three codes of length 1
    // leave 2 - 3 = -1 and are refused. Codes left over at the end are accepted, and Decode
    // returns nothing for bits that lead to one.
    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
      left = left * 2 - counts[len];
      if (left < 0) return false;  // more codes than lengths allow
    }
    std::array<std::uint16_t, kMaxBits + 2> offsets{};
    for (int len = 1; len <= kMaxBits; ++len) offsets[len + 1] = offsets[len] + counts[len];
    for (int i = 0; i < n; ++i)
      if (lengths[i]) symbols[offsets[lengths[i]]++] = std::uint16_t(i);
    return true;
  }
  // Code bits arrive most significant first, unlike other fields, so they are read one at a time.
  // `first` is the lowest code of the current length and `index` its place in symbols. With
  // lengths {2, 1, 2} the bits 1, 0 pass length 1, then give code 2 with first = 2 and index = 1:
  // symbols[1], which is 0.
  std::optional<int> Decode(BitReader& in) const {
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
      const auto bit = in.Bits(1);
      if (!bit) return std::nullopt;
      code |= int(*bit);
      const int count = counts[len];
      if (code - count < first) return symbols[index + (code - first)];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return std::nullopt;
  }
};

// Indexed by symbol - 257: the shortest match length of each symbol, to which the value of its
// extra bits is added. Index 8 has base 11 and one extra bit, so it covers 11 and 12.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                         33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

class Inflater {
 public:
  Inflater(std::span<const std::uint8_t> deflate, std::size_t limit) : FIn(deflate), FLimit(limit) {}

  // The inflated bytes and where the deflate stream ended.
  std::optional<std::size_t> Run() {
    for (;;) {
      // Two declarators are evaluated left to right, so the last-block flag is read before the
      // kind. Kind 3 matches no case below and fails.
      const auto last = FIn.Bits(1), kind = FIn.Bits(2);
      if (!last || !kind) return std::nullopt;
      bool ok = false;
      if (*kind == 0) ok = Stored();
      if (*kind == 1) ok = FixedBlock();
      if (*kind == 2) ok = DynamicBlock();
      if (!ok) return std::nullopt;
      if (*last) {
        // The unused bits of the last byte are padding. The position returned counts from the
        // start of the deflate data, not of the zlib stream.
        FIn.ToByte();
        return FIn.ByteAt();
      }
    }
  }
  ByteBlock& Out() { return FOut; }

 private:
  bool Stored() {
    FIn.ToByte();
    const std::size_t at = FIn.ByteAt();
    const auto bytes = FIn.Bytes();
    if (bytes.size() - at < 4) return false;
    const std::size_t len = GetNumber(bytes, at, 2, false), inverse = GetNumber(bytes, at + 2, 2, false);
    // The length comes with its complement as a check. The subtractions cannot wrap: four bytes
    // are known to be left, and the output never grows past FLimit.
    if ((len ^ 0xFFFF) != inverse || bytes.size() - at - 4 < len || FLimit - FOut.size() < len) return false;
    PutBytes(FOut, bytes.subspan(at + 4, len));
    FIn.Skip(4 + len);
    return true;
  }
  bool FixedBlock() {
    // 288 literal and length codes, then 30 distance codes. Symbols 286 and 287 only fill up the
    // code; Codes refuses them.
    std::array<std::uint8_t, 288 + 30> lengths{};
    std::fill(lengths.begin(), lengths.begin() + 144, 8);
    std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
    std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
    std::fill(lengths.begin() + 280, lengths.begin() + 288, 8);
    std::fill(lengths.begin() + 288, lengths.end(), 5);
    return Codes(lengths.data(), 288, lengths.data() + 288, 30);
  }
  bool DynamicBlock() {
    const auto nlen = FIn.Bits(5), ndist = FIn.Bits(5), ncode = FIn.Bits(4);
    if (!nlen || !ndist || !ncode) return false;
    // Five bits could ask for 288 literals or 32 distances, more than there are valid symbols and
    // more than `lengths` holds.
    const int literals = int(*nlen) + 257, distances = int(*ndist) + 1, codes = int(*ncode) + 4;
    if (literals > 286 || distances > 30) return false;
    static constexpr std::array<std::uint8_t, 19> kOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                            11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::array<std::uint8_t, 19> codeLengths{};
    // Lengths come in the order of kOrder, so those not sent stay 0, for symbols without a code.
    for (int i = 0; i < codes; ++i) {
      const auto v = FIn.Bits(3);
      if (!v) return false;
      codeLengths[kOrder[i]] = std::uint8_t(*v);
    }
    Huffman lengthCode;
    if (!lengthCode.Build(codeLengths.data(), 19)) return false;
    std::array<std::uint8_t, 286 + 30> lengths{};
    // Literal and distance lengths form one list, so a repeat may run from the first part into the
    // second. With 257 + 1 lengths and i = 250, a repeat of 8 just fits and 9 fails.
    for (int i = 0; i < literals + distances;) {
      const auto symbol = lengthCode.Decode(FIn);
      if (!symbol) return false;
      if (*symbol < 16) {
        lengths[i++] = std::uint8_t(*symbol);
        continue;
      }
      std::uint8_t value = 0;
      std::optional<std::uint32_t> repeat;
      if (*symbol == 16) {
        if (i == 0) return false;
        value = lengths[i - 1];
        repeat = FIn.Bits(2);
        if (repeat) *repeat += 3;
      } else if (*symbol == 17) {
        repeat = FIn.Bits(3);
        if (repeat) *repeat += 3;
      } else {
        repeat = FIn.Bits(7);
        if (repeat) *repeat += 11;
      }
      if (!repeat || i + int(*repeat) > literals + distances) return false;
      for (std::uint32_t k = 0; k < *repeat; ++k) lengths[i++] = value;
    }
    if (lengths[256] == 0) return false;  // no end of block
    return Codes(lengths.data(), literals, lengths.data() + literals, distances);
  }
  bool Codes(const std::uint8_t* literalLengths, int literals, const std::uint8_t* distanceLengths, int distances) {
    Huffman literal, distance;
    if (!literal.Build(literalLengths, literals) || !distance.Build(distanceLengths, distances)) return false;
    for (;;) {
      const auto symbol = literal.Decode(FIn);
      if (!symbol) return false;
      if (*symbol < 256) {
        if (FOut.size() >= FLimit) return false;
        FOut.push_back(std::uint8_t(*symbol));
        continue;
      }
      if (*symbol == 256) return true;
      const int l = *symbol - 257;
      if (l >= 29) return false;
      // The order is fixed by the stream: length extra bits, distance symbol, distance extra bits.
      const auto lengthExtra = FIn.Bits(kLengthExtra[l]);
      const auto d = distance.Decode(FIn);
      if (!lengthExtra || !d || *d >= 30) return false;
      const auto distanceExtra = FIn.Bits(kDistanceExtra[*d]);
      if (!distanceExtra) return false;
      const std::size_t length = kLengthBase[l] + *lengthExtra, back = kDistanceBase[*d] + *distanceExtra;
      // A match may not start before the output does, nor carry it past the limit.
      if (back > FOut.size() || FLimit - FOut.size() < length) return false;
      // One byte at a time, because a match may overlap what it writes: back = 1 and length = 5
      // repeat the last byte five times.
      for (std::size_t k = 0; k < length; ++k) FOut.push_back(FOut[FOut.size() - back]);
    }
  }

  BitReader FIn;
  std::size_t FLimit;
  ByteBlock FOut;
};

}  // namespace

// The smallest size, 6, is the header's two bytes and the check sum's four. Bytes after the check
// sum are ignored.
std::optional<ByteBlock> Inflate(std::span<const std::uint8_t> stream, std::size_t limit) {
  // Header: deflate with a window of at most 32 KB, no preset dictionary.
  if (stream.size() < 6 || (stream[0] & 0x0F) != 8 || (stream[0] >> 4) > 7 || (stream[1] & 0x20) ||
      GetNumber(stream, 0, 2, true) % 31 != 0)
    return std::nullopt;
  Inflater inflater(stream.subspan(2), limit);
  const auto end = inflater.Run();
  if (!end || stream.size() - 2 - *end < 4) return std::nullopt;
  if (GetNumber(stream, 2 + *end, 4, true) != Adler32(inflater.Out())) return std::nullopt;
  return std::move(inflater.Out());
}

ByteBlock StoredZlib(std::span<const std::uint8_t> data) {
  ByteBlock out = {0x78, 0x01};
  constexpr std::size_t kBlock = 0xFFFF;
  std::size_t at = 0;
  // Runs once even for empty data, since a stream needs a final block. 70000 bytes give blocks of
  // 65535 and 4465, the second one marked last.
  do {
    const std::size_t n = std::min(kBlock, data.size() - at);
    out.push_back(at + n == data.size() ? 1 : 0);
    PutNumber(out, n, 2, false);
    PutNumber(out, n ^ 0xFFFF, 2, false);
    PutBytes(out, data.subspan(at, n));
    at += n;
  } while (at < data.size());
  PutNumber(out, Adler32(data), 4, true);
  return out;
}

// Pass an earlier result as `crc` to go on with more bytes: the inversions at the end of one call
// and the start of the next cancel out.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}
