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

// Starts a Linux program, which Wine runs as it runs its own. Wine gives
// no exit code for it, nor handles of its own: what it leaves in the
// process record are not this process's to close (closing them closed
// handles the test still used).
bool StartUnix(const std::string& line) {
  STARTUPINFOA startup{sizeof(startup)};
  PROCESS_INFORMATION process{};
  std::string command = line;
  return CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process) !=
         0;
}

// Runs `command` on the folder through the shell, which then leaves a mark
// beside it: Wine tells neither the end of a Linux program nor its exit
// code. True once the mark is there (and gone again).
bool RunOn(const std::string& command, const std::wstring& folder, const std::string& unixFolder) {
  const std::wstring mark = folder + L".done";
  DeleteFileW(mark.c_str());
  // Wine splits the line as Windows does: one double-quoted argument for
  // the shell, with the shell's own single quotes inside.
  if (!StartUnix("/bin/sh -c \"" + command + " '" + unixFolder + "' && touch '" + unixFolder + ".done'\""))
    return false;
  for (DWORD start = GetTickCount(); GetTickCount() - start < 20000; Sleep(10))
    if (GetFileAttributesW(mark.c_str()) != INVALID_FILE_ATTRIBUTES) return DeleteFileW(mark.c_str()) != 0;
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
  FMade = RunOn("/usr/bin/chattr +i", path, FUnixPath);
  if (!FMade) FWhy = "chattr +i failed on " + FUnixPath + " (the tests need root and a file system that has it)";
}

ReadOnlyFolder::~ReadOnlyFolder() {
  if (FMade) RunOn("/usr/bin/chattr -i", FPath, FUnixPath);
}
