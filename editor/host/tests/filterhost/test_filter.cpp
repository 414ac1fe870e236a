// A filter module for the host's tests: does what its script says, records
// what it sees, and reaches every host service on request.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "test_filter_script.h"

namespace {

// Tests fill the script and read the log through the exported accessors, while the host drives the
// module through its entry point. Each call is logged, may fault on request, and is then
// dispatched by selector. The start selector either runs all tiles itself or names the first and
// leaves the rest to the continue calls, which share the tile counter.
TTestScript gScript;
TTestLog gLog;
// Index of the next tile to name; during a continue call the delivered tile is the one before it.
std::int32_t gNextTile = 0;
std::uint8_t gStaticBlock[kOwnBlockSize];

void* OwnBlock(void* block) {
  if (block) std::memset(block, kOwnBlockFill, kOwnBlockSize);
  return block;
}

// Makes the value for the data slot in the form the script picks; a choice outside the enumeration
// gives 0.
std::intptr_t DataValue(const FilterRecord& r) {
  HandleProcs& h = *r.handleProcs;
  switch (gScript.Data) {
    case SuiteHandle:
      return reinterpret_cast<std::intptr_t>(h.newProc(8));
    case DisposedSuiteHandle: {
      Handle handle = h.newProc(8);
      h.disposeProc(handle);
      // Only the stale value is passed on; the module doesn't dereference it after the disposal.
      return reinterpret_cast<std::intptr_t>(handle);
    }
    case LockedOwnBlock:
      // The slot gets the locked address, not the global handle, and the lock stays held.
      return reinterpret_cast<std::intptr_t>(GlobalLock(GlobalAlloc(GHND, 8)));
    case StaticBlock:
      return reinterpret_cast<std::intptr_t>(OwnBlock(gStaticBlock));
    case HeapBlock:
      return reinterpret_cast<std::intptr_t>(OwnBlock(HeapAlloc(GetProcessHeap(), 0, kOwnBlockSize)));
  }
  return 0;
}

void Fault(TTestFault kind) {
  if (kind == AccessViolation) {
    *static_cast<volatile int*>(nullptr) = 1;
  } else if (kind == DivideByZero) {
    // Volatile keeps the compiler from working out the division beforehand, so it happens at run
    // time.
    volatile int zero = 0;
    volatile int quotient = 100 / zero;
    (void)quotient;
  }
}

bool EmptyRequest(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

void NameTile(FilterRecord& r, const TTestTile& t) {
  r.inRect = t.In;
  r.outRect = t.Out;
  r.maskRect = t.Mask;
  r.inputRate = t.InputRate;
  r.maskRate = t.MaskRate;
  r.inLoPlane = t.InLo;
  r.inHiPlane = t.InHi;
  r.outLoPlane = t.OutLo;
  r.outHiPlane = t.OutHi;
}

// Empties just the three rectangles, which ends the tile sequence; rates and planes keep their
// last values.
void NameNothing(FilterRecord& r) {
  r.inRect = Rect{};
  r.outRect = Rect{};
  r.maskRect = Rect{};
}

// Records the delivered buffers of tile `index`, then writes its output:
// red = the tile's tag, green = x, blue = y of the image pixel.
void TakeTile(FilterRecord& r, int index) {
  TTestTileLog& log = gLog.Tiles[index];
  log.InData = r.inData;
  log.OutData = r.outData;
  log.MaskData = r.maskData;
  log.InRowBytes = r.inRowBytes;
  log.InColumnBytes = r.inColumnBytes;
  log.InPlaneBytes = r.inPlaneBytes;
  log.OutRowBytes = r.outRowBytes;
  log.OutColumnBytes = r.outColumnBytes;
  log.OutPlaneBytes = r.outPlaneBytes;
  log.MaskRowBytes = r.maskRowBytes;
  const auto* in = static_cast<const std::uint8_t*>(r.inData);
  auto* out = static_cast<std::uint8_t*>(r.outData);
  if (in && !EmptyRequest(r.inRect)) std::memcpy(log.FirstIn, in, 3);
  if (r.maskData && !EmptyRequest(r.maskRect)) log.FirstMask = *static_cast<std::uint8_t*>(r.maskData);
  // Set ahead of the early returns below, so a tile without output still counts as done.
  gLog.TilesDone = index + 1;

  const Rect& o = r.outRect;
  // Output is clipped to the image, and the buffer is taken to begin at the first clipped pixel:
  // with a left edge of -4, column 0 is written at offset 0.
  const int top = std::max<int>(o.top, 0), left = std::max<int>(o.left, 0);
  const int bottom = std::min<int>(o.bottom, r.imageSize.v);
  const int right = std::min<int>(o.right, r.imageSize.h);
  if (!out || bottom <= top || right <= left) return;
  // Has to come before the loop, which overwrites this pixel.
  std::memcpy(log.FirstOutBefore, out, 3);
  const int planes = r.outHiPlane - r.outLoPlane + 1;
  // Plane bounds are inclusive, so 0 to 2 makes three. With fewer, the three-byte write would not
  // fit the requested planes.
  if (planes < 3 || !gScript.WriteOutput) return;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      std::uint8_t* p = out + (y - top) * r.outRowBytes + (x - left) * r.outColumnBytes;
      p[0] = gScript.Tiles[index].Tag;
      // Coordinates wrap at 256: column 300 is stored as 44.
      p[1] = std::uint8_t(x);
      p[2] = std::uint8_t(y);
    }
}

void ExerciseCallbacks(FilterRecord& r) {
  gLog.AbortResult = r.abortProc();
  r.progressProc(3, 7);

  ColorServicesInfo info{};
  info.infoSize = sizeof info;
  info.selector = plugIncolorServicesChooseColor;
  info.sourceSpace = 5;
  info.resultSpace = 4;
  info.reservedSourceSpaceInfo = &info;
  info.reserved = &info;
  gLog.ColorResult = r.colorServices(&info);
  gLog.ColorAfter = info;

  // A 10 x 4 map of 3-byte pixels drawn at row 5, column 7 of a 32 x 16 bitmap.
  std::uint8_t pixels[4][10][3];
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 10; ++x) {
      // Values stay within a byte (at most 90 and 150) and differ by column and row, so a shifted
      // or swapped pixel shows up.
      pixels[y][x][0] = std::uint8_t(10 * x);
      pixels[y][x][1] = std::uint8_t(50 * y);
      pixels[y][x][2] = 0x77;
    }
  PSPixelMap map{};
  map.version = 1;
  map.bounds = VRect{0, 0, 4, 10};
  map.imageMode = plugInModeRGBColor;
  map.rowBytes = 30;
  map.colBytes = 3;
  map.planeBytes = 1;
  map.baseAddr = pixels;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
  bmi.bmiHeader.biWidth = 32;
  // A negative height makes the bitmap top-down, so the first row in memory is the top one,
  // matching the log's array. At 32 bits a pixel the rows need no padding.
  bmi.bmiHeader.biHeight = -16;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, dib);
  const VRect area{0, 0, 4, 10};
  gLog.DisplayResult = r.displayPixels(&map, &area, 5, 7, dc);
  // GDI may batch drawing, so it must be flushed before the bitmap's memory is read directly.
  GdiFlush();
  std::memcpy(gLog.DisplayedPixels, bits, sizeof gLog.DisplayedPixels);
  // The bitmap must leave the device context before it is deleted, and the copy above must come
  // first because deletion frees its memory.
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);

  BufferProcs& b = *r.bufferProcs;
  // A recognisable non-null value, so the log shows whether a request for zero bytes changed the
  // output.
  gLog.AllocateZeroOut = reinterpret_cast<BufferID>(0x1234);
  gLog.AllocateZeroResult = b.allocateProc(0, &gLog.AllocateZeroOut);
  BufferID buffer = nullptr;
  gLog.AllocateResult = b.allocateProc(1000, &buffer);
  const char* p = b.lockProc(buffer, 0);
  // A null pointer from the lock is logged as not zero-filled rather than read.
  gLog.BufferZeroFilled = p && std::all_of(p, p + 1000, [](char c) { return c == 0; });
  b.unlockProc(buffer);
  b.freeProc(buffer);
  gLog.BufferSpace = b.spaceProc();

  HandleProcs& h = *r.handleProcs;
  Handle handle = h.newProc(64);
  gLog.HandleSize = h.getSizeProc(handle);
  const char* q = h.lockProc(handle, 1);
  gLog.HandleZeroFilled = q && std::all_of(q, q + 64, [](char c) { return c == 0; });
  h.unlockProc(handle);
  h.recoverSpaceProc(100);
  h.disposeProc(handle);
}

void Start(FilterRecord& r) {
  // Copied before anything below alters the record, so the log holds it as the host passed it.
  gLog.AtStart = r;
  if (gScript.ClearAutoMask) r.autoMask = 0;
  if (gScript.ExerciseCallbacks) ExerciseCallbacks(r);
  gNextTile = 0;
  if (!gScript.AdvanceInStart) {
    // The counter moves on to 1 here, so the first continue call takes tile 0.
    if (gScript.TileCount > 0) NameTile(r, gScript.Tiles[gNextTile++]);
    return;
  }
  for (int i = 0; i < gScript.TileCount; ++i) {
    NameTile(r, gScript.Tiles[i]);
    gLog.AdvanceResults[i] = r.advanceState();
    TakeTile(r, i);
  }
  NameNothing(r);
  // The closing empty request is logged one slot after the last tile, which is why the array has
  // one entry more than the tile limit.
  gLog.AdvanceResults[gScript.TileCount] = r.advanceState();
}

void Continue(FilterRecord& r) {
  if (gScript.CallAbortInContinue) r.abortProc();
  // Must run before the next tile is named, because it reads the rectangles and planes of the
  // delivered one from the same record.
  TakeTile(r, gNextTile - 1);
  if (gNextTile < gScript.TileCount)
    NameTile(r, gScript.Tiles[gNextTile++]);
  else
    NameNothing(r);
}

}  // namespace

extern "C" __declspec(dllexport) TTestScript* TestFilterScript() { return &gScript; }

extern "C" __declspec(dllexport) TTestLog* TestFilterLog() { return &gLog; }

extern "C" __declspec(dllexport) void PI_CDECL
    PluginMain(std::int16_t selector, void* block, std::intptr_t* data, std::int16_t* result) {
  // Sizes are taken on the first call, before the module does any work of its own.
  if (gLog.CallCount == 0)
    for (int i = 0; i < 2; ++i)
      if (gScript.Watched[i]) gLog.WatchedSizeAtFirstCall[i] = GlobalSize(gScript.Watched[i]);
  // Calls beyond the 64th still run but are no longer logged.
  if (gLog.CallCount < 64) {
    const int n = gLog.CallCount++;
    gLog.Selectors[n] = selector;
    gLog.DataSeen[n] = *data;
    // The about selector passes a different record type, so there is no parameters field to read.
    gLog.ParametersSeen[n] = selector == filterSelectorAbout ? nullptr : static_cast<FilterRecord*>(block)->parameters;
  }
  // Comes after the logging, so a call that faults still appears in the log.
  if (selector == gScript.FaultSelector) Fault(gScript.Fault);
  if (selector == filterSelectorAbout) {
    gLog.AtAbout = *static_cast<AboutRecord*>(block);
    *result = gScript.Results[0];
    return;
  }
  FilterRecord& r = *static_cast<FilterRecord*>(block);
  switch (selector) {
    case filterSelectorParameters:
      r.parameters = gScript.OwnLockedBlocks ? GlobalLock(GlobalAlloc(GHND, 16)) : r.handleProcs->newProc(16);
      *data = DataValue(r);
      break;
    case filterSelectorStart:
      Start(r);
      break;
    case filterSelectorContinue:
      Continue(r);
      break;
    default:
      break;
  }
  // The range matches the six scripted results; for any other selector the caller's result is left
  // untouched.
  if (selector >= 0 && selector <= 5) *result = gScript.Results[selector];
}
