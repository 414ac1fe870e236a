/*
 * Turns the results of a batch into texts and an exit code. Count tallies the outcomes, CountsText
 * and StopText word them, and LogEnd and SummaryText join these sentences, on one line or on
 * several. The results must also hold an entry for each file not reached, because the place where
 * the batch stopped is worked out from their number.
 */
#include "BatchReport.h"

#include <algorithm>

#include "AppTexts.h"

namespace batch {
namespace {
// Reasons come with the line breaks of a message box.
std::wstring OneLine(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    if (c == L'\r') continue;
    if (c == L'\n') {
      // A break becomes one space, and none at the start or after another space:
      // "Error.\r\n\r\nTry again.\r\n" gives "Error. Try again.", the last space being trimmed
      // below.
      if (!out.empty() && out.back() != L' ') out += L' ';
      continue;
    }
    out += c;
  }
  while (!out.empty() && out.back() == L' ') out.pop_back();
  return out;
}

const wchar_t* What(Outcome outcome) {
  switch (outcome) {
    case Outcome::DoesNotOpen:
      return L"does not open";
    case Outcome::PluginFailed:
      return L"the plug-in failed";
    case Outcome::CannotWrite:
      return L"the folder cannot be written";
    default:
      return L"";
  }
}

// A new kind of failure has to be added here and in What. LogLine would print it as failed through
// its default case, but the counts and the summary would pass over it.
bool Failed(Outcome outcome) {
  return outcome == Outcome::DoesNotOpen || outcome == Outcome::PluginFailed || outcome == Outcome::CannotWrite;
}

struct Counts {
  int done = 0, skipped = 0, failed = 0, notReached = 0;
};

Counts Count(const std::vector<FileResult>& results) {
  Counts c;
  for (const FileResult& r : results) {
    if (r.outcome == Outcome::Done) ++c.done;
    if (r.outcome == Outcome::Skipped) ++c.skipped;
    if (Failed(r.outcome)) ++c.failed;
    if (r.outcome == Outcome::NotReached) ++c.notReached;
  }
  return c;
}

std::wstring Files(int n) { return std::to_wstring(n) + (n == 1 ? L" file" : L" files"); }

std::wstring CountsText(const Counts& c) {
  std::wstring text =
      Files(c.done) + L" done, " + std::to_wstring(c.skipped) + L" skipped, " + std::to_wstring(c.failed) + L" failed";
  if (c.notReached) text += L", " + std::to_wstring(c.notReached) + L" not done";
  return text + L".";
}

std::wstring StopText(Stop stop, const Counts& c, int total) {
  // The file in hand when the batch stopped counts as handled, so it needs an outcome other than
  // NotReached. With 10 results of which 6 were not reached, the text names file 4 of 10.
  const int handled = total - c.notReached;
  switch (stop) {
    case Stop::ByUser:
      return L"Stopped after file " + std::to_wstring(handled) + L" of " + std::to_wstring(total) + L".";
    case Stop::PluginCrashed:
      return L"The plug-in crashed on file " + std::to_wstring(handled) + L" of " + std::to_wstring(total) +
             L", so the batch stopped.";
    // An empty text tells LogEnd and SummaryText that there is no reason to add.
    default:
      return L"";
  }
}
}  // namespace

std::wstring ProgressLabel(int number, int total, const std::wstring& path) {
  return L"File " + std::to_wstring(number) + L" of " + std::to_wstring(total) + L": " + texts::FileNameOnly(path);
}

std::wstring LogLine(const FileResult& r) {
  switch (r.outcome) {
    case Outcome::Done:
      // Only the log line's first word changes for a warning; the counts and the exit code still
      // take the file as done.
      if (!r.warning.empty()) return L"warning: " + r.input + L" -> " + r.output + L": " + OneLine(r.warning);
      return L"done: " + r.input + L" -> " + r.output;
    case Outcome::Skipped:
      return L"skipped: " + r.input + L": " + OneLine(r.reason);
    case Outcome::NotReached:
      return L"not done: " + r.input + L": the batch stopped";
    default:
      return L"failed: " + r.input + L": " + What(r.outcome) + L": " + OneLine(r.reason);
  }
}

std::wstring LogEnd(const std::vector<FileResult>& results, Stop stop) {
  const Counts c = Count(results);
  std::wstring text = CountsText(c);
  const std::wstring why = StopText(stop, c, int(results.size()));
  return why.empty() ? text : text + L" " + why;
}

std::wstring SummaryText(const std::vector<FileResult>& results, Stop stop, const std::wstring& outputFolder) {
  const Counts c = Count(results);
  std::wstring text = CountsText(c);
  const std::wstring why = StopText(stop, c, int(results.size()));
  if (!why.empty()) text += L"\r\n" + why;
  std::wstring problems;
  for (const FileResult& r : results) {
    if (r.outcome == Outcome::Skipped)
      problems += L"\r\n" + texts::FileNameOnly(r.input) + L": skipped, " + OneLine(r.reason);
    if (Failed(r.outcome))
      problems += L"\r\n" + texts::FileNameOnly(r.input) + L": " + What(r.outcome) + L": " + OneLine(r.reason);
    if (r.outcome == Outcome::Done && !r.warning.empty())
      problems += L"\r\n" + texts::FileNameOnly(r.input) + L": " + OneLine(r.warning);
  }
  // Each problem already begins with a line break, so this extra one leaves a blank line above the
  // list. The renamed files below work the same way.
  if (!problems.empty()) text += L"\r\n" + problems;
  std::wstring renamed;
  for (const FileResult& r : results) {
    const std::wstring in = texts::FileNameOnly(r.input), out = texts::FileNameOnly(r.output);
    // The outcome is tested because other results need not have an output name. The names are
    // compared exactly, so a change of case alone is listed too.
    if (r.outcome == Outcome::Done && out != in) renamed += L"\r\n" + in + L" written as " + out;
  }
  if (!renamed.empty()) text += L"\r\n" + renamed;
  // The folder is named only when at least one result was written there.
  if (c.done) text += L"\r\n\r\nThe results are in " + outputFolder + L".";
  return text;
}

std::wstring FolderRefusal(const std::wstring& folder, const std::wstring& reason) {
  return L"The folder \"" + folder + L"\" cannot be written: " + OneLine(reason);
}

// One skipped or unreached file is enough for 1. An empty list gives 0, since all_of holds for it;
// a batch without files has kNothingDone for that.
int ExitCode(const std::vector<FileResult>& results) {
  return std::all_of(results.begin(), results.end(), [](const FileResult& r) { return r.outcome == Outcome::Done; })
             ? 0
             : 1;
}
}  // namespace batch
