/*
 * Takes paths apart and puts them together as plain text, without asking the file system.
 * JoinTyped relies on RootLength to find the drive or share a rooted name belongs to; the other
 * functions stand alone.
 */
#include "PathForms.h"

namespace pathforms {
namespace {
bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
}  // namespace

std::wstring ExtendedLengthPath(const std::wstring& fullPath) {
  if (fullPath.size() <= kLongestPlainPath) return fullPath;
  // The backslash is required: "C:b" depends on the drive's current folder, so it is not a full
  // path and gets no prefix.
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
  // For "\\srv\pics\a" the separators are at 5 and 10, so the root is 11 characters long. An empty
  // server or share name, or no separator after the share, means no root.
  const std::size_t share = full.find(L'\\', 2);
  if (share == std::wstring::npos || share == 2) return std::wstring::npos;
  const std::size_t end = full.find(L'\\', share + 1);
  return end == std::wstring::npos || end == share + 1 ? std::wstring::npos : end + 1;
}

std::wstring FolderOf(const std::wstring& path) {
  const auto cut = path.find_last_of(L"\\/:");
  return cut == std::wstring::npos ? L".\\" : path.substr(0, cut + 1);
}

std::wstring JoinTyped(const std::wstring& folder, const std::wstring& typed) {
  const bool driveRooted = typed.size() >= 2 && IsLetter(typed[0]) && typed[1] == L':';
  if (driveRooted || typed.starts_with(L"\\\\") || folder.empty()) return typed;
  if (typed.starts_with(L"\\")) {
    // The added separator lets a bare "C:" or "\\srv\pics" count as a root. The root's own final
    // separator is then dropped, since `typed` brings one: "C:\a" and "\b.png" give "C:\b.png".
    const std::size_t root = RootLength(folder.ends_with(L'\\') ? folder : folder + L"\\");
    return root == std::wstring::npos ? typed : folder.substr(0, root - 1) + typed;
  }
  return folder.ends_with(L'\\') ? folder + typed : folder + L"\\" + typed;
}

std::vector<std::wstring> TypedNames(const std::wstring& text) {
  std::vector<std::wstring> names;
  if (text.find(L'"') == std::wstring::npos) {
    const std::size_t first = text.find_first_not_of(L' ');
    if (first != std::wstring::npos) names.push_back(text.substr(first, text.find_last_not_of(L' ') - first + 1));
    return names;
  }
  for (std::size_t open = text.find(L'"'); open != std::wstring::npos; open = text.find(L'"', open)) {
    const std::size_t close = text.find(L'"', open + 1);
    // A last quote left open takes the rest of the text as its name.
    if (close == std::wstring::npos) {
      if (open + 1 < text.size()) names.push_back(text.substr(open + 1));
      break;
    }
    if (close > open + 1) names.push_back(text.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return names;
}

std::wstring Shortened(const std::wstring& path, std::size_t most) {
  if (path.size() <= most || most < 5) return path;
  // With `most` 10, 3 characters of the head and 4 of the tail stay around the dots.
  std::size_t head = (most - 3) / 2, tail = most - 3 - head;
  // Never between the halves of a surrogate pair.
  if (head > 0 && path[head - 1] >= 0xD800 && path[head - 1] <= 0xDBFF) --head;
  if (tail > 0 && path[path.size() - tail] >= 0xDC00 && path[path.size() - tail] <= 0xDFFF) --tail;
  return path.substr(0, head) + L"..." + path.substr(path.size() - tail);
}
}  // namespace pathforms
