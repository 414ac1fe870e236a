#include "ReadOnlyFolder.h"

#include <windows.h>

namespace {
// Wine's own export for the Linux path of a Windows one.
std::string UnixPathOf(const std::wstring& path) {
  using Convert = char*(__cdecl*)(const wchar_t*);
  const auto convert =
      reinterpret_cast<Convert>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
  if (!convert) return {};
  char* unix = convert(path.c_str());
  if (!unix) return {};
  std::string out = unix;
  HeapFree(GetProcessHeap(), 0, unix);
  return out;
}

// Starts a Linux program, which Wine runs as it runs its own; Wine gives
// no exit code for it, nor a handle that tells its end.
bool StartUnix(const std::string& line) {
  STARTUPINFOA startup{sizeof(startup)};
  PROCESS_INFORMATION process{};
  std::string command = line;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool Writable(const std::wstring& folder) {
  const std::wstring probe = folder + L"\\probe-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
  const HANDLE file =
      CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// Waits for the folder to become what the command makes it.
bool Becomes(const std::wstring& folder, bool writable) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < 20000; Sleep(20))
    if (Writable(folder) == writable) return true;
  return false;
}
}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const std::wstring& path) {
  CreateDirectoryW(path.c_str(), nullptr);
  FUnixPath = UnixPathOf(path);
  if (FUnixPath.empty()) {
    FWhy = "not running under Wine";
    return;
  }
  FPath = path;
  FMade = StartUnix("/usr/bin/chattr +i \"" + FUnixPath + "\"") && Becomes(path, false);
  if (!FMade) FWhy = "chattr +i failed on " + FUnixPath + " (the tests need root and a file system that has it)";
}

ReadOnlyFolder::~ReadOnlyFolder() {
  if (FMade && StartUnix("/usr/bin/chattr -i \"" + FUnixPath + "\"")) Becomes(FPath, true);
}
