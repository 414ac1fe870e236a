#include "StartUp.h"

#include <windows.h>
#include <shellapi.h>

#include "OwnedHandles.h"

namespace app {

void DisableDEP() {
  const OwnedLibrary kernel(LoadLibraryW(L"Kernel32.dll"));
  if (!kernel) return;
  using SetPolicy = BOOL(WINAPI*)(DWORD);
  constexpr DWORD kOff = 0;
  // Looked up at run time, so the program still starts where the system lacks the function. The
  // policy call's result is not checked.
  if (auto set =
          reinterpret_cast<SetPolicy>(reinterpret_cast<void*>(GetProcAddress(kernel.get(), "SetProcessDEPPolicy"))))
    set(kOff);
}

std::vector<std::wstring> GetSubfolders(const std::wstring& folder) {
  std::vector<std::wstring> out;
  std::wstring base = folder;
  // "C:\Edit" is searched as "C:\Edit\*.*" and yields names such as "C:\Edit\Filters". An empty
  // folder gets no separator and so means the current directory.
  if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base += L'\\';
  WIN32_FIND_DATAW found;
  const OwnedFind find(FindFirstFileExW((base + L"*.*").c_str(), FindExInfoStandard, &found,
                                        FindExSearchLimitToDirectories, nullptr, 0));
  if (!find) return out;
  do {
    const std::wstring name = found.cFileName;
    // Still needed despite the search limit above, which is a hint that file systems may ignore.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..")
      out.push_back(base + name);
  } while (FindNextFileW(find.get(), &found));
  return out;
}

namespace {
// Gives empty text when the value is missing or is not a string. Variables in a REG_EXPAND_SZ
// value stay unexpanded.
std::wstring ReadString(HKEY key, const wchar_t* value) {
  DWORD type = 0, bytes = 0;
  if (RegQueryValueExW(key, value, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return {};
  // Registry strings may be stored with or without a terminator, so there is one spare character
  // and trailing zeros are trimmed below. "C:\P" with its zero takes 10 bytes: the buffer holds 6
  // characters, is cut to 5, and ends as 4.
  std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = DWORD(text.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) != ERROR_SUCCESS)
    return {};
  text.resize(bytes / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}
}  // namespace

std::vector<std::wstring> RegistryInstallFolders() {
  std::vector<std::wstring> folders;
  const std::wstring root = L"SOFTWARE\\quorvane";
  OwnedRegistryKey maker;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, root.c_str(), 0, KEY_READ, maker.put()) != ERROR_SUCCESS) return folders;
  std::vector<std::wstring> names;
  wchar_t name[256];
  for (DWORD i = 0;; ++i) {
    // Set anew on each turn, because the call overwrites it with the length of the name found.
    DWORD length = 256;
    const LONG r = RegEnumKeyExW(maker.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r == ERROR_SUCCESS) names.emplace_back(name, length);
  }
  for (const auto& sub : names) {
    OwnedRegistryKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (root + L"\\" + sub).c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS)
      continue;
    folders.push_back(ReadString(key.get(), L"InstallPath"));
  }
  return folders;
}

std::vector<std::wstring> CollectPluginFolders(const std::wstring& programFolder) {
  std::vector<std::wstring> folders = RegistryInstallFolders();
  for (auto& sub : GetSubfolders(programFolder)) folders.push_back(std::move(sub));
  folders.push_back(programFolder);
  return folders;
}

std::vector<std::wstring> CommandLineArguments(const wchar_t* commandLine) {
  int count = 0;
  const OwnedLocal<wchar_t**> args(CommandLineToArgvW(commandLine, &count));
  std::vector<std::wstring> out;
  for (int i = 1; args && i < count; ++i) out.emplace_back(args.get()[i]);
  return out;
}

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    // A count equal to the buffer size means the path was cut, so the buffer doubles from 260 to
    // 520 and so on. A failed call gives 0 and ends as an empty path.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  // "C:\Edit\ed.exe" gives "C:\Edit"; a program in the root of a drive gives "C:".
  const auto cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

}  // namespace app
