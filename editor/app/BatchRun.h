// Applies a remembered filter with its recorded settings to many files: each
// is read, filtered without the plug-in's dialog and written in its own format
// under a free name in the output folder. Reading the next files and writing
// the previous ones run on worker threads while the filter runs on this one;
// a file's reading begins only while fewer than three files are between the
// start of their reading and the end of their writing, so at most three
// files' images are in memory at a time.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BatchReport.h"
#include "LastFilterSetting.h"

class TPSFilterHost;
class TPSPluginList;
struct TPSPluginInfo;

struct TBatchEvents {
  // A file's turn begins: its number from 1, the count, its path.
  std::function<void(int number, int total, const std::wstring& path)> FileStarted;
  // The plug-in's progress on the file in hand.
  std::function<void(int done, int total)> FilterProgress;
  // Asked during and between runs; true ends the batch after the file in hand.
  std::function<bool()> StopRequested;
  std::function<void(const batch::FileResult& result)> FileFinished;
  // Called again and again while this thread waits for a worker.
  std::function<void()> Waiting;
};

class TBatchRun {
 public:
  // `owner` owns whatever window the plug-in opens (may be null).
  TBatchRun(const app::TRememberedFilter& filter, std::wstring outputFolder, int jpegQuality, HWND owner);
  ~TBatchRun();
  TBatchRun(const TBatchRun&) = delete;
  TBatchRun& operator=(const TBatchRun&) = delete;

  // Whether the filter's module is there and offers the remembered filter.
  bool FilterFound() const { return FEntry != nullptr; }
  // Every file gets a result, in the order given; `stop` says why the batch
  // ended early, if it did.
  std::vector<batch::FileResult> Run(const std::vector<std::wstring>& files, const TBatchEvents& events,
                                     batch::Stop& stop);

 private:
  app::TRememberedFilter FFilter;
  std::wstring FOutputFolder;
  int FJpegQuality;
  std::unique_ptr<TPSPluginList> FCatalogue;
  std::unique_ptr<TPSFilterHost> FHost;
  TPSPluginInfo* FEntry = nullptr;
};
