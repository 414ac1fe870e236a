// Resizing pictures with transparency: every result against a reference
// worked out here in double precision from premultiplied colours, and the
// colour under a partly transparent area checked against the one colour
// the picture shows there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "LanczosResampler.h"

namespace {
std::uint8_t Byte(double v) { return std::uint8_t(std::clamp(std::floor(v + 0.5), 0.0, 255.0)); }

// The two-dimensional sum of the separable filter over colours multiplied by
// their alpha, divided back at the end.
TBitmap32 PremultipliedReference(const TBitmap32& source, int tw, int th) {
  const ResampleTaps rows = LanczosTaps(source.Height(), th);
  const ResampleTaps columns = LanczosTaps(source.Width(), tw);
  TBitmap32 out(tw, th);
  for (int ty = 0; ty < th; ++ty)
    for (int tx = 0; tx < tw; ++tx) {
      double sum[4] = {0, 0, 0, 0};  // blue, green, red (premultiplied), alpha
      for (int j = 0; j < rows.count; ++j)
        for (int i = 0; i < columns.count; ++i) {
          const double w = double(rows.weights[std::size_t(ty * rows.count + j)]) *
                           double(columns.weights[std::size_t(tx * columns.count + i)]);
          const TColor32 p = source.Pixel(columns.first[std::size_t(tx)] + i, rows.first[std::size_t(ty)] + j);
          const double a = AlphaComponent(p);
          sum[0] += w * BlueComponent(p) * a / 255.0;
          sum[1] += w * GreenComponent(p) * a / 255.0;
          sum[2] += w * RedComponent(p) * a / 255.0;
          sum[3] += w * a;
        }
      if (sum[3] < 0.5) continue;  // fully transparent: nothing to show
      const double k = 255.0 / sum[3];
      out.SetPixel(tx, ty, Color32(Byte(sum[2] * k), Byte(sum[1] * k), Byte(sum[0] * k), Byte(sum[3])));
    }
  return out;
}

std::uint32_t NextRandom(std::uint32_t& state) { return state = state * 1664525u + 1013904223u; }

struct AlphaCase {
  std::string name;
  int sw, sh, tw, th;
  std::function<TColor32(int x, int y)> pixel;
  // The colour every visible pixel of the result must have, where the
  // picture shows only one.
  std::optional<TColor32> onlyColour;
  // Where the picture is wholly transparent, at least this far (in source
  // pixels) from anything visible: x below this bound.
  int transparentBelowX = 0;
};

void PrintTo(const AlphaCase& c, std::ostream* os) { *os << c.name; }

const TColor32 kOrange = Color32(255, 160, 0, 128);
const TColor32 kHiddenBlue = Color32(0, 0, 255, 0);

std::vector<AlphaCase> Cases() {
  return {
      // One-pixel columns of half-transparent orange between transparent
      // ones that hide blue.
      {"stripes", 40, 8, 20, 4, [](int x, int) { return x % 2 ? kOrange : kHiddenBlue; }, kOrange},
      {"stripes enlarged", 10, 6, 23, 9, [](int x, int) { return x % 2 ? kOrange : kHiddenBlue; }, kOrange},
      // A white letter's soft edge: alpha falling from 255 to 0 across eight
      // pixels, black hidden beyond it.
      {"soft edge", 48, 12, 17, 5,
       [](int x, int) {
         const int a = std::clamp(255 - (x - 16) * 32, 0, 255);
         return a ? Color32(255, 255, 255, std::uint8_t(a)) : Color32(0, 0, 0, 0);
       },
       Color32(255, 255, 255)},
      {"faint edge at alpha 32", 30, 10, 11, 4,
       [](int x, int) { return x >= 15 && x < 20 ? Color32(250, 250, 250, 32) : Color32(0, 0, 0, 0); },
       Color32(250, 250, 250)},
      // Transparent on the left with random colours hidden in it, an opaque
      // random picture on the right.
      {"hidden colours", 60, 20, 25, 9,
       [state = std::uint32_t(7)](int x, int) mutable {
         const TColor32 c = NextRandom(state);
         return x < 30 ? c & 0xFFFFFFu : c | 0xFF000000u;
       },
       std::nullopt, 30 - 3 * 60 / 25 - 1},
      {"random alpha reduced", 64, 48, 21, 16,
       [state = std::uint32_t(11)](int, int) mutable { return TColor32(NextRandom(state)); }},
      {"random alpha enlarged", 13, 9, 40, 31,
       [state = std::uint32_t(13)](int, int) mutable { return TColor32(NextRandom(state)); }},
  };
}

TBitmap32 Picture(const AlphaCase& c) {
  TBitmap32 b(c.sw, c.sh);
  auto pixel = c.pixel;
  for (int y = 0; y < c.sh; ++y)
    for (int x = 0; x < c.sw; ++x) b.SetPixel(x, y, pixel(x, y));
  return b;
}

class Transparency : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(Transparency, MatchesThePremultipliedReference) {
  const AlphaCase& c = GetParam();
  const TBitmap32 source = Picture(c);
  TBitmap32 out(c.tw, c.th);
  ResampleLanczos(source, out);
  const TBitmap32 reference = PremultipliedReference(source, c.tw, c.th);
  int visible = 0;
  for (int y = 0; y < c.th; ++y)
    for (int x = 0; x < c.tw; ++x) {
      const TColor32 got = out.Pixel(x, y), want = reference.Pixel(x, y);
      const std::string at = "at " + std::to_string(x) + "," + std::to_string(y);
      EXPECT_NEAR(AlphaComponent(got), AlphaComponent(want), 1) << at;
      if (AlphaComponent(got) == 0 || AlphaComponent(want) == 0) continue;
      ++visible;
      EXPECT_NEAR(RedComponent(got), RedComponent(want), 1) << at;
      EXPECT_NEAR(GreenComponent(got), GreenComponent(want), 1) << at;
      EXPECT_NEAR(BlueComponent(got), BlueComponent(want), 1) << at;
      if (c.onlyColour) {
        EXPECT_NEAR(RedComponent(got), RedComponent(*c.onlyColour), 1) << at;
        EXPECT_NEAR(GreenComponent(got), GreenComponent(*c.onlyColour), 1) << at;
        EXPECT_NEAR(BlueComponent(got), BlueComponent(*c.onlyColour), 1) << at;
      }
    }
  EXPECT_GT(visible, c.tw * c.th / 4);
}

TEST_P(Transparency, WhollyTransparentAreasStayEmpty) {
  const AlphaCase& c = GetParam();
  TBitmap32 out(c.tw, c.th);
  ResampleLanczos(Picture(c), out);
  const double factor = double(c.tw) / c.sw;
  int checked = 0;
  for (int x = 0; (x + 0.5) / factor < c.transparentBelowX; ++x)
    for (int y = 0; y < c.th; ++y, ++checked) EXPECT_EQ(out.Pixel(x, y), 0u) << x << "," << y;
  if (c.transparentBelowX) EXPECT_GT(checked, 0);
}

TEST_P(Transparency, SameForEveryThreadCount) {
  const AlphaCase& c = GetParam();
  const TBitmap32 source = Picture(c);
  TBitmap32 one(c.tw, c.th), many(c.tw, c.th);
  ResampleLanczos(source, one, 1);
  ResampleLanczos(source, many, 3);
  EXPECT_TRUE(one.SamePixels(many));
}

INSTANTIATE_TEST_SUITE_P(Pictures, Transparency, ::testing::ValuesIn(Cases()), [](const auto& info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

// One alpha shared by every pixel changes no colour: the bytes are those of
// the opaque picture, with that alpha.
TEST(Transparency, SharedAlphaGivesTheOpaquePicturesColours) {
  std::uint32_t state = 5;
  TBitmap32 opaque(57, 31), shared(57, 31);
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 57; ++x) {
      const TColor32 c = NextRandom(state) & 0xFFFFFFu;
      opaque.SetPixel(x, y, c | 0xFF000000u);
      shared.SetPixel(x, y, c | 0x4D000000u);
    }
  TBitmap32 a(20, 45), b(20, 45);
  ResampleLanczos(opaque, a);
  ResampleLanczos(shared, b);
  for (int y = 0; y < 45; ++y)
    for (int x = 0; x < 20; ++x) {
      EXPECT_EQ(a.Pixel(x, y) & 0xFFFFFFu, b.Pixel(x, y) & 0xFFFFFFu) << x << "," << y;
      EXPECT_EQ(AlphaComponent(b.Pixel(x, y)), 0x4D);
    }
}
}  // namespace
