// The sampled colour conversion against the conversion it samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

#include "ColourLookup.h"

namespace {
using Conversion = std::function<TColor32(TColor32)>;

// Converts the grid's colours in the order Grid() gives them, the form in which the lookup's
// constructor takes its samples.
std::vector<TColor32> Sampled(const Conversion& convert) {
  std::vector<TColor32> out;
  for (TColor32 c : TColourLookup::Grid()) out.push_back(convert(c));
  return out;
}

// The sRGB curve from a level of 0 to 255 to linear light: a straight piece near black, a power
// above it.
double Decode(int v) {
  const double x = v / 255.0;
  return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}
int Encode(double linear) {
  // The matrices can give values below 0 or above 1. Clamping first keeps the result within 0 to
  // 255, so the later cast to a byte cannot wrap.
  linear = std::clamp(linear, 0.0, 1.0);
  const double x = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
  return int(std::lround(x * 255));
}

// Wide-gamut colours shown on an sRGB screen: decoded, mixed by a matrix
// that sends some colours out of range (clipped there), encoded again.
struct Gamut {
  const char* name;
  double gamma;  // 0: the sRGB curve
  double matrix[3][3];
  // The largest difference allowed in a single channel; clipping puts a bend in the conversion
  // that interpolation between samples cannot follow exactly.
  int worst;  // levels, at the clipped edge
};
const Gamut kAdobe = {"adobe_rgb", 2.19921875, {{1.3982832, -0.3982831, 0}, {0, 1, 0}, {0, -0.0429383, 1.0429383}}, 12};
const Gamut kDisplayP3 = {"display_p3", 0, {{1.2249, -0.2247, 0}, {-0.0420, 1.0419, 0}, {-0.0197, -0.0786, 1.0979}}, 5};

Conversion ToScreen(const Gamut& gamut) {
  // The gamut is captured by reference and must outlive the returned conversion.
  return [&gamut](TColor32 c) {
    const auto decode = [&](int v) { return gamut.gamma > 0 ? std::pow(v / 255.0, gamut.gamma) : Decode(v); };
    const double in[3] = {decode(RedComponent(c)), decode(GreenComponent(c)), decode(BlueComponent(c))};
    int out[3];
    for (int i = 0; i < 3; ++i)
      out[i] = Encode(gamut.matrix[i][0] * in[0] + gamut.matrix[i][1] * in[1] + gamut.matrix[i][2] * in[2]);
    return Color32(std::uint8_t(out[0]), std::uint8_t(out[1]), std::uint8_t(out[2]));
  };
}

int LargestDifference(TColor32 a, TColor32 b) {
  int worst = 0;
  // Alpha, in the top byte, is compared like the colour channels, so a changed alpha also shows up
  // as a difference.
  for (int shift : {0, 8, 16, 24})
    worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return worst;
}

// Every third value of each channel, with the ends: 87 x 87 x 87 colours.
std::vector<TColor32> ManyColours(std::uint8_t alpha) {
  std::vector<int> values;
  for (int v = 0; v < 256; v += 3) values.push_back(v);
  values.push_back(254);
  values.push_back(255);
  std::vector<TColor32> colours;
  for (int r : values)
    for (int g : values)
      for (int b : values) colours.push_back(Color32(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), alpha));
  return colours;
}
}  // namespace

TEST(ColourLookup, ANeutralConversionCountsAsUnchangedAndKeepsColoursWithinALevel) {
  const TColourLookup lookup(Sampled([](TColor32 c) { return c; }));
  EXPECT_TRUE(lookup.Unchanged());
  std::vector<TColor32> colours = ManyColours(0xFF);
  const std::vector<TColor32> before = colours;
  // Apply is called even though the table reports itself unchanged, so this measures the error of
  // the lookup itself.
  lookup.Apply(colours.data(), colours.size());
  int worst = 0;
  for (std::size_t i = 0; i < colours.size(); ++i) worst = std::max(worst, LargestDifference(colours[i], before[i]));
  EXPECT_LE(worst, 1);
}

void PrintTo(const Gamut& g, std::ostream* os) { *os << g.name; }

class GamutTable : public ::testing::TestWithParam<Gamut> {};
// Runs for each gamut at three alphas, as the colour result must not depend on alpha. Two bounds
// work together: a loose one on the worst colour and a tight one on nearly all of them.
TEST_P(GamutTable, FollowsTheConversionAndKeepsAlpha) {
  const Conversion convert = ToScreen(GetParam());
  const TColourLookup lookup(Sampled(convert));
  EXPECT_FALSE(lookup.Unchanged());
  for (std::uint8_t alpha : {std::uint8_t(255), std::uint8_t(128), std::uint8_t(0)}) {
    std::vector<TColor32> colours = ManyColours(alpha);
    const std::vector<TColor32> before = colours;
    lookup.Apply(colours.data(), colours.size());
    int worst = 0;
    std::size_t withinTwo = 0;
    for (std::size_t i = 0; i < colours.size(); ++i) {
      // The expected value takes its colour from the exact conversion and its alpha from the
      // input.
      const int d = LargestDifference(colours[i], (convert(before[i]) & 0x00FFFFFF) | TColor32(alpha) << 24);
      worst = std::max(worst, d);
      withinTwo += d <= 2;
    }
    EXPECT_LE(worst, GetParam().worst) << "alpha " << int(alpha);
    // At most 3 colours in 1000 may be more than two levels off, which leaves room for those near
    // the clipped edge.
    EXPECT_GE(double(withinTwo) / double(colours.size()), 0.997) << "alpha " << int(alpha);
  }
}
INSTANTIATE_TEST_SUITE_P(All, GamutTable, ::testing::Values(kAdobe, kDisplayP3),
                         [](const auto& info) { return std::string(info.param.name); });

// Equal colours with a different alpha between them, then a neighbour one level away: a result
// carried over from the previous pixel must neither bring its alpha along nor be used for a colour
// that merely looks close.
TEST(ColourLookup, RunsOfOneColourComeOutAlikeWhateverTheirAlpha) {
  const TColourLookup lookup(Sampled(ToScreen(kDisplayP3)));
  std::vector<TColor32> run = {Color32(10, 200, 30), Color32(10, 200, 30, 7), Color32(10, 200, 30),
                               Color32(11, 200, 30)};
  lookup.Apply(run.data(), run.size());
  EXPECT_EQ(run[0], run[2]);
  EXPECT_EQ(run[1], (run[0] & 0x00FFFFFF) | 0x07000000u);
  EXPECT_LE(LargestDifference(run[3], ToScreen(kDisplayP3)(Color32(11, 200, 30))), 1);
}

TEST(ColourLookup, NearlyNeutralConversionsCountAsUnchanged) {
  // One level off everywhere, as two copies of one standard profile may be.
  const auto darker = [](TColor32 c) {
    // Level 0 stays 0; without the max it would wrap to 255 and be far from neutral.
    return Color32(std::uint8_t(std::max(RedComponent(c) - 1, 0)), std::uint8_t(std::max(GreenComponent(c) - 1, 0)),
                   std::uint8_t(std::max(BlueComponent(c) - 1, 0)));
  };
  EXPECT_TRUE(TColourLookup(Sampled(darker)).Unchanged());
  // Setting this bit lifts blue by two levels where it was clear, such as 0 to 2, and leaves 2 or
  // 3 alone. Two levels on part of the samples is already a change.
  EXPECT_FALSE(TColourLookup(Sampled([](TColor32 c) { return c | 0x00000002; })).Unchanged());
}

TEST(ColourLookup, WantsOneColourPerNode) {
  // Ten samples do not match the grid's number of nodes, and the constructor must refuse them.
  EXPECT_THROW(TColourLookup(std::vector<TColor32>(10)), std::invalid_argument);
}
