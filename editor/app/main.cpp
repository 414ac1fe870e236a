// Program entry of the editor.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include "AppTexts.h"
#include "Application.h"
#include "MainUnit.h"
#include "StartUp.h"

namespace {
std::wstring FirstArgument() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  std::wstring first = args && count > 1 ? args[1] : L"";
  if (args) LocalFree(args);
  return first;
}

int Run() {
  TMainForm form(FirstArgument());
  form.QuitOnDestroy = true;
  app::SetOverrideCursor(LoadCursorW(nullptr, IDC_WAIT));
  app::DisableDEP();
  form.SetPluginFolders(app::CollectPluginFolders(app::ProgramFolder()));
  app::SetOverrideCursor(nullptr);
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (form.TranslateShortcut(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return int(msg.wParam);
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  app::SetTitle(texts::Title());
  int code = 1;
  try {
    code = Run();
  } catch (...) {
    app::ReportCurrentException();
  }
  CoUninitialize();
  return code;
}
