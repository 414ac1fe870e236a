// The editor's filter-run path as the user waits for it: in a real main
// window with its progress window, the Last Filter command on an image
// window holding the picture, from the call to the end of the window's
// repaint with the result, and to the command's end, with the shipped
// module. Printed next to the host's Execute alone
// on the same picture and memcpy of the picture's bytes, measured in the
// same run; the module's pauses (what it asks Sleep for, and what that took)
// and the progress window's closing delay are reported apart, and the phases
// the editor and the host mark as medians. On the largest picture Escape is
// timed from the key to the end of the run: with the shipped module, which
// finishes its rows after an abort, and with a test module that stops at the
// first abort test that says so.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AppTexts.h"
#include "Application.h"
#include "ChildUnit.h"
#include "Fonts.h"
#include "ImageFiles.h"
#include "ImportRedirect.h"
#include "MainUnit.h"
#include "ModalScript.h"
#include "OwnedHandles.h"
#include "ProgressUnit.h"
#include "RunCounters.h"
#include "RunTrace.h"
#include "UserSettings.h"
#include "WindowFacts.h"
#include "precise_clock.h"
#include "program_folder.h"

namespace {

constexpr int kRepeats = 5;

void DispatchWaiting() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The module's pauses: slept as asked, and both the asked and the slept
// time added up.
DWORD gAskedPause = 0;
double gSleptPause = 0;
void WINAPI MeasuredPause(DWORD milliseconds) {
  gAskedPause += milliseconds;
  const double start = Seconds();
  Sleep(milliseconds);
  gSleptPause += Seconds() - start;
}

// A pause that waits for input, as the module makes it: the real wait,
// which lets the system handle what comes in meanwhile, timed the same way.
DWORD WINAPI MeasuredInputWait(DWORD count, const HANDLE* handles, BOOL all, DWORD milliseconds, DWORD mask) {
  gAskedPause += milliseconds;
  runtrace::Mark("module pauses");
  const double start = Seconds();
  const DWORD result = MsgWaitForMultipleObjects(count, handles, all, milliseconds, mask);
  gSleptPause += Seconds() - start;
  runtrace::Mark("module goes on");
  return result;
}

// Wine's own cost of the window operations the progress window must make
// (show in front, paint at once, take the focus, hide), on a pop-up of its
// style, size and controls whose window procedure does nothing of its own.
struct TWindowOpTimes {
  double ShowInFront = 0;    // one SetWindowPos that shows, raises and activates
  double Paint = 0;          // UpdateWindow: the label and the bar drawn at once
  double Focus = 0;          // SetFocus, the window being active already
  double LookAfterShow = 0;  // the next look into the queue, which takes the display's answers
  double Hide = 0;
  double LookAfterHide = 0;
  double Shown() const { return ShowInFront + Paint + Focus; }
};

// Lets the display's answers to the last operation arrive and be handled,
// as they are during a run's rows and pauses.
void Settle() {
  for (int i = 0; i < 5; ++i) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    DispatchWaiting();
  }
}

template <class Operation>
double Timed(Operation&& operation) {
  const double start = Seconds();
  operation();
  return Seconds() - start;
}

void LookForKeys() {
  MSG msg;
  PeekMessageW(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE);
}

// Medians over showings of the bare pop-up owned by `owner`, made active
// with the focus in `focused` before each, as the main window is when a run
// starts.
TWindowOpTimes BareWindowOps(const wchar_t* windowClass, HWND owner, HWND focused) {
  RECT place;
  GetWindowRect(FindWindowW(TProgressForm::ClassName(), nullptr), &place);
  const int border = TProgressForm::kBorderWidth, width = TProgressForm::kContentWidth;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const OwnedFont font = app::MakeFont(L"Tahoma", 8);
  const OwnedWindow window(CreateWindowExW(0, windowClass, L"", WS_POPUP | WS_DLGFRAME, place.left, place.top,
                                           place.right - place.left, place.bottom - place.top, owner, nullptr, instance,
                                           nullptr));
  const HWND label =
      CreateWindowExW(0, L"STATIC", L"Applying Filter Rivelstrand Free...", WS_CHILD | WS_VISIBLE | SS_CENTER, border,
                      border, width, TProgressForm::kLabelHeight, window.get(), nullptr, instance, nullptr);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
  const HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, border,
                                   border + TProgressForm::kLabelHeight + 4, width, TProgressForm::kBarHeight,
                                   window.get(), nullptr, instance, nullptr);
  SendMessageW(bar, PBM_SETRANGE32, 0, width);
  std::vector<double> show, paint, focus, lookShown, hide, lookHidden;
  for (int i = 0; i < 2 * kRepeats + 1; ++i) {
    SetForegroundWindow(owner);
    SetActiveWindow(owner);
    SetFocus(focused);
    Settle();
    SendMessageW(bar, PBM_SETPOS, WPARAM(i % 2 ? 0 : width / 2), 0);
    show.push_back(
        Timed([&] { SetWindowPos(window.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW); }));
    paint.push_back(Timed([&] { UpdateWindow(window.get()); }));
    focus.push_back(Timed([&] { SetFocus(window.get()); }));
    lookShown.push_back(Timed(LookForKeys));
    Settle();
    hide.push_back(Timed([&] { ShowWindow(window.get(), SW_HIDE); }));
    lookHidden.push_back(Timed(LookForKeys));
  }
  return {Median(show), Median(paint), Median(focus), Median(lookShown), Median(hide), Median(lookHidden)};
}

// The bare pop-up owned by the editor's main window with the focus in the
// image window, as a run finds them, and by a bare window of its own.
std::pair<TWindowOpTimes, TWindowOpTimes> ProbeWindowOps(HWND mainWindow, HWND view) {
  const wchar_t* const kClass = L"QVBareWindowProbe";
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = kClass;
  RegisterClassW(&wc);
  const TWindowOpTimes main = BareWindowOps(kClass, mainWindow, view);
  TWindowOpTimes bare;
  {
    const OwnedWindow owner(CreateWindowExW(0, kClass, L"Probe", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                            wc.hInstance, nullptr));
    ShowWindow(owner.get(), SW_SHOWNORMAL);
    Settle();
    bare = BareWindowOps(kClass, owner.get(), owner.get());
  }
  Settle();
  UnregisterClassW(kClass, wc.hInstance);
  SetForegroundWindow(mainWindow);
  SetFocus(view);
  Settle();
  return {main, bare};
}

std::vector<std::pair<const char*, double>> gTrace;
void Record(const char* phase) { gTrace.emplace_back(phase, Seconds()); }

TBitmap32 Picture(int w, int h) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.ScanLine(y)[x] = Color32(std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y));
  return b;
}

// Watches a strip of the real screen (the X display, read back through a
// screen copy by the system) from a thread of its own and notes when it
// first differs from how it was at the start: when the user sees the change.
class TScreenWatch {
 public:
  explicit TScreenWatch(const RECT& strip) : FStrip(strip), FBefore(ShootScreen(strip)), FThread([this] { Watch(); }) {}
  ~TScreenWatch() { Stop(); }
  bool Seen() const { return FChanged != 0; }
  // When the screen changed (Seconds()), or 0 when it did not.
  double Stop() {
    FStopped = true;
    if (FThread.joinable()) FThread.join();
    return FChanged;
  }

 private:
  void Watch() {
    while (!FStopped && FChanged == 0) {
      if (ShootScreen(FStrip).pixels != FBefore.pixels) FChanged = Seconds();
    }
  }
  RECT FStrip;
  ClientShot FBefore;
  std::atomic<bool> FStopped{false};
  std::atomic<double> FChanged{0};
  std::thread FThread;
};

// A strip across the top of the picture as the view shows it, away from the
// progress window in the middle of the screen.
RECT TopStrip(HWND view) {
  RECT client;
  GetClientRect(view, &client);
  POINT origin{0, 0};
  ClientToScreen(view, &origin);
  const int width = std::min<int>(client.right, 200), height = std::min<int>(client.bottom, 24);
  return {origin.x, origin.y, origin.x + width, origin.y + height};
}

struct TPathTimes {
  double OnScreen = 0;   // the command to the changed picture on the screen
  double Shown = 0;      // the command to the repainted image
  double Whole = 0;      // the command to its end: the progress window closed, what it uncovered repainted
  double Pauses = 0;     // the module's pauses as slept
  DWORD AskedPause = 0;  // and as asked for
  double Linger = 0;     // the finished progress window staying up
  std::vector<std::pair<const char*, double>> Phases;  // each mark to the next
  double Rest() const { return Shown - Pauses; }
  double RestOfWhole() const { return Whole - Pauses - Linger; }
};

double Between(const char* from, const char* to) {
  double start = -1;
  for (const auto& mark : gTrace) {
    if (std::strcmp(mark.first, from) == 0) start = mark.second;
    if (start >= 0 && std::strcmp(mark.first, to) == 0) return mark.second - start;
  }
  return 0;
}

// When the image window's repaint with the run's result ended: its first
// paint after the run's history step.
double ResultPainted() {
  bool afterRun = false;
  for (const auto& mark : gTrace) {
    if (std::strcmp(mark.first, "undo push") == 0) afterRun = true;
    if (afterRun && std::strcmp(mark.first, "image window painted") == 0) return mark.second;
  }
  return gTrace.empty() ? 0 : gTrace.back().second;
}

class TBench {
 public:
  TBench() {
    ShowWindow(FForm.Handle(), SW_SHOWMAXIMIZED);
    DispatchWaiting();
    FForm.BuildFiltersMenu({app::Widen(ProgramFolder().substr(0, ProgramFolder().size() - 1))}, false);
    for (int i = 0; i < FForm.PluginList().Count(); ++i)
      if (FForm.PluginList().Items(i)->Name == "Rivelstrand Free...") FIndex = i;
    // Held loaded, so that the redirected pauses survive the editor's
    // loading and unloading of the module around each run.
    const std::string module = ProgramFolder() + "qv-rivelstrandfree.8bf";
    FModule = LoadLibraryA(module.c_str());
    FReady = FIndex >= 0 && FModule &&
             RedirectImport(FModule, "kernel32.dll", "Sleep", reinterpret_cast<const void*>(&MeasuredPause)) &&
             RedirectImport(FModule, "user32.dll", "MsgWaitForMultipleObjects",
                            reinterpret_cast<const void*>(&MeasuredInputWait));
  }
  ~TBench() {
    if (FModule) FreeLibrary(FModule);
  }
  bool Ready() const { return FReady; }

  TChildForm* OpenPicture(int w, int h) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"qv-run-benchmark.bmp";
    app::WriteImageFile(path, Picture(w, h), app::kDefaultJpegQuality);
    FForm.LoadImageFile(path);
    DeleteFileW(path.c_str());
    DispatchWaiting();
    return FForm.ActiveChild();
  }

  // The first run through the module's dialog, answered at once.
  void FirstRun() {
    ModalScript answers({}, ModalScript::Key(VK_RETURN));
    FForm.FilterItemClick(FIndex);
    DispatchWaiting();
  }

  TPathTimes RepeatRun(TChildForm* child) {
    gAskedPause = 0;
    gSleptPause = 0;
    gTrace.clear();
    TScreenWatch screen(TopStrip(child->ImgView().Handle()));
    runtrace::SetSink(&Record);
    const double start = Seconds();
    FForm.ClickLastFilter();
    UpdateWindow(child->ImgView().Handle());
    const double end = Seconds();
    runtrace::SetSink(nullptr);
    // The last of the screen's changes may come after the command's end.
    for (int i = 0; i < 50 && !screen.Seen(); ++i) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    const double onScreen = screen.Stop();
    TPathTimes t;
    t.OnScreen = onScreen > 0 ? onScreen - start : -1;
    t.Whole = end - start;
    t.Shown = ResultPainted() - start;
    t.Pauses = gSleptPause;
    t.AskedPause = gAskedPause;
    t.Linger = Between("progress window lingers", "progress window hides");
    for (std::size_t i = 0; i < gTrace.size(); ++i)
      t.Phases.emplace_back(gTrace[i].first, (i + 1 < gTrace.size() ? gTrace[i + 1].second : end) - gTrace[i].second);
    DispatchWaiting();
    return t;
  }

  // Escape pressed at the report `pressAt` accepts: from the key to the end
  // of the run, and to the repainted image.
  template <class PressAt>
  std::pair<double, double> EscapeRun(TChildForm* child, int index, bool repeat, PressAt pressAt, bool& restored) {
    const TBitmap32 before = child->ImgView().Bitmap();
    TPSFilterHost& host = FForm.PSFilterHost();
    const TProgressEvent shown = host.OnProgress;
    const HWND view = child->ImgView().Handle();
    double pressed = 0;
    host.OnProgress = [&](TPSFilterHost* sender, std::int32_t done, std::int32_t total) {
      shown(sender, done, total);
      if (pressed == 0 && pressAt(done, total)) {
        pressed = Seconds();
        PostMessageW(view, WM_KEYDOWN, VK_ESCAPE, 0);
      }
    };
    FForm.RunFilter(index, repeat);
    const double ended = Seconds();
    UpdateWindow(view);
    const double painted = Seconds();
    host.OnProgress = shown;
    restored = child->ImgView().Bitmap().SamePixels(before);
    DispatchWaiting();
    return {ended - pressed, painted - pressed};
  }

  // The host's Execute alone on the same picture, repeat runs, the editor's
  // handlers taken off; the pauses as slept are taken out.
  double ExecuteAlone(const TBitmap32& picture) {
    TPSFilterHost& host = FForm.PSFilterHost();
    const TProgressEvent progress = std::exchange(host.OnProgress, nullptr);
    const TTestAbortEvent abort = std::exchange(host.OnTestAbort, nullptr);
    TBitmap32 image = picture;
    std::vector<double> times;
    for (int i = 0; i < kRepeats; ++i) {
      host.SourceBitmap().Assign(image);
      host.Bitmap = &image;
      host.LoadPlugin(FForm.PluginList().Items(FIndex));
      host.ExecuteLastFilter = true;
      gSleptPause = 0;
      const double start = Seconds();
      host.Execute();
      times.push_back(Seconds() - start - gSleptPause);
      host.UnloadPlugin();
    }
    host.OnProgress = progress;
    host.OnTestAbort = abort;
    return Median(times);
  }

  int Index() const { return FIndex; }
  HWND MainWindow() const { return FForm.Handle(); }
  // A test module that ends its run at the first abort test that says so.
  int StoppingIndex() {
    for (int i = 0; i < FForm.PluginList().Count(); ++i)
      if (FForm.PluginList().Items(i)->Name == "Slow Invert...") return i;
    return -1;
  }

 private:
  TMainForm FForm;
  int FIndex = -1;
  HMODULE FModule = nullptr;
  bool FReady = false;
};

double MemcpyTime(const TBitmap32& picture) {
  std::vector<std::uint8_t> copy(picture.ByteSize());
  std::vector<double> times;
  for (int i = 0; i < kRepeats; ++i) {
    const double start = Seconds();
    std::memcpy(copy.data(), picture.Bits(), picture.ByteSize());
    times.push_back(Seconds() - start);
  }
  return Median(times);
}

// The median of each phase over the runs, which mark the same phases.
void PrintPhases(const std::vector<TPathTimes>& runs) {
  std::printf("  phase by phase, medians (ms from its mark to the next):\n");
  for (std::size_t i = 0; i < runs.front().Phases.size(); ++i) {
    std::vector<double> times;
    for (const TPathTimes& run : runs)
      if (run.Phases.size() == runs.front().Phases.size()) times.push_back(run.Phases[i].second);
    std::printf("    %7.1f  %s\n", Median(times) * 1e3, runs.front().Phases[i].first);
  }
}

// The median over the runs of the phase `after` marks past the first mark
// called `name`.
double PhaseMedian(const std::vector<TPathTimes>& runs, const char* name, std::size_t after = 0) {
  std::vector<double> times;
  for (const TPathTimes& run : runs)
    for (std::size_t i = 0; i + after < run.Phases.size(); ++i)
      if (std::strcmp(run.Phases[i].first, name) == 0) {
        times.push_back(run.Phases[i + after].second);
        break;
      }
  return times.empty() ? 0 : Median(times);
}

void PrintWindowOps(const std::vector<TPathTimes>& runs, const std::pair<TWindowOpTimes, TWindowOpTimes>& bare) {
  std::printf(
      "  the progress window's operations (ms): the editor's | a bare pop-up owned by the main window | "
      "owned by a bare window\n");
  const auto row = [](const char* what, double ours, double main, double alone) {
    std::printf("    %6.2f | %6.2f | %6.2f  %s\n", ours * 1e3, main * 1e3, alone * 1e3, what);
  };
  const double show = PhaseMedian(runs, "progress window shown in front");
  const double paint = PhaseMedian(runs, "progress label painted");
  const double focus = PhaseMedian(runs, "progress window focused");
  row("show in front", show, bare.first.ShowInFront, bare.second.ShowInFront);
  row("paint the label at once", paint, bare.first.Paint, bare.second.Paint);
  row("give the focus", focus, bare.first.Focus, bare.second.Focus);
  row("the three together", show + paint + focus, bare.first.Shown(), bare.second.Shown());
  row("next look into the queue (the editor's: its rows up to the module's first pause)",
      PhaseMedian(runs, "progress window focused", 1), bare.first.LookAfterShow, bare.second.LookAfterShow);
  row("hide", PhaseMedian(runs, "progress window hides"), bare.first.Hide, bare.second.Hide);
  std::printf("    %6s | %6.2f | %6.2f  next look into the queue\n", "-", bare.first.LookAfterHide * 1e3,
              bare.second.LookAfterHide * 1e3);
}

}  // namespace

int main() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  app::SetTitle(texts::Title());
  TBench bench;
  if (!bench.Ready()) {
    std::printf("the shipped module was not found next to the benchmark\n");
    return 1;
  }
  struct Size {
    int w, h;
    double allowance;  // ms over the pauses and the closing delay
  };
  for (const Size size : {Size{1, 1, 10}, Size{40, 3000, 30}, Size{6000, 4000, 150}}) {
    TChildForm* child = bench.OpenPicture(size.w, size.h);
    if (!child) return 1;
    bench.FirstRun();
    std::vector<TPathTimes> runs;
    int keyLooks = 0, paintLooks = 0;
    for (int i = 0; i < kRepeats; ++i) {
      QueueLookCounter looks(GetModuleHandleW(nullptr));
      runs.push_back(bench.RepeatRun(child));
      keyLooks = looks.KeyLooks();
      paintLooks = looks.PaintLooks();
    }
    std::sort(runs.begin(), runs.end(), [](const TPathTimes& a, const TPathTimes& b) { return a.Rest() < b.Rest(); });
    const TPathTimes median = runs[runs.size() / 2];
    const TBitmap32& picture = child->ImgView().Bitmap();
    const double copy = MemcpyTime(picture);
    const double alone = bench.ExecuteAlone(picture);
    std::printf("%d x %d, %zu bytes: Last Filter to the repainted image %.1f ms (median of %d)\n", size.w, size.h,
                picture.ByteSize(), median.Shown * 1e3, kRepeats);
    std::vector<double> onScreen;
    for (const TPathTimes& run : runs) onScreen.push_back(run.OnScreen);
    if (Median(onScreen) < 0)
      std::printf("  the run's change does not show on the screen at this size\n");
    else
      std::printf(
          "  to the changed picture on the screen %.1f ms (median of %d, read from the display); the image "
          "window's paint ended at %.1f ms\n",
          Median(onScreen) * 1e3, kRepeats, median.Shown * 1e3);
    std::printf("  the module's pauses %.1f ms (asked %lu)\n", median.Pauses * 1e3, median.AskedPause);
    std::printf("  the rest %.1f ms (allowed %.0f ms): ratio to memcpy %.2f, to Execute alone %.2f\n",
                median.Rest() * 1e3, size.allowance, median.Rest() / copy, median.Rest() / alone);
    std::printf(
        "  to the command's end %.1f ms: the progress window's closing %.1f ms, the rest %.1f ms (allowed %.0f ms)\n",
        median.Whole * 1e3, median.Linger * 1e3, median.RestOfWhole() * 1e3, size.allowance);
    std::printf("  Execute alone %.2f ms (pauses out), ratio to memcpy %.2f; memcpy of the image %.2f ms\n",
                alone * 1e3, alone / copy, copy * 1e3);
    std::printf("  per run: %d looks for keys, %d paint dispatch looks\n", keyLooks, paintLooks);
    PrintPhases(runs);
    // Measured after the runs, under the same load.
    PrintWindowOps(runs, ProbeWindowOps(bench.MainWindow(), child->ImgView().Handle()));
    if (size.w == 6000) {
      bool restored = false;
      // The shipped module finishes its rows after an abort.
      const auto shipped = bench.EscapeRun(
          child, bench.Index(), true, [](int done, int total) { return total > 1 && done >= total / 2; }, restored);
      std::printf(
          "Escape at the middle row, shipped module: %.1f ms to the end of the run, %.1f ms to the repainted "
          "image; image as before: %s\n",
          shipped.first * 1e3, shipped.second * 1e3, restored ? "yes" : "NO");
      const int stopping = bench.StoppingIndex();
      if (stopping >= 0) {
        const auto stopped = bench.EscapeRun(
            child, stopping, false, [](int done, int total) { return total > 1 && done >= 40; }, restored);
        std::printf(
            "Escape at row 40, a module that stops when asked: %.1f ms to the end of the run, %.1f ms to the "
            "repainted image; image as before: %s\n",
            stopped.first * 1e3, stopped.second * 1e3, restored ? "yes" : "NO");
      }
    }
    DestroyWindow(child->Handle());
    DispatchWaiting();
  }
  CoUninitialize();
  return 0;
}
