/*
 * Finds, strips and assigns the "&" markers in menu captions. WithAccessKeys first collects the
 * keys that items already have and only then hands out new ones, so an early item cannot take a
 * letter that a later one has marked. Keys are compared through Upper, so "s" and "S" are one key.
 * The search for markers ends at the first tab, while Shown and Escaped work on the whole string.
 */
#include "AccessKeys.h"

#include <cwctype>
#include <set>

namespace keys {
namespace {
wchar_t Upper(wchar_t c) { return wchar_t(std::towupper(wint_t(c))); }

// Where the caption ends and the shortcut column begins.
std::size_t CaptionEnd(const std::wstring& item) {
  const std::size_t tab = item.find(L'\t');
  return tab == std::wstring::npos ? item.size() : tab;
}

// Position of the marked letter, or npos.
std::size_t MarkerAt(const std::wstring& item) {
  const std::size_t end = CaptionEnd(item);
  // A "&" that ends the caption has no letter after it and marks nothing.
  for (std::size_t i = 0; i + 1 < end; ++i) {
    if (item[i] != L'&') continue;
    if (item[i + 1] != L'&') return i + 1;
    ++i;  // "&&"
  }
  return std::wstring::npos;
}

bool CanBeKey(wchar_t c) { return std::iswalnum(wint_t(c)) != 0; }
}  // namespace

wchar_t AccessKeyOf(const std::wstring& item) {
  const std::size_t at = MarkerAt(item);
  return at == std::wstring::npos ? 0 : Upper(item[at]);
}

std::wstring Escaped(const std::wstring& caption) {
  std::wstring out;
  for (wchar_t c : caption) {
    if (c == L'&') out += L'&';
    out += c;
  }
  return out;
}

std::wstring Shown(const std::wstring& item) {
  std::wstring out;
  for (std::size_t i = 0; i < item.size(); ++i) {
    // Skips the marker and copies what follows, so "A&&B" gives "A&B"; a "&" at the very end has
    // nothing to mark and is kept.
    if (item[i] == L'&' && i + 1 < item.size()) ++i;
    out += item[i];
  }
  return out;
}

std::vector<std::wstring> WithAccessKeys(const std::vector<std::wstring>& items) {
  std::set<wchar_t> taken;
  for (const std::wstring& item : items)
    if (const wchar_t key = AccessKeyOf(item)) taken.insert(key);
  std::vector<std::wstring> out = items;
  for (std::wstring& item : out) {
    if (AccessKeyOf(item)) continue;
    const std::size_t end = CaptionEnd(item);
    std::size_t chosen = std::wstring::npos;
    // Word starts first, then any letter; "&&" is one shown character.
    for (int pass = 0; pass < 2 && chosen == std::wstring::npos; ++pass) {
      bool wordStart = true;
      for (std::size_t i = 0; i < end; ++i) {
        if (item[i] == L'&') {
          ++i;  // an escaped "&", not a letter
          wordStart = false;
          continue;
        }
        const wchar_t c = item[i];
        if (CanBeKey(c) && (pass == 1 || wordStart) && !taken.contains(Upper(c))) {
          chosen = i;
          break;
        }
        wordStart = !CanBeKey(c);
      }
    }
    if (chosen == std::wstring::npos) continue;
    // The letter is read before the insert moves it one place right. With S taken, "Save As"
    // becomes "Save &As"; with A taken too, the second pass gives "Sa&ve As".
    taken.insert(Upper(item[chosen]));
    item.insert(chosen, 1, L'&');
  }
  return out;
}
}  // namespace keys
