// Program entry of the editor.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "AppTexts.h"
#include "BatchCommand.h"
#include "BatchCrashGuard.h"
#include "BatchReport.h"
#include "Application.h"
#include "MainUnit.h"
#include "StartUp.h"

namespace {
int Run() {
  TMainForm form(app::CommandLineArguments(GetCommandLineW()));
  form.QuitOnDestroy = true;
  app::SetOverrideCursor(LoadCursorW(nullptr, IDC_WAIT));
  app::DisableDEP();
  form.BuildFiltersMenu(app::CollectPluginFolders(app::ProgramFolder()), false);
  app::SetOverrideCursor(nullptr);
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  // GetMessageW gives 0 for WM_QUIT and -1 for an error, and the comparison ends the loop on both.
  // WM_QUIT's wParam becomes the exit code.
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) form.DispatchLoopMessage(msg);
  return int(msg.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Declared first, so it is destroyed last: the main form lives inside Run and is gone before COM
  // is closed.
  const ComApartment com(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  // Arguments that parse as a batch run are handled before any window or common control exists,
  // and return without reaching Run.
  if (const auto batchArguments = batch::ParseCommandLine(app::CommandLineArguments(GetCommandLineW()))) {
    app::GuardBatchAgainstCrashes();
    int code = batch::kNothingDone;
    try {
      code = app::RunBatchCommandLine(*batchArguments);
    } catch (...) {
      // No window to report to: the exit code says it.
    }
    return code;
  }
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  app::SetTitle(texts::Title());
  // Stays 1 when Run throws, since the assignment never happens.
  int code = 1;
  try {
    code = Run();
  } catch (...) {
    app::ReportCurrentException();
  }
  return code;
}
