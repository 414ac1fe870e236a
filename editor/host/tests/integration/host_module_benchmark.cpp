// The shipped filter module run through the host's Execute on a 6000 x 4000
// image, as ratios to memcpy of the image's bytes measured side by side. The
// module's progress pauses are taken out: its imported Sleep is pointed at a
// routine that only adds up the time asked for. First runs are timed from
// the module's request for the whole image to the end of Execute, next to
// the repeat runs: the first run of the process through the module's dialog
// answered at once, and in fresh hosts with the memory of earlier runs given
// back to the system, with the dialog up for a second (the time a user
// looks at the preview) and with no dialog at all. The dialog with its
// preview is reported apart, and the repeat runs are timed whole as well.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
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
  double requested = 0;
  TMemoryMark atRequest;
  // The filtering pass's request for the whole image at full size; the
  // dialog's preview passes before it ask for scaled parts.
  const auto watchRequests = [&](TPSFilterHost& host) {
    host.SetParentWindow(parent);
    host.Scripting = true;
    host.OnAdvanceState = [&](TPSFilterHost* h) {
      const FilterRecord& r = h->Record();
      const bool whole = r.inRect.top == 0 && r.inRect.left == 0 && r.inRect.bottom == kHeight &&
                         r.inRect.right == kWidth && r.inputRate <= 0x10000;
      if (requested == 0 && whole) {
        atRequest = MemoryNow();
        requested = Seconds();
      }
    };
  };

  // One run as the editor makes it; false when the module could not be run.
  const auto run = [&](TPSFilterHost& host, bool repeat, TRunTimes& times) {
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
  // A first run in a fresh host, with the memory of earlier runs given back
  // to the system: through the module's dialog, up for `dialogUp` ms before
  // OK (0: answered at once), or with no dialog at all, the settings of an
  // earlier run played back (`script`).
  const auto firstRun = [&](DWORD dialogUp, const std::optional<TScriptValues>& script, TRunTimes& times) {
    image.Assign(original);
    pixelpool::Trim();
    TPSFilterHost fresh;
    watchRequests(fresh);
    fresh.PlayScript = script;
    ModalScript answers({[dialogUp](HWND box) {
      if (dialogUp) Pump(dialogUp);
      ModalScript::Key(VK_RETURN)(box);
    }});
    return run(fresh, false, times) && (script || answers.Seen().size() == 1);
  };

  TPSFilterHost host;
  watchRequests(host);
  TRunTimes first;
  bool ran;
  {
    ModalScript answers({}, ModalScript::Key(VK_RETURN));
    ran = run(host, false, first);
  }
  const std::size_t peak = PeakWorkingSet();
  if (!ran || !host.RecordedScript()) {
    std::printf("the module did not run\n");
    return 1;
  }
  const double firstCopy = copyTime();
  std::vector<double> copies, whole, fromRequest;
  TRunTimes t;
  for (int i = 0; i < kRepeats; ++i) {
    copies.push_back(copyTime());
    if (!run(host, true, t)) {
      std::printf("a repeat run did not complete\n");
      return 1;
    }
    whole.push_back(t.Whole);
    fromRequest.push_back(t.FromRequest);
  }
  const std::optional<TScriptValues> settings = host.RecordedScript();
  constexpr DWORD kDialogUp = 1000;
  TRunTimes session, cold;
  if (!firstRun(kDialogUp, std::nullopt, session) || !firstRun(0, settings, cold)) {
    std::printf("a first run in a fresh host did not complete\n");
    return 1;
  }
  const double memcpyTime = Median(copies);
  const double repeat = Median(fromRequest);
  const double bytes = double(image.ByteSize());
  std::printf("image %d x %d, %.0f bytes; pauses taken out: %lu ms per run\n", kWidth, kHeight, bytes,
              gPausedMilliseconds / (kRepeats + 3));
  std::printf("memcpy of the image: %.1f ms (median of %d)\n", memcpyTime * 1e3, kRepeats);
  std::printf("repeat runs, Execute: %.1f ms, ratio to memcpy %.2f\n", Median(whole) * 1e3, Median(whole) / memcpyTime);
  std::printf("repeat runs from the request: %.1f ms, ratio to memcpy %.2f\n", repeat * 1e3, repeat / memcpyTime);
  std::printf("first runs from the request, ratio to a repeat run:\n");
  std::printf("  dialog answered at once: %.1f ms (memcpy next to it %.1f ms), %.2f\n", first.FromRequest * 1e3,
              firstCopy * 1e3, first.FromRequest / repeat);
  std::printf("  dialog up for %lu ms: %.1f ms, %.2f\n", kDialogUp, session.FromRequest * 1e3,
              session.FromRequest / repeat);
  std::printf("  cold, no dialog (settings played back): %.1f ms, %.2f\n", cold.FromRequest * 1e3,
              cold.FromRequest / repeat);
  std::printf("first run before the request (the dialog answered at once and its preview): %.1f ms\n",
              (first.Whole - first.FromRequest) * 1e3);
  std::printf("peak working set over the first run, above the image and its copies: %.2f x the image's bytes\n",
              double(peak - before) / bytes);
  std::printf("memory each stretch touched:\n");
  PrintMemoryUse("first run, the dialog and its preview", first.BeforeRequest, bytes);
  PrintMemoryUse("first run, from the request to the end", first.FromRequestOn, bytes);
  PrintMemoryUse("first run with the dialog up, the dialog", session.BeforeRequest, bytes);
  PrintMemoryUse("first run with the dialog up, from the request to the end", session.FromRequestOn, bytes);
  PrintMemoryUse("cold first run, from the request to the end", cold.FromRequestOn, bytes);
  PrintMemoryUse("last repeat run, from the request to the end", t.FromRequestOn, bytes);
  DestroyWindow(parent);
  return 0;
}
