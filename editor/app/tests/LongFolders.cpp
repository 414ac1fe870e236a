/*
 * Builds and removes folder chains too long for ordinary Windows paths. Every system call gets the
 * extended prefix, while the paths passed around stay plain, so RemoveTree can recurse without
 * doubling it.
 */
#include "LongFolders.h"

#include <windows.h>

#include <algorithm>

namespace {
std::wstring Extended(const std::wstring& path) { return L"\\\\?\\" + path; }
}  // namespace

std::wstring MakeLongFolder(const std::wstring& base, std::size_t length) {
  std::wstring folder = base;
  CreateDirectoryW(Extended(folder).c_str(), nullptr);
  for (wchar_t letter = L'a'; folder.size() < length; ++letter) {
    // One character goes to the backslash. From 10 characters to 250, the parts are 100, 100 and
    // 37, giving 111, 212 and 250. With 101 left, the part is 98, which leaves 2 for the last
    // name.
    const std::size_t left = length - folder.size() - 1;
    // What is left for the next folder is never an empty name.
    const std::size_t part = left <= 100 ? left : std::min<std::size_t>(100, left - 3);
    folder += L"\\" + std::wstring(part, letter);
    CreateDirectoryW(Extended(folder).c_str(), nullptr);
  }
  return folder;
}

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(Extended(folder + L"\\*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        SetFileAttributesW(Extended(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(Extended(path).c_str());
      }
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  RemoveDirectoryW(Extended(folder).c_str());
}
