// Hook module loaded into a program under test: appends the items of every
// pop-up menu the program is about to show to the file named by the
// environment variable POPUP_MENU_LOG, one "id<TAB>state<TAB>text" line per
// item and an empty line after each menu. The menu is closed again at once,
// so the program goes on as if the user had pressed Escape.
#include <windows.h>

#include <cstdio>

namespace {
void Record(HMENU menu) {
  char path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("POPUP_MENU_LOG", path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  FILE *log = std::fopen(path, "ab");
  if (!log) return;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = L"";
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_STRING;
    item.dwTypeData = text;
    item.cch = 256;
    if (!GetMenuItemInfoW(menu, UINT(i), TRUE, &item)) continue;
    if (item.fType & MFT_SEPARATOR) {
      std::fputs("-\n", log);
      continue;
    }
    char utf8[1024];
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::fprintf(log, "%u\t%s\t%s\n", item.wID, (item.fState & MFS_DISABLED) ? "disabled" : "enabled", utf8);
  }
  std::fputs("\n", log);
  std::fclose(log);
}
}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK PopupMenuHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto *sent = reinterpret_cast<const CWPSTRUCT *>(lParam);
    if (sent->message == WM_INITMENUPOPUP) Record(reinterpret_cast<HMENU>(sent->wParam));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
