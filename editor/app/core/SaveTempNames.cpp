#include "SaveTempNames.h"

#include <cwctype>

namespace tempnames {
namespace {
constexpr const wchar_t* kMark = L".~Pictavo-";
constexpr const wchar_t* kEnd = L".tmp";
// Two numbers of up to ten digits and the dash between them.
constexpr std::size_t kNumbers = 21;

std::size_t Length(const wchar_t* text) { return std::char_traits<wchar_t>::length(text); }

// The target's name as far as it fits beside the longest suffix; never cut
// between the halves of a surrogate pair.
std::wstring Stem(const std::wstring& targetName) {
  const std::size_t room = kLongestComponent - Length(kMark) - kNumbers - Length(kEnd);
  if (targetName.size() <= room) return targetName;
  std::size_t keep = room;
  if (targetName[keep] >= 0xDC00 && targetName[keep] <= 0xDFFF) --keep;
  return targetName.substr(0, keep);
}

bool SameLetters(const std::wstring& a, std::size_t at, const std::wstring& b) {
  if (a.size() < at + b.size()) return false;
  for (std::size_t i = 0; i < b.size(); ++i)
    if (std::towlower(a[at + i]) != std::towlower(b[i])) return false;
  return true;
}

// Digits from `at` up to `stop` as a number that fits 32 bits.
std::optional<std::uint32_t> Number(const std::wstring& text, std::size_t at, std::size_t stop) {
  if (stop <= at || stop - at > 10) return std::nullopt;
  std::uint64_t n = 0;
  for (std::size_t i = at; i < stop; ++i) {
    if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
    n = n * 10 + std::uint64_t(text[i] - L'0');
  }
  if (n > UINT32_MAX) return std::nullopt;
  return std::uint32_t(n);
}
}  // namespace

std::wstring SaveTempName(const std::wstring& targetName, std::uint32_t process, std::uint32_t serial) {
  return Stem(targetName) + kMark + std::to_wstring(process) + L"-" + std::to_wstring(serial) + kEnd;
}

std::wstring SaveTempPattern(const std::wstring& targetName) { return Stem(targetName) + kMark + L"*" + kEnd; }

std::optional<std::uint32_t> SaveTempOwner(const std::wstring& name, const std::wstring& targetName) {
  // Names differ from the system's in case only where the file system ignores it.
  const std::wstring head = Stem(targetName) + kMark;
  const std::size_t end = Length(kEnd);
  if (!SameLetters(name, 0, head) || name.size() < head.size() + end || !SameLetters(name, name.size() - end, kEnd))
    return std::nullopt;
  const std::size_t numbers = head.size(), stop = name.size() - end;
  const std::size_t dash = name.find(L'-', numbers);
  if (dash == std::wstring::npos || dash >= stop) return std::nullopt;
  const std::optional<std::uint32_t> process = Number(name, numbers, dash);
  if (!process || !Number(name, dash + 1, stop)) return std::nullopt;
  return process;
}
}  // namespace tempnames
