// Times Apply Last Filter to Files on 20 copies of a large JPEG with the
// shipped module, next to one file decoded and encoded alone. The module's
// pauses stay in (they are part of what the batch hides its reading and
// writing behind); its imported Sleep is wrapped so that they are counted.
// Prints one line per measurement: "name milliseconds", and the core count.
// Usage: editor_batch_benchmark MODULE SOURCE.jpg WORKFOLDER
//        editor_batch_benchmark --read SOURCE.jpg   (one read, "read_alone ms";
//        the script runs two of these at once, to tell a limit of one
//        process, a lock or its page faults, from a lack of cores)
#include <windows.h>
#include <objbase.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BatchNames.h"
#include "BatchRun.h"
#include "FilterInterface.h"
#include "ImageFiles.h"
#include "ImportRedirect.h"
#include "OwnedHandles.h"
#include "PixelPool.h"
#include "RunTrace.h"
#include "UserSettings.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kFiles = 20;

std::atomic<unsigned long long> gPausedMs{0};

void WINAPI CountedSleep(DWORD milliseconds) {
  gPausedMs += milliseconds;
  Sleep(milliseconds);
}

double Milliseconds(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The batch's stages mark their steps from three threads.
struct TMark {
  const char* phase;
  Clock::time_point at;
};
std::mutex gMarksLock;
std::vector<TMark> gMarks;

void Record(const char* phase) {
  const auto now = Clock::now();
  const std::lock_guard<std::mutex> hold(gMarksLock);
  gMarks.push_back({phase, now});
}

// The summed time from each `begin` mark to its `end` mark (steps of one
// kind may overlap: the sums hold however they pair up), and the span from
// the first `begin` to the last `end`.
struct TStage {
  double busy = 0, span = 0;
  int count = 0;
};

TStage Stage(const char* begin, const char* end) {
  TStage stage;
  Clock::time_point first{}, last{};
  for (const TMark& m : gMarks) {
    if (std::strcmp(m.phase, begin) == 0) {
      stage.busy -= std::chrono::duration<double, std::milli>(m.at.time_since_epoch()).count();
      if (stage.count++ == 0) first = m.at;
    } else if (std::strcmp(m.phase, end) == 0) {
      stage.busy += std::chrono::duration<double, std::milli>(m.at.time_since_epoch()).count();
      last = m.at;
    }
  }
  if (stage.count > 0) stage.span = std::chrono::duration<double, std::milli>(last - first).count();
  return stage;
}

// The first step of a kind alone.
TStage FirstStep(const char* begin, const char* end) {
  TStage stage;
  const TMark* from = nullptr;
  for (const TMark& m : gMarks) {
    if (!from && std::strcmp(m.phase, begin) == 0) from = &m;
    if (from && std::strcmp(m.phase, end) == 0) {
      stage.busy = std::chrono::duration<double, std::milli>(m.at - from->at).count();
      stage.count = 1;
      break;
    }
  }
  return stage;
}

// "name busy waits count" for a stage: its waits are what its span holds
// beyond its steps (for a stage run by one thread).
void PrintStage(const char* name, const TStage& stage) {
  std::printf("%s %.1f %.1f %d\n", name, stage.busy, stage.span - stage.busy, stage.count);
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wstring(argv[1]) == L"--read") {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const auto start = Clock::now();
    app::ReadImageFile(argv[2]);
    std::printf("read_alone %.1f\n", Milliseconds(start));
    CoUninitialize();
    return 0;
  }
  if (argc != 4) {
    std::fprintf(stderr, "usage: editor_batch_benchmark MODULE SOURCE.jpg WORKFOLDER\n");
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const std::wstring module = argv[1], source = argv[2], work = argv[3];
  const std::wstring inputs = batch::JoinPath(work, L"in"), outputs = batch::JoinPath(work, L"out");
  CreateDirectoryW(inputs.c_str(), nullptr);
  CreateDirectoryW(outputs.c_str(), nullptr);
  std::vector<std::wstring> files;
  for (int i = 0; i < kFiles; ++i) {
    files.push_back(batch::JoinPath(inputs, L"photo" + std::to_wstring(i) + L".jpg"));
    CopyFileW(source.c_str(), files.back().c_str(), FALSE);
  }

  // One file alone, best of two: read, then written as the batch writes it.
  double alone = 1e300, reading = 1e300, writing = 1e300;
  for (int run = 0; run < 2; ++run) {
    const auto start = Clock::now();
    const TBitmap32 image = app::ReadImageFile(source);
    const double read = Milliseconds(start);
    const std::wstring target = batch::JoinPath(work, L"alone.jpg");
    app::WriteImageFile(target, image, app::kDefaultJpegQuality);
    alone = std::min(alone, Milliseconds(start));
    reading = std::min(reading, read);
    writing = std::min(writing, Milliseconds(start) - read);
    DeleteFileW(target.c_str());
  }
  // Two files read at once on two threads: whether the system's codecs read
  // in parallel at all.
  const auto pairStart = Clock::now();
  {
    std::thread other([&] {
      CoInitializeEx(nullptr, COINIT_MULTITHREADED);
      app::ReadImageFile(files[1]);
      CoUninitialize();
    });
    app::ReadImageFile(files[0]);
    other.join();
  }
  const double twoReads = Milliseconds(pairStart);

  // Kept loaded, so that the batch's load finds the module with its Sleep wrapped.
  const OwnedLibrary loaded(LoadLibraryW(module.c_str()));
  if (!loaded || !RedirectPauses(loaded.get(), &CountedSleep)) {
    std::fprintf(stderr, "cannot load the module or wrap its Sleep\n");
    return 1;
  }
  const app::TRememberedFilter filter{module,
                                      L"Rivelstrand Free...",
                                      "ENTRYPOINT",
                                      {{FourCC('0', '0', '0', '2'), 40}, {FourCC('0', '0', '0', '3'), 3}}};
  TBatchRun run(filter, outputs, app::kDefaultJpegQuality, nullptr);
  if (!run.FilterFound()) {
    std::fprintf(stderr, "the module offers no such filter\n");
    return 1;
  }
  batch::Stop stop = batch::Stop::None;
  // The batch starts as a fresh process would, with no memory kept from the
  // measurements above.
  pixelpool::Trim();
  const pixelpool::Counts before = pixelpool::Handed();
  gMarks.reserve(4096);
  runtrace::SetSink(&Record);
  const auto start = Clock::now();
  const std::vector<batch::FileResult> results = run.Run(files, {}, stop);
  const double batchTime = Milliseconds(start);
  runtrace::SetSink(nullptr);
  const pixelpool::Counts after = pixelpool::Handed();
  const int code = batch::ExitCode(results);

  SYSTEM_INFO system;
  GetSystemInfo(&system);
  std::printf("files %d\n", kFiles);
  std::printf("cores %lu\n", static_cast<unsigned long>(system.dwNumberOfProcessors));
  std::printf("alone %.1f\n", alone);
  std::printf("read %.1f\n", reading);
  std::printf("write %.1f\n", writing);
  std::printf("two_reads_at_once %.1f\n", twoReads);
  std::printf("pauses %llu\n", static_cast<unsigned long long>(gPausedMs));
  std::printf("batch %.1f\n", batchTime);
  // Blocks taken afresh have pages still to be touched, at a cost here.
  std::printf("fresh_mb %.0f\n", double(after.FreshBytes - before.FreshBytes) / 1e6);
  std::printf("reused_mb %.0f\n", double(after.ReusedBytes - before.ReusedBytes) / 1e6);
  std::printf("all_done %d\n", code == 0 ? 1 : 0);
  PrintStage("stage_read", Stage("read begins", "read ends"));
  PrintStage("read_decoder", Stage("read begins", "decoder opened"));
  PrintStage("read_target", Stage("decoder opened", "decode target ready"));
  PrintStage("read_copy", Stage("decode target ready", "read ends"));
  PrintStage("stage_filter", Stage("filter begins", "filter ends"));
  PrintStage("stage_write", Stage("write begins", "write ends"));
  PrintStage("main_waits_read", Stage("waiting for a read", "read wait over"));
  PrintStage("main_waits_writer", Stage("waiting for the writer", "writer wait over"));
  PrintStage("reader_waits_slot", Stage("waiting for a slot", "slot taken"));
  // Before the first filter run and after the last: the pipeline's fill and drain.
  const TStage filters = Stage("filter begins", "filter ends");
  for (const TMark& m : gMarks)
    if (std::strcmp(m.phase, "filter begins") == 0) {
      const double head = std::chrono::duration<double, std::milli>(m.at - start).count();
      std::printf("fill %.1f\n", head);
      std::printf("drain %.1f\n", batchTime - head - filters.span);
      break;
    }
  // The first run against the others: what its fresh memory costs it.
  const TStage firstRun = FirstStep("filter begins", "filter ends");
  std::printf("first_filter %.1f\n", firstRun.busy);
  std::printf("first_read %.1f\n", FirstStep("read begins", "read ends").busy);
  std::printf("warming %.1f\n", FirstStep("warming begins", "warming ends").busy);
  for (const std::wstring& f : files) DeleteFileW(f.c_str());
  for (const batch::FileResult& r : results) DeleteFileW(r.output.c_str());
  CoUninitialize();
  return code;
}
