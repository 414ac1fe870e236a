#include "WindowFacts.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "DialogPump.h"
#include "OwnedHandles.h"

std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  char text[256] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

RECT PlaceIn(HWND parent, HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  // A RECT is passed as its two corner points, from screen to parent client coordinates.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::vector<int> TabOrderFromFocus(HWND dialog) {
  // The dialog manager gives the focus once the dialog is active.
  RunDialogUntil(
      dialog, [&] { return IsChild(dialog, GetFocus()) != 0; }, 5000);
  std::vector<int> ids;
  const HWND start = GetFocus();
  if (!IsChild(dialog, start)) return ids;
  // Bounded, in case a broken order never comes back to the start.
  for (HWND w = start; w && ids.size() < 256;) {
    ids.push_back(GetDlgCtrlID(w));
    w = GetNextDlgTabItem(dialog, w, FALSE);
    if (w == start) break;
  }
  return ids;
}

HWND FindDescendant(HWND parent, const wchar_t* className) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[64] = L"";
    GetClassNameW(child, name, 64);
    if (lstrcmpiW(name, className) == 0) return child;
    if (HWND found = FindDescendant(child, className)) return found;
  }
  return nullptr;
}

void SelectInFileList(HWND dialog, const wchar_t* name) {
  HWND list = FindDescendant(dialog, WC_LISTVIEWW);
  LVFINDINFOW find{};
  find.flags = LVFI_STRING;
  find.psz = name;
  int item = int(SendMessageW(list, LVM_FINDITEMW, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
  if (item < 0) {
    std::wstring bare(name);
    bare.resize(bare.find(L'.'));
    find.psz = bare.c_str();
    item = int(SendMessageW(list, LVM_FINDITEMW, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
  }
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = 0;
  SendMessageW(list, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, WPARAM(item), reinterpret_cast<LPARAM>(&state));
}

ClientShot ShootClient(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  return ShootScreen({origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
}

ClientShot ShootScreen(const RECT& area) {
  const POINT origin{area.left, area.top};
  const int width = std::max<int>(0, area.right - area.left), height = std::max<int>(0, area.bottom - area.top);
  ClientShot shot{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), shot.width, -shot.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const WindowDc screen(nullptr);
  const OwnedMemoryDc memory(CreateCompatibleDC(screen.get()));
  const OwnedBitmap dib(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (memory && dib) {
    SelectedObject usingDib(memory.get(), dib.get());
    BitBlt(memory.get(), 0, 0, shot.width, shot.height, screen.get(), origin.x, origin.y, SRCCOPY);
    GdiFlush();
    std::memcpy(shot.pixels.data(), bits, shot.pixels.size() * 4);
  }
  for (std::uint32_t& p : shot.pixels) p &= 0xFFFFFF;
  return shot;
}

WrongPixels WrongFramedPicture(const ClientShot& shot, POINT at, int width, int height,
                               const std::function<std::uint32_t(int x, int y)>& want) {
  WrongPixels wrong;
  // One step beyond each side takes in the frame: a 2 by 2 picture gives 16 visits, 12 of them
  // frame. At checks no bounds, so the shot must hold the frame too.
  for (int y = -1; y <= height; ++y)
    for (int x = -1; x <= width; ++x) {
      const bool inside = y >= 0 && y < height && x >= 0 && x < width;
      const bool differs = shot.At(at.x + x, at.y + y) != (inside ? want(x, y) : 0u);
      (inside ? wrong.picture : wrong.frame) += differs;
    }
  return wrong;
}
