// The FilterRecord a run starts with, result codes, memory figure, pixel maps, faults.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "Bitmap32.h"
#include "FaultText.h"
#include "FilterRecordSetup.h"
#include "FpuControl.h"
#include "HostMemory.h"
#include "PixelMapConvert.h"
#include "PluginResult.h"

namespace {

// Only the address matters here: the test compares the pointer in the record with the one given to
// the setup.
OSErr AdvanceStub() { return 0; }

}  // namespace

// Builds one record from a setup whose inputs are mostly distinct, then compares fields one by
// one, so swapped or forgotten assignments show up.
TEST(FilterRecordSetupTest, FieldsOfARun) {
  FilterRecord record;
  // Filling the record with garbage first means a field that BuildFilterRecord leaves alone reads
  // as 0xAB bytes. The checks for zero and null below depend on this.
  std::memset(&record, 0xAB, sizeof record);
  BufferProcs buffers{};
  HandleProcs handles{};
  Str255 errorText{};
  int platform = 0;
  TFilterRecordSetup setup;
  setup.Width = 640;
  setup.Height = 480;
  setup.BackColor = 0xFFFF0000;  // pure red
  setup.ForeColor = 0x80102030;
  setup.HaveMask = true;
  setup.AutoMask = true;
  setup.MaxSpace = 12345;
  setup.PlatformData = &platform;
  setup.Buffers = &buffers;
  setup.Handles = &handles;
  setup.ErrorString = &errorText;
  setup.Advance = AdvanceStub;
  BuildFilterRecord(record, setup);

  EXPECT_EQ(record.serialNumber, 0);
  EXPECT_EQ(record.parameters, nullptr);
  // Width and height differ on purpose: v carries the height and h the width, so exchanging them
  // fails.
  EXPECT_EQ(record.imageSize.v, 480);
  EXPECT_EQ(record.imageSize.h, 640);
  EXPECT_EQ(record.planes, 3);
  EXPECT_EQ(record.filterRect.bottom, 480);
  EXPECT_EQ(record.filterRect.right, 640);
  EXPECT_EQ(record.filterRect.top, 0);
  EXPECT_EQ(record.maxSpace, 12345);
  EXPECT_EQ(record.bufferSpace, 0);
  EXPECT_EQ(record.haveMask, 1);
  // Both flags go in as true but come out differently: haveMask as 1, autoMask as 255.
  EXPECT_EQ(record.autoMask, 255);
  // Colors enter as 0xAARRGGBB and are stored as bytes in the order red, green, blue, alpha. Thus
  // 0x80102030 becomes 10 20 30 80, with alpha moved from the front to the end.
  const std::uint8_t back[4] = {255, 0, 0, 255};
  const std::uint8_t fore[4] = {0x10, 0x20, 0x30, 0x80};
  EXPECT_EQ(std::memcmp(record.backColor, back, 4), 0);
  EXPECT_EQ(std::memcmp(record.foreColor, fore, 4), 0);
  EXPECT_EQ(record.hostSig, 0x57424851u);  // 'WBHQ'
  EXPECT_EQ(record.imageMode, 3);
  // As a 16.16 fixed-point number, 0x480000 is 72.0.
  EXPECT_EQ(record.imageHRes, 0x480000);
  EXPECT_EQ(record.imageVRes, 0x480000);
  EXPECT_EQ(record.wholeSize.v, 480);
  EXPECT_EQ(record.wholeSize.h, 640);
  // These are 16.16 fixed-point values too: 0x8000 is 0.5 and 0x1CCCC about 1.8. The comparison
  // covers the raw bytes, so the order of the ten values matters as well.
  const Fixed monitor[10] = {0x1CCCC, 0xA000, 0x5709, 0x47AE, 0x9851, 0x27AE, 0x11EB, 0x500D, 0x5439, 0x8000};
  EXPECT_EQ(std::memcmp(&record.monitor, monitor, sizeof monitor), 0);
  // The record holds the caller's own pointers, not copies of what they point to, so these objects
  // have to outlive its use.
  EXPECT_EQ(record.platformData, &platform);
  EXPECT_EQ(record.bufferProcs, &buffers);
  EXPECT_EQ(record.handleProcs, &handles);
  EXPECT_EQ(record.resourceProcs, nullptr);
  EXPECT_EQ(record.filterCase, 2);
  EXPECT_EQ(record.dummyPlaneValue, -1);
  EXPECT_EQ(record.advanceState, &AdvanceStub);
  EXPECT_EQ(record.cannotUndo, 1);
  EXPECT_EQ(record.inputRate, 0);
  EXPECT_EQ(record.inNonLayerPlanes, 3);
  EXPECT_EQ(record.outNonLayerPlanes, 3);
  EXPECT_EQ(record.absNonLayerPlanes, 3);
  EXPECT_EQ(record.inLayerPlanes, 0);
  // Each pair is height first, then width. All four kinds of tile span the whole image, so one
  // tile is enough for it.
  const std::int16_t tiles[][2] = {{record.inTileHeight, record.inTileWidth},
                                   {record.absTileHeight, record.absTileWidth},
                                   {record.outTileHeight, record.outTileWidth},
                                   {record.maskTileHeight, record.maskTileWidth}};
  for (const auto& tile : tiles) {
    EXPECT_EQ(tile[0], 480);
    EXPECT_EQ(tile[1], 640);
  }
  EXPECT_EQ(record.errorString, &errorText);
  EXPECT_EQ(record.depth, 8);
  EXPECT_EQ(record.descriptorParameters, nullptr);
  // Zero here proves that the reserved bytes were cleared, since they started as 0xAB.
  for (char c : record.reserved) EXPECT_EQ(c, 0);
}

TEST(FilterRecordSetupTest, ImagesBeyond16BitCoordinatesAreRefused) {
  FilterRecord record{};
  // Each entry breaks the range in one dimension only: 32768 is one more than a signed 16-bit
  // coordinate can hold, and -1 is below zero.
  const int sizes[][2] = {{32768, 10}, {10, 32768}, {-1, 5}};
  for (const auto& size : sizes) {
    TFilterRecordSetup setup;
    setup.Width = size[0];
    setup.Height = size[1];
    EXPECT_THROW(BuildFilterRecord(record, setup), std::out_of_range);
  }
  // The largest 16-bit value is still accepted in both dimensions at once, which pins the limit
  // exactly between 32767 and 32768.
  TFilterRecordSetup largest;
  largest.Width = 32767;
  largest.Height = 32767;
  EXPECT_NO_THROW(BuildFilterRecord(record, largest));
}

TEST(FilterRecordSetupTest, AutoMaskFollowsTheFloatingSelectionFlag) {
  TPSPluginInfo writesOutside;
  writesOutside.FilterCaseInfo[2].Flags1 = 0x08;
  TPSPluginInfo staysInside;
  // All bits below 0x08 are set, so a test for any nonzero flag, or for the wrong low bit, would
  // give the wrong answer.
  staysInside.FilterCaseInfo[2].Flags1 = 0x07;
  staysInside.FilterCaseInfo[1].Flags1 = 0x08;  // other cases do not count
  struct Case {
    bool haveMask;
    const TPSPluginInfo* plugin;
    bool expect;
  };
  // Without a mask the answer is false whatever the plug-in says. With one it is true unless bit
  // 0x08 is set in entry 2, and a null plug-in counts as not setting it.
  const Case cases[] = {
      {false, &staysInside, false}, {true, &staysInside, true}, {true, &writesOutside, false}, {true, nullptr, true}};
  for (const Case& c : cases) EXPECT_EQ(WantsAutoMask(c.haveMask, c.plugin), c.expect);
}

TEST(PluginResultTest, CodesTable) {
  struct Case {
    std::int16_t code;
    TResultAction action;
    unsigned id;
    const char* text;
  };
  // Zero continues; positive codes and -128 cancel; the remaining negative codes are errors. A
  // negative code without its own text, such as -1 or -32768, falls back to string 65250.
  const Case cases[] = {
      {0, TResultAction::Continue, 0, nullptr},
      {-128, TResultAction::Cancel, 0, nullptr},
      {1, TResultAction::Cancel, 0, nullptr},
      {5, TResultAction::Cancel, 0, nullptr},
      {32767, TResultAction::Cancel, 0, nullptr},
      {-1, TResultAction::Error, 65250, "Unknown plug-in error."},
      {-32768, TResultAction::Error, 65250, "Unknown plug-in error."},
      {-19, TResultAction::Error, 65265, "Driver can't respond to Read call"},
      {-20, TResultAction::Error, 65266, "Driver can't respond to Write call"},
      {-23, TResultAction::Error, 65267,
       "Requested read/write permission doesn't match driver's open permission, or Attempt to "
       "open RAM serial Driver failed"},
      {-34, TResultAction::Error, 65268, "Disk full"},
      {-36, TResultAction::Error, 65269, "I/O error"},
      {-39, TResultAction::Error, 65270, "End of file; no additional data in the format"},
      {-43, TResultAction::Error, 65271,
       "File not found; Folder not found; Edition container not found; Target not found"},
      {-45, TResultAction::Error, 65272, "File is locked"},
      {-46, TResultAction::Error, 65273, "Volume is locked through software"},
      {-50, TResultAction::Error, 65274, "Error in user parameter list"},
      {-108, TResultAction::Error, 65275, "Ran out of memory [not enough room in heap zone]"},
      {-109, TResultAction::Error, 65276,
       "GetHandleSize fails on baseText or substitutionText; NIL master pointer [handle was NIL "
       "in HandleZone or other]"},
      {-111, TResultAction::Error, 65277,
       "Attempted to operate on a free block; GetHandleSize failson baseText or substitutionText "
       "[WhichZone failed (applied to free block)]"},
      {-30100, TResultAction::Error, 65248, "The plug-in received an erroneous parameter block."},
      {-30101, TResultAction::Error, 65249, "The plug-in does not support the current color mode."},
      {-30900, TResultAction::Error, 65278, "The plug-in requires services not provided by this host."},
      {-30901, TResultAction::Error, 65279, "A requested property could not be found."},
  };
  for (const Case& c : cases) {
    const TResultVerdict verdict = ClassifyPluginResult(c.code);
    EXPECT_EQ(verdict.Action, c.action) << c.code;
    // For codes that continue or cancel, the id and text in the table are mere fillers and are not
    // compared.
    if (c.action != TResultAction::Error) continue;
    EXPECT_EQ(verdict.StringId, c.id) << c.code;
    EXPECT_STREQ(verdict.Text, c.text) << c.code;
  }
}

TEST(MemoryFigureTest, Table) {
  struct Case {
    std::uint64_t total;
    std::int32_t figure;
  };
  // Totals up to 214783647 pass through unchanged, and anything larger gives 200000000, so the
  // figure drops at that point. The last two rows need a 64-bit comparison: cut to 32 signed bits,
  // 8 GiB would become 0 and 2147483648 negative.
  const Case cases[] = {{128ull << 20, 128 << 20},
                        {214783647ull, 214783647},
                        {214783648ull, 200000000},
                        {8ull << 30, 200000000},
                        {2147483648ull, 200000000}};
  for (const Case& c : cases) EXPECT_EQ(MemoryFigure(c.total), c.figure) << c.total;
}

TEST(PixelMapConvertTest, ReadsTheRectangleRelativeToBounds) {
  // A 12 x 6 map with 4 bytes per pixel starting at (top 100, left 200).
  std::uint8_t pixels[6][12][4];
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 12; ++x) {
      // The first two bytes record the column and row, so each output pixel reveals which source
      // pixel it was read from.
      pixels[y][x][0] = std::uint8_t(x);
      pixels[y][x][1] = std::uint8_t(y);
      pixels[y][x][2] = 77;
      pixels[y][x][3] = 99;
    }
  PSPixelMap map{};
  // The order is top, left, bottom, right, with bottom and right exclusive: 6 rows and 12 columns.
  map.bounds = VRect{100, 200, 106, 212};
  map.rowBytes = 12 * 4;
  map.colBytes = 4;
  map.baseAddr = pixels;
  TBitmap32 out;
  ConvertPixelMap(map, VRect{101, 201, 105, 211}, out);
  // Stops the test on a wrong size, because the loop below would otherwise read pixels outside the
  // bitmap.
  ASSERT_EQ(out.Width(), 10);
  ASSERT_EQ(out.Height(), 4);
  // The rectangle starts one row and one column inside the bounds, so output (0, 0) is source (1,
  // 1). The fourth source byte, 99, plays no part in the expected color.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(out.Pixel(x, y), Color32(std::uint8_t(x + 1), std::uint8_t(y + 1), 77));
  // Bottom lies above top here. The result must be empty even though the bitmap still holds the 10
  // x 4 image from the previous call.
  ConvertPixelMap(map, VRect{105, 201, 101, 211}, out);
  EXPECT_TRUE(out.Empty());
}

TEST(FaultTextTest, NamesTheFault) {
  struct Case {
    std::uint32_t code;
    bool trapped;
    const char* name;
  };
  // The last two codes are not trapped, yet DescribeFault must still return a usable sentence for
  // them, with the general wording.
  const Case cases[] = {{0xC0000005u, true, "an access violation"},
                        {0xC0000094u, true, "an integer division by zero"},
                        {0xC00000FDu, true, "a stack overflow"},
                        {0xC0000409u, false, "an unexpected processor exception"},
                        {0x20474343u, false, "an unexpected processor exception"}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsTrappedFault(c.code), c.trapped);
    const std::string text = DescribeFault(c.code, 0x1234);
    EXPECT_NE(text.find(c.name), std::string::npos) << text;
    // The address has to appear in hexadecimal at the end of a sentence; printed in decimal it
    // would read 4660. Leading zeros are allowed, as only the ending is searched for.
    EXPECT_NE(text.find("1234."), std::string::npos) << text;
  }
}

TEST(FpuControlTest, SetAndRestore) {
  // The control word belongs to the thread, so the old value is kept and put back; otherwise later
  // tests would calculate under the plug-in's settings.
  const std::uint16_t saved = GetFpuControlWord();
  SetFpuControlWord(PluginFpuControlWord);
  // Bit 6 of the x87 control word is reserved and always reads as 1.
  EXPECT_EQ(GetFpuControlWord() | 0x40, 0x133F | 0x40);
  ResetFpu(saved);
  EXPECT_EQ(GetFpuControlWord(), saved);
}
