// NSIS uninstaller plug-in: invites the departing user to the survey page.
// Shipped as an ANSI x86 plug-in; the same source builds the Unicode flavour.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "core/nsis_stack.h"
#include "core/survey_address.h"
#include "survey_resources.h"

namespace {

using Text = std::basic_string<TCHAR>;
using StackItem = NsisStackItem<TCHAR>;

HINSTANCE gInstance;

// The interface's values as the last export received them; only the stack is used.
int gStringSize;
TCHAR* gVariables;
StackItem** gStackTop;

Text gTitle;
Text gMainText;
Text gBaseAddress;
Text gApplication;
Text gVersion;
Text gReferrer;

void TakeInterface(int stringSize, TCHAR* variables, StackItem** stackTop) {
  gStringSize = stringSize;
  gVariables = variables;
  gStackTop = stackTop;
}

Text Pop() {
  return PopStackText(gStackTop, [](StackItem* item) { GlobalFree(item); });
}

Text LoadText(UINT id) {
  TCHAR buffer[256] = {};
  LoadString(gInstance, id, buffer, 256);
  return buffer;
}

void SetItemText(HWND dialog, int id, const Text& text) { SetDlgItemText(dialog, id, text.c_str()); }

void TakeSurvey(HWND dialog) {
  const Text address = BuildSurveyAddress(gBaseAddress, gApplication, gVersion, gReferrer);
  SetItemText(dialog, IDC_NETNOTE, LoadText(IDS_STARTINGBROWSER));
  UpdateWindow(GetDlgItem(dialog, IDC_NETNOTE));
  const auto started =
      reinterpret_cast<INT_PTR>(ShellExecute(dialog, TEXT("open"), address.c_str(), nullptr, nullptr, SW_HIDE));
  if (started <= 32) {
    MessageBox(dialog, LoadText(IDS_NOCONNECTION).c_str(), LoadText(IDS_NOCONNECTION_CAPTION).c_str(),
               MB_ICONWARNING | MB_OK);
  }
  EndDialog(dialog, 0);
}

INT_PTR HandleSurveyMessage(HWND dialog, UINT message, WPARAM wParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowText(dialog, gTitle.c_str());
      SetItemText(dialog, IDC_MAINTEXT, gMainText);
      SetItemText(dialog, IDC_NETNOTE, LoadText(IDS_NEEDNET));
      SetItemText(dialog, IDC_TAKESURVEY, LoadText(IDS_TAKESURVEY));
      SetItemText(dialog, IDC_NOTHANKS, LoadText(IDS_NOTHANKS));
      return TRUE;
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      // Escape arrives as IDCANCEL, which is the id of "Just uninstall.".
      if (LOWORD(wParam) == IDC_TAKESURVEY) {
        TakeSurvey(dialog);
        return TRUE;
      }
      if (LOWORD(wParam) == IDC_NOTHANKS) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

// Nothing may unwind into the system's or the uninstaller's frames. Only
// running short of memory throws here; the message or call then ends
// without its effect, as nothing reaches the uninstaller from a plug-in call.
template <class Work>
void Guarded(Work work) noexcept {
  try {
    work();
  } catch (...) {
  }
}

INT_PTR CALLBACK SurveyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  INT_PTR handled = FALSE;
  Guarded([&] { handled = HandleSurveyMessage(dialog, message, wParam); });
  return handled;
}

void RunSurvey(HWND parent) { DialogBoxParam(gInstance, MAKEINTRESOURCE(IDD_SURVEY), parent, SurveyDialogProc, 0); }

}  // namespace

extern "C" {

__declspec(dllexport) void __cdecl NSISSetTitle(HWND, int stringSize, TCHAR* variables, StackItem** stackTop, void*) {
  Guarded([&] {
    TakeInterface(stringSize, variables, stackTop);
    gTitle = Pop();
  });
}

__declspec(dllexport) void __cdecl NSISSetMainText(HWND, int stringSize, TCHAR* variables, StackItem** stackTop,
                                                   void*) {
  Guarded([&] {
    TakeInterface(stringSize, variables, stackTop);
    gMainText = Pop();
  });
}

__declspec(dllexport) void __cdecl NSISRunSurvey(HWND parent, int stringSize, TCHAR* variables, StackItem** stackTop,
                                                 void*) {
  Guarded([&] {
    TakeInterface(stringSize, variables, stackTop);
    gBaseAddress = Pop();
    gApplication = Pop();
    gVersion = Pop();
    gReferrer.clear();
    RunSurvey(parent);
  });
}

__declspec(dllexport) void __cdecl NSISRunSurveyAff(HWND parent, int stringSize, TCHAR* variables, StackItem** stackTop,
                                                    void*) {
  Guarded([&] {
    TakeInterface(stringSize, variables, stackTop);
    gBaseAddress = Pop();
    gApplication = Pop();
    gVersion = Pop();
    gReferrer = Pop();
    RunSurvey(parent);
  });
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    gInstance = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

}  // extern "C"
