// The portable engine: sample access, the effect's arithmetic and progress
// marks, tile bookkeeping, text codes, fault names, scripting keys and the
// parameter block's defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FaultNames.h"
#include "FilterContext.h"
#include "InterlaceEffect.h"
#include "ParameterBlock.h"
#include "PixelAccess.h"
#include "RowDarkening.h"
#include "ScriptTables.h"
#include "TextCodes.h"
#include "TileCopy.h"
#include "FilterInterface.h"

namespace {

// An output rectangle of width x height pixels at (xStart, yStart).
struct Surface {
  // gContext.outCursor points into this storage, so the Surface must stay alive for as long as
  // pixels are read or written.
  std::vector<std::uint8_t> bytes;
  // Lays out a zeroed buffer and points the global context at it, so the Surface built last is the
  // one in effect. For 4 x 3 pixels with 3 planes of 8 bits, a row takes 4 * 3 * 1 + 3 = 15 bytes
  // and the buffer 45.
  Surface(int width, int height, int planes, int mode, std::uint32_t hostSig, int rowPadding = 3) {
    const int sampleBytes = mode >= 10 ? 2 : 1;
    const int rowBytes = width * planes * sampleBytes + rowPadding;
    bytes.assign(std::size_t(rowBytes) * height, 0);
    FilterContext& c = gContext;
    c.imageMode = mode;
    c.hostSig = hostSig;
    // Comes after imageMode and hostSig are set, because the sample size and the upper limit of a
    // write depend on them.
    ChoosePixelAccess(c);
    c.Z = c.planes = planes;
    // The first byte of the buffer belongs to pixel (2, 1), so coordinates must have the start
    // subtracted before they index memory.
    c.xStart = 2;
    c.yStart = 1;
    c.xEnd = 2 + width;
    c.yEnd = 1 + height;
    c.Y = height;
    c.scaleFactor = 1;
    c.outRowBytes = rowBytes;
    c.outCursor = bytes.data();
    // A copy still pending from a tile test would refer to that test's buffers and not to this
    // one.
    c.outputCopyPending = false;
  }
};

// The stored value is expected twice, as the result of the write and when the sample is read back.
struct WriteCase {
  int mode;
  std::uint32_t hostSig;
  std::int32_t value, stored;
};

TEST(PixelAccess, WritesClampToTheSampleRange) {
  // Mode 3 limits samples to 0..255. Mode 11 limits them to 0..32768, or to 32767 when the host is
  // kHostSigPSP9, so 32768 is kept in one case and lowered by one in the other.
  const WriteCase cases[] = {
      {3, 0, -5, 0},
      {3, 0, 300, 255},
      {3, 0, 77, 77},
      {11, 0, 40000, 32768},
      {11, kHostSigPSP9, 40000, 32767},
      {11, 0, 32768, 32768},
      {11, kHostSigPSP9, 32768, 32767},
      {11, 0, -1, 0},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.value);
    Surface s(4, 3, 3, c.mode, c.hostSig);
    EXPECT_EQ(gContext.writeOutputPixel(3, 2, 1, c.value), c.stored);
    EXPECT_EQ(gContext.readOutputPixel(3, 2, 1), c.stored);
  }
}

TEST(PixelAccess, ReadsClampCoordinatesAndWritesOutsideAreDropped) {
  Surface s(4, 3, 3, 3, 0);
  // Plane 0 gets a distinct value per pixel, from 12 at (2, 1) to 35 at (5, 3), so a value read
  // back tells which pixel it came from.
  for (int y = 1; y < 4; ++y)
    for (int x = 2; x < 6; ++x) gContext.writeOutputPixel(x, y, 0, 10 * y + x);
  // The end is exclusive, so x is pulled back to xEnd - 1 = 5 and the read gives 10 * 2 + 5 = 25.
  EXPECT_EQ(gContext.readOutputPixel(gContext.xEnd + 10, 2, 0), 25);
  // Both coordinates are raised to the start (2, 1), which holds 10 * 1 + 2 = 12.
  EXPECT_EQ(gContext.readOutputPixel(-7, -7, 0), 12);
  EXPECT_EQ(gContext.readOutputPixel(3, 2, 3), 0);  // a plane the image lacks
  EXPECT_EQ(gContext.readOutputPixel(3, 2, -1), 0);
  const std::vector<std::uint8_t> before = s.bytes;
  // A write outside the planes or the rectangle still returns the clamped value, so 300 gives 255,
  // but the buffer must not change. Here x = 6 equals xEnd and y = 0 lies before yStart.
  EXPECT_EQ(gContext.writeOutputPixel(3, 2, 3, 99), 99);
  EXPECT_EQ(gContext.writeOutputPixel(6, 2, 0, 99), 99);
  EXPECT_EQ(gContext.writeOutputPixel(3, 0, 0, 300), 255);
  EXPECT_EQ(s.bytes, before);
}

TEST(InterlaceEffect, DarkenedSampleArithmetic) {
  // Each row holds strength, sample and result, computed as (100 - strength) * sample / 100 and
  // truncated: 75 * 201 / 100 = 150. The result is not clamped, so a strength of 150 turns 200
  // into -100.
  const std::int32_t cases[][3] = {
      {25, 200, 150}, {25, 201, 150}, {25, 32768, 24576}, {100, 255, 0}, {60, 255, 102}, {150, 200, -100},
  };
  for (const auto& c : cases) EXPECT_EQ(DarkenedSample(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

// Records what the effect asked of its services.
struct Recorder {
  // The services are plain function pointers without an object, so the log is static. It outlives
  // each test and has to be cleared before a run is compared.
  static inline std::vector<std::string> events;
  static std::int32_t Progress(std::int32_t done, std::int32_t total) {
    events.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
    return 0;
  }
  static void Image(const char* name) { events.push_back(name); }
  static void Pause(std::int32_t ms) { events.push_back("pause " + std::to_string(ms)); }
  // Filled by position, so the order must follow the members of EffectServices.
  static constexpr EffectServices services = {Progress, Image, Pause};
};

TEST(InterlaceEffect, FourRowsShowTheProgressMarksInOrder) {
  Surface s(2, 4, 3, 3, 0);
  // Moves the rectangle to rows 0..3 so that bands and progress count from 0. The height stays 4
  // and still fits the buffer.
  gContext.yStart = 0;
  gContext.yEnd = 4;
  gContext.ctlValue[kStrengthControl] = 25;
  gContext.ctlValue[kThicknessControl] = 2;
  Recorder::events.clear();
  EXPECT_EQ(OnFilterTile(Recorder::services), 1);
  // Each of the four rows reports its index before its pictures, and row 1 shows two of them.
  // Every picture is followed by a pause of 50, except the last one, which stays for 200.
  const std::vector<std::string> expected = {
      "progress 0/4",   "progress20.bmp", "pause 50",        "progress 1/4",   "progress02.bmp", "pause 50",
      "progress40.bmp", "pause 50",       "progress 2/4",    "progress60.bmp", "pause 50",       "progress 3/4",
      "progress80.bmp", "pause 50",       "progress100.bmp", "pause 200",
  };
  EXPECT_EQ(Recorder::events, expected);
  Recorder::events.clear();
  // The end of a pass sets the progress back to 0 and shows the empty picture without a pause.
  EXPECT_EQ(OnAfterPass(Recorder::services), 0);
  EXPECT_EQ(Recorder::events, (std::vector<std::string>{"progress 0/100", "progress0.bmp"}));
}

// The band height is thickness / scaleFactor, at least 1, and row y is darkened when y / band is
// odd. Thickness 2 at scale 1 gives rows 2, 3, 6 and 7. A strength of 0 or below leaves all rows
// as they were.
struct BandCase {
  int strength, thickness, scaleFactor;
  std::vector<int> darkenedRows;  // of rows 0..7
};

TEST(InterlaceEffect, BandsAndStrengths) {
  const BandCase cases[] = {
      {25, 2, 1, {2, 3, 6, 7}}, {25, 1, 1, {1, 3, 5, 7}},
      {25, 2, 2, {1, 3, 5, 7}},  // preview at 50 %
      {25, 3, 4, {1, 3, 5, 7}},  // 3 / 4 raised to 1
      {25, 2, 3, {1, 3, 5, 7}},  // 33 %
      {25, 5, 1, {5, 6, 7}},    {0, 2, 1, {}},
      {-10, 2, 1, {}},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.thickness);
    Surface s(3, 8, 4, 3, 0);
    gContext.yStart = 0;
    gContext.yEnd = 8;
    gContext.scaleFactor = c.scaleFactor;
    // Planes start at 200, 201, 202 and 203, so a mix-up between planes shows in the result.
    for (int y = 0; y < 8; ++y)
      for (int x = 2; x < 5; ++x)
        for (int z = 0; z < 4; ++z) gContext.writeOutputPixel(x, y, z, 200 + z);
    gContext.ctlValue[kStrengthControl] = c.strength;
    gContext.ctlValue[kThicknessControl] = c.thickness;
    Recorder::events.clear();
    OnFilterTile(Recorder::services);
    for (int y = 0; y < 8; ++y) {
      const bool dark = std::find(c.darkenedRows.begin(), c.darkenedRows.end(), y) != c.darkenedRows.end();
      for (int z = 0; z < 4; ++z) {
        // Only the first three planes are darkened. At strength 25, plane 2 goes from 202 to 75 *
        // 202 / 100 = 151, while plane 3 keeps 203.
        const int expected = dark && z < 3 ? (100 - c.strength) * (200 + z) / 100 : 200 + z;
        EXPECT_EQ(gContext.readOutputPixel(3, y, z), expected) << "row " << y << " plane " << z;
      }
    }
    // The closing pause comes even when no row was darkened.
    EXPECT_EQ(Recorder::events.back(), "pause 200");
  }
}

// A leading edge rounds up and a trailing edge rounds down, so 5 at scale 2 becomes 3 as a start
// but 2 as an end. The scaled rectangle thus never reaches past the full-size one.
TEST(TileCopy, ScaledEdgesRoundInward) {
  EXPECT_EQ(ScaleLeadingEdge(5, 2), 3);
  EXPECT_EQ(ScaleLeadingEdge(4, 2), 2);
  EXPECT_EQ(ScaleTrailingEdge(5, 2), 2);
  EXPECT_EQ(ScaleTrailingEdge(9, 3), 3);
}

std::int32_t NeverAbort() { return 0; }
// Counts the calls of AbortOnSecondRow and must be set to 0 before each use.
int gPolls;
// The first poll answers 0 and lets the copy go on; from the second on, the nonzero answer stops
// it.
std::int32_t AbortOnSecondRow() { return ++gPolls >= 2 ? -128 : 0; }

TEST(TileCopy, CopiesSixteenBitSamplesWithRowSteps) {
  gContext.imageMode = 11;
  gContext.planes = 3;
  // Two pixels of three 16-bit planes make 12 bytes, padded to 16 in the input and 18 in the
  // output, so each side must advance by its own row size.
  const std::int32_t inRow = 2 * 3 * 2 + 4, outRow = 2 * 3 * 2 + 6;
  // The 0xEE fill marks output bytes that nothing has written yet.
  std::vector<std::uint8_t> in(std::size_t(inRow) * 2), out(std::size_t(outRow) * 2, 0xEE);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = std::uint8_t(i);
  DeliveredTile t{};
  // The rate is 16.16 fixed point, so 0x10000 means full size and 3 << 16 a third of it.
  t.inputRate = 0x10000;
  t.filterTop = 3, t.filterLeft = 2, t.filterBottom = 5, t.filterRight = 4;
  t.inTop = 3, t.inLeft = 2, t.outTop = 3, t.outLeft = 2, t.outBottom = 5, t.outRight = 4;
  t.inLoPlane = 0, t.inHiPlane = 2;
  t.inData = in.data(), t.inRowBytes = inRow, t.outData = out.data(), t.outRowBytes = outRow;
  // SetPassFields comes first, then the polling, then SetPassEnds, and CompleteOutputCopy does the
  // deferred work last.
  SetPassFields(t);
  EXPECT_EQ(gContext.xStart, 0);  // a filter rectangle away from the origin
  EXPECT_EQ(gContext.yStart, 0);
  EXPECT_EQ(gContext.X, 2);
  EXPECT_EQ(gContext.Y, 2);
  ASSERT_TRUE(PollRowsAndDeferCopy(t, NeverAbort));
  EXPECT_EQ(out[0], 0xEE);  // nothing copied before the output is used
  SetPassEnds(t);
  CompleteOutputCopy();
  EXPECT_EQ(gContext.xEnd, 2);
  EXPECT_EQ(gContext.yEnd, 2);
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(0, std::memcmp(&out[std::size_t(row) * outRow], &in[std::size_t(row) * inRow], 12));
    EXPECT_EQ(out[std::size_t(row) * outRow + 12], 0xEE);  // padding untouched
  }
  gPolls = 0;
  // Restores the marker bytes, since the first run filled both rows and a second copy could not be
  // told from it.
  std::fill(out.begin(), out.end(), 0xEE);
  SetPassFields(t);
  // A stop on the second poll ends the deferral: the one row already passed is copied at once and
  // nothing stays pending.
  EXPECT_FALSE(PollRowsAndDeferCopy(t, AbortOnSecondRow));
  EXPECT_EQ(0, std::memcmp(&out[0], &in[0], 12));  // the row before the stop is copied
  EXPECT_EQ(out[std::size_t(outRow)], 0xEE);       // the second row is not
  EXPECT_FALSE(gContext.outputCopyPending);
}

TEST(TileCopy, PreviewRectangleLiesInTheScaledFilterRectangle) {
  gContext.planes = 3;
  DeliveredTile t{};
  t.inputRate = 3 << 16;
  t.filterTop = 10, t.filterLeft = 4, t.filterBottom = 100, t.filterRight = 50;
  t.inTop = 8, t.inLeft = 5, t.outTop = 8, t.outLeft = 5, t.outBottom = 20, t.outRight = 15;
  t.inLoPlane = 0, t.inHiPlane = 2;
  SetPassFields(t);
  EXPECT_EQ(gContext.scaleFactor, 3);
  EXPECT_EQ(gContext.yStart, 8 - 4);  // (10 + 2) / 3
  EXPECT_EQ(gContext.xStart, 5 - 2);  // (4 + 2) / 3
  // The far edges round down, 100 / 3 = 33 and 50 / 3 = 16, and the sizes are measured from the
  // scaled starts 4 and 2.
  EXPECT_EQ(gContext.Y, 33 - 4);
  EXPECT_EQ(gContext.X, 16 - 2);
}

struct ExpandCase {
  const char* title;
  std::string text, expected;
};

TEST(TextCodes, Expansion) {
  const std::string longTitle(255, 'T');
  // Codes are read from left to right, so !!t yields !t and not the title. A ! before another
  // character, or at the end of the text, stays as it is. The title loses its trailing dots.
  const ExpandCase cases[] = {
      {"Rivelstrand Free...", "!t", "Rivelstrand Free"},
      {"Rivelstrand Free...", "!!t", "!t"},
      {"Rivelstrand Free", "About !t!", "About Rivelstrand Free!"},
      {"Rivelstrand Free", "line!\nnext", "line!\nnext"},
      {"Rivelstrand Free", "!!!!", "!!"},
      {"Rivelstrand Free", "!x", "!x"},
      {"", "[!t]", "[]"},
      {"T", std::string(2000, 'a'), std::string(1023, 'a')},
      {longTitle.c_str(), "!t", longTitle},
      {"", "", ""},
  };
  for (const ExpandCase& c : cases) {
    // strncpy fills the rest with zeros, so a short title fully replaces a longer one from the
    // case before.
    std::strncpy(gContext.filterTexts[kFilterTitleText], c.title, kFilterTextSize - 1);
    EXPECT_EQ(ExpandTextCodes(c.text.c_str()), c.expected) << c.text.substr(0, 20);
  }
  // A null text yields an empty string, so the result can be used without a check.
  EXPECT_STREQ(ExpandTextCodes(nullptr), "");
}

TEST(TextCodes, ExpansionStopsAt1023Characters) {
  std::memset(gContext.filterTexts[kFilterTitleText], 0, kFilterTextSize);
  std::memset(gContext.filterTexts[kFilterTitleText], 'T', kFilterTextSize - 1);
  // five 255-character titles are cut where the buffer ends
  EXPECT_EQ(std::string(ExpandTextCodes("!t!t!t!t!t")), std::string(1023, 'T'));
  // Only 1023 - 1000 = 23 characters are left, so the title is cut in its middle instead of being
  // left out.
  EXPECT_EQ(std::string(ExpandTextCodes(std::string(1000, 'a').append("!t").c_str())),
            std::string(1000, 'a') + std::string(23, 'T'));
}

TEST(FaultNames, ReportedCodes) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0xC0000005, "Memory access violation!"},
      {0xC0000094, "Integer (zero-)divide error!"},
      {0xC0000095, "Integer overflow!"},
      {0xC00000FD, "Stack overflow!"},
      {0xC000008E, "Floating-point divide by zero!"},
      {0xC000001D, "Illegal instruction!"},
  };
  for (const auto& [code, text] : cases) EXPECT_STREQ(FaultMessage(code), text);
  // A code without a text gives null, which a caller must check before showing it.
  EXPECT_EQ(FaultMessage(0xC000013A), nullptr);
  EXPECT_EQ(FaultMessage(0xE06D7363), nullptr);
}

constexpr std::uint32_t Key(const char* k) { return FourCC(k[0], k[1], k[2], k[3]); }

TEST(ScriptTables, KeysAreFourDecimalDigits) {
  EXPECT_EQ(ScriptKeyForControl(2), Key("0002"));
  EXPECT_EQ(ScriptKeyForControl(255), Key("0255"));
  // All four characters must be digits and the number at most 255. One letter, as in 12a4, or a
  // number such as 0256 gives -1.
  const std::pair<const char*, int> keys[] = {
      {"0000", 0}, {"0003", 3}, {"0255", 255}, {"0256", -1}, {"0300", -1}, {"ctl0", -1}, {"12a4", -1},
  };
  for (const auto& [key, control] : keys) EXPECT_EQ(ControlForScriptKey(Key(key)), control) << key;
}

TEST(ParameterBlockDefaults, CreationDefaults) {
  auto block = std::make_unique<ParameterBlock>();
  // Starts from zero bytes, so the nonzero values checked below come from InitParameterBlock.
  std::memset(block.get(), 0, sizeof *block);
  InitParameterBlock(*block, 0x00C0C0C0);
  EXPECT_EQ(block->header0, 1);
  EXPECT_EQ(block->header1, 0);
  EXPECT_EQ(block->flags, 0x840724u);
  EXPECT_EQ(block->queryForParameters, 1);
  const ControlRecord& c = block->controls[37];
  EXPECT_EQ(c.editWidth, 24);
  EXPECT_EQ(c.editHeight, 10);
  EXPECT_EQ(c.defaultValue, -1);
  EXPECT_EQ(c.rangeMax, 255);
  EXPECT_EQ(c.pageSize, 10);
  EXPECT_EQ(c.divisor, 1);
  EXPECT_EQ(c.visibility, 3);
  EXPECT_EQ(c.inUse, 0);
  EXPECT_EQ(c.themeState, -1);
  EXPECT_EQ(c.tabOwner, -1);
  EXPECT_EQ(c.recordValue, -1);
  // The preview area is in use from the start, unlike slot 37, which is why the recording below
  // counts it.
  const ControlRecord& preview = block->controls[kSlotPreviewArea];
  EXPECT_EQ(preview.inUse, 1);
  EXPECT_EQ(preview.properties, 0x3200u);
  EXPECT_EQ(preview.backColor, -1);
  for (int slot : {247, 248, 250, 251}) EXPECT_EQ(block->controls[slot].width, -1) << slot;
  EXPECT_EQ(block->dialog.firstRun, 1);
  EXPECT_EQ(block->dialog.backColorA, 0x00C0C0C0);
  EXPECT_EQ(block->dialog.backColorB, 0x00C0C0C0);
  EXPECT_EQ(block->dialog.imageMode, 1);
  EXPECT_EQ(block->dialog.stretchMode, 3);
  EXPECT_STREQ(block->dialog.titleTemplate, "!t");

  // Recording after a dialog: every in-use control marked for recording.
  block->controls[2].inUse = 1;
  block->controls[2].value = 33;
  block->controls[3].inUse = 1;
  // A recordValue of 0 keeps slot 3 out of the recording although it is in use. Slot 2 keeps the
  // default -1 and is recorded.
  block->controls[3].recordValue = 0;
  RecordControlsForScript(*block);
  EXPECT_EQ(gScript.count, 2);  // slot 2 and the preview area
  // Values are stored under the slot number and not in the order of recording.
  EXPECT_EQ(gScript.value[2], 33);
  EXPECT_EQ(gScript.flag[3], 0);
}

}  // namespace
