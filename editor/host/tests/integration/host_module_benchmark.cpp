// The shipped filter module run through the host's Execute on a 6000 x 4000
// image, as ratios to memcpy of the image's bytes measured side by side. The
// module's progress pauses are taken out: its imported Sleep is pointed at a
// routine that only adds up the time asked for. The first run of a fresh
// host (through the module's dialog, answered at once) is timed from the
// module's request for the whole image to the end of Execute, and so are the
// repeat runs next to it; the dialog with its preview is reported apart, and
// the repeat runs are timed whole as well.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ImportRedirect.h"
#include "ModalScript.h"
#include "PSFilterHost.h"
#include "PixelPool.h"
#include "precise_clock.h"
#include "program_folder.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000, kRepeats = 5;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

DWORD gPausedMilliseconds = 0;
void WINAPI CountedPause(DWORD milliseconds) { gPausedMilliseconds += milliseconds; }

// Memory a stretch of a run touched: the working set's growth and the large
// blocks the pixel pool handed out for it.
struct TMemoryUse {
  std::size_t Grown = 0;
  pixelpool::Counts Handed;
};

struct TRunTimes {
  double Whole = 0;        // Execute
  double FromRequest = 0;  // the module's first request for the image to the end of Execute
  TMemoryUse BeforeRequest, FromRequestOn;
};

std::size_t PeakWorkingSet() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakWorkingSetSize;
}

std::size_t WorkingSet() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.WorkingSetSize;
}

struct TMemoryMark {
  std::size_t WorkingSet = 0;
  pixelpool::Counts Handed;
};

TMemoryMark MemoryNow() { return {WorkingSet(), pixelpool::Handed()}; }

TMemoryUse Between(const TMemoryMark& from, const TMemoryMark& to) {
  TMemoryUse use;
  use.Grown = to.WorkingSet > from.WorkingSet ? to.WorkingSet - from.WorkingSet : 0;
  use.Handed.FreshBlocks = to.Handed.FreshBlocks - from.Handed.FreshBlocks;
  use.Handed.FreshBytes = to.Handed.FreshBytes - from.Handed.FreshBytes;
  use.Handed.ReusedBlocks = to.Handed.ReusedBlocks - from.Handed.ReusedBlocks;
  use.Handed.ReusedBytes = to.Handed.ReusedBytes - from.Handed.ReusedBytes;
  return use;
}

void PrintMemoryUse(const char* what, const TMemoryUse& use, double imageBytes) {
  std::printf(
      "  %s: working set +%.2f x the image's bytes; large blocks afresh %llu (%.2f x), from the pool %llu (%.2f x)\n",
      what, double(use.Grown) / imageBytes, static_cast<unsigned long long>(use.Handed.FreshBlocks),
      double(use.Handed.FreshBytes) / imageBytes, static_cast<unsigned long long>(use.Handed.ReusedBlocks),
      double(use.Handed.ReusedBytes) / imageBytes);
}

}  // namespace

int main() {
  TPSPluginInfo entry;
  entry.FileName = ProgramFolder() + "qv-rivelstrandfree.8bf";
  entry.EntryPoint = "ENTRYPOINT";

  TBitmap32 original(kWidth, kHeight);  // each run's image shares these pixels until written
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      original.ScanLine(y)[x] = Color32(std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), 200);
  TBitmap32 image = original;
  // Read through the const side: a write access would give it pixels of its own.
  const TBitmap32& pixels = original;
  std::vector<std::uint8_t> copy(pixels.ByteSize());
  std::memcpy(copy.data(), pixels.Bits(), pixels.ByteSize());
  const std::size_t before = WorkingSet();

  const HWND parent = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
  TPSFilterHost host;
  host.SetParentWindow(parent);
  double requested = 0;
  TMemoryMark atRequest;
  // The filtering pass's request for the whole image at full size; the
  // dialog's preview passes before it ask for scaled parts.
  host.OnAdvanceState = [&](TPSFilterHost* h) {
    const FilterRecord& r = h->Record();
    const bool whole = r.inRect.top == 0 && r.inRect.left == 0 && r.inRect.bottom == kHeight &&
                       r.inRect.right == kWidth && r.inputRate <= 0x10000;
    if (requested == 0 && whole) {
      atRequest = MemoryNow();
      requested = Seconds();
    }
  };

  // One run as the editor makes it; false when the module could not be run.
  const auto run = [&](bool repeat, TRunTimes& times) {
    image.Assign(original);
    host.SourceBitmap().Assign(image);
    host.Bitmap = &image;
    if (!host.LoadPlugin(&entry) || !RedirectPauses(GetModuleHandleA(entry.FileName.c_str()), &CountedPause))
      return false;
    host.ExecuteLastFilter = repeat;
    requested = 0;
    const TMemoryMark atStart = MemoryNow();
    const double start = Seconds();
    const bool completed = host.Execute();
    const double end = Seconds();
    const TMemoryMark atEnd = MemoryNow();
    host.UnloadPlugin();
    times.Whole = end - start;
    times.FromRequest = end - requested;
    times.BeforeRequest = Between(atStart, atRequest);
    times.FromRequestOn = Between(atRequest, atEnd);
    return completed && requested != 0;
  };
  const auto copyTime = [&] {
    const double start = Seconds();
    std::memcpy(copy.data(), pixels.Bits(), pixels.ByteSize());
    return Seconds() - start;
  };

  TRunTimes first;
  bool ran;
  {
    ModalScript answers({}, ModalScript::Key(VK_RETURN));
    ran = run(false, first);
  }
  const std::size_t peak = PeakWorkingSet();
  if (!ran) {
    std::printf("the module did not run\n");
    return 1;
  }
  const double firstCopy = copyTime();
  std::vector<double> copies, whole, fromRequest;
  TRunTimes t;
  for (int i = 0; i < kRepeats; ++i) {
    copies.push_back(copyTime());
    if (!run(true, t)) {
      std::printf("a repeat run did not complete\n");
      return 1;
    }
    whole.push_back(t.Whole);
    fromRequest.push_back(t.FromRequest);
  }
  const double memcpyTime = Median(copies);
  const double bytes = double(image.ByteSize());
  std::printf("image %d x %d, %.0f bytes; pauses taken out: %lu ms per run\n", kWidth, kHeight, bytes,
              gPausedMilliseconds / (kRepeats + 1));
  std::printf("memcpy of the image: %.1f ms (median of %d)\n", memcpyTime * 1e3, kRepeats);
  std::printf("repeat runs, Execute: %.1f ms, ratio to memcpy %.2f\n", Median(whole) * 1e3, Median(whole) / memcpyTime);
  std::printf("repeat runs from the request: %.1f ms, ratio to memcpy %.2f\n", Median(fromRequest) * 1e3,
              Median(fromRequest) / memcpyTime);
  std::printf("first run from the request: %.1f ms (memcpy next to it %.1f ms), ratio to a repeat run %.2f\n",
              first.FromRequest * 1e3, firstCopy * 1e3, first.FromRequest / Median(fromRequest));
  std::printf("first run before the request (the dialog and its preview): %.1f ms\n",
              (first.Whole - first.FromRequest) * 1e3);
  std::printf("peak working set over the first run, above the image and its copies: %.2f x the image's bytes\n",
              double(peak - before) / bytes);
  std::printf("memory each stretch touched:\n");
  PrintMemoryUse("first run, the dialog and its preview", first.BeforeRequest, bytes);
  PrintMemoryUse("first run, from the request to the end", first.FromRequestOn, bytes);
  PrintMemoryUse("last repeat run, from the request to the end", t.FromRequestOn, bytes);
  DestroyWindow(parent);
  return 0;
}
