#include "ConsoleOutput.h"

#include "Application.h"

namespace app {
namespace {
// A handle the parent set up for us: a console, a file or a pipe.
HANDLE Usable(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  if (!handle || handle == INVALID_HANDLE_VALUE) return nullptr;
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) return handle;
  const DWORD type = GetFileType(handle);
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE ? handle : nullptr;
}
}  // namespace

TConsoleOutput::TConsoleOutput() : FOutput(Usable(STD_OUTPUT_HANDLE)), FError(Usable(STD_ERROR_HANDLE)) {
  if (FOutput || FError) return;
  // Refused with ERROR_ACCESS_DENIED when the process has a console already.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
  FConsole.reset(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr));
}

HANDLE TConsoleOutput::Target(bool error) const {
  if (FConsole) return FConsole.get();
  if (error && FError) return FError;
  return FOutput ? FOutput : FError;
}

void TConsoleOutput::Line(const std::wstring& text, bool error) { Text(text + L"\r\n", error); }

void TConsoleOutput::Text(const std::wstring& text, bool error) {
  if (const HANDLE handle = Target(error)) Write(handle, text);
}

void TConsoleOutput::Write(HANDLE handle, const std::wstring& text) {
  DWORD mode = 0, written = 0;
  if (GetConsoleMode(handle, &mode)) {
    WriteConsoleW(handle, text.data(), DWORD(text.size()), &written, nullptr);
    return;
  }
  // A file or a pipe gets UTF-8, as the batch's log does.
  const std::string bytes = Narrow(text);
  WriteFile(handle, bytes.data(), DWORD(bytes.size()), &written, nullptr);
}
}  // namespace app
