#include "BatchRun.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cwctype>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "AppTexts.h"
#include "Application.h"
#include "BatchNames.h"
#include "FilePaths.h"
#include "ImageFiles.h"
#include "OwnedHandles.h"
#include "PSFilterHost.h"
#include "PSPIPL.h"
#include "PixelPool.h"
#include "RunTrace.h"

namespace {
using batch::FileResult;
using batch::Outcome;

// The file being read, the one being filtered and the one being written.
constexpr int kFilesInFlight = 3;
// Files read at once when slots are free: the system's decoder spends much
// of its time touching fresh memory of its own, and two decoders overlap well.
constexpr int kReadingThreads = 2;
// Threads that touch the first run's memory while the first files are read:
// faults on several cores cost a fraction of one core's, and the readers
// keep two cores busy meanwhile.
constexpr int kWarmingThreads = 4;
// A filter run over the whole image takes an input and an output buffer,
// and the second file's reading a bitmap, each at most the image's size.
constexpr int kBlocksForFirstRun = 3;

// Catches everything a worker meets, so that it ends with a reason.
template <class Body>
std::wstring ReasonOf(Body&& body, const wchar_t* noMemory) {
  try {
    body();
    return {};
  } catch (const std::bad_alloc&) {
    return noMemory;
  } catch (const std::exception& e) {
    return app::Widen(e.what());
  } catch (...) {
    return L"an unexpected error.";
  }
}

struct TRead {
  TBitmap32 image;
  app::ImageFileExtras extras;
  std::wstring error;
};

// Files in flight, each from the start of its reading to the end of its
// writing (or to its failure), so that at most three files' images are in
// memory however the stages' speeds differ.
class TFlightSlots {
 public:
  explicit TFlightSlots(int count) : FFree(count) {}
  // Waits for a free slot; false once the batch is ending.
  bool Take() {
    std::unique_lock<std::mutex> hold(FLock);
    FChanged.wait(hold, [&] { return FFree > 0 || FClosed; });
    if (FClosed) return false;
    --FFree;
    return true;
  }
  void Give() {
    {
      const std::lock_guard<std::mutex> hold(FLock);
      ++FFree;
    }
    FChanged.notify_all();
  }
  void Close() {
    {
      const std::lock_guard<std::mutex> hold(FLock);
      FClosed = true;
    }
    FChanged.notify_all();
  }

 private:
  std::mutex FLock;
  std::condition_variable FChanged;
  int FFree;
  bool FClosed = false;
};

// Reads the files in turn on threads of their own, each as soon as a slot
// is free rather than when the filter asks for it, so that the slowest stage
// (the system's decoder) waits for the others only when memory says so.
// Slots go to the files in their order: a file whose reading has not begun
// never waits for one held by a later file.
class TReader {
 public:
  TReader(const std::vector<std::wstring>& files, TFlightSlots& slots)
      : FFiles(files), FSlots(slots), FReads(files.size()) {
    for (std::size_t i = 0; i < files.size(); ++i)
      if (app::IsWritableName(files[i])) FResults.emplace(i, FReads[i].get_future());
    try {
      for (int i = 0; i < kReadingThreads; ++i) FThreads.emplace_back([this] { ReadAll(); });
    } catch (...) {
      if (FThreads.empty()) throw;
      // Fewer threads read the same files.
    }
  }
  ~TReader() {
    for (std::thread& t : FThreads) t.join();
  }
  TReader(const TReader&) = delete;
  TReader& operator=(const TReader&) = delete;

  // The reading of a file the reader reads; valid once.
  std::future<TRead>& Read(std::size_t index) { return FResults.at(index); }

 private:
  void ReadAll() {
    const ComApartment com(COINIT_MULTITHREADED);  // for the image codecs
    for (;;) {
      std::unique_lock<std::mutex> hold(FOrder);
      while (FNext < FFiles.size() && !FResults.count(FNext)) ++FNext;
      if (FNext == FFiles.size()) return;
      runtrace::Mark("waiting for a slot");
      if (!FSlots.Take()) return;
      runtrace::Mark("slot taken");
      const std::size_t index = FNext++;
      // The first file is read alone, the others holding back: every run
      // waits for it, and a second decoder would slow it down.
      const bool first = !FFirstTaken;
      FFirstTaken = true;
      if (!first) hold.unlock();
      runtrace::Mark("read begins");
      TRead read;
      read.error = ReasonOf([&] { read.image = app::ReadImageFile(FFiles[index], &read.extras); },
                            L"there is not enough memory to read it.");
      runtrace::Mark("read ends");
      FReads[index].set_value(std::move(read));
    }
  }

  const std::vector<std::wstring>& FFiles;
  TFlightSlots& FSlots;
  std::vector<std::promise<TRead>> FReads;
  std::map<std::size_t, std::future<TRead>> FResults;
  std::mutex FOrder;
  std::size_t FNext = 0;
  bool FFirstTaken = false;  // guarded by FOrder
  std::vector<std::thread> FThreads;
};

// Writes results in the order given on a thread of its own, each file's
// slot freed once it is written; the filter hands a result over and goes on.
class TWriter {
 public:
  TWriter(TFlightSlots& slots, int jpegQuality) : FSlots(slots), FJpegQuality(jpegQuality) {
    FThread = std::thread([this] { WriteAll(); });
  }
  ~TWriter() {
    {
      const std::lock_guard<std::mutex> hold(FLock);
      FClosed = true;
    }
    FChanged.notify_all();
    FThread.join();
  }
  TWriter(const TWriter&) = delete;
  TWriter& operator=(const TWriter&) = delete;

  // Why the writing failed, or nothing, once it is over.
  std::future<std::wstring> Write(std::wstring path, TBitmap32 image, PhotoMetadata metadata) {
    TJob job{std::move(path), std::move(image), std::move(metadata), {}};
    std::future<std::wstring> written = job.reason.get_future();
    {
      const std::lock_guard<std::mutex> hold(FLock);
      FJobs.push_back(std::move(job));
    }
    FChanged.notify_all();
    return written;
  }

 private:
  struct TJob {
    std::wstring path;
    TBitmap32 image;
    PhotoMetadata metadata;  // the original file's, written back
    std::promise<std::wstring> reason;
  };

  // Every job handed over is written, even once the batch is ending.
  void WriteAll() {
    const ComApartment com(COINIT_MULTITHREADED);  // for the image codecs
    for (;;) {
      TJob job;
      {
        std::unique_lock<std::mutex> hold(FLock);
        FChanged.wait(hold, [&] { return !FJobs.empty() || FClosed; });
        if (FJobs.empty()) return;
        job = std::move(FJobs.front());
        FJobs.pop_front();
      }
      runtrace::Mark("write begins");
      std::wstring reason = ReasonOf([&] { app::WriteImageFile(job.path, job.image, FJpegQuality, job.metadata); },
                                     L"there is not enough memory to write the result.");
      job.image.Delete();
      runtrace::Mark("write ends");
      FSlots.Give();
      job.reason.set_value(std::move(reason));
    }
  }

  TFlightSlots& FSlots;
  int FJpegQuality;
  std::mutex FLock;
  std::condition_variable FChanged;
  std::deque<TJob> FJobs;
  bool FClosed = false;
  std::thread FThread;
};

// The batch's workers and the slots they share. However the batch ends, its
// destructor ends them in this order: the reading first (readers waiting for
// a slot give up, the others finish their file), then the writing, which
// writes every result it was handed; the slots go last, as both use them.
class TPipeline {
 public:
  TPipeline(const std::vector<std::wstring>& files, int jpegQuality) : FSlots(kFilesInFlight) {
    FWriter.emplace(FSlots, jpegQuality);
    FReader.emplace(files, FSlots);
  }
  ~TPipeline() {
    FSlots.Close();
    FReader.reset();
    FWriter.reset();
  }
  TPipeline(const TPipeline&) = delete;
  TPipeline& operator=(const TPipeline&) = delete;

  std::future<TRead>& Read(std::size_t index) { return FReader->Read(index); }
  std::future<std::wstring> Write(std::wstring path, TBitmap32 image, PhotoMetadata metadata) {
    return FWriter->Write(std::move(path), std::move(image), std::move(metadata));
  }
  // A file that is not handed to the writer is over: its slot is free.
  void FileOver() { FSlots.Give(); }
  // No file begins its reading after this.
  void EndReading() { FSlots.Close(); }

 private:
  TFlightSlots FSlots;
  std::optional<TWriter> FWriter;
  std::optional<TReader> FReader;
};

template <class T>
T WaitFor(std::future<T>& work, const TBatchEvents& events) {
  while (work.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
    if (events.Waiting) events.Waiting();
  return work.get();
}

std::wstring Lower(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return wchar_t(std::towlower(c)); });
  return text;
}

// While the first file is being decoded, puts memory for the first filter
// run and the next reading into the pixel pool with its pages touched: the
// first touch of fresh pages is dear, and the run would pay it on this
// thread, the one every file waits for.
void WarmForFirstRun(const std::vector<std::wstring>& files) {
  const auto first = std::find_if(files.begin(), files.end(), app::IsWritableName);
  if (first == files.end()) return;
  const std::optional<std::pair<int, int>> size = app::ImageFileSize(*first);
  if (!size || app::SizeRefusal(size->first, size->second)) return;
  runtrace::Mark("warming begins");
  pixelpool::Warm(std::size_t(size->first) * std::size_t(size->second) * sizeof(TColor32), kBlocksForFirstRun,
                  kWarmingThreads);
  runtrace::Mark("warming ends");
}

// Unloads the module however the batch ends.
class TLoadedPlugin {
 public:
  TLoadedPlugin(TPSFilterHost& host, TPSPluginInfo* entry) : FHost(host), FLoaded(host.LoadPlugin(entry)) {}
  ~TLoadedPlugin() { FHost.UnloadPlugin(); }
  TLoadedPlugin(const TLoadedPlugin&) = delete;
  TLoadedPlugin& operator=(const TLoadedPlugin&) = delete;
  bool Loaded() const { return FLoaded; }

 private:
  TPSFilterHost& FHost;
  bool FLoaded;
};
}  // namespace

TBatchRun::TBatchRun(const app::TRememberedFilter& filter, std::wstring outputFolder, int jpegQuality, HWND owner)
    : FFilter(filter),
      FOutputFolder(std::move(outputFolder)),
      FJpegQuality(jpegQuality),
      FCatalogue(std::make_unique<TPSPluginList>()),
      FHost(std::make_unique<TPSFilterHost>()) {
  FCatalogue->AddModule(app::Narrow(filter.module, CP_ACP));
  for (int i = 0; i < FCatalogue->Count() && !FEntry; ++i) {
    TPSPluginInfo* entry = FCatalogue->Items(i);
    if (entry->EntryPoint == filter.entryPoint && app::Widen(entry->Name, CP_ACP) == filter.name) FEntry = entry;
  }
  FHost->Scripting = true;
  FHost->FilterCase = 3;
  FHost->SetParentWindow(owner);
}

TBatchRun::~TBatchRun() = default;

std::vector<FileResult> TBatchRun::Run(const std::vector<std::wstring>& files, const TBatchEvents& events,
                                       batch::Stop& stop) {
  const int count = int(files.size());
  std::vector<FileResult> results(files.size());
  for (int i = 0; i < count; ++i) results[i].input = files[i];
  stop = batch::Stop::None;

  TPSFilterHost& host = *FHost;
  bool stopAsked = false;
  const auto askStop = [&] {
    if (!stopAsked && events.StopRequested) stopAsked = events.StopRequested();
    return stopAsked;
  };
  host.OnProgress = [&](TPSFilterHost*, std::int32_t done, std::int32_t total) {
    if (events.FilterProgress) events.FilterProgress(done, total);
  };
  // Esc ends the batch after this file, not this file's run.
  host.OnTestAbort = [&](TPSFilterHost*, bool& abort) {
    abort = false;
    askStop();
  };
  host.PlayScript = FFilter.script;
  host.ExecuteLastFilter = false;
  host.Mask = nullptr;
  // The module is unloaded after the pipeline has ended; its workers never
  // call it.
  TLoadedPlugin plugin(host, FEntry);
  TPipeline pipeline(files, FJpegQuality);
  WarmForFirstRun(files);

  // Results reach the caller in file order, each once it is final.
  std::vector<std::future<std::wstring>> writing(files.size());
  int reported = 0;
  const auto finishWriting = [&](int index) {
    const std::wstring error = WaitFor(writing[index], events);
    if (!error.empty()) {
      results[index].outcome = Outcome::CannotWrite;
      results[index].reason = error;
    }
  };
  const auto report = [&](bool all) {
    while (reported < count) {
      std::future<std::wstring>& written = writing[reported];
      if (written.valid()) {
        if (!all && written.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        finishWriting(reported);
      } else if (!all && results[reported].outcome == Outcome::NotReached) {
        return;
      }
      if (events.FileFinished) events.FileFinished(results[reported]);
      ++reported;
    }
  };

  std::set<std::wstring> chosen;  // names given to this batch's results, lower case
  const auto taken = [&](const std::wstring& name) {
    return chosen.count(Lower(name)) > 0 ||
           GetFileAttributesW(app::SystemPath(batch::JoinPath(FOutputFolder, name)).c_str()) != INVALID_FILE_ATTRIBUTES;
  };

  for (int i = 0; i < count && stop == batch::Stop::None; ++i) {
    FileResult& r = results[i];
    if (events.FileStarted) events.FileStarted(i + 1, count, files[i]);
    if (!app::IsWritableName(files[i])) {
      r.outcome = Outcome::Skipped;
      r.reason = L"its format is not one the editor writes (.bmp, .png, .jpg, .tif).";
    } else {
      runtrace::Mark("waiting for a read");
      TRead read = WaitFor(pipeline.Read(std::size_t(i)), events);
      runtrace::Mark("read wait over");
      if (!read.error.empty()) {
        r.outcome = Outcome::DoesNotOpen;
        r.reason = read.error;
      } else if (!plugin.Loaded()) {
        r.outcome = Outcome::PluginFailed;
        r.reason = L"its module cannot be loaded.";
      } else {
        runtrace::Mark("filter begins");
        TBitmap32 output;
        bool crashed = false;
        r.reason = ReasonOf(
            [&] {
              host.SourceBitmap() = std::move(read.image);
              output = host.SourceBitmap();
              host.Bitmap = &output;
              try {
                if (!host.Execute()) throw std::runtime_error("the run was cancelled.");
              } catch (const EPluginFault&) {
                crashed = true;
                throw;
              }
            },
            L"there is not enough memory to filter it.");
        host.SourceBitmap().Delete();
        host.Bitmap = nullptr;
        runtrace::Mark("filter ends");
        if (crashed) stop = batch::Stop::PluginCrashed;
        if (!r.reason.empty()) {
          r.outcome = Outcome::PluginFailed;
        } else {
          const std::wstring name = batch::FreeOutputName(files[i], taken);
          chosen.insert(Lower(name));
          r.output = batch::JoinPath(FOutputFolder, name);
          r.outcome = Outcome::Done;  // until its writing says otherwise
          if (read.extras.frames > 1) r.warning = texts::FirstPageWarning(read.extras.frames, read.extras.pages);
          writing[i] = pipeline.Write(r.output, std::move(output), app::KeptMetadata(read.extras));
        }
      }
      if (!writing[i].valid()) pipeline.FileOver();
    }
    report(false);
    if (stop == batch::Stop::None && askStop()) stop = batch::Stop::ByUser;
  }
  pipeline.EndReading();
  report(true);
  host.OnProgress = nullptr;
  host.OnTestAbort = nullptr;
  return results;
}
