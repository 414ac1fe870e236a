/*
 * Both functions block in MessageBoxW until the user answers; only the question's result reaches
 * the caller.
 */
#include "Notices.h"

namespace app {
void ShowNotice(HWND owner, const std::wstring& text, const std::wstring& caption) {
  MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

int AskQuestion(HWND owner, const std::wstring& text, const std::wstring& caption, UINT buttons) {
  // Returns 0 if the box fails, matching no button.
  return MessageBoxW(owner, text.c_str(), caption.c_str(), buttons | MB_ICONWARNING);
}
}  // namespace app
