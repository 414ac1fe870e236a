// The effect's whole-row path against the per-sample path through the
// pixel-access table: every row kernel against the sample arithmetic, and
// whole passes byte for byte, for strengths a script may set, band
// thicknesses, sample depths, odd widths and tiles that start at odd rows.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "FilterContext.h"
#include "InterlaceEffect.h"
#include "PixelAccess.h"
#include "RowDarkening.h"
#include "TileCopy.h"

namespace {

// Only 1 to 100 are percentages the vector arithmetic serves; the rest reach the cases beside it.
// The pass test expects zero and the negative strengths to darken nothing.
const std::int32_t kStrengths[] = {0,       1,       25,   50,      99,      100,          101,           150,
                                   1000,    -1,      -100, INT_MAX, INT_MIN, INT_MAX - 99, INT_MIN + 100, 21474837,
                                   8421505, -8421504};

using RowFn = void (*)(const RowDarkening&, const std::uint8_t*, std::uint8_t*, std::int32_t);

// `available` has to be checked before `fn` is called: an SSE2 kernel must not run on a processor
// without those instructions.
struct Kernel {
  const char* name;
  int sampleBytes;
  RowFn fn;
  bool available;
};

std::vector<Kernel> Kernels() {
  using namespace RowDarkeningDetail;
  return {{"dispatched 8", 1, DarkenRow8, true},         {"portable 8", 1, DarkenRow8Portable, true},
          {"sse2 8", 1, DarkenRow8Sse2, HaveSse2()},     {"dispatched 16", 2, DarkenRow16, true},
          {"portable 16", 2, DarkenRow16Portable, true}, {"sse2 16", 2, DarkenRow16Sse2, HaveSse2()}};
}

// `k` counts samples, not bytes, so a 16-bit sample starts at byte 2 * k. It is copied out with
// memcpy in native byte order because the row is a plain byte vector.
std::int32_t Sample(const std::vector<std::uint8_t>& row, std::size_t k, int sampleBytes) {
  if (sampleBytes == 1) return row[k];
  std::uint16_t v;
  std::memcpy(&v, &row[2 * k], 2);
  return v;
}

// A row whose samples run through every value of the depth in turn,
// shifted so that each plane meets each value.
std::vector<std::uint8_t> EveryValueRow(std::size_t samples, int sampleBytes, std::uint32_t offset) {
  std::vector<std::uint8_t> row(samples * sampleBytes);
  for (std::size_t k = 0; k < samples; ++k) {
    // 40503 is odd, so multiplying by it modulo 65536 repeats no value within 65536 consecutive
    // samples, while neighbouring samples still lie far apart: 1 gives 40503 and 2 gives 81006 -
    // 65536 = 15470. The 8-bit row simply counts up and wraps after 255.
    const std::uint32_t v = std::uint32_t(k + offset) * (sampleBytes == 1 ? 1u : 40503u);
    if (sampleBytes == 1) {
      row[k] = std::uint8_t(v);
    } else {
      const std::uint16_t w = std::uint16_t(v);
      std::memcpy(&row[2 * k], &w, 2);
    }
  }
  return row;
}

// Runs one kernel over one row and works out each expected sample from `in`, which the kernel
// never writes: for the in-place case `out` starts as a copy of it. Otherwise `out` starts as
// 0xA5, so a sample the kernel leaves out shows up unless that happens to be its expected value.
void ExpectRowDarkened(const Kernel& kernel, const RowDarkening& d, std::int32_t pixels, bool inPlace) {
  const std::size_t samples = std::size_t(pixels) * d.planes;
  const std::vector<std::uint8_t> in = EveryValueRow(samples, kernel.sampleBytes, std::uint32_t(pixels));
  // Exactly sized, so that the sanitizers see any access past the row.
  std::vector<std::uint8_t> out = inPlace ? in : std::vector<std::uint8_t>(in.size(), 0xA5);
  kernel.fn(d, inPlace ? out.data() : in.data(), out.data(), pixels);
  for (std::size_t k = 0; k < samples; ++k) {
    const std::int32_t v = Sample(in, k, kernel.sampleBytes);
    // Only the first three planes of a pixel are darkened; further ones must come through
    // unchanged. With four planes, sample 7 is plane 3 of the second pixel and is kept, while
    // sample 8 is plane 0 of the third and is darkened.
    const std::int32_t expected = k % d.planes < 3 ? ClampToSampleRange(DarkenedSample(d.strength, v), d.maximum) : v;
    ASSERT_EQ(Sample(out, k, kernel.sampleBytes), expected) << "sample " << k << " of value " << v;
  }
}

TEST(RowDarkening, EveryKernelAgainstTheSampleArithmetic) {
  for (const Kernel& kernel : Kernels()) {
    if (!kernel.available) continue;
    const std::int32_t maxima[] = {255, 32768, 32767};
    for (const std::int32_t maximum : maxima) {
      // Pairs 255 with the one-byte kernels and both 16-bit maxima with the two-byte kernels.
      if ((maximum == 255) != (kernel.sampleBytes == 1)) continue;
      for (const std::int32_t strength : kStrengths)
        for (const std::int32_t planes : {3, 4, 5})
          for (const std::int32_t pixels : {0, 1, 2, 3, 5, 6, 7, 11, 17, 37})
            for (const bool inPlace : {false, true}) {
              SCOPED_TRACE(std::string(kernel.name) + " maximum " + std::to_string(maximum) + " strength " +
                           std::to_string(strength) + " planes " + std::to_string(planes) + " pixels " +
                           std::to_string(pixels) + (inPlace ? " in place" : ""));
              // The pixel counts cover an empty row, rows shorter than a 16-byte vector and rows
              // that leave a remainder: 5 pixels of 3 planes are 15 samples, 6 are 18.
              ExpectRowDarkened(kernel, {strength, maximum, planes}, pixels, inPlace);
            }
    }
  }
}

// Every percentage from 1 to 100 on every sample value of the depth: the
// range the vector arithmetic serves.
TEST(RowDarkening, EveryPercentageOnEveryValue) {
  for (const Kernel& kernel : Kernels()) {
    if (!kernel.available) continue;
    const std::int32_t maximum = kernel.sampleBytes == 1 ? 255 : 32768;
    // At 16 bits, 65536 / 3 + 1 = 21846 pixels of 3 planes make 65538 samples, just enough for the
    // row as a whole to hold every value. At 8 bits, 256 pixels let each plane meet all 256
    // values, since stepping by 3 modulo 256 skips none.
    const std::int32_t pixels = kernel.sampleBytes == 1 ? 256 : 65536 / 3 + 1;
    for (std::int32_t strength = 1; strength <= 100; ++strength) {
      SCOPED_TRACE(std::string(kernel.name) + " strength " + std::to_string(strength));
      ExpectRowDarkened(kernel, {strength, maximum, 3}, pixels, false);
    }
  }
}

// What the host lends: an input and an output rectangle with rows of their
// own strides.
struct Lent {
  // The tile points into these vectors, so they must not be resized once Lend has filled it in.
  // Moving a Lent keeps the pointers good; a copy's tile would still point into the source.
  std::vector<std::uint8_t> in, out;
  DeliveredTile tile{};
};

// One image layout; strength and thickness vary separately. Modes from 10 up get two bytes per
// sample in Lend.
struct PassCase {
  int mode;
  std::uint32_t hostSig;
  std::int32_t planes, width, height, firstRow;  // firstRow: the tile's top in the filter rectangle
  bool oneBuffer;                                // the host lends one buffer for input and output
};

// The same case and seed give the same bytes, which lets a test lend identical images to two paths
// and compare the results.
Lent Lend(const PassCase& c, std::uint32_t seed) {
  const int sampleBytes = c.mode >= 10 ? 2 : 1;
  const std::int32_t rowBytes = c.width * c.planes * sampleBytes;
  Lent lent;
  // Input rows carry 5 spare bytes and output rows 3, so mixing up the strides shows. For 16-bit
  // samples both strides are odd, which puts every second row at an odd offset.
  lent.in.resize(std::size_t(rowBytes + 5) * c.height);
  std::mt19937 random(seed);
  for (auto& b : lent.in) b = std::uint8_t(random());
  lent.out.assign(std::size_t(rowBytes + 3) * c.height, 0x5A);
  DeliveredTile& t = lent.tile;
  t.inputRate = 0x10000;
  // The filter rectangle starts `firstRow` rows above the tile and ends two rows below it. With
  // firstRow 3 and height 7 it spans rows 10 to 22 and the tile rows 13 to 20, ends excluded.
  t.filterTop = 10, t.filterLeft = 4, t.filterBottom = 10 + c.firstRow + c.height + 2;
  t.filterRight = 4 + c.width;
  t.inTop = t.outTop = 10 + c.firstRow;
  t.inLeft = t.outLeft = 4;
  t.outBottom = t.outTop + c.height;
  t.outRight = t.outLeft + c.width;
  t.inLoPlane = 0, t.inHiPlane = c.planes - 1;
  t.inData = lent.in.data(), t.inRowBytes = rowBytes + 5;
  t.outData = lent.out.data(), t.outRowBytes = rowBytes + 3;
  // Pointer and stride change together; `out` then stays at its 0x5A filling.
  if (c.oneBuffer) t.outData = lent.in.data(), t.outRowBytes = t.inRowBytes;
  return lent;
}

// Brings the global context to the point where the rows of a pass can be darkened. The output copy
// is still pending afterwards, and the caller has to complete it or let the effect take it over.
void BeginPass(const PassCase& c, const Lent& lent, std::int32_t strength, std::int32_t thickness) {
  gContext.imageMode = c.mode;
  gContext.hostSig = c.hostSig;
  gContext.planes = c.planes;
  ChoosePixelAccess(gContext);
  gContext.ctlValue[kStrengthControl] = strength;
  gContext.ctlValue[kThicknessControl] = thickness;
  SetPassFields(lent.tile);
  ASSERT_TRUE(PollRowsAndDeferCopy(lent.tile, [] { return std::int32_t(0); }));
  SetPassEnds(lent.tile);
}

// Host services that do nothing, so that a pass runs to its end undisturbed.
std::int32_t Quiet(std::int32_t, std::int32_t) { return 0; }
void NoPicture(const char*) {}
void NoPause(std::int32_t) {}

TEST(InterlacePass, WholeRowsEqualTheTableByteForByte) {
  const PassCase cases[] = {
      {3, 0, 3, 37, 9, 0, false}, {3, 0, 3, 1, 7, 3, false},   {3, 0, 4, 13, 8, 1, false},
      {3, 0, 3, 6, 5, 5, true},   {11, 0, 3, 37, 9, 0, false}, {11, kHostSigPSP9, 3, 7, 6, 3, false},
      {11, 0, 4, 5, 7, 1, false}, {15, 0, 3, 3, 4, 1, true},   {1, 0, 5, 9, 6, 7, false},
  };
  const EffectServices services = {Quiet, NoPicture, NoPause};
  std::uint32_t seed = 1;
  for (const PassCase& c : cases) {
    for (const std::int32_t strength : kStrengths) {
      for (const std::int32_t thickness : {1, 2, 5, c.height}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " planes " + std::to_string(c.planes) + " width " +
                     std::to_string(c.width) + " first row " + std::to_string(c.firstRow) +
                     (c.oneBuffer ? " one buffer" : "") + " strength " + std::to_string(strength) + " thickness " +
                     std::to_string(thickness));
        ++seed;
        // Reference path: the rows are darkened one by one through the table, then the pending
        // copy is completed.
        Lent reference = Lend(c, seed);
        BeginPass(c, reference, strength, thickness);
        if (strength > 0)
          for (std::int32_t y = gContext.yStart; y < gContext.yEnd; ++y)
            if (IsDarkenedRow(y, thickness)) DarkenRowThroughTable(y, strength);
        CompleteOutputCopy();

        Lent fast = Lend(c, seed);
        BeginPass(c, fast, strength, thickness);
        PassRows rows;
        // Without this check the comparison could succeed merely because the effect had fallen
        // back on the table itself.
        ASSERT_TRUE(TakeOverOutputCopy(3, rows));  // the layout serves whole rows
        gContext.outputCopyPending = true;         // handed back to the effect
        EXPECT_EQ(OnFilterTile(services), 1);
        CompleteOutputCopy();
        // The input is compared too: with one buffer it holds the result, otherwise it shows stray
        // writes. Both comparisons include the spare bytes between rows.
        ASSERT_EQ(fast.in, reference.in);
        ASSERT_EQ(fast.out, reference.out);
      }
    }
  }
}

// Layouts that whole rows cannot serve leave the pass to the table.
TEST(InterlacePass, LayoutsTheRowsCannotServe) {
  // `change` spoils the layout after Lend and before BeginPass, so the pass is set up with the
  // altered tile.
  struct Refusal {
    const char* what;
    void (*change)(Lent&);
    std::int32_t mode, planes;
  };
  // With 5 pixels of 3 one-byte planes a row takes 15 bytes, so an output stride of 7 makes rows
  // overlap, and a high plane of 3 makes input pixels 4 bytes wide against 3 in the output. The
  // altered layouts still fit their buffers, as the table path really runs on them.
  const Refusal refusals[] = {
      {"input and output overlapping", [](Lent& l) { l.tile.outData = l.in.data() + 4; }, 3, 3},
      {"output rows overlapping", [](Lent& l) { l.tile.outRowBytes = 7; }, 3, 3},
      {"fewer than three planes", [](Lent&) {}, 3, 2},
      {"input pixels of another width", [](Lent& l) { l.tile.inHiPlane = 3; }, 3, 3},
      {"a mode past the 16-bit modes", [](Lent&) {}, 16, 3},
  };
  const EffectServices services = {Quiet, NoPicture, NoPause};
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    const PassCase c = {r.mode, 0, r.planes, 5, 6, 1, false};
    Lent lent = Lend(c, 7);
    r.change(lent);
    BeginPass(c, lent, 25, 2);
    PassRows rows;
    EXPECT_FALSE(TakeOverOutputCopy(3, rows));
    // A refusal must leave the copy pending, or the table path would start without it.
    EXPECT_TRUE(gContext.outputCopyPending);
    EXPECT_EQ(OnFilterTile(services), 1);  // through the table, without a fault
    CompleteOutputCopy();
  }
}

}  // namespace
