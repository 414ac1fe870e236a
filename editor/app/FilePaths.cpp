#include "FilePaths.h"

#include <windows.h>

#include <vector>

#include "PathForms.h"

namespace app {
std::wstring FullPath(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return path;
  full.resize(length);
  return full;
}

std::wstring SystemPath(const std::wstring& path) {
  if (path.size() <= pathforms::kLongestPlainPath) return path;
  return pathforms::ExtendedLengthPath(FullPath(path));
}

unsigned long CreateFolderWithParents(const std::wstring& folder) {
  std::wstring full = FullPath(folder);
  while (full.size() > 1 && full.back() == L'\\') full.pop_back();
  const std::size_t first = pathforms::RootLength(full + L"\\");
  if (first == std::wstring::npos) return ERROR_BAD_PATHNAME;
  // Each folder from the root down, the last one the folder itself.
  std::vector<std::size_t> ends;
  for (std::size_t at = full.find(L'\\', first); at != std::wstring::npos; at = full.find(L'\\', at + 1))
    ends.push_back(at);
  ends.push_back(full.size());
  for (const std::size_t end : ends) {
    const std::wstring system = SystemPath(full.substr(0, end));
    const DWORD attributes = GetFileAttributesW(system.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (!CreateDirectoryW(system.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return GetLastError();
  }
  return 0;
}
}  // namespace app
