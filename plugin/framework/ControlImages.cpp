#include "ControlImages.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "DialogServices.h"
#include "DialogUnits.h"
#include "ControlSlots.h"
#include "DialogWindow.h"
#include "Messages.h"
#include "Module.h"
#include "SlotResources.h"
#include "ControlRules.h"
#include "KindTraits.h"
#include "MetafileRules.h"

namespace {

// Reads the named ZQMETAFILE resource, or the file the search finds.
bool ReadMetafileBytes(const char* name, std::vector<std::uint8_t>& bytes, bool& fromResource) {
  fromResource = false;
  if (HRSRC info = FindResourceA(gModule, name, "ZQMETAFILE")) {
    fromResource = true;
    HGLOBAL loaded = LoadResource(gModule, info);
    if (!loaded) {
      ShowError("Could not load ZQMETAFILE resource.");
      return false;
    }
    const void* data = LockResource(loaded);
    if (!data) {
      ShowError("Could not lock ZQMETAFILE resource.");
      return false;
    }
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.assign(p, p + SizeofResource(gModule, info));
    return true;
  }
  std::ifstream file(FindImageFile(name), std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

HENHMETAFILE LoadMetafile(const char* name) {
  std::vector<std::uint8_t> bytes;
  bool fromResource = false;
  if (!ReadMetafileBytes(name, bytes, fromResource)) return nullptr;
  const MetafileCheck check = CheckMetafile(bytes.data(), bytes.size());
  switch (check.kind) {
    case MetafileKind::TooShort:
      ShowError(fromResource ? "ZQMETAFILE resource is too short (%d bytes)" : "Metafile is too short (%d bytes)",
                int(bytes.size()));
      return nullptr;
    case MetafileKind::TooSmall:
      ShowError(fromResource ? "ZQMETAFILE resource is too small (%d instead of %d)"
                             : "Metafile is too small (%d instead of %d)",
                int(bytes.size() - check.offset), int(check.needed));
      return nullptr;
    case MetafileKind::Enhanced:
      return SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    case MetafileKind::Windows:
      return SetWinMetaFileBits(UINT(check.needed), bytes.data() + check.offset, nullptr, nullptr);
  }
  return nullptr;
}

// Nudges the control one dialog unit and back so that it repaints its new picture.
void ForceRepaint(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  const int step = DialogToPixelsX(1);
  const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(w, nullptr, r.left + step, r.top, 0, 0, flags);
  SetWindowPos(w, nullptr, r.left, r.top, 0, 0, flags);
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);
}

}  // namespace

std::int32_t SetControlImage(int slot, const char* name, std::int32_t tag) {
  ControlRecord* record = SlotRecord(slot);
  if (!record) return 0;
  ControlRecord& c = *record;
  ReleaseSlotImage(slot, c);
  CopyBoundedText(c.imageName, name);
  c.imageTag = tag;
  // A closed dialog's controls are gone with it: a run without the dialog
  // (the final pass after it, a repeat) only records the picture.
  HWND w = c.inUse && gDialogWindow ? MainWindow(c) : nullptr;
  if (!w || !c.imageName[0]) return 1;
  SlotResources& r = ResourcesOf(slot);
  const KindPicture picture = TraitsOf(c.kind).picture;
  switch (picture) {
    case KindPicture::ButtonBitmap:
    case KindPicture::Bitmap:
      r.bitmap.reset(LoadNamedBitmap(c.imageName));
      if (!r.bitmap) {
        ShowError("Could not load bitmap %s", c.imageName);
        return 0;
      }
      SendMessageA(w, picture == KindPicture::ButtonBitmap ? BM_SETIMAGE : STM_SETIMAGE, IMAGE_BITMAP,
                   reinterpret_cast<LPARAM>(r.bitmap.get()));
      break;
    case KindPicture::Icon: {
      HICON icon = static_cast<HICON>(LoadImageA(gModule, c.imageName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
      if (!icon)
        icon = static_cast<HICON>(LoadImageA(nullptr, FindImageFile(c.imageName).c_str(), IMAGE_ICON, 0, 0,
                                             LR_LOADFROMFILE | LR_DEFAULTSIZE));
      r.icon.reset(icon);
      if (!r.icon) {
        ShowError("Could not load icon %s", c.imageName);
        return 0;
      }
      SendMessageA(w, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(r.icon.get()));
      break;
    }
    case KindPicture::Metafile:
      r.metafile.reset(LoadMetafile(c.imageName));
      if (!r.metafile) {
        ShowError("Could not load metafile %s", c.imageName);
        return 0;
      }
      SendMessageA(w, STM_SETIMAGE, IMAGE_ENHMETAFILE, reinterpret_cast<LPARAM>(r.metafile.get()));
      break;
    case KindPicture::Masked:
      // Loaded when first drawn.
      break;
    case KindPicture::None:
      return 1;
  }
  ForceRepaint(w);
  return 1;
}
