// Times opening image files into image windows of the real main window,
// recording a history state against memcpy of the same bytes, and the
// editor's own share of a filter run on the last image. Prints one line per measurement: "name
// milliseconds".
// With --peak SMALL BIG it opens a small file of BIG's format first (so the
// codec's code is loaded), then BIG once, and prints how far the peak working
// set rose above the working set before BIG was opened, next to BIG's bytes.
// With --count FILE it opens FILE into new windows until memory is short.
// With --open FILE... it only times opening and decoding the files.
// With --codec FILE it asks the system's codec alone for the first row of
// FILE and prints how far the working set grew.
#include <windows.h>
#include <commctrl.h>
#include <wincodec.h>
#include <objbase.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchEditor.h"
#include "ChildUnit.h"
#include "ImageFiles.h"
#include "MainUnit.h"
#include "OwnedHandles.h"
#include "PixelPool.h"
#include "RunTrace.h"
#include "UndoUnit.h"

namespace {
using bench::Pump;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Best of `runs`: the machine is shared, the fastest run is the least disturbed.
template <class F>
double Best(int runs, F&& f) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) best = std::min(best, f());
  return best;
}

PROCESS_MEMORY_COUNTERS Memory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return counters;
}

std::vector<std::pair<const char*, Clock::time_point>> gMarks;
void Mark(const char* phase) { gMarks.emplace_back(phase, Clock::now()); }

// Milliseconds the marked run spent in the progress window's phases.
double ProgressWindowTime(Clock::time_point end) {
  double total = 0;
  for (std::size_t i = 0; i < gMarks.size(); ++i) {
    if (std::strncmp(gMarks[i].first, "progress window", 15) != 0) continue;
    const Clock::time_point next = i + 1 < gMarks.size() ? gMarks[i + 1].second : end;
    total += std::chrono::duration<double, std::milli>(next - gMarks[i].second).count();
  }
  return total;
}

int PeakOfOpening(TMainForm& form, const std::wstring& small, const std::wstring& big) {
  form.LoadImageFile(small);
  Pump();
  DestroyWindow(form.ActiveChild()->Handle());
  Pump();
  const SIZE_T before = Memory().WorkingSetSize;
  form.LoadImageFile(big);
  Pump();
  const SIZE_T peak = Memory().PeakWorkingSetSize;
  std::printf("peak_growth %zu\nimage_bytes %zu\n", std::size_t(peak - before),
              form.ActiveChild()->ImgView().Bitmap().ByteSize());
  return 0;
}
// The system's codec alone, without the editor: how far the working set
// grows from before the file is opened until its first frame has given its
// first row, in the frame's own pixel format. A codec that decodes row by row
// grows by a few rows; one that decodes the whole frame (when the frame is
// opened, or at the first request) grows by all of it, which then lives
// beside the image being filled.
int CodecGrowthForOneRow(const std::wstring& path) {
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(factory.put()))))
    return 1;
  const SIZE_T before = Memory().WorkingSetSize;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  UINT w = 0, h = 0;
  if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())) || FAILED(frame->GetSize(&w, &h)))
    return 1;
  const SIZE_T opened = Memory().WorkingSetSize;
  std::vector<BYTE> row(std::size_t(w) * 8);  // room for the widest format, 64 bits a pixel
  const WICRect first = {0, 0, INT(w), 1};
  if (FAILED(frame->CopyPixels(&first, UINT(row.size()), UINT(row.size()), row.data()))) return 1;
  const SIZE_T after = Memory().WorkingSetSize;
  const auto grown = [before](SIZE_T now) { return std::size_t(now > before ? now - before : 0); };
  std::printf("codec_open_growth %zu\ncodec_row_growth %zu\nimage_bytes %zu\n", grown(opened), grown(after),
              std::size_t(w) * h * 4);
  return 0;
}

// Opens the file again and again, each into a window of its own, until the
// editor refuses for want of memory; prints how many stayed open.
int PhotosKeptOpen(TMainForm& form, const std::wstring& path) {
  constexpr int kEnough = 200;
  int open = 0;
  try {
    for (; open < kEnough; ++open) {
      form.LoadImageFile(path);
      Pump();
    }
  } catch (const std::exception& e) {
    std::printf("stopped_by %s\n", e.what());
  } catch (...) {
    std::printf("stopped_by an error\n");
  }
  std::printf("photos_open %d\n", open);
  return 0;
}
// Times opening each file into a window and decoding it alone, printing
// "open FILE ms" and "decode FILE ms"; returns the last image.
TBitmap32 TimeOpening(TMainForm& form, char** files, int count) {
  const int runs = 3;
  TBitmap32 last;
  for (int i = 0; i < count; ++i) {
    const std::wstring path = app::Widen(files[i]);
    const double ms = Best(runs, [&] {
      const auto start = Clock::now();
      form.LoadImageFile(path);
      Pump();  // until the window has painted
      const double t = Milliseconds(start);
      TChildForm* child = form.ActiveChild();
      last = child->ImgView().Bitmap();
      DestroyWindow(child->Handle());
      Pump();
      return t;
    });
    std::printf("open %s %.1f\n", files[i], ms);
    const double decode = Best(runs, [&] {
      const auto start = Clock::now();
      const TBitmap32 image = app::ReadImageFile(path);
      return Milliseconds(start);
    });
    std::printf("decode %s %.1f\n", files[i], decode);
  }
  return last;
}
}  // namespace

int main(int argc, char** argv) {
  bench::SetUpAsTheEditor();
  TMainForm form;
  ShowWindow(form.Handle(), SW_SHOWMAXIMIZED);
  Pump();
  if (argc == 4 && std::string(argv[1]) == "--peak")
    return PeakOfOpening(form, app::Widen(argv[2]), app::Widen(argv[3]));
  if (argc == 3 && std::string(argv[1]) == "--count") return PhotosKeptOpen(form, app::Widen(argv[2]));
  if (argc == 3 && std::string(argv[1]) == "--codec") return CodecGrowthForOneRow(app::Widen(argv[2]));
  const bool openOnly = argc >= 2 && std::string(argv[1]) == "--open";
  const TBitmap32 last = TimeOpening(form, argv + 1 + openOnly, argc - 1 - openOnly);
  if (openOnly) return 0;
  if (last.Empty()) return 1;

  // Recording a history state after a change, against memcpy of the image's bytes.
  std::vector<unsigned char> target(last.ByteSize());
  const double copy = Best(5, [&] {
    const auto start = Clock::now();
    std::memcpy(target.data(), last.Bits(), last.ByteSize());
    return Milliseconds(start);
  });
  // The same copy into memory just allocated, as fresh pixels would need.
  const double freshCopy = Best(5, [&] {
    const auto start = Clock::now();
    std::vector<unsigned char> fresh(last.ByteSize(), 0);
    std::memcpy(fresh.data(), last.Bits(), last.ByteSize());
    return Milliseconds(start);
  });
  TBitmap32 changed = last;
  changed.Bits()[0] ^= 1;  // a change: pixels of its own
  const double push = Best(5, [&] {
    TUndoUnit undo;
    undo.SetBase(last);
    const auto start = Clock::now();
    undo.Push(changed);
    return Milliseconds(start);
  });
  // The editor's share of a filter run: RunFilter on an entry whose module
  // does not load, so that the host calls no plug-in and what is timed is the
  // hand-over to the host and the redraw (a run that fails records no history
  // state; undo_push times that).
  form.LoadImageFile(app::Widen(argv[argc - 1]));
  Pump();
  TChildForm* child = form.ActiveChild();
  auto nothing = std::make_unique<TPSPluginInfo>();
  form.PluginList().Add(std::move(nothing))->FileName = "Z:\\no-such-folder\\none.8bf";
  const int index = form.PluginList().Count() - 1;
  // A run's result takes the block of the host's input buffer as its pixels
  // (no copy, no allocation of the editor's); what the editor's share
  // allocates is counted here.
  const pixelpool::Counts handedBefore = pixelpool::Handed();
  // The progress window's own phases (its showing, hiding and staying up),
  // which belong to the progress display, are taken from the marks.
  double bestWithout = 0, itsProgress = 0;
  const double run = Best(5, [&] {
    gMarks.clear();
    runtrace::SetSink(&Mark);
    const auto start = Clock::now();
    form.RunFilter(index, false);
    Pump();  // until the view has painted
    const double t = Milliseconds(start);
    runtrace::SetSink(nullptr);
    const double progress = ProgressWindowTime(Clock::now());
    if (bestWithout == 0 || t - progress < bestWithout) {
      bestWithout = t - progress;
      itsProgress = progress;
    }
    return t;
  });
  const pixelpool::Counts handedAfter = pixelpool::Handed();
  // One paint of the whole view, of which a run makes two (before and after).
  const HWND viewWindow = child->ImgView().Handle();
  const double redraw = Best(5, [&] {
    const auto start = Clock::now();
    InvalidateRect(viewWindow, nullptr, FALSE);
    UpdateWindow(viewWindow);
    return Milliseconds(start);
  });
  std::printf("memcpy %.2f\nmemcpy_fresh %.2f\nundo_push %.4f\nfilter_run_share %.2f\nredraw %.2f\n", copy, freshCopy,
              push, run, redraw);
  std::printf("share_without_progress_window %.2f\nshare_progress_window %.2f\n", bestWithout, itsProgress);
  // Per run.
  std::printf("share_fresh_blocks %.1f\nshare_fresh_bytes %.0f\nshare_reused_blocks %.1f\n",
              double(handedAfter.FreshBlocks - handedBefore.FreshBlocks) / 5,
              double(handedAfter.FreshBytes - handedBefore.FreshBytes) / 5,
              double(handedAfter.ReusedBlocks - handedBefore.ReusedBlocks) / 5);
  std::printf("bytes %zu\n", last.ByteSize());
  CoUninitialize();
  return 0;
}
