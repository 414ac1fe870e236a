/*
 * Turns a picture or sound name into a loaded bitmap or a playing sound, trying the module's
 * resources first and files second. LoadNamedBitmap and PlayDialogSound both fall back on
 * FindImageFile, which tries the name as it stands and then walks two environment lists through
 * SearchList. SetPenServiceProperty stands apart: it marks one window of the open dialog.
 */
#include "DialogServices.h"

#include <mmsystem.h>

#include <cstdlib>
#include <vector>

#include "ControlSlots.h"
#include "DialogWindow.h"
#include "Module.h"
#include "ParameterDialog.h"
#include "ScaledPictures.h"
#include "ControlTypes.h"

namespace {

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string FullPath(const std::string& path) {
  char full[MAX_PATH];
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  // A result of sizeof full or more is the length needed, not a length written, so the path then
  // goes back as it came.
  return n > 0 && n < sizeof full ? std::string(full) : path;
}

// Cuts the list at each ';' and at the closing null. With "C:\a;;D:\b\" and x.bmp it tries
// C:\a\x.bmp, passes over the empty entry and tries D:\b\x.bmp. The result is written only on a
// hit.
bool SearchList(const char* variable, const char* name, std::string& found) {
  const DWORD size = GetEnvironmentVariableA(variable, nullptr, 0);
  if (size == 0) return false;
  std::vector<char> list(size);
  GetEnvironmentVariableA(variable, list.data(), size);
  std::string dir;
  for (const char* p = list.data();; ++p) {
    if (*p == ';' || *p == '\0') {
      if (!dir.empty()) {
        std::string candidate = dir;
        if (candidate.back() != '\\' && candidate.back() != '/') candidate += '\\';
        candidate += name;
        if (IsFile(candidate)) {
          found = FullPath(candidate);
          return true;
        }
      }
      dir.clear();
      if (*p == '\0') return false;
    } else {
      dir += *p;
    }
  }
}

constexpr const char kPenProperty[] = "MicrosoftTabletPenServiceProperty";
constexpr UINT_PTR kPenFeedbackOff = 0x11;

}  // namespace

std::string FindImageFile(const char* name) {
  if (!name || !name[0]) return {};
  if (IsFile(name)) return FullPath(name);
  std::string found;
  if (SearchList("PATH", name, found) || SearchList("ZQ_PATH", name, found)) return found;
  return name;
}

HBITMAP LoadNamedBitmap(const char* name, bool keyed) {
  if (!name || !name[0]) return nullptr;
  if (HBITMAP b = LoadScaledBitmap(name, WindowDpi(gDialogWindow), keyed)) return b;
  return static_cast<HBITMAP>(
      LoadImageA(nullptr, FindImageFile(name).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

std::int32_t PlayDialogSound(const char* name) {
  // Null stops the playing sound. An empty name is no stop request: when no resource plays, it
  // gives 0 without a file search.
  if (!name) {
    PlaySoundA(nullptr, nullptr, 0);
    return 1;
  }
  if (PlaySoundA(name, gModule, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT)) return 1;
  if (!name[0]) return 0;
  return PlaySoundA(FindImageFile(name).c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

// A negative slot means the dialog itself. Template items are reached by their item id, other
// slots by their record; a slot without a window is left alone.
void SetPenServiceProperty(int slot) {
  if (!gDialogWindow) return;
  HWND target = nullptr;
  if (slot < 0)
    target = gDialogWindow;
  else if (slot == kSlotPreviewArea)
    target = GetDlgItem(gDialogWindow, kItemPreviewArea);
  else if (slot == kSlotZoomBox)
    target = GetDlgItem(gDialogWindow, kItemZoomIn);
  else if (slot == kSlotPreviewFrame)
    target = GetDlgItem(gDialogWindow, kItemPreviewFrame);
  else if (slot == kSlotProgressBar)
    target = GetDlgItem(gDialogWindow, kItemProgressBar);
  else if (const ControlRecord* c = SlotRecord(slot))
    target = c->inUse ? MainWindow(*c) : nullptr;
  if (!target) return;
  const ATOM atom = GlobalAddAtomA(kPenProperty);
  SetPropA(target, kPenProperty, reinterpret_cast<HANDLE>(kPenFeedbackOff));
  if (atom) GlobalDeleteAtom(atom);
}
