// Apply Last Filter to Files, from the Filters menu and from the command line.
#include "BatchCommand.h"

#include <memory>
#include <optional>

#include "Application.h"
#include "BatchCrashGuard.h"
#include "BatchDialog.h"
#include "BatchNames.h"
#include "BatchReport.h"
#include "BatchRun.h"
#include "FileDialogs.h"
#include "FilePaths.h"
#include "KeyDowns.h"
#include "LastFilterSetting.h"
#include "PSFilterHost.h"
#include "ProgressUnit.h"
#include "OwnedHandles.h"
#include "Notices.h"
#include "RunPacing.h"
#include "SaveTempFiles.h"
#include "SystemReasons.h"
#include "UserSettings.h"

namespace {
constexpr const wchar_t* kCaption = L"Apply Last Filter to Files";

// Creates the folder with its parents where missing and tries a file in it;
// returns why it cannot hold the results, or nothing when it can.
std::optional<std::wstring> PrepareFolder(const std::wstring& folder) {
  if (const DWORD error = app::CreateFolderWithParents(folder)) return app::SystemReason(error);
  const DWORD attributes = GetFileAttributesW(app::SystemPath(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::wstring(L"it is not a folder.");
  if (const DWORD error = app::TryFileIn(folder)) return app::SystemReason(error);
  return std::nullopt;
}

// Appends UTF-8 lines to the batch's log file.
class TLogFile {
 public:
  explicit TLogFile(const std::wstring& path)
      : FFile(CreateFileW(app::SystemPath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  bool Open() const { return static_cast<bool>(FFile); }
  HANDLE Handle() const { return FFile.get(); }
  void Line(const std::wstring& text) {
    const std::string bytes = app::Narrow(text + L"\r\n");
    DWORD written = 0;
    if (Open()) WriteFile(FFile.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr);
  }

 private:
  OwnedFile FFile;
};
}  // namespace

void app::ApplyLastFilterToFiles(HWND owner) {
  const std::optional<app::TRememberedFilter> filter = app::RememberedLastFilter();
  if (!filter) return;
  const std::vector<std::wstring> files = app::AskOpenImageFiles(owner, kCaption);
  if (files.empty()) return;
  const std::optional<std::wstring> chosen =
      app::AskBatchFolder(owner, filter->name, int(files.size()), batch::DefaultOutputFolder(files[0]));
  if (!chosen) return;
  const std::wstring folder = app::FullPath(*chosen);
  if (const auto reason = PrepareFolder(folder)) {
    app::ShowNotice(owner, L"The folder \"" + folder + L"\" cannot be written: " + *reason, L"Sorry");
    return;
  }
  TBatchRun run(*filter, folder, app::JpegQuality(), owner);
  if (!run.FilterFound()) {
    app::ShowNotice(owner, L"The filter \"" + filter->name + L"\" is no longer in \"" + filter->module + L"\".",
                    L"Sorry");
    return;
  }

  TProgressForm progress(owner);
  bool stop = false;
  int current = 0, count = int(files.size());
  TBatchEvents events;
  events.FileStarted = [&](int number, int total, const std::wstring& path) {
    current = number;
    progress.ShowWithLabel(batch::ProgressLabel(number, total, path), number - 1, total);
  };
  events.FilterProgress = [&](int done, int total) {
    constexpr int kSteps = 1000;
    const int within = total > 0 ? int(std::int64_t(done) * kSteps / total) : 0;
    progress.SetProgress((current - 1) * kSteps + within, count * kSteps);
  };
  // A module asks at every row, and a look into the queue costs more than a
  // row under Wine: a look at most every few milliseconds still sees Esc at once.
  pacing::TIntervalGate keyLooks(pacing::kKeyLookInterval);
  const auto look = [&] {
    if (!stop && keyLooks.Pass(GetTickCount())) stop = TakeKeyDowns();
    return stop;
  };
  events.StopRequested = look;
  events.Waiting = [&] {
    ProcessPaintMessages();
    look();
  };
  batch::Stop ended = batch::Stop::None;
  std::vector<batch::FileResult> results;
  try {
    results = run.Run(files, events, ended);
  } catch (...) {
    progress.Hide();
    throw;
  }
  progress.Hide();
  const bool allDone = batch::ExitCode(results) == 0;
  MessageBoxW(owner, batch::SummaryText(results, ended, folder).c_str(), kCaption,
              MB_OK | (allDone ? MB_ICONINFORMATION : MB_ICONWARNING));
}

namespace app {
int RunBatchCommandLine(const batch::Arguments& arguments) {
  if (arguments.outputFolder.empty()) return batch::kNothingDone;
  const std::wstring folder = app::FullPath(arguments.outputFolder);
  if (PrepareFolder(folder)) return batch::kNothingDone;
  TLogFile log(batch::JoinPath(folder, kBatchLogName));
  if (!log.Open()) return batch::kNothingDone;
  SetBatchCrashLog(log.Handle());
  struct LogGone {
    ~LogGone() { SetBatchCrashLog(nullptr); }
  } logGone;

  const std::optional<TRememberedFilter> filter = RememberedLastFilter();
  if (!filter) {
    log.Line(L"nothing done: no filter has been run with settings to remember.");
    return batch::kNothingDone;
  }
  log.Line(L"batch: \"" + filter->name + L"\" on " + std::to_wstring(arguments.files.size()) + L" files into " +
           folder);
  if (arguments.files.empty()) {
    log.Line(L"nothing done: no files were named.");
    return batch::kNothingDone;
  }
  TBatchRun run(*filter, folder, JpegQuality(), nullptr);
  if (!run.FilterFound()) {
    log.Line(L"nothing done: the filter is no longer in \"" + filter->module + L"\".");
    return batch::kNothingDone;
  }
  std::vector<std::wstring> files;
  for (const std::wstring& file : arguments.files) files.push_back(FullPath(file));
  TBatchEvents events;
  events.FileFinished = [&](const batch::FileResult& result) { log.Line(batch::LogLine(result)); };
  batch::Stop ended = batch::Stop::None;
  const std::vector<batch::FileResult> results = run.Run(files, events, ended);
  log.Line(batch::LogEnd(results, ended));
  return batch::ExitCode(results);
}
}  // namespace app
