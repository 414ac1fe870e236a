// What a batch tells about its files: the progress label, one log line per
// file, the summary shown at its end and the program's exit code.
#pragma once

#include <string>
#include <vector>

namespace batch {
enum class Outcome {
  Done,
  Skipped,       // a format the editor does not write
  DoesNotOpen,   // the file could not be read
  PluginFailed,  // the plug-in reported an error, or crashed
  CannotWrite,   // the result could not be written into the folder
  NotReached,    // the batch stopped before this file
};

struct FileResult {
  std::wstring input;
  Outcome outcome = Outcome::NotReached;
  std::wstring output;   // the file written, when done
  std::wstring reason;   // why not, in the system's or the plug-in's words
  std::wstring warning;  // what a file done lost on the way (the pages after its first)
};

enum class Stop {
  None,          // every file had its turn
  ByUser,        // Esc: stopped after the file in hand
  PluginCrashed  // a crashing plug-in is not run again
};

// "File 3 of 120: name.jpg".
std::wstring ProgressLabel(int number, int total, const std::wstring& path);
// One line, without its line end: "done: IN -> OUT", "warning: IN -> OUT:
// warning" for a file done with a warning, "skipped: IN: reason",
// "failed: IN: what went wrong: reason", "not done: IN: the batch stopped".
std::wstring LogLine(const FileResult& result);
// The last log line, after the files: counts and why the batch stopped.
std::wstring LogEnd(const std::vector<FileResult>& results, Stop stop);
// The box shown at the end: the counts, why it stopped, the files that were
// skipped or failed with their reasons, those done with a warning, those
// written under another name ("photo.jpg written as photo (1).jpg"), and
// where the results are.
std::wstring SummaryText(const std::vector<FileResult>& results, Stop stop, const std::wstring& outputFolder);
// Why a batch does not start: "The folder "C:\out" cannot be written: " and
// the reason.
std::wstring FolderRefusal(const std::wstring& folder, const std::wstring& reason);
// 0 when every file was done, else 1.
int ExitCode(const std::vector<FileResult>& results);
// Exit code of a batch that could not start (no remembered filter, an
// output folder that cannot be written, no files).
inline constexpr int kNothingDone = 2;
// Exit code of a batch that a fault ended (logged as "crashed: ...").
inline constexpr int kCrashed = 3;
}  // namespace batch
