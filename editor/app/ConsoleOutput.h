// Text for the console a command line was typed in. A program with windows
// has no console of its own: it writes to the standard handles its parent
// handed it (a file or a pipe), else to the console of the parent process.
#pragma once

#include <windows.h>

#include <string>

#include "OwnedHandles.h"

namespace app {
class TConsoleOutput {
 public:
  // Finds where to write; with neither handles nor a parent's console the
  // lines go nowhere.
  TConsoleOutput();
  TConsoleOutput(const TConsoleOutput&) = delete;
  TConsoleOutput& operator=(const TConsoleOutput&) = delete;

  // One line, ended here: to the standard output, or to the standard error
  // for `error`; both are the same console when there is one.
  void Line(const std::wstring& text, bool error = false);
  // Text that carries its own line ends.
  void Text(const std::wstring& text, bool error = false);

 private:
  void Write(HANDLE handle, const std::wstring& text);
  HANDLE Target(bool error) const;

  HANDLE FOutput = nullptr;
  HANDLE FError = nullptr;
  OwnedFile FConsole;  // the parent's console, when attached to it
};
}  // namespace app
