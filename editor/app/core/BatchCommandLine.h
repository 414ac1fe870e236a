// The editor's batch command line: /batch OUTDIR FILE...
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace batch {
struct Arguments {
  std::wstring outputFolder;  // empty when the command line names none
  std::vector<std::wstring> files;
};
// `args` are the arguments after the program's own path. nullopt unless the
// first is "/batch" (or "-batch", in any case).
std::optional<Arguments> ParseCommandLine(const std::vector<std::wstring>& args);
// What the command line takes and what its exit codes mean, in lines ended
// by "\r\n", for a console.
std::wstring UsageText();
}  // namespace batch
