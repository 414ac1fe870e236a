#include "BatchRun.h"

#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <future>
#include <set>

#include "Application.h"
#include "BatchNames.h"
#include "ImageFiles.h"
#include "PSFilterHost.h"
#include "PSPIPL.h"

namespace {
using batch::FileResult;
using batch::Outcome;

// Each worker thread has COM of its own for the image codecs.
class TComScope {
 public:
  TComScope() : FStarted(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
  ~TComScope() {
    if (FStarted) CoUninitialize();
  }
  TComScope(const TComScope&) = delete;
  TComScope& operator=(const TComScope&) = delete;

 private:
  bool FStarted;
};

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
  std::wstring error;
};

std::future<TRead> StartReading(std::wstring path) {
  return std::async(std::launch::async, [path = std::move(path)] {
    TComScope com;
    TRead read;
    read.error = ReasonOf([&] { read.image = app::ReadImageFile(path); }, L"there is not enough memory to read it.");
    return read;
  });
}

std::future<std::wstring> StartWriting(std::wstring path, TBitmap32 image, int jpegQuality) {
  return std::async(std::launch::async, [path = std::move(path), image = std::move(image), jpegQuality] {
    TComScope com;
    return ReasonOf([&] { app::WriteImageFile(path, image, jpegQuality); },
                    L"there is not enough memory to write the result.");
  });
}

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
  TLoadedPlugin plugin(host, FEntry);

  // Results reach the caller in file order, each once it is final.
  int reported = 0, writingIndex = -1;
  const auto report = [&](bool all) {
    while (reported < count && reported != writingIndex && (all || results[reported].outcome != Outcome::NotReached)) {
      if (events.FileFinished) events.FileFinished(results[reported]);
      ++reported;
    }
  };

  std::set<std::wstring> chosen;  // names given to this batch's results, lower case
  const auto taken = [&](const std::wstring& name) {
    return chosen.count(Lower(name)) > 0 ||
           GetFileAttributesW(batch::JoinPath(FOutputFolder, name).c_str()) != INVALID_FILE_ATTRIBUTES;
  };

  std::future<TRead> reading;
  std::future<std::wstring> writing;
  const auto readFrom = [&](int from) {
    for (int i = from; i < count; ++i)
      if (app::IsWritableName(files[i])) {
        reading = StartReading(files[i]);
        return;
      }
  };
  const auto finishWriting = [&] {
    if (!writing.valid()) return;
    const std::wstring error = WaitFor(writing, events);
    FileResult& r = results[writingIndex];
    if (!error.empty()) {
      r.outcome = Outcome::CannotWrite;
      r.reason = error;
    }
    writingIndex = -1;
  };

  readFrom(0);
  for (int i = 0; i < count && stop == batch::Stop::None; ++i) {
    FileResult& r = results[i];
    if (events.FileStarted) events.FileStarted(i + 1, count, files[i]);
    if (!app::IsWritableName(files[i])) {
      r.outcome = Outcome::Skipped;
      r.reason = L"its format is not one the editor writes (.bmp, .png, .jpg, .tif).";
    } else {
      TRead read = WaitFor(reading, events);
      readFrom(i + 1);
      if (!read.error.empty()) {
        r.outcome = Outcome::DoesNotOpen;
        r.reason = read.error;
      } else if (!plugin.Loaded()) {
        r.outcome = Outcome::PluginFailed;
        r.reason = L"its module cannot be loaded.";
      } else {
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
        if (crashed) stop = batch::Stop::PluginCrashed;
        if (!r.reason.empty()) {
          r.outcome = Outcome::PluginFailed;
        } else {
          const std::wstring name = batch::FreeOutputName(files[i], taken);
          chosen.insert(Lower(name));
          r.output = batch::JoinPath(FOutputFolder, name);
          finishWriting();
          report(false);
          r.outcome = Outcome::Done;  // until its writing says otherwise
          writingIndex = i;
          writing = StartWriting(r.output, std::move(output), FJpegQuality);
        }
      }
    }
    report(false);
    if (stop == batch::Stop::None && askStop()) stop = batch::Stop::ByUser;
  }
  finishWriting();
  if (reading.valid()) WaitFor(reading, events);
  report(true);
  host.OnProgress = nullptr;
  host.OnTestAbort = nullptr;
  return results;
}
