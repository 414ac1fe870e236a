// The editor's about box, built in code: a framed panel without a caption bar
// holding one centred label; a click on it, Enter or Escape closes it.
#pragma once

#include <windows.h>

#include <string>

namespace app {
// Shows the box modally over `owner`, centred on the screen.
void ShowAbout(HWND owner, const std::wstring& caption, const std::wstring& text);
constexpr int kAboutLabelId = 0x5F10;
inline const wchar_t* AboutBoxClassName() { return L"QVAboutBox"; }
}  // namespace app
