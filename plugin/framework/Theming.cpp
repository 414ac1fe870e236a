/*
 * Switches visual styles for the dialog and its controls through uxtheme functions looked up at
 * run time, so the module does not depend on that library being present. A control's themeState
 * decides, or the dialog's themeMode when the state is -1. SetControlTheme stores the state and
 * passes the outcome to the slot's windows, while SetDialogTheme sets the mode and themes the
 * dialog window alone, leaving the controls to their own calls.
 */
#include "Theming.h"

#include "CallFrame.h"
#include "ControlSlots.h"
#include "DialogWindow.h"
#include "OwnedHandles.h"
#include "ControlRules.h"

namespace {

struct DllVersion {
  DWORD size, major, minor, build, platform;
};

bool CommonControlsAtLeastSix() {
  OwnedLibrary comctl(LoadLibraryA("comctl32.dll"));
  if (!comctl) return false;
  using VersionFn = HRESULT(CALLBACK*)(DllVersion*);
  auto get = reinterpret_cast<VersionFn>(reinterpret_cast<void*>(GetProcAddress(comctl.get(), "DllGetVersion")));
  DllVersion v{sizeof v, 0, 0, 0, 0};
  // Version 5.82 fails and 6.0 passes; themed common controls begin with 6.
  return get && SUCCEEDED(get(&v)) && v.major > 5;
}

bool StylesOn() {
  OSVERSIONINFOA os{};
  os.dwOSVersionInfoSize = sizeof os;
  if (!GetVersionExA(&os) || os.dwMajorVersion <= 4) return false;
  OwnedLibrary uxtheme(LoadLibraryA("uxtheme.dll"));
  if (!uxtheme) return false;
  using BoolFn = BOOL(WINAPI*)();
  auto appThemed = reinterpret_cast<BoolFn>(reinterpret_cast<void*>(GetProcAddress(uxtheme.get(), "IsAppThemed")));
  auto active = reinterpret_cast<BoolFn>(reinterpret_cast<void*>(GetProcAddress(uxtheme.get(), "IsThemeActive")));
  return appThemed && active && appThemed() && active() && CommonControlsAtLeastSix();
}

// Both pointers are tested before gParams is read; without a parameter block the dialog counts as
// unthemed.
bool DialogThemed() { return gStuff && gStuff->parameters && gParams->dialog.themeMode == 1; }

}  // namespace

std::int32_t ThemesActive() {
  // A theme switched on or off later does not change the answer while the module stays loaded.
  static const std::int32_t active = StylesOn() ? 1 : 0;
  return active;
}

std::int32_t SetWindowThemeOptional(HWND window, const wchar_t* subApp, const wchar_t* idList) {
  OwnedLibrary uxtheme(LoadLibraryA("uxtheme.dll"));
  if (!uxtheme) return -1;
  using SetFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
  auto set = reinterpret_cast<SetFn>(reinterpret_cast<void*>(GetProcAddress(uxtheme.get(), "SetWindowTheme")));
  if (!set) return -1;
  return std::int32_t(set(window, subApp, idList));
}

std::int32_t ApplyTheme(HWND window, bool themed) {
  if (!window) return -1;
  return themed ? SetWindowThemeOptional(window, nullptr, nullptr) : SetWindowThemeOptional(window, L"", L"");
}

// State 1 is themed whatever the dialog does, -1 follows the dialog, and other values are
// unthemed: 0 stays so even with themeMode 1.
bool ControlEndsThemed(const ControlRecord& c) { return c.themeState == 1 || (c.themeState == -1 && DialogThemed()); }

std::int32_t SetControlTheme(int slot, std::int32_t state) {
  ControlRecord* record = SlotRecord(slot);
  // These three slots are accepted even when their record is not marked as in use.
  const bool templateItem = slot == kSlotPreviewFrame || slot == kSlotZoomBox || slot == kSlotProgressBar;
  if (!record || (!record->inUse && !templateItem)) return -1;
  ControlRecord& c = *record;
  c.themeState = state;
  const bool themed = ControlEndsThemed(c);
  const std::int32_t result = ApplyTheme(WindowOfSlot(slot), themed);
  if (slot == kSlotZoomBox && gDialogWindow)
    for (int id : {kItemZoomIn, kItemZoomOut}) ApplyTheme(GetDlgItem(gDialogWindow, id), themed);
  if (c.inUse && HasValueBox(c.kind)) {
    ApplyTheme(ValueBox(c), themed);
    ApplyTheme(Label(c), themed);
  }
  // A themed checkbox with no colour set (-1) takes the dialog's colour; an unthemed one goes back
  // to -1 if it holds the system's button colour. Other colours stay as they are.
  if (c.inUse && c.kind == CTL_CHECKBOX && ThemesActive()) {
    const std::int32_t buttonFace = std::int32_t(GetSysColor(COLOR_BTNFACE));
    if (themed && c.backColor == -1)
      c.backColor = gParams->dialog.backColorA;
    else if (!themed && c.backColor == buttonFace)
      c.backColor = -1;
  }
  return result;
}

void SetDialogTheme(std::int32_t flag) {
  if (!gDialogWindow) return;
  DialogSettings& d = gParams->dialog;
  if (flag) {
    // A null region removes any custom window shape, and the stored handle is cleared along with
    // it.
    SetWindowRgn(gDialogWindow, nullptr, TRUE);
    d.windowRegion = nullptr;
    d.themeMode = 1;
  } else {
    d.themeMode = 0;
  }
  ApplyTheme(gDialogWindow, flag != 0);
}

std::int32_t WindowsVersionCode() {
  OSVERSIONINFOA os{};
  os.dwOSVersionInfoSize = sizeof os;
  if (!GetVersionExA(&os)) return 0;
  const DWORD major = os.dwMajorVersion, minor = os.dwMinorVersion;
  switch (os.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
      return 1;
    case VER_PLATFORM_WIN32_WINDOWS:
      // By minor version: 4.0 gives 2, 4.10 gives 4 and 4.90 gives 6.
      return minor == 0 ? 2 : minor < 90 ? 4 : 6;
    case VER_PLATFORM_WIN32_NT:
      if (major <= 4) return 7;
      if (major == 5) return minor == 0 ? 8 : minor == 1 ? 9 : 10;
      // From Windows 8.1 on, GetVersionExA reports 6.2 to a program whose manifest does not name
      // the newer system, so such a host gets 11 there, not 12.
      return major == 6 ? 11 : 12;
    default:
      return 0;
  }
}
