#include "PathForms.h"

namespace pathforms {
namespace {
bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
}  // namespace

std::wstring ExtendedLengthPath(const std::wstring& fullPath) {
  if (fullPath.size() <= kLongestPlainPath) return fullPath;
  if (fullPath.size() >= 3 && IsLetter(fullPath[0]) && fullPath[1] == L':' && fullPath[2] == L'\\')
    return L"\\\\?\\" + fullPath;
  // "\\?\..." and "\\.\..." are already in a form passed on as it is.
  if (fullPath.size() > 2 && fullPath[0] == L'\\' && fullPath[1] == L'\\' && fullPath[2] != L'?' &&
      fullPath[2] != L'.' && fullPath[2] != L'\\')
    return L"\\\\?\\UNC\\" + fullPath.substr(2);
  return fullPath;
}

std::size_t RootLength(const std::wstring& full) {
  if (full.starts_with(L"\\\\?\\"))
    return full.size() >= 7 && IsLetter(full[4]) && full[5] == L':' && full[6] == L'\\' ? 7 : std::wstring::npos;
  if (!full.starts_with(L"\\\\"))
    return full.size() >= 3 && IsLetter(full[0]) && full[1] == L':' && full[2] == L'\\' ? 3 : std::wstring::npos;
  const std::size_t share = full.find(L'\\', 2);
  if (share == std::wstring::npos || share == 2) return std::wstring::npos;
  const std::size_t end = full.find(L'\\', share + 1);
  return end == std::wstring::npos || end == share + 1 ? std::wstring::npos : end + 1;
}

std::wstring FolderOf(const std::wstring& path) {
  const auto cut = path.find_last_of(L"\\/:");
  return cut == std::wstring::npos ? L".\\" : path.substr(0, cut + 1);
}
}  // namespace pathforms
