// The editor's message boxes: notices ("Sorry") and questions (warning icon).
#pragma once

#include <windows.h>

#include <string>

namespace app {
void ShowNotice(HWND owner, const std::wstring& text, const std::wstring& caption);
// Returns the button pressed (IDYES, IDNO, IDCANCEL); `buttons` is MB_YESNO or MB_YESNOCANCEL.
int AskQuestion(HWND owner, const std::wstring& text, const std::wstring& caption, UINT buttons);
}  // namespace app
