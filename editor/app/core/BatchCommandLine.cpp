/*
 * Recognizes the batch switch and splits the arguments after it into an output folder and file
 * names. Names with * or ? are passed on as typed.
 */
#include "BatchCommandLine.h"

#include <cwctype>

namespace batch {
namespace {
bool IsBatchSwitch(const std::wstring& arg) {
  // Six is the prefix character and five letters; testing the size first also makes arg[0] valid
  // for an empty argument.
  if (arg.size() != 6 || (arg[0] != L'/' && arg[0] != L'-')) return false;
  std::wstring word;
  for (wchar_t c : arg.substr(1)) word += wchar_t(std::towlower(c));
  return word == L"batch";
}
}  // namespace

std::optional<Arguments> ParseCommandLine(const std::vector<std::wstring>& args) {
  if (args.empty() || !IsBatchSwitch(args[0])) return std::nullopt;
  Arguments parsed;
  // The switch alone still gives a result, with no folder and no files, unlike the nullopt of a
  // start without it.
  if (args.size() > 1) parsed.outputFolder = args[1];
  for (std::size_t i = 2; i < args.size(); ++i)
    if (!args[i].empty()) parsed.files.push_back(args[i]);
  return parsed;
}

std::wstring UsageText() {
  return L"Usage: Pictavo.exe /batch OUTDIR FILE...\r\n"
         L"Applies the filter last run in the editor, with its settings, to each FILE\r\n"
         L"(* and ? in a name match many files) and writes the results into OUTDIR,\r\n"
         L"under a new name where one is taken. OUTDIR\\batch.log gets a line per file.\r\n"
         L"Exit code: 0 every file done, 1 some not done, 2 nothing could be done.\r\n";
}
}  // namespace batch
