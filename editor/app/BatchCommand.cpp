// Apply Last Filter to Files, from the Filters menu and from the command line.
#include "BatchCommand.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "AppTexts.h"
#include "Application.h"
#include "BatchCrashGuard.h"
#include "BatchDialog.h"
#include "BatchNames.h"
#include "BatchReport.h"
#include "BatchRun.h"
#include "BusyWork.h"
#include "ConsoleOutput.h"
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
#include "Wildcards.h"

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

// The files a command line names, with "*" and "?" in a name expanded as
// Windows leaves it to each program: the matches in name order. A pattern
// that matches no file is a file that does not open.
struct TNamedFiles {
  std::vector<std::wstring> files;
  std::vector<batch::FileResult> unmatched;
};

TNamedFiles ExpandWildcards(const std::vector<std::wstring>& arguments) {
  TNamedFiles named;
  for (const std::wstring& argument : arguments) {
    const std::wstring path = app::FullPath(argument);
    if (!batch::HasWildcards(path)) {
      named.files.push_back(path);
      continue;
    }
    const std::wstring pattern = texts::FileNameOnly(path);
    const std::wstring folder = path.substr(0, path.size() - pattern.size());
    std::vector<std::wstring> matches;
    WIN32_FIND_DATAW found;
    const OwnedFind find(FindFirstFileW(app::SystemPath(path).c_str(), &found));
    // The system's own matching also takes short names and longer
    // extensions ("*.jpg" finding "a.jpeg"): each name is matched again.
    for (bool more = bool(find); more; more = FindNextFileW(find.get(), &found))
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && batch::MatchesWildcard(found.cFileName, pattern))
        matches.push_back(found.cFileName);
    std::sort(matches.begin(), matches.end(),
              [](const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) < 0; });
    for (const std::wstring& name : matches) named.files.push_back(folder + name);
    if (matches.empty())
      named.unmatched.push_back({path, batch::Outcome::DoesNotOpen, L"", L"no file matches this name."});
  }
  return named;
}

// Appends UTF-8 lines to the batch's log file.
class TLogFile {
 public:
  explicit TLogFile(const std::wstring& path)
      : FFile(CreateFileW(app::SystemPath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr)),
        FError(FFile ? ERROR_SUCCESS : GetLastError()) {}
  bool Open() const { return static_cast<bool>(FFile); }
  // Why it did not open.
  DWORD Error() const { return FError; }
  HANDLE Handle() const { return FFile.get(); }
  void Line(const std::wstring& text) {
    const std::string bytes = app::Narrow(text + L"\r\n");
    DWORD written = 0;
    if (Open()) WriteFile(FFile.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr);
  }

 private:
  OwnedFile FFile;
  DWORD FError;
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
    app::ShowNotice(owner, batch::FolderRefusal(folder, *reason), L"Sorry");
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
    const app::TBusyCursor busy;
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
  TConsoleOutput console;
  if (arguments.outputFolder.empty()) {
    console.Text(batch::UsageText());
    return batch::kNothingDone;
  }
  const std::wstring folder = app::FullPath(arguments.outputFolder);
  if (const auto reason = PrepareFolder(folder)) {
    console.Line(batch::FolderRefusal(folder, *reason), true);
    return batch::kNothingDone;
  }
  TLogFile log(batch::JoinPath(folder, kBatchLogName));
  if (!log.Open()) {
    console.Line(batch::FolderRefusal(folder, SystemReason(log.Error())), true);
    return batch::kNothingDone;
  }
  // Every line of the log goes to the console as well; what ends the batch
  // early goes to its error output.
  const auto say = [&](const std::wstring& line, bool error = false) {
    log.Line(line);
    console.Line(line, error);
  };
  SetBatchCrashLog(log.Handle());
  struct LogGone {
    ~LogGone() { SetBatchCrashLog(nullptr); }
  } logGone;

  const std::optional<TRememberedFilter> filter = RememberedLastFilter();
  if (!filter) {
    say(L"nothing done: no filter has been run with settings to remember.", true);
    return batch::kNothingDone;
  }
  const TNamedFiles named = ExpandWildcards(arguments.files);
  say(L"batch: \"" + filter->name + L"\" on " + std::to_wstring(named.files.size()) + L" files into " + folder);
  if (arguments.files.empty()) {
    say(L"nothing done: no files were named.", true);
    console.Text(batch::UsageText(), true);
    return batch::kNothingDone;
  }
  TBatchRun run(*filter, folder, JpegQuality(), nullptr);
  if (!run.FilterFound()) {
    say(L"nothing done: the filter is no longer in \"" + filter->module + L"\".", true);
    return batch::kNothingDone;
  }
  for (const batch::FileResult& result : named.unmatched) say(batch::LogLine(result));
  TBatchEvents events;
  events.FileFinished = [&](const batch::FileResult& result) { say(batch::LogLine(result)); };
  batch::Stop ended = batch::Stop::None;
  std::vector<batch::FileResult> results = named.unmatched;
  const std::vector<batch::FileResult> ranResults = run.Run(named.files, events, ended);
  results.insert(results.end(), ranResults.begin(), ranResults.end());
  say(batch::LogEnd(results, ended));
  return batch::ExitCode(results);
}
}  // namespace app
