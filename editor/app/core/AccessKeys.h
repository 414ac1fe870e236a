// Access keys of menu items: the letter after a single "&" is underlined and
// picks the item from the keyboard; "&&" shows one "&".
#pragma once

#include <string>
#include <vector>

namespace keys {
// The item's access key in upper case, or 0 when it has none.
wchar_t AccessKeyOf(const std::wstring& item);
// A caption shown as it is: every "&" doubled.
std::wstring Escaped(const std::wstring& caption);
// What the user reads: the markers gone, "&&" back to "&".
std::wstring Shown(const std::wstring& item);
// Gives every item without an access key the first letter or digit that no
// other item of the menu uses, a word's first letter before the others; an
// item whose letters are all taken stays without one. Items that have a key
// keep it. Texts after a tab (the shortcut column) are never marked.
std::vector<std::wstring> WithAccessKeys(const std::vector<std::wstring>& items);
}  // namespace keys
