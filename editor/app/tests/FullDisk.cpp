/*
 * Measures, fills, lists and empties the small file system that the tests run out of room. FilesIn
 * and EmptyFolder share one recursive walk and differ only in whether it removes what it finds.
 * The filler is an ordinary file in the folder, so FilesIn lists it and EmptyFolder gives its
 * space back.
 */
#include "FullDisk.h"

#include <windows.h>

#include <algorithm>
#include <vector>

std::wstring FullDiskFolder() {
  // This call counts the terminating null, the second doesn't: a four-character folder gives 5,
  // then 4, and the resize drops the extra character.
  const DWORD size = GetEnvironmentVariableW(L"QV_FULL_DISK", nullptr, 0);
  if (size == 0) return {};
  std::wstring folder(size, L'\0');
  folder.resize(GetEnvironmentVariableW(L"QV_FULL_DISK", folder.data(), size));
  return folder;
}

std::uint64_t FreeBytes(const std::wstring& folder) {
  ULARGE_INTEGER available{};
  GetDiskFreeSpaceExW((folder + L"\\").c_str(), &available, nullptr, nullptr);
  return available.QuadPart;
}

void LeaveFree(const std::wstring& folder, std::uint64_t bytes) {
  HANDLE filler = CreateFileW((folder + L"\\filler").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (filler == INVALID_HANDLE_VALUE) return;
  const std::vector<char> block(64 * 1024, '\x5A');
  // Measured again after each flushed chunk, because a file can take more room than its data. With
  // 100000 bytes free and 20000 wanted, the first chunk is 65536.
  for (std::uint64_t now = FreeBytes(folder); now > bytes; now = FreeBytes(folder)) {
    DWORD written = 0;
    const DWORD chunk = DWORD(std::min<std::uint64_t>(block.size(), now - bytes));
    if (!WriteFile(filler, block.data(), chunk, &written, nullptr) || written == 0) break;
    FlushFileBuffers(filler);
  }
  CloseHandle(filler);
}

namespace {
void Walk(const std::wstring& folder, const std::wstring& prefix, std::set<std::wstring>& names, bool remove) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      Walk(path, prefix + name + L"\\", names, remove);
      // Only an empty folder can be removed, so this follows the walk through its contents.
      if (remove) RemoveDirectoryW(path.c_str());
    } else {
      names.insert(prefix + name);
      if (remove) DeleteFileW(path.c_str());
    }
  } while (FindNextFileW(find, &found));
  FindClose(find);
}
}  // namespace

std::set<std::wstring> FilesIn(const std::wstring& folder) {
  std::set<std::wstring> names;
  Walk(folder, L"", names, false);
  return names;
}

void EmptyFolder(const std::wstring& folder) {
  std::set<std::wstring> names;
  Walk(folder, L"", names, true);
}

TBitmap32 Noise(int w, int h) {
  TBitmap32 b(w, h);
  std::uint32_t state = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The fixed seed repeats the same picture on every run. The colours use the upper bytes, as
      // the low bits of such a generator repeat quickly.
      state = state * 1664525u + 1013904223u;
      b.SetPixel(x, y, Color32(std::uint8_t(state >> 24), std::uint8_t(state >> 16), std::uint8_t(state >> 8)));
    }
  return b;
}
