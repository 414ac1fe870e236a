// One preview pass of the module's dialog on a 6000 x 4000 image at the zoom
// that fills the preview area: the time from a slider change to the end of
// the repaint through the host's displayPixels. The slider's deliberate
// delay is taken out (its timer is answered at once). The passes are timed
// twice: with the effect's progress pauses, and with them taken out (the
// module's imported Sleep only counts). A memcpy of the preview picture's
// bytes is timed in the same run.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "DialogPump.h"
#include "ImportRedirect.h"
#include "TestHost.h"
#include "precise_clock.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000, kPasses = 9;
constexpr int kStrengthSlot = 2;
constexpr UINT_PTR kSliderDelayTimer = 1001;

DisplayPixelsProc gHostDisplay;
double gPainted;

OSErr PI_CDECL StampedDisplay(const PSPixelMap* map, const VRect* area, std::int32_t row, std::int32_t column,
                              void* context) {
  const OSErr result = gHostDisplay(map, area, row, column, context);
  gPainted = Seconds();
  return result;
}

DWORD gPausedMilliseconds = 0;
void WINAPI CountedPause(DWORD milliseconds) { gPausedMilliseconds += milliseconds; }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Moves the strength slider to `value` and times the pass that follows.
double TimePass(HWND dialog, TestHost& host, int value) {
  HWND bar = GetDlgItem(dialog, 2000 + kStrengthSlot);
  const int before = host.displayCalls;
  SetScrollPos(bar, SB_CTL, value, TRUE);
  const double start = Seconds();
  PostMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, value), LPARAM(bar));
  PostMessageA(dialog, WM_HSCROLL, SB_ENDSCROLL, LPARAM(bar));
  PostMessageA(dialog, WM_TIMER, kSliderDelayTimer, 0);
  if (!RunDialogUntil(
          dialog, [&] { return host.displayCalls > before; }, 10000))
    return -1;
  return gPainted - start;
}

double TimeMemcpy(std::size_t bytes) {
  std::vector<char> from(bytes, 1), to(bytes, 0);
  std::vector<double> times;
  for (int i = 0; i < 101; ++i) {
    const double start = Seconds();
    std::memcpy(to.data(), from.data(), bytes);
    times.push_back(Seconds() - start);
    from[std::size_t(i) % bytes] = to[(std::size_t(i) * 7) % bytes];
  }
  return Median(times);
}

}  // namespace

int main() {
  TestHost host;
  host.SetImage(TestImage::Random(kWidth, kHeight, 3, false, 1));
  gHostDisplay = host.record.displayPixels;
  host.record.displayPixels = StampedDisplay;
  std::vector<double> paused, unpaused;
  host.dialogScript = [&](HWND dialog) {
    host.SettlePreview(dialog);
    for (int i = 0; i < kPasses; ++i) paused.push_back(TimePass(dialog, host, 30 + i));
    RedirectImport(GetModuleHandleA("qv-rivelstrandfree.8bf"), "kernel32.dll", "Sleep",
                   reinterpret_cast<const void*>(&CountedPause));
    for (int i = 0; i < kPasses; ++i) unpaused.push_back(TimePass(dialog, host, 50 + i));
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  };
  host.Call(filterSelectorParameters);
  host.Call(filterSelectorPrepare);
  host.Call(filterSelectorStart);
  if (paused.size() != kPasses || unpaused.size() != kPasses ||
      std::min(*std::min_element(paused.begin(), paused.end()), *std::min_element(unpaused.begin(), unpaused.end())) <
          0) {
    std::printf("the preview did not follow the slider\n");
    return 1;
  }
  const VRect& part = host.displayedPart;
  const int width = part.right - part.left, height = part.bottom - part.top;
  const std::size_t bytes = std::size_t(width) * height * 3;
  const double copy = TimeMemcpy(bytes);
  std::printf("image %d x %d, preview at 1/%d: %d x %d pixels, %zu bytes\n", kWidth, kHeight, host.Divisor(), width,
              height, bytes);
  std::printf("memcpy of the preview's bytes: %.1f us (median of 101)\n", copy * 1e6);
  std::printf("slider change to repainted preview, with the effect's pauses: %.1f ms, ratio to memcpy %.0f\n",
              Median(paused) * 1e3, Median(paused) / copy);
  std::printf("the same, pauses taken out (%lu ms asked for per pass): %.2f ms, ratio to memcpy %.0f\n",
              gPausedMilliseconds / kPasses, Median(unpaused) * 1e3, Median(unpaused) / copy);
  return 0;
}
