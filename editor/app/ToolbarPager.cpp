#include "ToolbarPager.h"

#include <commctrl.h>
#include <windowsx.h>

#include <stdexcept>

#include "Application.h"
#include "Fonts.h"
#include "OffScreenPaint.h"
#include "WindowClass.h"
#include "WindowObject.h"

namespace {
constexpr int kAppColumn = 54;  // left column holding the circular button
constexpr int kGroupTop = 27;
constexpr int kButtonTop = 30;
constexpr int kButtonHeight = 66;
constexpr int kGroupCaptionHeight = 17;
constexpr int kPicture = 32;

void VerticalGradient(HDC dc, const RECT& r, COLORREF top, COLORREF bottom) {
  TRIVERTEX v[2] = {
      {r.left, r.top, COLOR16(GetRValue(top) << 8), COLOR16(GetGValue(top) << 8), COLOR16(GetBValue(top) << 8), 0},
      {r.right, r.bottom, COLOR16(GetRValue(bottom) << 8), COLOR16(GetGValue(bottom) << 8),
       COLOR16(GetBValue(bottom) << 8), 0}};
  GRADIENT_RECT g{0, 1};
  GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V);
}

void RoundFrame(HDC dc, const RECT& r, COLORREF pen, int radius, HBRUSH fill = nullptr) {
  HPEN p = CreatePen(PS_SOLID, 1, pen);
  HGDIOBJ oldPen = SelectObject(dc, p);
  HGDIOBJ oldBrush = SelectObject(dc, fill ? fill : GetStockObject(NULL_BRUSH));
  RoundRect(dc, r.left, r.top, r.right, r.bottom, radius, radius);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(p);
}

void Blend(HDC dc, HBITMAP picture, int srcX, int w, int h, int x, int y, BYTE alpha) {
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, picture);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
  AlphaBlend(dc, x, y, w, h, mem, srcX, 0, w, h, bf);
  SelectObject(mem, old);
  DeleteDC(mem);
}

const COLORREF kText = RGB(21, 66, 139);
const COLORREF kGroupPen = RGB(160, 186, 218);
}  // namespace

TToolbarPager::TToolbarPager(HWND parent, std::vector<Group> groups) : FGroups(std::move(groups)) {
  app::RegisterWindowClass({.name = ClassName(),
                            .procedure = &TToolbarPager::WindowProc,
                            .style = CS_DBLCLKS,
                            .cursor = LoadCursorW(nullptr, IDC_ARROW)});
  FFont = app::MakeFont(L"Tahoma", 8);
  FBoldFont = app::MakeFont(L"Tahoma", 8, FW_BOLD);
  FPictures =
      static_cast<HBITMAP>(LoadImageW(app::Instance(), L"TOOLBARPICTURES", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  FAppButton = static_cast<HBITMAP>(LoadImageW(app::Instance(), L"APPBUTTON", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  FHandle = CreateWindowExW(0, ClassName(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 100, kExpandedHeight,
                            parent, nullptr, app::Instance(), this);
  if (!FHandle || !FPictures || !FAppButton) throw std::runtime_error("Cannot create the toolbar.");
  Layout();
  FTooltip =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, FHandle, nullptr, app::Instance(), nullptr);
}

void TToolbarPager::SetHint(int id, const std::wstring& hint) {
  if (!FTooltip) return;
  std::wstring text = hint;  // the tooltip control keeps its own copy
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_SUBCLASS;
  tool.hwnd = FHandle;
  tool.uId = UINT_PTR(id);
  tool.rect = ButtonRect(id);
  tool.lpszText = text.data();
  SendMessageW(FTooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(FTooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TToolbarPager::UpdateHintRects() {
  if (!FTooltip) return;
  for (const auto& g : FGroups)
    for (const auto& b : g.buttons) {
      TTTOOLINFOW tool{};
      tool.cbSize = sizeof(tool);
      tool.hwnd = FHandle;
      tool.uId = UINT_PTR(b.id);
      tool.rect = ButtonRect(b.id);  // empty while collapsed
      SendMessageW(FTooltip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

TToolbarPager::~TToolbarPager() {
  if (FTooltip) DestroyWindow(FTooltip);
  if (FHandle) {
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
  }
  DeleteObject(FFont);
  DeleteObject(FBoldFont);
  DeleteObject(FPictures);
  DeleteObject(FAppButton);
}

void TToolbarPager::SetCaption(const std::wstring& caption) {
  FCaption = caption;
  InvalidateRect(FHandle, nullptr, FALSE);
}

void TToolbarPager::SetEnabled(int id, bool enabled) {
  for (auto& g : FGroups)
    for (auto& b : g.buttons)
      if (b.id == id) b.enabled = enabled;
  InvalidateRect(FHandle, nullptr, FALSE);
}

bool TToolbarPager::Enabled(int id) const {
  for (const auto& g : FGroups)
    for (const auto& b : g.buttons)
      if (b.id == id) return b.enabled;
  return false;
}

void TToolbarPager::SetCollapsed(bool collapsed) {
  FCollapsed = collapsed;
  FHot = FPressed = kNone;
  UpdateHintRects();
  InvalidateRect(FHandle, nullptr, FALSE);
}

RECT TToolbarPager::ButtonRect(int id) const {
  if (!FCollapsed)
    for (const auto& g : FGroups)
      for (const auto& b : g.buttons)
        if (b.id == id) return b.rect;
  return RECT{};
}

void TToolbarPager::Layout() {
  HDC dc = GetDC(FHandle);
  HGDIOBJ old = SelectObject(dc, FFont);
  int x = kAppColumn + 4;
  for (auto& g : FGroups) {
    const int groupLeft = x;
    x += 4;
    for (auto& b : g.buttons) {
      SIZE text{};
      GetTextExtentPoint32W(dc, b.caption, lstrlenW(b.caption), &text);
      const int width = std::max<int>(text.cx + 12, 46);
      b.rect = {x, kButtonTop, x + width, kButtonTop + kButtonHeight};
      x += width + 2;
    }
    SIZE caption{};
    GetTextExtentPoint32W(dc, g.caption, lstrlenW(g.caption), &caption);
    x = std::max<int>(x + 2, groupLeft + caption.cx + 16);
    g.rect = {groupLeft, kGroupTop, x, kExpandedHeight - 4};
    x += 4;
  }
  SelectObject(dc, old);
  ReleaseDC(FHandle, dc);
}

RECT TToolbarPager::TabRect() const {
  const int left = FCollapsed ? 6 : kAppColumn + 4;
  return {left, 3, left + 56, kTabRowHeight + 1};
}

RECT TToolbarPager::ChildButtonRect(int which) const {
  RECT client;
  GetClientRect(FHandle, &client);
  const int w = 18, h = 16, right = client.right - 4 - (2 - which) * (w + 2);
  return {right - w, 4, right, 4 + h};
}

int TToolbarPager::HitTest(POINT p) const {
  RECT tab = TabRect();
  if (PtInRect(&tab, p)) return kTab;
  if (MaximizedChild && MaximizedChild()) {
    const int hits[3] = {kChildMin, kChildRestore, kChildClose};
    for (int i = 0; i < 3; ++i) {
      RECT r = ChildButtonRect(i);
      if (PtInRect(&r, p)) return hits[i];
    }
  }
  if (FCollapsed) return kNone;
  for (const auto& g : FGroups)
    for (const auto& b : g.buttons)
      if (b.enabled && PtInRect(&b.rect, p)) return b.id;
  return kNone;
}

void TToolbarPager::Click(int hit) {
  switch (hit) {
    case kNone:
      return;
    case kTab:
      if (OnCommand) OnCommand(kTabCommand);
      return;
    case kChildMin:
    case kChildRestore:
    case kChildClose:
      if (HWND child = MaximizedChild ? MaximizedChild() : nullptr)
        PostMessageW(child, WM_SYSCOMMAND,
                     hit == kChildMin       ? SC_MINIMIZE
                     : hit == kChildRestore ? SC_RESTORE
                                            : SC_CLOSE,
                     0);
      return;
    default:
      if (OnCommand) OnCommand(hit);
  }
}

void TToolbarPager::PaintButton(HDC dc, const Button& b) {
  if (b.enabled && (FHot == b.id || FPressed == b.id)) {
    const bool down = FPressed == b.id && FHot == b.id;
    RECT r = b.rect;
    VerticalGradient(dc, r, down ? RGB(255, 189, 105) : RGB(255, 244, 204),
                     down ? RGB(255, 151, 52) : RGB(255, 214, 121));
    RoundFrame(dc, r, down ? RGB(194, 118, 43) : RGB(219, 182, 95), 5);
  }
  const int px = (b.rect.left + b.rect.right - kPicture) / 2;
  Blend(dc, FPictures, b.picture * kPicture, kPicture, kPicture, px, b.rect.top + 3, b.enabled ? 255 : 90);
  RECT text = {b.rect.left + 1, b.rect.top + 38, b.rect.right - 1, b.rect.top + 52};
  SetTextColor(dc, b.enabled ? kText : RGB(141, 141, 141));
  DrawTextW(dc, b.caption, -1, &text, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (b.dropDown) {
    const int cx = (b.rect.left + b.rect.right) / 2, cy = b.rect.top + 57;
    POINT arrow[3] = {{cx - 3, cy}, {cx + 4, cy}, {cx, cy + 4}};
    HBRUSH brush = CreateSolidBrush(kText);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, arrow, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
  }
}

void TToolbarPager::PaintChildButton(HDC dc, const RECT& r, int hit) {
  if (FHot == hit) {
    const bool down = FPressed == hit;
    VerticalGradient(dc, r, down ? RGB(255, 189, 105) : RGB(255, 244, 204),
                     down ? RGB(255, 151, 52) : RGB(255, 214, 121));
    RoundFrame(dc, r, RGB(219, 182, 95), 3);
  }
  HPEN pen = CreatePen(PS_SOLID, 1, kText);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  switch (hit) {
    case kChildMin:
      for (int y : {cy + 3, cy + 4}) {
        MoveToEx(dc, cx - 4, y, nullptr);
        LineTo(dc, cx + 4, y);
      }
      break;
    case kChildRestore:
      Rectangle(dc, cx - 4, cy - 1, cx + 3, cy + 5);
      MoveToEx(dc, cx - 4, cy, nullptr);
      LineTo(dc, cx + 3, cy);
      MoveToEx(dc, cx - 2, cy - 2, nullptr);
      LineTo(dc, cx - 2, cy - 4);
      LineTo(dc, cx + 5, cy - 4);
      LineTo(dc, cx + 5, cy + 3);
      LineTo(dc, cx + 2, cy + 3);
      break;
    default:
      for (int d : {0, 1}) {
        MoveToEx(dc, cx - 4 + d, cy - 4, nullptr);
        LineTo(dc, cx + 4 + d, cy + 4);
        MoveToEx(dc, cx + 3 + d, cy - 4, nullptr);
        LineTo(dc, cx - 5 + d, cy + 4);
      }
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void TToolbarPager::Paint(HDC dc, const RECT& client) {
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, FFont);
  // Tab row.
  RECT row = {0, 0, client.right, kTabRowHeight};
  VerticalGradient(dc, row, RGB(227, 235, 246), RGB(208, 222, 240));
  // Page body.
  if (!FCollapsed) {
    RECT body = {0, kTabRowHeight, client.right, client.bottom};
    VerticalGradient(dc, body, RGB(250, 252, 255), RGB(219, 230, 244));
    HPEN edge = CreatePen(PS_SOLID, 1, kGroupPen);
    HGDIOBJ oldPen = SelectObject(dc, edge);
    MoveToEx(dc, 0, kTabRowHeight, nullptr);
    LineTo(dc, client.right, kTabRowHeight);
    MoveToEx(dc, 0, client.bottom - 1, nullptr);
    LineTo(dc, client.right, client.bottom - 1);
    SelectObject(dc, oldPen);
    DeleteObject(edge);
    for (const auto& g : FGroups) {
      RECT r = g.rect;
      HBRUSH fill = CreateSolidBrush(RGB(239, 244, 251));
      RoundFrame(dc, r, kGroupPen, 6, fill);
      DeleteObject(fill);
      RECT band = {r.left + 1, r.bottom - kGroupCaptionHeight, r.right - 1, r.bottom - 1};
      VerticalGradient(dc, band, RGB(214, 227, 243), RGB(196, 214, 237));
      SetTextColor(dc, RGB(62, 96, 146));
      DrawTextW(dc, g.caption, -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      for (const auto& b : g.buttons) PaintButton(dc, b);
    }
    Blend(dc, FAppButton, 0, 45, 45, 5, 2, 255);
  }
  // "Home" tab, drawn as the selected tab joined to the page.
  RECT tab = TabRect();
  HBRUSH tabFill = CreateSolidBrush(FCollapsed ? RGB(236, 242, 250) : RGB(250, 252, 255));
  RECT tabBox = tab;
  tabBox.bottom += FCollapsed ? 0 : 6;
  RoundFrame(dc, tabBox, FHot == kTab ? RGB(219, 182, 95) : kGroupPen, 6, tabFill);
  DeleteObject(tabFill);
  if (!FCollapsed) {
    HPEN clean = CreatePen(PS_SOLID, 1, RGB(250, 252, 255));
    HGDIOBJ oldPen = SelectObject(dc, clean);
    MoveToEx(dc, tab.left + 1, kTabRowHeight, nullptr);
    LineTo(dc, tab.right - 1, kTabRowHeight);
    SelectObject(dc, oldPen);
    DeleteObject(clean);
  }
  SelectObject(dc, FBoldFont);
  SetTextColor(dc, kText);
  RECT tabText = tab;
  tabText.top += 1;
  DrawTextW(dc, L"Home", -1, &tabText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The pager's caption, centred in the tab row.
  SelectObject(dc, FFont);
  SetTextColor(dc, RGB(62, 96, 146));
  RECT captionRect = {tab.right + 8, 0, client.right - 70, kTabRowHeight};
  DrawTextW(dc, FCaption.c_str(), -1, &captionRect,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  // Buttons of a maximised image window, whose own caption is hidden.
  if (MaximizedChild && MaximizedChild()) {
    const int hits[3] = {kChildMin, kChildRestore, kChildClose};
    for (int i = 0; i < 3; ++i) PaintChildButton(dc, ChildButtonRect(i), hits[i]);
  }
  SelectObject(dc, oldFont);
}

LRESULT CALLBACK TToolbarPager::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = app::WindowObject(hwnd, msg, lp, &TToolbarPager::FHandle);
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  return app::GuardedResult([&] { return self->HandleMessage(msg, wp, lp); });
}

LRESULT TToolbarPager::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      app::PaintOffScreen(FHandle, [this](HDC dc, const RECT& client) { Paint(dc, client); });
      return 0;
    case WM_SIZE:
      InvalidateRect(FHandle, nullptr, FALSE);
      return 0;
    case WM_MOUSEMOVE: {
      const int hit = HitTest(p);
      if (hit != FHot) {
        FHot = hit;
        InvalidateRect(FHandle, nullptr, FALSE);
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, FHandle, 0};
        TrackMouseEvent(&tme);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      FHot = kNone;
      InvalidateRect(FHandle, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      FPressed = HitTest(p);
      if (FPressed != kNone) SetCapture(FHandle);
      InvalidateRect(FHandle, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP: {
      const int pressed = FPressed;
      FPressed = kNone;
      if (GetCapture() == FHandle) ReleaseCapture();
      InvalidateRect(FHandle, nullptr, FALSE);
      if (pressed != kNone && HitTest(p) == pressed) Click(pressed);
      return 0;
    }
    case WM_CAPTURECHANGED:
      FPressed = kNone;
      InvalidateRect(FHandle, nullptr, FALSE);
      return 0;
  }
  return DefWindowProcW(FHandle, msg, wp, lp);
}
