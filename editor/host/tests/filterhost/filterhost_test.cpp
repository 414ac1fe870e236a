// The filter host driving a real filter module (TestFilter.8bf) through the
// system loader: selector sequences, image exchange, services, errors, faults.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CombineMem.h"
#include "ImportRedirect.h"
#include "FpuControl.h"
#include "PSFilterHost.h"
#include "PixelPool.h"
#include "PluginResultTexts.h"
#include "program_folder.h"
#include "test_filter_script.h"

namespace {

// A width x height image whose pixel (x, y) has red 3x, green 5y, blue 7, alpha x + y.
TBitmap32 Pattern(int width, int height) {
  // The casts wrap each channel at 256: at x = 100 red is 300 - 256 = 44.
  TBitmap32 image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.SetPixel(x, y, Color32(std::uint8_t(3 * x), std::uint8_t(5 * y), 7, std::uint8_t(x + y)));
  return image;
}

// The pixel the test filter writes at (x, y) for a tile tagged `tag`, over `under`.
TColor32 Written(std::uint8_t tag, int x, int y, TColor32 under) {
  // The top byte, alpha, comes from the pixel below, as the filter writes three channels.
  // Coordinates wrap like the pattern's: tag 9 at (300, 2) gives red 9, green 44, blue 2.
  return (under & 0xFF000000u) | Color32(tag, std::uint8_t(x), std::uint8_t(y), 0);
}

// Takes just the first CallCount entries, so a test can compare a run's whole call sequence with
// one vector. The numbers are the selectors: 0 about, 1 parameters, 2 prepare, 3 start, 4
// continue, 5 finish.
std::vector<std::int16_t> Selectors(const TTestLog& log) {
  return std::vector<std::int16_t>(log.Selectors, log.Selectors + log.CallCount);
}

// Asks for the same area as input and output. Rect's fields run top, left, bottom, right: Rect{10,
// 20, 30, 40} covers rows 10 to 29 and columns 20 to 39.
TTestTile Tile(Rect out, std::uint8_t tag) {
  TTestTile t;
  t.In = out;
  t.Out = out;
  t.Tag = tag;
  return t;
}

// Loads the test module to reach the script and the log it exports. The host loads the same file,
// and the loader gives both the same instance, so what a test writes into Script is what the
// running plug-in reads. A test sets the image, fills Script, calls Run, then looks at Log and
// Image.
class FilterHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FModule = LoadLibraryA((ProgramFolder() + "TestFilter.8bf").c_str());
    ASSERT_NE(FModule, nullptr);
    // The trailing call runs the exported accessor at once: Script ends up as the address of the
    // module's own script object, not of the accessor.
    Script =
        reinterpret_cast<TTestScriptAccessor>(reinterpret_cast<void*>(GetProcAddress(FModule, "TestFilterScript")))();
    Log = reinterpret_cast<TTestLogAccessor>(reinterpret_cast<void*>(GetProcAddress(FModule, "TestFilterLog")))();
    *Script = TTestScript{};
    std::memset(Log, 0, sizeof *Log);
    Entry.FileName = ProgramFolder() + "TestFilter.8bf";
    Entry.EntryPoint = "PluginMain";
    Entry.Name = "Test Filter";
  }
  // Until here the fixture's own reference keeps the module and its globals in memory, although
  // Run unloads the plug-in each time; that is why Log can be read after a run.
  void TearDown() override { FreeLibrary(FModule); }

  // The host gets the address of the Image member, so a test may assign other pixels to Image
  // later without setting Host.Bitmap again.
  void UseImage(int width, int height) {
    Image = Pattern(width, height);
    Host.SourceBitmap().Assign(Image);
    Host.Bitmap = &Image;
  }

  // One run as the editor makes it: load, execute, unload however it ends.
  bool Run(bool repeat = false) {
    // Clearing the log makes its entries those of the latest run. The source is taken from Image
    // as it is now, so a second Run filters the result of the first.
    std::memset(Log, 0, sizeof *Log);
    Host.SourceBitmap().Assign(Image);
    EXPECT_TRUE(Host.LoadPlugin(&Entry));
    Host.ExecuteLastFilter = repeat;
    // A guard object instead of a plain call, because Execute throws on plug-in errors and the
    // host must be unloaded then too, ready for the next Run.
    struct Unload {
      TPSFilterHost& host;
      ~Unload() { host.UnloadPlugin(); }
    } unload{Host};
    return Host.Execute();
  }

  HMODULE FModule = nullptr;
  TTestScript* Script = nullptr;
  TTestLog* Log = nullptr;
  TPSPluginInfo Entry;
  TBitmap32 Image;
  // Declared last and so destroyed first, while Image and Entry, whose addresses it was given,
  // still exist.
  TPSFilterHost Host;
};

TEST_F(FilterHostTest, ModuleCarriesItsPropertyList) {
  HRSRC pipl = FindResourceA(FModule, MAKEINTRESOURCEA(16000), "PIPL");
  ASSERT_NE(pipl, nullptr);
  // A 10-byte header (16-bit version, 32-bit version, 32-bit count), then five properties with 16
  // bytes of header each and 4, 12, 8, 12 and 28 bytes of data: 154 in all.
  EXPECT_EQ(SizeofResource(FModule, pipl), 10u + 5u * 16u + 4u + 12u + 8u + 12u + 28u);
}

TEST_F(FilterHostTest, WholeImageInOneRequestLandsInBitmapWithAlphaKept) {
  UseImage(64, 48);
  Script->TileCount = 1;
  Script->Tiles[0] = Tile(Rect{0, 0, 48, 64}, 9);
  const TBitmap32 before = Image;
  EXPECT_TRUE(Run());
  EXPECT_EQ(Selectors(*Log), (std::vector<std::int16_t>{1, 2, 3, 5}));
  EXPECT_EQ(Log->AdvanceResults[0], 0);
  EXPECT_EQ(Log->AdvanceResults[1], 0);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(Image.Pixel(x, y), Written(9, x, y, before.Pixel(x, y)));
  // The plug-in saw the unfiltered image in both buffers.
  EXPECT_EQ(Log->Tiles[0].FirstIn[0], 0);
  // Pixel (0, 0) of the pattern is 0, 0, 7, so the blue 7 shows that the output buffer was filled
  // from the image before the plug-in wrote to it.
  EXPECT_EQ(Log->Tiles[0].FirstOutBefore[2], 7);
  // Rows are packed without padding: 64 pixels of three interleaved bytes make 192.
  EXPECT_EQ(Log->Tiles[0].InRowBytes, 64 * 3);
  EXPECT_EQ(Log->Tiles[0].InColumnBytes, 3);
  EXPECT_EQ(Log->Tiles[0].OutPlaneBytes, 1);
}

TEST_F(FilterHostTest, RecordAsThePluginReadsIt) {
  // Width and height differ so that a swap of v and h, or of right and bottom, would show.
  UseImage(300, 200);
  Host.BackColor = Color32(255, 0, 0, 255);
  Host.ForeColor = Color32(1, 2, 3, 4);
  int window = 0;
  Host.SetParentWindow(&window);
  EXPECT_TRUE(Run());
  const FilterRecord& r = Log->AtStart;
  EXPECT_EQ(r.imageSize.v, 200);
  EXPECT_EQ(r.imageSize.h, 300);
  EXPECT_EQ(r.planes, 3);
  EXPECT_EQ(r.filterRect.bottom, 200);
  EXPECT_EQ(r.filterRect.right, 300);
  EXPECT_EQ(r.maxSpace, HostMemorySpace());
  EXPECT_EQ(r.haveMask, 0);
  EXPECT_EQ(r.autoMask, 0);
  // Four different foreground values pin the byte order in the record: red, green, blue, alpha.
  const std::uint8_t back[4] = {255, 0, 0, 255}, fore[4] = {1, 2, 3, 4};
  EXPECT_EQ(std::memcmp(r.backColor, back, 4), 0);
  EXPECT_EQ(std::memcmp(r.foreColor, fore, 4), 0);
  EXPECT_EQ(r.hostSig, FourCC('W', 'B', 'H', 'Q'));
  EXPECT_EQ(r.imageMode, plugInModeRGBColor);
  EXPECT_EQ(static_cast<PlatformData*>(r.platformData)->hwnd, &window);
  ASSERT_NE(r.bufferProcs, nullptr);
  EXPECT_EQ(r.bufferProcs->bufferProcsVersion, 2);
  EXPECT_EQ(r.bufferProcs->numBufferProcs, 5);
  ASSERT_NE(r.handleProcs, nullptr);
  EXPECT_EQ(r.handleProcs->handleProcsVersion, 2);
  EXPECT_EQ(r.handleProcs->numHandleProcs, 7);
  // The suite reports seven procedures, yet this one is null, so a plug-in has to test the pointer
  // before it resizes a handle.
  EXPECT_EQ(r.handleProcs->setSizeProc, nullptr);
  EXPECT_NE(r.abortProc, nullptr);
  EXPECT_NE(r.progressProc, nullptr);
  EXPECT_NE(r.advanceState, nullptr);
  EXPECT_NE(r.displayPixels, nullptr);
  EXPECT_NE(r.colorServices, nullptr);
  EXPECT_NE(r.errorString, nullptr);
  EXPECT_EQ(r.hostProc, nullptr);
  EXPECT_EQ(r.resourceProcs, nullptr);
  EXPECT_EQ(r.descriptorParameters, nullptr);
  EXPECT_EQ(r.filterCase, 2);
  EXPECT_EQ(r.dummyPlaneValue, -1);
  EXPECT_EQ(r.cannotUndo, 1);
  EXPECT_EQ(r.outTileHeight, 200);
  EXPECT_EQ(r.outTileWidth, 300);
  EXPECT_EQ(r.depth, 8);
  EXPECT_EQ(Log->ParametersSeen[0], nullptr);
  // The script names no tiles, so the record must reach the plug-in with an empty request, not
  // with one the host made up.
  EXPECT_TRUE(IsEmptyRect(r.inRect));
}

TEST_F(FilterHostTest, ServicesAnswerThePlugin) {
  UseImage(20, 10);
  Script->ExerciseCallbacks = true;
  std::vector<std::pair<int, int>> progress;
  Host.OnProgress = [&](TPSFilterHost* sender, std::int32_t done, std::int32_t total) {
    EXPECT_EQ(sender, &Host);
    progress.emplace_back(done, total);
  };
  // -1 is a value the plug-in does not send, so a handler that was never called would be noticed.
  std::int16_t sourceSpaceSeen = -1;
  Host.OnColorServices = [&](TPSFilterHost*, TColorServicesInfo& info) {
    sourceSpaceSeen = info.sourceSpace;
    info.colorComponents[0] = 11;
    info.colorComponents[1] = 22;
    info.colorComponents[2] = 33;
  };
  EXPECT_TRUE(Run());
  EXPECT_EQ(Log->AbortResult, 0);
  // The plug-in reports 3 of 7 itself. The pairs {0, 1} and {1, 1} come from the host:
  // NoRequestsMeansNoContinueCalls sees them without any callback from the plug-in.
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{3, 7}, {0, 1}, {1, 1}}));

  EXPECT_EQ(sourceSpaceSeen, 5);
  EXPECT_EQ(Log->ColorResult, 0);
  EXPECT_EQ(Log->ColorAfter.infoSize, std::int32_t(sizeof(ColorServicesInfo)));
  // The handler saw 5 here, but the plug-in reads 0 on return: the host changes the spaces as well
  // as the components.
  EXPECT_EQ(Log->ColorAfter.sourceSpace, 0);
  EXPECT_EQ(Log->ColorAfter.resultSpace, 0);
  EXPECT_EQ(Log->ColorAfter.reservedSourceSpaceInfo, nullptr);
  EXPECT_EQ(Log->ColorAfter.reserved, nullptr);
  EXPECT_EQ(Log->ColorAfter.colorComponents[0], 11);
  EXPECT_EQ(Log->ColorAfter.colorComponents[2], 33);

  EXPECT_EQ(Log->DisplayResult, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      // A block 10 wide and 4 high lands at (7, 5) and the rest of the 32 x 16 target stays zero.
      // At x = 9, y = 6 red is 20, green 50 and blue 0x77, so 0x143277 is expected; the comparison
      // masks off the unused top byte.
      const bool inside = y >= 5 && y < 9 && x >= 7 && x < 17;
      const std::uint32_t expect =
          inside ? (std::uint32_t(10 * (x - 7)) << 16) | (std::uint32_t(50 * (y - 5)) << 8) | 0x77 : 0;
      ASSERT_EQ(Log->DisplayedPixels[y][x] & 0xFFFFFF, expect) << x << "," << y;
    }

  EXPECT_EQ(Log->AllocateZeroResult, nilHandleErr);
  // A refused allocation leaves the caller's variable alone, so the marker value is still there.
  EXPECT_EQ(Log->AllocateZeroOut, reinterpret_cast<BufferID>(0x1234));
  EXPECT_EQ(Log->AllocateResult, 0);
  EXPECT_TRUE(Log->BufferZeroFilled);
  EXPECT_EQ(Log->BufferSpace, HostMemorySpace());
  EXPECT_EQ(Log->HandleSize, 64);
  EXPECT_TRUE(Log->HandleZeroFilled);
}

TEST_F(FilterHostTest, AbortCallbackReportsTheEventsAnswer) {
  UseImage(8, 8);
  Script->ExerciseCallbacks = true;
  Host.OnTestAbort = [](TPSFilterHost*, bool& abort) { abort = true; };
  EXPECT_FALSE(Run());
  EXPECT_EQ(Log->AbortResult, 1);
  // The cancel makes Execute return false, but the plug-in still gets its finish call.
  EXPECT_EQ(Selectors(*Log), (std::vector<std::int16_t>{1, 2, 3, 5}));
}

TEST_F(FilterHostTest, RepeatRunReusesParametersAndDataWithoutAsking) {
  UseImage(16, 16);
  ASSERT_TRUE(Run());
  const Handle parameters = Host.Record().parameters;
  const std::intptr_t data = Log->DataSeen[1];  // data slot as prepare saw it
  ASSERT_NE(parameters, nullptr);
  ASSERT_NE(data, 0);
  EXPECT_EQ(Log->DataSeen[0], 0);

  ASSERT_TRUE(Run(true));
  EXPECT_EQ(Selectors(*Log), (std::vector<std::int16_t>{2, 3, 5}));
  // Selector 1 is skipped, so entry 0 is now the prepare call; each call must see the values that
  // the first run left.
  for (int i = 0; i < Log->CallCount; ++i) {
    EXPECT_EQ(Log->ParametersSeen[i], parameters);
    EXPECT_EQ(Log->DataSeen[i], data);
  }

  // A fresh run frees both before asking for new parameters.
  Script->Watched[0] = parameters;
  // GlobalSize answers 0 for a handle that was freed. The module takes the sizes of the watched
  // blocks at its first call, so a 0 there proves that the host freed them before it and not at
  // some later point.
  Script->Watched[1] = reinterpret_cast<Handle>(data);
  ASSERT_TRUE(Run());
  EXPECT_EQ(Selectors(*Log), (std::vector<std::int16_t>{1, 2, 3, 5}));
  EXPECT_EQ(Log->ParametersSeen[0], nullptr);
  EXPECT_EQ(Log->DataSeen[0], 0);
  EXPECT_EQ(Log->WatchedSizeAtFirstCall[0], 0u);
  EXPECT_EQ(Log->WatchedSizeAtFirstCall[1], 0u);
}

TEST_F(FilterHostTest, FreshRunFreesParametersHandedOverAsLockedPointers) {
  UseImage(8, 8);
  Script->OwnLockedBlocks = true;
  ASSERT_TRUE(Run());
  // The record holds a pointer into a locked block here, not a handle. GlobalHandle finds the
  // handle, which can then be watched through the next run.
  const HGLOBAL parameters = GlobalHandle(Host.Record().parameters);
  ASSERT_NE(parameters, nullptr);
  ASSERT_EQ(GlobalSize(parameters), 16u);

  Script->Watched[0] = parameters;
  ASSERT_TRUE(Run());
  EXPECT_EQ(Log->WatchedSizeAtFirstCall[0], 0u);
}

// The GlobalFree calls this program (the host is part of it) makes before
// the test module's first call of a run, recorded and passed on, for as long
// as an object of this class lives.
class TFreesBeforeARun {
 public:
  // The gate and the list are set before the import is redirected, so the first redirected call
  // finds them ready. Both are static, hence one object at a time.
  explicit TFreesBeforeARun(const TTestLog& log) {
    Gate() = &log;
    Freed().clear();
    FInstalled = RedirectImport(GetModuleHandleA(nullptr), "kernel32.dll", "GlobalFree",
                                reinterpret_cast<const void*>(&Recorded));
  }
  // Puts the real function back first, so that nothing calls Recorded once the gate is gone.
  ~TFreesBeforeARun() {
    RedirectImport(GetModuleHandleA(nullptr), "kernel32.dll", "GlobalFree", reinterpret_cast<const void*>(Real()));
    Gate() = nullptr;
  }
  // A copy's destructor would end the redirection while the first object still counts on it.
  TFreesBeforeARun(const TFreesBeforeARun&) = delete;
  TFreesBeforeARun& operator=(const TFreesBeforeARun&) = delete;
  bool Installed() const { return FInstalled; }
  // The values freed before the module's first call of the latest run.
  std::vector<HGLOBAL> TakeFreed() { return std::exchange(Freed(), {}); }

 private:
  using Free = HGLOBAL(WINAPI*)(HGLOBAL);
  // Recorded is called by the system's convention and gets no object, so what it needs lies in
  // function statics instead of members.
  static const TTestLog*& Gate() {
    static const TTestLog* log = nullptr;
    return log;
  }
  static std::vector<HGLOBAL>& Freed() {
    static std::vector<HGLOBAL> freed;
    return freed;
  }
  // Looked up in the exports of kernel32, not called by name: the program's import points at
  // Recorded meanwhile, and a call through it would come back here without end.
  static Free Real() {
    static const Free real =
        reinterpret_cast<Free>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GlobalFree")));
    return real;
  }
  static HGLOBAL WINAPI Recorded(HGLOBAL block) {
    // Run clears the log before it loads the plug-in, so CallCount is 0 from then until the
    // module's first call. Later frees are passed on but not recorded.
    if (Gate() && Gate()->CallCount == 0) Freed().push_back(block);
    return Real()(block);
  }
  bool FInstalled = false;
};

struct DataCase {
  const char* name;
  TTestData data;
  bool freed;  // by the host before the next fresh run
};
// Adds one DataCase per test instance to the loaded module, script and host of FilterHostTest.
class PluginDataSlot : public FilterHostTest, public ::testing::WithParamInterface<DataCase> {};

// Before a fresh run the host frees the data slot's value only when it is a
// live handle of its own suites; every other value stays the plug-in's, run
// after run.
TEST_P(PluginDataSlot, FreshRunsFreeOnlyALiveHandleOfTheSuites) {
  const DataCase& c = GetParam();
  UseImage(8, 8);
  Script->Data = c.data;
  std::vector<std::intptr_t> given;
  {
    // Lives in a scope of its own, so that the import is back in place before the clean-up at the
    // end frees blocks itself.
    TFreesBeforeARun frees(*Log);
    ASSERT_TRUE(frees.Installed());
    // The previous run's value, and the handle of the block it points into.
    std::set<HGLOBAL> previous;
    // Run 0 has no earlier value to free. Runs 1 and 2 each check the value of the run before, so
    // a host that got it right just once would fail.
    for (int run = 0; run < 3; ++run) {
      ASSERT_TRUE(Run());
      const std::vector<HGLOBAL> freed = frees.TakeFreed();
      EXPECT_EQ(Log->DataSeen[0], 0) << "run " << run;  // a fresh run starts with an empty slot
      if (run > 0)
        EXPECT_EQ(std::count_if(freed.begin(), freed.end(), [&](HGLOBAL f) { return previous.count(f) > 0; }),
                  c.freed ? 1 : 0)
            << "before run " << run;
      given.push_back(Log->DataSeen[1]);
      ASSERT_NE(given.back(), 0);
      const auto value = reinterpret_cast<HGLOBAL>(given.back());
      previous = {value};
      // GlobalHandle is asked only about live global blocks; the other three kinds can be matched
      // by the value alone. Being a set, previous holds a handle once even when value and handle
      // are equal. For a locked block the two differ, and a free through either is noticed.
      if (c.data != DisposedSuiteHandle && c.data != StaticBlock && c.data != HeapBlock)
        previous.insert(GlobalHandle(value));
    }
  }
  for (std::intptr_t value : given) {
    const auto* block = reinterpret_cast<const std::uint8_t*>(value);
    if (c.data == HeapBlock) {
      // Asserted first, so that HeapSize and the reads below do not touch a block that is already
      // gone.
      ASSERT_TRUE(HeapValidate(GetProcessHeap(), 0, block));
      ASSERT_EQ(HeapSize(GetProcessHeap(), 0, block), SIZE_T(kOwnBlockSize));
    }
    if (c.data == HeapBlock || c.data == StaticBlock)
      EXPECT_TRUE(std::all_of(block, block + kOwnBlockSize, [](std::uint8_t b) { return b == kOwnBlockFill; }));
    if (c.data == LockedOwnBlock) EXPECT_EQ(GlobalSize(GlobalHandle(block)), 8u);
  }
  // These two kinds are allocated outside the suites and the host leaves them alone, so the test
  // has to free the three values of each.
  for (std::intptr_t value : given) {
    if (c.data == HeapBlock) HeapFree(GetProcessHeap(), 0, reinterpret_cast<void*>(value));
    if (c.data == LockedOwnBlock) GlobalFree(GlobalHandle(reinterpret_cast<void*>(value)));
  }
}

// The last argument names each instance after its case, so a failure is reported with StaticBlock,
// for instance, instead of an index.
INSTANTIATE_TEST_SUITE_P(All, PluginDataSlot,
                         ::testing::Values(DataCase{"SuiteHandle", SuiteHandle, true},
                                           DataCase{"DisposedSuiteHandle", DisposedSuiteHandle, false},
                                           DataCase{"LockedOwnBlock", LockedOwnBlock, false},
                                           DataCase{"StaticBlock", StaticBlock, false},
                                           DataCase{"HeapBlock", HeapBlock, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilterHostTest, TwoTilesAreWrittenBackInOrder) {
  UseImage(100, 200);
  Script->TileCount = 2;
  Script->Tiles[0] = Tile(Rect{0, 0, 100, 100}, 1);
  Script->Tiles[1] = Tile(Rect{100, 0, 200, 100}, 2);
  const TBitmap32 before = Image;
  std::vector<TBitmap32> atRequest;
  Host.OnAdvanceState = [&](TPSFilterHost* sender) {
    EXPECT_EQ(sender, &Host);
    atRequest.push_back(Image);
  };
  ASSERT_TRUE(Run());
  // The event opens each request; the previous tile is written back after it.
  ASSERT_EQ(atRequest.size(), 3u);
  // Two tiles bring three requests. At the second, tile 1 is still only in the buffer; at the
  // third it is in the image while tile 2 is not, so tile 2 must arrive after that last event.
  EXPECT_TRUE(atRequest[0].SamePixels(before));
  EXPECT_TRUE(atRequest[1].SamePixels(before));
  for (int y = 0; y < 200; y += 7)
    for (int x = 0; x < 100; x += 3) {
      const TColor32 tile1 = Written(1, x, y, before.Pixel(x, y));
      const TColor32 tile2 = Written(2, x, y, before.Pixel(x, y));
      EXPECT_EQ(atRequest[2].Pixel(x, y), y < 100 ? tile1 : before.Pixel(x, y));
      EXPECT_EQ(Image.Pixel(x, y), y < 100 ? tile1 : tile2);
    }
}

TEST_F(FilterHostTest, TilesNamedInContinueCallsAreServedByTheHostLoop) {
  UseImage(50, 30);
  Script->AdvanceInStart = false;
  Script->TileCount = 3;
  Script->Tiles[0] = Tile(Rect{0, 0, 10, 50}, 1);
  Script->Tiles[1] = Tile(Rect{10, 0, 20, 50}, 2);
  Script->Tiles[2] = Tile(Rect{20, 0, 30, 50}, 3);
  const TBitmap32 before = Image;
  ASSERT_TRUE(Run());
  // One continue call follows each tile served: three tiles give three 4s, and no tile gives none.
  EXPECT_EQ(Selectors(*Log), (std::vector<std::int16_t>{1, 2, 3, 4, 4, 4, 5}));
  // The tag follows from the row, as each tile is ten rows high: row 25 has 1 + 25 / 10 = 3.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 50; ++x)
      ASSERT_EQ(Image.Pixel(x, y), Written(std::uint8_t(1 + y / 10), x, y, before.Pixel(x, y)));
}

TEST_F(FilterHostTest, RequestInsideThePreviousReusesItsBuffers) {
  UseImage(100, 60);
  Script->TileCount = 2;
  Script->Tiles[0] = Tile(Rect{0, 0, 60, 100}, 1);
  Script->Tiles[1] = Tile(Rect{10, 20, 30, 40}, 2);
  const TBitmap32 before = Image;
  ASSERT_TRUE(Run());
  const TTestTileLog& first = Log->Tiles[0];
  const TTestTileLog& second = Log->Tiles[1];
  // Row 10, column 20 in a buffer 100 pixels wide with three bytes per pixel: 3060 bytes from its
  // start.
  const std::ptrdiff_t offset = (10 * 100 + 20) * 3;
  EXPECT_EQ(static_cast<std::uint8_t*>(second.OutData), static_cast<std::uint8_t*>(first.OutData) + offset);
  EXPECT_EQ(static_cast<std::uint8_t*>(second.InData), static_cast<std::uint8_t*>(first.InData) + offset);
  // The stride stays that of the large buffer. A plug-in that took 20 * 3 = 60 from its own tile
  // would write to the wrong rows.
  EXPECT_EQ(second.OutRowBytes, 300);
  EXPECT_EQ(second.InRowBytes, 300);
  // The reused output buffer shows what the plug-in wrote there before.
  EXPECT_EQ(second.FirstOutBefore[0], 1);
  EXPECT_EQ(second.FirstOutBefore[1], 20);
  EXPECT_EQ(second.FirstOutBefore[2], 10);
  // The input buffer is unaffected by the first tile: red at x = 20 is still 60, not the tag 1.
  EXPECT_EQ(second.FirstIn[0], RedComponent(before.Pixel(20, 10)));
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) {
      const bool inner = y >= 10 && y < 30 && x >= 20 && x < 40;
      ASSERT_EQ(Image.Pixel(x, y), Written(inner ? 2 : 1, x, y, before.Pixel(x, y)));
    }
}

TEST_F(FilterHostTest, OutputGivesTheImagePixelsOfItsOwnAndLeavesTheSourceAsItWas) {
  UseImage(30, 20);
  Script->TileCount = 1;
  Script->Tiles[0] = Tile(Rect{0, 0, 20, 30}, 4);
  // Built anew instead of copied from Image, so it shares pixels with neither bitmap and cannot
  // change along with them.
  const TBitmap32 unfiltered = Pattern(30, 20);
  ASSERT_TRUE(Run());
  // The source was the image's own pixels, not a copy of them.
  EXPECT_FALSE(Host.SourceBitmap().SharesPixelsWith(Image));
  EXPECT_TRUE(Host.SourceBitmap().SamePixels(unfiltered));
  EXPECT_EQ(Image.Pixel(5, 6), Written(4, 5, 6, unfiltered.Pixel(5, 6)));
}

TEST_F(FilterHostTest, ACancelledRunSharesTheSourcePixelsAgain) {
  UseImage(40, 40);
  Script->AdvanceInStart = false;
  Script->CallAbortInContinue = true;
  Script->TileCount = 2;
  Script->Tiles[0] = Tile(Rect{0, 0, 20, 40}, 1);
  Script->Tiles[1] = Tile(Rect{20, 0, 40, 40}, 2);
  int asked = 0;
  // Lets the first question pass and cancels at the second, so that the run has started on its
  // tiles by then.
  Host.OnTestAbort = [&](TPSFilterHost*, bool& abort) { abort = ++asked == 2; };
  EXPECT_FALSE(Run());
  // Stronger than equal pixels: the image is put back by sharing the source's block again, without
  // a copy.
  EXPECT_TRUE(Image.SharesPixelsWith(Host.SourceBitmap()));
  EXPECT_TRUE(Image.SamePixels(Pattern(40, 40)));
}

// A run over the whole image needs no fresh memory for its result: the
// block of its input, no longer read once the run is over, becomes the
// image's new pixels. A repeat run, and a run on another image of the same
// size, take the output buffer of the run before: its pages are in place.
TEST_F(FilterHostTest, TheInputBlockBecomesTheResultAndTheOutputBufferIsKept) {
  UseImage(64, 32);
  Script->TileCount = 1;
  Script->Tiles[0] = Tile(Rect{0, 0, 32, 64}, 3);
  const TBitmap32 unfiltered = Image;
  const auto pixelsOf = [](const TBitmap32& b) { return static_cast<const void*>(b.Bits()); };
  ASSERT_TRUE(Run());
  const void* out = Log->Tiles[0].OutData;
  EXPECT_EQ(pixelsOf(Image), Log->Tiles[0].InData);
  EXPECT_EQ(Image.Pixel(63, 31), Written(3, 63, 31, unfiltered.Pixel(63, 31)));
  EXPECT_TRUE(unfiltered.SamePixels(Pattern(64, 32)));
  // Holding this copy keeps the first result's block in use, so the repeat run has to put its
  // result into another one.
  const TBitmap32 once = Image;
  ASSERT_TRUE(Run(true));
  EXPECT_EQ(Log->Tiles[0].OutData, out);
  EXPECT_EQ(pixelsOf(Image), Log->Tiles[0].InData);
  EXPECT_NE(pixelsOf(Image), pixelsOf(once));
  Image = TBitmap32(64, 32);
  Image.Clear(Color32(1, 2, 3));
  ASSERT_TRUE(Run(true));
  EXPECT_EQ(Log->Tiles[0].OutData, out);
  EXPECT_EQ(Image.Pixel(10, 3), Written(3, 10, 3, Color32(1, 2, 3)));
}

// A preview request (sampled, as a dialog's preview asks) makes the blocks of
// the final request for the whole image ready in the pool while the dialog
// is up: that request takes them from there, not afresh from the system.
TEST_F(FilterHostTest, APreviewMakesTheBlocksOfTheWholeImageReady) {
  struct Case {
    const char* name;
    bool preview;
    std::uint64_t fresh, reused;  // large blocks handed out over the run
  };
  // A run over the whole image needs two large blocks, one for input and one for output. After a
  // preview both are first fetched from the system and then taken from the pool, 2 fresh and 2
  // reused; without one the request itself fetches them.
  const Case cases[] = {{"after a preview", true, 2, 2}, {"without one", false, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new host per case, so that buffers kept from the case before do not change the counts.
    TPSFilterHost host;
    UseImage(1200, 800);
    host.SourceBitmap().Assign(Image);
    host.Bitmap = &Image;
    TTestTile preview;
    preview.In = Rect{0, 0, 100, 100};
    // A 16.16 fixed-point number: 0x20000 is 2.0, every second pixel.
    preview.InputRate = 0x20000;
    Script->TileCount = 0;
    if (c.preview) Script->Tiles[Script->TileCount++] = preview;
    Script->Tiles[Script->TileCount++] = Tile(Rect{0, 0, 800, 1200}, 5);
    const TBitmap32 unfiltered = Image;
    // The pool is shared by the whole program. Blocks left by earlier tests would turn fresh ones
    // into reused ones.
    pixelpool::Trim();
    const pixelpool::Counts before = pixelpool::Handed();
    ASSERT_TRUE(host.LoadPlugin(&Entry));
    const bool completed = host.Execute();
    host.UnloadPlugin();
    ASSERT_TRUE(completed);
    const pixelpool::Counts after = pixelpool::Handed();
    EXPECT_EQ(after.FreshBlocks - before.FreshBlocks, c.fresh);
    EXPECT_EQ(after.ReusedBlocks - before.ReusedBlocks, c.reused);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1199, 0}, std::pair{600, 400}, std::pair{1199, 799}})
      ASSERT_EQ(Image.Pixel(x, y), Written(5, x, y, unfiltered.Pixel(x, y))) << x << "," << y;
  }
  pixelpool::Trim();
}

// A run's large exchange blocks wait in the pixel pool once it is over, so
// that an idle editor gives them back to the system; the next run of the
// size takes them (and the former image's pixels) from there.
TEST_F(FilterHostTest, ARunLeavesItsLargeBlocksInThePool) {
  UseImage(1200, 800);
  Script->TileCount = 1;
  Script->Tiles[0] = Tile(Rect{0, 0, 800, 1200}, 4);
  // With the pool empty at the start, KeptBytes measures this run alone: 1200 * 800 * 3 =
  // 2,880,000 bytes, one buffer and not two.
  pixelpool::Trim();
  ASSERT_TRUE(Run());
  // The input's block became the image; the output's waits.
  EXPECT_EQ(pixelpool::KeptBytes(), std::size_t(1200) * 800 * 3);
  const pixelpool::Counts before = pixelpool::Handed();
  const TBitmap32 unfiltered = Image;
  ASSERT_TRUE(Run(true));
  EXPECT_EQ(pixelpool::Handed().FreshBlocks, before.FreshBlocks);
  EXPECT_EQ(Image.Pixel(700, 500), Written(4, 700, 500, unfiltered.Pixel(700, 500)));
  pixelpool::Trim();
  EXPECT_EQ(pixelpool::KeptBytes(), 0u);
}

TEST_F(FilterHostTest, SampledAndClippedInputRequests) {
  UseImage(100, 100);
  // firstX and firstY name the source pixel expected at the start of the input buffer. The
  // rectangle itself counts in sampled pixels, so it is multiplied by the step to reach the
  // source.
  struct Case {
    Rect in;
    Fixed rate;
    std::int32_t rowBytes;
    int firstX, firstY;
  };
  // At rate 2.0, 50 columns give 150 bytes, and (5, 10) maps to source pixel (10, 20). Rate 2.5
  // counts as step 2: the 40 columns fit the first buffer and keep its 150 instead of 120. Rate 0
  // counts as 1, and clipping the negative part leaves 10 columns, 30 bytes. The last request is
  // cut at the image's edge to columns 40 to 99, 180 bytes.
  const Case cases[] = {
      {{0, 0, 50, 50}, 0x20000, 150, 0, 0},
      // Inside the previous request at the same step: its buffer, its stride.
      {{10, 5, 50, 50}, 0x20000, 150, 10, 20},
      {{0, 0, 40, 40}, 0x28000, 150, 0, 0},
      {{-20, -30, 10, 10}, 0, 30, 0, 0},
      {{30, 40, 400, 400}, 0x10000, 180, 40, 30},
  };
  Script->TileCount = int(std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Script->Tiles[i].In = cases[i].in;
    Script->Tiles[i].InputRate = cases[i].rate;
  }
  ASSERT_TRUE(Run());
  const TBitmap32& source = Host.SourceBitmap();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Log->Tiles[i].InRowBytes, cases[i].rowBytes) << i;
    const TColor32 first = source.Pixel(cases[i].firstX, cases[i].firstY);
    EXPECT_EQ(Log->Tiles[i].FirstIn[0], RedComponent(first)) << i;
    EXPECT_EQ(Log->Tiles[i].FirstIn[1], GreenComponent(first)) << i;
  }
}

TEST_F(FilterHostTest, OutputWhollyOutsideTheImageWritesNothing) {
  UseImage(20, 20);
  Script->TileCount = 1;
  // Starts ten pixels beyond the 20 x 20 image. The request is no error: the run completes, and
  // clipping leaves nothing to write back.
  Script->Tiles[0] = Tile(Rect{30, 30, 40, 40}, 5);
  const TBitmap32 before = Image;
  ASSERT_TRUE(Run());
  EXPECT_TRUE(Image.SamePixels(before));
}

TEST_F(FilterHostTest, MaskBlendsAtZeroFullAndMiddle) {
  UseImage(30, 4);
  TByteMap mask(30, 4);
  // Columns 0 to 9 get 0, columns 10 to 19 get 255, and the rest 128.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 30; ++x) mask.SetValue(x, y, x < 10 ? 0 : x < 20 ? 255 : 128);
  Host.Mask = &mask;
  Script->TileCount = 1;
  Script->Tiles[0] = Tile(Rect{0, 0, 4, 30}, 200);
  Script->Tiles[0].Mask = Rect{0, 0, 4, 30};
  const TBitmap32 before = Image;
  ASSERT_TRUE(Run());
  EXPECT_EQ(Log->AtStart.haveMask, 1);
  EXPECT_EQ(Log->AtStart.autoMask, 255);
  EXPECT_NE(Log->Tiles[0].MaskData, nullptr);
  EXPECT_EQ(Log->Tiles[0].MaskRowBytes, 30);
  EXPECT_EQ(Log->Tiles[0].FirstMask, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 30; ++x) {
      const TColor32 filtered = Written(200, x, y, before.Pixel(x, y));
      TColor32 expect = filtered;
      // Blends the unfiltered pixel over the filtered one, in place in expect. The weight is the
      // mask's complement: 255 at mask 0 keeps the old pixel, 0 at mask 255 the filtered one, and
      // 127 at mask 128 mixes them.
      CombineMem(before.Pixel(x, y), expect, 255u - mask.Value(x, y));
      // The two ends are also compared with exact pixels, so that they do not rest on CombineMem
      // alone.
      if (x < 10) {
        EXPECT_EQ(Image.Pixel(x, y), before.Pixel(x, y));
      } else if (x < 20) {
        EXPECT_EQ(Image.Pixel(x, y), filtered);
      }
      EXPECT_EQ(Image.Pixel(x, y), expect) << x << "," << y;
    }
  // A plug-in that clears autoMask gets its output unblended.
  Image = before;
  Script->ClearAutoMask = true;
  ASSERT_TRUE(Run());
  for (int x = 0; x < 30; ++x) EXPECT_EQ(Image.Pixel(x, 0), Written(200, x, 0, before.Pixel(x, 0)));
}

TEST_F(FilterHostTest, MaskIgnoredForPluginsWritingOutsideTheSelection) {
  UseImage(10, 2);
  TByteMap mask(10, 2);
  Host.Mask = &mask;
  // With this flag the host must not blend, so the filtered pixel arrives whole in spite of the
  // mask. The change to Entry ends with the test, as each test has a fixture object of its own.
  Entry.FilterCaseInfo[2].Flags1 = FilterCaseWritesOutsideSelection;
  Script->TileCount = 1;
  Script->Tiles[0] = Tile(Rect{0, 0, 2, 10}, 4);
  const TBitmap32 before = Image;
  ASSERT_TRUE(Run());
  EXPECT_EQ(Log->AtStart.autoMask, 0);
  EXPECT_EQ(Image.Pixel(3, 1), Written(4, 3, 1, before.Pixel(3, 1)));
}

TEST_F(FilterHostTest, AbortDuringContinueRestoresTheImage) {
  UseImage(40, 40);
  Script->AdvanceInStart = false;
  Script->CallAbortInContinue = true;
  Script->TileCount = 3;
  Script->Tiles[0] = Tile(Rect{0, 0, 10, 40}, 1);
  Script->Tiles[1] = Tile(Rect{10, 0, 20, 40}, 2);
  Script->Tiles[2] = Tile(Rect{20, 0, 30, 40}, 3);
  int asked = 0;
  bool firstTileWritten = false;
  const TBitmap32 before = Image;
  Host.OnTestAbort = [&](TPSFilterHost*, bool& abort) {
    // Set again at each question, so it ends up telling of the last one. If no tile had been
    // written by then, the restored image would prove nothing.
    firstTileWritten = !Image.SamePixels(before);
    abort = ++asked == 2;
  };
  EXPECT_FALSE(Run());
  EXPECT_TRUE(firstTileWritten);
  // Cancelled in the second continue call: two 4s for three tiles, then the finish call.
  EXPECT_EQ(Selectors(*Log), (std::vector<std::int16_t>{1, 2, 3, 4, 4, 5}));
  EXPECT_TRUE(Image.SamePixels(before));
}

TEST_F(FilterHostTest, NoRequestsMeansNoContinueCalls) {
  UseImage(10, 10);
  Script->AdvanceInStart = false;
  std::vector<std::pair<int, int>> progress;
  Host.OnProgress = [&](TPSFilterHost*, std::int32_t done, std::int32_t total) { progress.emplace_back(done, total); };
  ASSERT_TRUE(Run());
  EXPECT_EQ(Selectors(*Log), (std::vector<std::int16_t>{1, 2, 3, 5}));
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
}

TEST_F(FilterHostTest, ResultCodesEndTheRunAsTheyMean) {
  struct Case {
    // The call that returns the code, as an index into Script->Results.
    int selector;
    std::int16_t code;
    const char* message;  // null: a quiet cancel
    std::vector<std::int16_t> calls;
  };
  // Positive codes and -128 cancel quietly: Run returns false and a finish call still follows,
  // even straight after selector 1. The other negative codes raise an error, and no finish call
  // comes after them: a failing prepare leaves {1, 2}. When finish itself returns the code, it is
  // not called a second time.
  const Case cases[] = {
      {2, 5, nullptr, {1, 2, 5}},
      {1, 1, nullptr, {1, 5}},
      {3, -128, nullptr, {1, 2, 3, 5}},
      {3, 32767, nullptr, {1, 2, 3, 5}},
      {5, 1, nullptr, {1, 2, 3, 5}},
      {1, -30901, TXT_PLUGIN_PROPERTY_UNDEFINED, {1}},
      {2, -1, TXT_PLUGIN_UNKNOWN_ERROR, {1, 2}},
      {3, -108, TXT_PLUGIN_MEM_FULL, {1, 2, 3}},
      {5, -30100, TXT_PLUGIN_BAD_PARAMETERS, {1, 2, 3, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Image and script start afresh for each case; otherwise the code set for the previous
    // selector would still end the run.
    UseImage(12, 12);
    *Script = TTestScript{};
    Script->TileCount = 1;
    Script->Tiles[0] = Tile(Rect{0, 0, 12, 12}, 3);
    Script->Results[c.selector] = c.code;
    const TBitmap32 before = Image;
    if (c.message) {
      try {
        Run();
        ADD_FAILURE() << "no error";
      } catch (const EPhotoshopError& e) {
        EXPECT_STREQ(e.what(), c.message);
      }
    } else {
      // Holds for the row with selector 5 as well: a cancel as late as the finish call still
      // leaves the image unfiltered.
      EXPECT_FALSE(Run());
      EXPECT_TRUE(Image.SamePixels(before));
    }
    EXPECT_EQ(Selectors(*Log), c.calls);
  }
}

TEST_F(FilterHostTest, MessagesComeFromTheProgramsStringTable) {
  char text[256];
  // Reads the resources of the program, not of the test module, and ties the table's text to the
  // constant that tests compare with.
  ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), IDS_PLUGIN_NIL_HANDLE, text, sizeof text), 0);
  EXPECT_STREQ(text, TXT_PLUGIN_NIL_HANDLE);
  // One code of each kind: -109 is an error, 2 a cancel, and 0 returns normally.
  EXPECT_THROW(CheckPluginResult(-109), EPhotoshopError);
  EXPECT_THROW(CheckPluginResult(2), EFilterCancel);
  EXPECT_NO_THROW(CheckPluginResult(0));
}

TEST_F(FilterHostTest, FaultingPluginEndsTheRunWithANamedError) {
  struct Case {
    int selector;
    TTestFault fault;
    const char* name;
  };
  const Case cases[] = {{3, AccessViolation, "access violation"},
                        {4, DivideByZero, "integer division by zero"},
                        {1, AccessViolation, "access violation"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseImage(16, 16);
    *Script = TTestScript{};
    // Leaves the tile to the host's loop, since without a continue call the fault at selector 4
    // would not be reached.
    Script->AdvanceInStart = false;
    Script->TileCount = 1;
    Script->Tiles[0] = Tile(Rect{0, 0, 16, 16}, 1);
    Script->FaultSelector = c.selector;
    Script->Fault = c.fault;
    try {
      Run();
      ADD_FAILURE() << "no error";
    } catch (const EPhotoshopError& e) {
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
    // The faulting call must be the last one logged: after a fault the host makes no finish call
    // into the module.
    EXPECT_EQ(Log->Selectors[Log->CallCount - 1], c.selector);
  }
  // The host is still fit for a normal run.
  *Script = TTestScript{};
  Script->TileCount = 1;
  Script->Tiles[0] = Tile(Rect{0, 0, 16, 16}, 6);
  EXPECT_TRUE(Run());
  EXPECT_EQ(RedComponent(Image.Pixel(5, 5)), 6);
}

TEST_F(FilterHostTest, ErrorsOfEventHandlersLeaveExecuteAfterThePluginReturns) {
  UseImage(10, 10);
  Script->ExerciseCallbacks = true;
  Host.OnProgress = [](TPSFilterHost*, std::int32_t, std::int32_t) { throw std::runtime_error("progress failed"); };
  try {
    Run();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "progress failed");
  }
  // The handler throws while the plug-in is inside its start call. The exception is held until
  // that call has returned, then leaves Execute, and neither continue nor finish follows.
  EXPECT_EQ(Selectors(*Log), (std::vector<std::int16_t>{1, 2, 3}));
}

TEST_F(FilterHostTest, LoadingFailuresAreQuietAndRunNothing) {
  UseImage(8, 8);
  TPSPluginInfo noExport = Entry;
  noExport.EntryPoint = "NoSuchEntry";
  EXPECT_FALSE(Host.LoadPlugin(&noExport));
  EXPECT_EQ(Host.PluginInfo(), &noExport);
  // With nothing loaded there is nothing to run, which counts as success and not as a cancel.
  EXPECT_TRUE(Host.Execute());
  Host.AboutPlugin();
  Host.UnloadPlugin();
  TPSPluginInfo noFile = Entry;
  noFile.FileName = ProgramFolder() + "Missing.8bf";
  EXPECT_FALSE(Host.LoadPlugin(&noFile));
  EXPECT_TRUE(Host.Execute());
  Host.UnloadPlugin();
  // The log was last cleared in SetUp, so zero means that no call reached the module in either
  // attempt.
  EXPECT_EQ(Log->CallCount, 0);
}

TEST_F(FilterHostTest, AboutPassesThePlatformData) {
  int window = 0;
  Host.SetParentWindow(&window);
  Script->Results[0] = -1;  // ignored
  ASSERT_TRUE(Host.LoadPlugin(&Entry));
  Host.AboutPlugin();
  Host.UnloadPlugin();
  // The about call stands alone, with no parameters or finish call around it.
  EXPECT_EQ(Selectors(*Log), (std::vector<std::int16_t>{0}));
  ASSERT_NE(Log->AtAbout.platformData, nullptr);
  EXPECT_EQ(static_cast<PlatformData*>(Log->AtAbout.platformData)->hwnd, &window);
  EXPECT_EQ(Log->AtAbout.sSPBasic, nullptr);
}

TEST_F(FilterHostTest, TooLargeImageFailsBeforeAnyCall) {
  // One more than 32767, the largest coordinate a 16-bit Rect field can hold; a height of 1 keeps
  // the bitmap small.
  Image.SetSize(32768, 1);
  Host.SourceBitmap().Assign(Image);
  Host.Bitmap = &Image;
  EXPECT_THROW(Run(), std::out_of_range);
  EXPECT_EQ(Log->CallCount, 0);
}

TEST_F(FilterHostTest, FpuControlWordIsSetForTheRunAndRestored) {
  UseImage(4, 4);
  std::uint16_t during = 0;
  // A progress handler runs inside Execute, so it sees the control word in force during the run.
  // The host's own progress reports call it even though this script makes no callbacks.
  Host.OnProgress = [&](TPSFilterHost*, std::int32_t, std::int32_t) { during = GetFpuControlWord(); };
  const std::uint16_t before = GetFpuControlWord();
  ASSERT_TRUE(Run());
  // Bit 6 of the x87 control word is reserved and may read back as one. Setting it on both sides
  // lets 0x133F and 0x137F both pass.
  EXPECT_EQ(during | 0x40, 0x133F | 0x40);
  EXPECT_EQ(GetFpuControlWord(), before);
}

TEST_F(FilterHostTest, DisplayOutputSignalsEachWrittenTile) {
  UseImage(20, 20);
  Script->TileCount = 2;
  Script->Tiles[0] = Tile(Rect{0, 0, 10, 20}, 1);
  Script->Tiles[1] = Tile(Rect{10, 0, 20, 20}, 2);
  int changes = 0;
  Image.OnChange = [&] { ++changes; };
  Host.DisplayOutput = true;
  ASSERT_TRUE(Run());
  // One signal per tile written back; with DisplayOutput off, the same two tiles below give none.
  EXPECT_EQ(changes, 2);
  Host.DisplayOutput = false;
  changes = 0;
  ASSERT_TRUE(Run());
  EXPECT_EQ(changes, 0);
}

TEST(HandleSuite, DisposeUnlocksALockedHandleAndFreesIt) {
  HandleProcs procs{};
  FillHandleProcs(procs);
  Handle h = procs.newProc(32);
  ASSERT_NE(h, nullptr);
  // Global memory counts its locks, and a single unlock would leave two of these three in place.
  for (int i = 0; i < 3; ++i) ASSERT_NE(procs.lockProc(h, 0), nullptr);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 3u);
  procs.disposeProc(h);
  EXPECT_EQ(GlobalSize(h), 0u);
  // Null is accepted by both procedures: dispose ignores it and lock answers null.
  procs.disposeProc(nullptr);
  EXPECT_EQ(procs.lockProc(nullptr, 0), nullptr);
}

TEST(BufferSuite, AllocateLockFree) {
  BufferProcs procs{};
  FillBufferProcs(procs);
  BufferID id = reinterpret_cast<BufferID>(0x55);
  // A size of zero is refused with an error, and the marker in id stays as it was.
  EXPECT_EQ(procs.allocateProc(0, &id), nilHandleErr);
  EXPECT_EQ(id, reinterpret_cast<BufferID>(0x55));
  ASSERT_EQ(procs.allocateProc(4096, &id), noErr);
  // The buffer ID is the global memory handle itself, so the system can be asked for its size.
  EXPECT_EQ(GlobalSize(id), 4096u);
  EXPECT_NE(procs.lockProc(id, 0), nullptr);
  procs.unlockProc(id);
  procs.freeProc(id);
  procs.freeProc(nullptr);
  EXPECT_EQ(procs.lockProc(nullptr, 0), nullptr);
  EXPECT_EQ(procs.spaceProc(), HostMemorySpace());
}

// Global because a window procedure is a plain function and cannot reach a test's locals.
int gPaints = 0;

LRESULT CALLBACK CountPaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) ++gPaints;
  // For WM_PAINT the default procedure also validates the window; without that the system would go
  // on producing paint messages.
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(PaintPump, DispatchesPaintOnlyAndLeavesInputQueued) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = CountPaints;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "PaintPumpTest";
  RegisterClassA(&wc);
  HWND window = CreateWindowA("PaintPumpTest", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                              wc.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  // Removes what creating and showing the window left in the queue, so that the count below starts
  // with just the one paint asked for.
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  gPaints = 0;
  InvalidateRect(window, nullptr, FALSE);
  // Queued before the pump runs, so a pump that took all messages would swallow this key, and the
  // check below would not find it.
  PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
  ProcessPaintMessages();
  EXPECT_EQ(gPaints, 1);
  EXPECT_TRUE(PeekMessageA(&m, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));

  // A quit request met on the way stays for the program's own loop.
  InvalidateRect(window, nullptr, FALSE);
  // PeekMessage hands out WM_QUIT whatever message range it is asked for, so a pump that wants
  // paints alone still meets it. It has to be left for the main loop together with its exit code,
  // 7 here.
  PostQuitMessage(7);
  ProcessPaintMessages();
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m.wParam, 7u);
  DestroyWindow(window);
}

}  // namespace
