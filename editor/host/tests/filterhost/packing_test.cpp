// Pixel packing: every implementation against the byte-by-byte meaning.
#include <gtest/gtest.h>

#include <vector>

#include "PixelPacking.h"

namespace {

using PackFn = void (*)(const std::uint32_t*, std::uint8_t*, int);
using UnpackFn = void (*)(const std::uint8_t*, const std::uint32_t*, std::uint32_t*, int);

// A pack and unpack pair under one signature, with a flag telling whether it may be called here.
// The name only labels failures.
struct Implementation {
  const char* name;
  PackFn pack;
  UnpackFn unpack;
  bool available;
};

std::vector<Implementation> Implementations() {
  using namespace PixelPackingDetail;
  return {{"dispatched", PackRgb, UnpackRgb, true},
          {"portable", PackRgbPortable, UnpackRgbPortable, true},
          {"shuffle", PackRgbShuffle, UnpackRgbShuffle, HaveByteShuffle()}};
}

}  // namespace

TEST(PixelPacking, EveryImplementationAndLength) {
  for (const Implementation& impl : Implementations()) {
    // The shuffle pair is listed even when HaveByteShuffle() returns false, so it must be skipped
    // before either function is called.
    if (!impl.available) continue;
    for (int count = 0; count <= 21; ++count) {
      SCOPED_TRACE(std::string(impl.name) + " count " + std::to_string(count));
      std::vector<std::uint32_t> pixels(count);
      // With i at most 20 no byte carries into the next, so alpha stays 0xA0; pixel 1 is
      // 0xA0030507 and must pack to 03 05 07.
      for (int i = 0; i < count; ++i) pixels[i] = 0xA0000000u + std::uint32_t(i) * 0x00030507u;
      // Exactly sized buffers, so the sanitizers see any access past the end.
      std::vector<std::uint8_t> packed(std::size_t(count) * 3);
      impl.pack(pixels.data(), packed.data(), count);
      for (int i = 0; i < count; ++i) {
        EXPECT_EQ(packed[3 * i], std::uint8_t(pixels[i] >> 16));
        EXPECT_EQ(packed[3 * i + 1], std::uint8_t(pixels[i] >> 8));
        EXPECT_EQ(packed[3 * i + 2], std::uint8_t(pixels[i]));
      }
      std::vector<std::uint8_t> written(std::size_t(count) * 3);
      // The values run from 200 down to 138 without wrapping and differ from the color bytes each
      // pixel held before, so a color left unwritten is noticed.
      for (std::size_t k = 0; k < written.size(); ++k) written[k] = std::uint8_t(200 - k);
      // Alpha comes from pixels, which must therefore stay unmodified; pixel 0 becomes 0xA0C8C7C6.
      const auto expect = [&](int i) {
        return (pixels[i] & 0xFF000000u) | (std::uint32_t(written[3 * i]) << 16) |
               (std::uint32_t(written[3 * i + 1]) << 8) | written[3 * i + 2];
      };
      // In place, each pixel keeping its alpha.
      std::vector<std::uint32_t> target(pixels);
      impl.unpack(written.data(), target.data(), target.data(), count);
      for (int i = 0; i < count; ++i) EXPECT_EQ(target[i], expect(i));
      // Into other pixels, whose former bytes must not show through.
      std::vector<std::uint32_t> fresh(std::size_t(count), 0x5A5A5A5Au);
      // Alpha must come from the second argument: the destination's own 0x5A would give a
      // different result.
      impl.unpack(written.data(), pixels.data(), fresh.data(), count);
      for (int i = 0; i < count; ++i) EXPECT_EQ(fresh[i], expect(i));
    }
  }
}
