/*
 * Runs one modal dialog whose background is a bitmap stretched over its client area. ShowAboutBox
 * blocks until the dialog ends; meanwhile each message passes from AboutProc through
 * RunDialogHandler to HandleMessage. WM_INITDIALOG positions the window and fills gPicture,
 * erasing the background draws from it, and WM_DESTROY empties it. That state is one file-wide
 * record, so the code serves one open box at a time.
 */
#include "AboutBox.h"

#include "DialogBoundary.h"
#include "Module.h"
#include "OwnedHandles.h"
#include "PluginResources.h"
#include "ScaledPictures.h"
#include "ThreadDpiContext.h"

namespace {

// The leading line breaks put the version on the fifth line of its control.
constexpr const char* kVersionText = "\n\n\n\nVersion 1.30 (32-bit)";

// The size is in bitmap pixels and serves as the source extent when the picture is stretched.
struct AboutPicture {
  MemoryPicture picture;
  int width = 0, height = 0;
};

AboutPicture gPicture;

// Centred over the owner's client area, kept on the screen.
void PlaceOverOwner(HWND dialog) {
  HWND owner = GetWindow(dialog, GW_OWNER);
  if (!owner) owner = GetDesktopWindow();
  RECT client, box;
  GetClientRect(owner, &client);
  // Two points are mapped, so both corners of the client rectangle become screen coordinates, as
  // SetWindowPos needs for this dialog.
  MapWindowPoints(owner, nullptr, reinterpret_cast<POINT*>(&client), 2);
  GetWindowRect(dialog, &box);
  const int width = box.right - box.left, height = box.bottom - box.top;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Works on one axis. Origin 100, owner 800, box 300 and screen 1024 give 100 + 500 / 2 = 350. A
  // box larger than its owner starts at the owner's edge: origin 900, owner 200, box 300 gives
  // 900, which is then pulled back to 724. A box larger than the screen starts at 0.
  auto place = [](int origin, int ownerExtent, int extent, int screen) {
    int spare = ownerExtent - extent;
    int p = origin + (spare < 0 ? 0 : spare) / 2;
    if (p < 0) p = 0;
    if (p + extent > screen) p = screen - extent > 0 ? screen - extent : 0;
    return p < 0 ? 0 : p;
  };
  const int x = place(client.left, client.right - client.left, width, screenWidth);
  const int y = place(client.top, client.bottom - client.top, height, screenHeight);
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOZORDER);
}

void LoadPicture(HWND dialog) {
  WindowDc ownerDC(GetWindow(dialog, GW_OWNER));
  // The large drawing is named here because the picture's own name is a number, from which
  // LoadScaledBitmap can derive no "-2x" name.
  HBITMAP bitmap = LoadScaledBitmap(MAKEINTRESOURCEA(IDB_ABOUT), WindowDpi(dialog), false, "about-2x.bmp");
  BITMAP info{};
  if (bitmap) GetObjectA(bitmap, sizeof info, &info);
  // The size was read before the bitmap is handed over, and is stored only once Take has
  // succeeded.
  if (!gPicture.picture.Take(bitmap, ownerDC.get())) return;
  SetMapMode(gPicture.picture.dc(), GetMapMode(ownerDC.get()));
  gPicture.width = info.bmWidth;
  gPicture.height = info.bmHeight;
}

void ReleasePicture() {
  gPicture.picture.Reset();
  gPicture.width = gPicture.height = 0;
}

void PaintPicture(HWND dialog, HDC dc) {
  if (!gPicture.picture) return;
  RECT client;
  GetClientRect(dialog, &client);
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, 0, 0, client.right, client.bottom, gPicture.picture.dc(), 0, 0, gPicture.width, gPicture.height,
             SRCCOPY);
}

bool IsTransparentControl(HWND control) {
  const int id = GetDlgCtrlID(control);
  return id == IDC_ABOUT_VERSION || id == IDOK || id == 0xFFFF;
}

INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      PlaceOverOwner(dialog);
      LoadPicture(dialog);
      SetDlgItemTextA(dialog, IDC_ABOUT_VERSION, kVersionText);
      return TRUE;
    case WM_ERASEBKGND:
      PaintPicture(dialog, reinterpret_cast<HDC>(wParam));
      // A dialog procedure's TRUE only says that the message was handled; the result of
      // WM_ERASEBKGND itself travels in DWLP_MSGRESULT, where non-zero means the background is
      // done.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (!IsTransparentControl(reinterpret_cast<HWND>(lParam))) return FALSE;
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
      // The colour messages are an exception to DWLP_MSGRESULT: the brush is the return value
      // itself. The null brush paints nothing, so the picture stays visible behind the text.
      return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      EndDialog(dialog, IDOK);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
        case IDC_ABOUT_VERSION:
        case 0xFFFF:
          EndDialog(dialog, LOWORD(wParam));
          return TRUE;
      }
      return FALSE;
    // Every way of closing ends here, including the EndDialog that RunDialogHandler calls after a
    // failure.
    case WM_DESTROY:
      ReleasePicture();
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunDialogHandler(HandleMessage, dialog, message, wParam, lParam);
}

}  // namespace

void ShowAboutBox(HWND owner) {
  // Its template in dialog units lays it out for its DPI.
  const ThreadDpiContext ownScale(ThreadDpiContext::kPerMonitorV2, ThreadDpiContext::kSystemAware);
  DialogBoxParamA(gModule, "ABOUT", owner, AboutProc, 0);
}
