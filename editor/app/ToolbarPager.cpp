#include "ToolbarPager.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "Application.h"
#include "Fonts.h"
#include "OffScreenPaint.h"
#include "OwnedHandles.h"
#include "ToolbarPictures.h"
#include "WindowClass.h"
#include "WindowObject.h"

namespace {
constexpr int kAppColumn = 54;  // left column holding the circular button
constexpr int kGroupTop = 27;
constexpr int kButtonTop = 30;
// Counted from the button's top, the picture takes 3 to 35, the caption 38 to 52 and the drop-down
// arrow 57 to 61.
constexpr int kButtonHeight = 66;
constexpr int kGroupCaptionHeight = 17;
constexpr int kPicture = 32;

void VerticalGradient(HDC dc, const RECT& r, COLORREF top, COLORREF bottom) {
  // GradientFill wants 16-bit channels, so each 8-bit value moves to the high byte: 227 becomes
  // 58112.
  TRIVERTEX v[2] = {
      {r.left, r.top, COLOR16(GetRValue(top) << 8), COLOR16(GetGValue(top) << 8), COLOR16(GetBValue(top) << 8), 0},
      {r.right, r.bottom, COLOR16(GetRValue(bottom) << 8), COLOR16(GetGValue(bottom) << 8),
       COLOR16(GetBValue(bottom) << 8), 0}};
  GRADIENT_RECT g{0, 1};
  GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V);
}

void RoundFrame(HDC dc, const RECT& r, COLORREF pen, int radius, HBRUSH fill = nullptr) {
  // The pen is declared before its selection, so the selection ends first and the pen is not
  // deleted while the DC still uses it.
  OwnedPen p(CreatePen(PS_SOLID, 1, pen));
  SelectedObject usingPen(dc, p.get());
  SelectedObject usingBrush(dc, fill ? fill : GetStockObject(NULL_BRUSH));
  RoundRect(dc, r.left, r.top, r.right, r.bottom, radius, radius);
}

void Blend(HDC dc, HBITMAP picture, int srcX, int w, int h, int x, int y, BYTE alpha) {
  if (!picture) return;
  OwnedMemoryDc mem(CreateCompatibleDC(dc));
  SelectedObject usingPicture(mem.get(), picture);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
  AlphaBlend(dc, x, y, w, h, mem.get(), srcX, 0, w, h, bf);
}

const COLORREF kText = RGB(21, 66, 139);
const COLORREF kGroupPen = RGB(160, 186, 218);
}  // namespace

TToolbarPager::TToolbarPager(HWND parent, std::vector<Group> groups) : FGroups(std::move(groups)) {
  app::RegisterWindowClass({.name = ClassName(),
                            .procedure = &TToolbarPager::WindowProc,
                            .style = CS_DBLCLKS,
                            .cursor = LoadCursorW(nullptr, IDC_ARROW)});
  CreateWindowExW(0, ClassName(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 100, kExpandedHeight, parent,
                  nullptr, app::Instance(), this);
  if (!FWindow) throw std::runtime_error("Cannot create the toolbar.");
  SetDpi(app::DpiOf(parent));
  FTooltip.reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                                 app::Instance(), nullptr));
}

TToolbarPager::~TToolbarPager() { app::DisconnectDrawnItemsAccessible(FAccessible.get()); }

void TToolbarPager::SetKeys(int id, const std::wstring& keys) {
  for (auto& g : FGroups)
    for (auto& b : g.buttons)
      if (b.id == id) b.keys = keys;
}

std::vector<int> TToolbarPager::AccessibleOrder() const {
  std::vector<int> order{kTab};
  for (const auto& g : FGroups)
    for (const auto& b : g.buttons) order.push_back(b.id);
  return order;
}

std::vector<app::DrawnItem> TToolbarPager::Items() const {
  std::vector<app::DrawnItem> items;
  for (int item : AccessibleOrder()) {
    const bool focused = FHasFocus && FFocus == item;
    if (item == kTab) {
      items.push_back({L"Home", L"", L"", ROLE_SYSTEM_PAGETAB, true, true, focused, true, false, TabRect()});
      continue;
    }
    for (const auto& g : FGroups)
      for (const auto& b : g.buttons)
        if (b.id == item)
          items.push_back({b.caption, b.hint, b.keys, b.dropDown ? ROLE_SYSTEM_BUTTONDROPDOWN : ROLE_SYSTEM_PUSHBUTTON,
                           b.enabled, !FCollapsed, focused, false, b.dropDown, ButtonRect(b.id)});
  }
  return items;
}

void TToolbarPager::PressLater(std::size_t index) {
  const std::vector<int> order = AccessibleOrder();
  if (index < order.size()) PostMessageW(Handle(), kPressMessage, WPARAM(order[index]), 0);
}

long TToolbarPager::AccessibleChildOf(int item) const {
  const int wanted = item == kTabCommand ? kTab : item;
  const std::vector<int> order = AccessibleOrder();
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i] == wanted) return long(i + 1);
  return CHILDID_SELF;
}

void TToolbarPager::SetDpi(int dpi) {
  FFont = app::MakeFont(L"Tahoma", 8, FW_NORMAL, dpi);
  FBoldFont = app::MakeFont(L"Tahoma", 8, FW_BOLD, dpi);
  std::vector<std::wstring> captions{L"Home"};
  for (const auto& g : FGroups) {
    captions.emplace_back(g.caption);
    for (const auto& b : g.buttons) captions.emplace_back(b.caption);
  }
  FScale = app::LayoutScaleFor(dpi, FFont.get(), L"Tahoma", 8, captions);
  FPictureSize = ScaledForDpi(kPicture, dpi);
  std::size_t pictures = 0;
  for (const auto& g : FGroups)
    for (const auto& b : g.buttons) pictures = std::max<std::size_t>(pictures, std::size_t(b.picture) + 1);
  FPictures = app::ToolbarPictures(FPictureSize, int(pictures));
  FAppButton = app::AppButtonPicture(FScale(45));
  if (!FPictures || !FAppButton || !FFont || !FBoldFont) throw std::runtime_error("Cannot create the toolbar.");
  Layout();
  UpdateHintRects();
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TToolbarPager::SetHint(int id, const std::wstring& hint) {
  for (auto& g : FGroups)
    for (auto& b : g.buttons)
      if (b.id == id) b.hint = hint;
  if (!FTooltip) return;
  std::wstring text = hint;  // the tooltip control keeps its own copy
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_SUBCLASS;
  tool.hwnd = Handle();
  tool.uId = UINT_PTR(id);
  tool.rect = ButtonRect(id);
  tool.lpszText = text.data();
  SendMessageW(FTooltip.get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(FTooltip.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TToolbarPager::UpdateHintRects() {
  if (!FTooltip) return;
  for (const auto& g : FGroups)
    for (const auto& b : g.buttons) {
      TTTOOLINFOW tool{};
      tool.cbSize = sizeof(tool);
      tool.hwnd = Handle();
      tool.uId = UINT_PTR(b.id);
      tool.rect = ButtonRect(b.id);  // empty while collapsed
      SendMessageW(FTooltip.get(), TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void TToolbarPager::SetCaption(const std::wstring& caption) {
  FCaption = caption;
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TToolbarPager::SetEnabled(int id, bool enabled) {
  // The command states are set again after every command: only a change
  // costs a repaint of the toolbar.
  bool changed = false;
  // The loops run to the end, so every button carrying the id is changed; an unknown id changes
  // nothing.
  for (auto& g : FGroups)
    for (auto& b : g.buttons)
      if (b.id == id && b.enabled != enabled) {
        b.enabled = enabled;
        changed = true;
      }
  if (changed) InvalidateRect(Handle(), nullptr, FALSE);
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
  // Only the tab stays to be in focus while collapsed.
  if (collapsed && FFocus != kNone) FFocus = kTab;
  UpdateHintRects();
  InvalidateRect(Handle(), nullptr, FALSE);
}

// Gives an empty rectangle for an unknown id as well as for a collapsed toolbar.
RECT TToolbarPager::ButtonRect(int id) const {
  if (!FCollapsed)
    for (const auto& g : FGroups)
      for (const auto& b : g.buttons)
        if (b.id == id) return b.rect;
  return RECT{};
}

void TToolbarPager::Layout() {
  WindowDc dc(Handle());
  SelectedObject usingFont(dc.get(), FFont.get());
  const TLayoutScale& px = FScale;
  int x = px(kAppColumn + 4);
  for (auto& g : FGroups) {
    const int groupLeft = x;
    x += px(4);
    for (auto& b : g.buttons) {
      SIZE text{};
      GetTextExtentPoint32W(dc.get(), b.caption, lstrlenW(b.caption), &text);
      const int width = std::max<int>(text.cx + px(12), px(46));
      b.rect = {x, px(kButtonTop), x + width, px(kButtonTop + kButtonHeight)};
      x += width + px(2);
    }
    SIZE caption{};
    GetTextExtentPoint32W(dc.get(), g.caption, lstrlenW(g.caption), &caption);
    x = std::max<int>(x + px(2), groupLeft + caption.cx + px(16));
    g.rect = {groupLeft, px(kGroupTop), x, px(kExpandedHeight - 4)};
    x += px(4);
  }
}

RECT TToolbarPager::TabRect() const {
  const TLayoutScale& px = FScale;
  const int left = px(FCollapsed ? 6 : kAppColumn + 4);
  return {left, px(3), left + px(56), px(kTabRowHeight + 1)};
}

RECT TToolbarPager::ChildButtonRect(int which) const {
  RECT client;
  GetClientRect(Handle(), &client);
  const TLayoutScale& px = FScale;
  const int w = px(18), h = px(16), right = client.right - px(4) - (2 - which) * (w + px(2));
  return {right - w, px(4), right, px(4) + h};
}

// The tab and the child's buttons are tested before the collapsed check because they work in both
// states. A disabled button answers kNone, so it neither lights up nor takes a click. Button ids
// share the returned int with the k codes and must differ from them.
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

void TToolbarPager::Click(int hit, bool byKey) {
  switch (hit) {
    case kNone:
      return;
    case kTab:
      if (OnCommand) OnCommand(kTabCommand, byKey);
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
      if (OnCommand) OnCommand(hit, byKey);
  }
}

std::vector<int> TToolbarPager::FocusStops() const {
  std::vector<int> stops{kTab};
  if (!FCollapsed)
    for (const auto& g : FGroups)
      for (const auto& b : g.buttons)
        if (b.enabled) stops.push_back(b.id);
  return stops;
}

int TToolbarPager::FocusedItem() const {
  if (!FHasFocus) return kNoFocus;
  return FFocus == kTab ? kTabCommand : FFocus;
}

RECT TToolbarPager::ItemRect(int item) const { return item == kTab ? TabRect() : ButtonRect(item); }

void TToolbarPager::MoveFocus(int step) {
  const std::vector<int> stops = FocusStops();
  std::size_t at = 0;
  while (at < stops.size() && stops[at] != FFocus) ++at;
  if (at == stops.size())
    at = step > 0 ? std::min<std::size_t>(1, stops.size() - 1) : 0;  // the first button, or the tab
  else if (step == INT_MIN)
    at = 0;
  else if (step == INT_MAX)
    at = stops.size() - 1;
  else
    at = std::size_t((std::ptrdiff_t(at) + step + std::ptrdiff_t(stops.size())) % std::ptrdiff_t(stops.size()));
  FFocus = stops[at];
  InvalidateRect(Handle(), nullptr, FALSE);
  // Screen readers follow the keyboard from button to button.
  NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, AccessibleChildOf(FFocus));
}

void TToolbarPager::KeyDown(WPARAM key) {
  switch (key) {
    case VK_LEFT:
    case VK_UP:
      MoveFocus(-1);
      return;
    case VK_RIGHT:
      MoveFocus(1);
      return;
    case VK_HOME:
      MoveFocus(INT_MIN);
      return;
    case VK_END:
      MoveFocus(INT_MAX);
      return;
    case VK_RETURN:
    case VK_SPACE:
    case VK_DOWN: {
      // The key's character would reach the drop-down it opens and choose
      // from it at once.
      MSG character;
      while (PeekMessageW(&character, Handle(), WM_CHAR, WM_CHAR, PM_REMOVE)) {
      }
      // A disabled button is no stop: the focus may rest on one that was
      // disabled since.
      if (FFocus == kTab || Enabled(FFocus)) Click(FFocus, true);
      return;
    }
    case VK_ESCAPE:
      if (OnLeave) OnLeave();
      return;
  }
}

void TToolbarPager::SetKeyTips(std::vector<KeyTip> tips) {
  FKeyTips = std::move(tips);
  InvalidateRect(Handle(), nullptr, FALSE);
}

RECT TToolbarPager::KeyTipRect(int id) const {
  const TLayoutScale& px = FScale;
  const int size = px(kTabRowHeight - 8);
  if (FCollapsed) {
    // In a row beside the tab, in the order of the tips.
    for (std::size_t i = 0; i < FKeyTips.size(); ++i)
      if (FKeyTips[i].id == id) {
        const int left = TabRect().right + px(8) + int(i) * (size + px(4));
        return {left, px(4), left + size, px(4) + size};
      }
    return RECT{};
  }
  const RECT b = ButtonRect(id);
  if (IsRectEmpty(&b)) return RECT{};
  // Over the button's lower edge, below a drop-down's arrow.
  const int cx = (b.left + b.right) / 2, top = b.bottom - px(4);
  return {cx - size / 2, top, cx - size / 2 + size, top + size};
}

void TToolbarPager::PaintKeyTips(HDC dc) {
  if (FKeyTips.empty()) return;
  const OwnedBrush fill(CreateSolidBrush(RGB(255, 255, 225)));
  SelectedObject usingFont(dc, FBoldFont.get());
  SetTextColor(dc, RGB(0, 0, 0));
  for (const KeyTip& tip : FKeyTips) {
    RECT r = KeyTipRect(tip.id);
    if (IsRectEmpty(&r)) continue;
    RoundFrame(dc, r, RGB(118, 118, 118), FScale(3), fill.get());
    const wchar_t text[2] = {tip.key, 0};
    DrawTextW(dc, text, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

RECT TToolbarPager::PictureRect(const Button& b) const {
  const int size = PictureSize(), left = (b.rect.left + b.rect.right - size) / 2, top = b.rect.top + FScale(3);
  return {left, top, left + size, top + size};
}

RECT TToolbarPager::CaptionRect(const Button& b) const {
  return {b.rect.left + 1, b.rect.top + FScale(38), b.rect.right - 1, b.rect.top + FScale(52)};
}

RECT TToolbarPager::GroupCaptionRect(const Group& g) const {
  return {g.rect.left + 1, g.rect.bottom - FScale(kGroupCaptionHeight), g.rect.right - 1, g.rect.bottom - 1};
}

void TToolbarPager::PaintButton(HDC dc, const Button& b) {
  // The button the keyboard is on lights up as under the mouse.
  const bool focused = FHasFocus && FFocus == b.id;
  if (b.enabled && (FHot == b.id || FPressed == b.id || focused)) {
    const bool down = FPressed == b.id && FHot == b.id;
    RECT r = b.rect;
    VerticalGradient(dc, r, down ? RGB(255, 189, 105) : RGB(255, 244, 204),
                     down ? RGB(255, 151, 52) : RGB(255, 214, 121));
    RoundFrame(dc, r, down ? RGB(194, 118, 43) : RGB(219, 182, 95), 5);
  }
  const RECT picture = PictureRect(b);
  Blend(dc, FPictures.get(), b.picture * FPictureSize, FPictureSize, FPictureSize, picture.left, picture.top,
        b.enabled ? 255 : 90);
  RECT text = CaptionRect(b);
  SetTextColor(dc, b.enabled ? kText : RGB(141, 141, 141));
  DrawTextW(dc, b.caption, -1, &text, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (b.dropDown) {
    const TLayoutScale& px = FScale;
    const int cx = (b.rect.left + b.rect.right) / 2, cy = b.rect.top + px(57);
    POINT arrow[3] = {{cx - px(3), cy}, {cx + px(4), cy}, {cx, cy + px(4)}};
    OwnedBrush brush(CreateSolidBrush(kText));
    SelectedObject usingBrush(dc, brush.get());
    SelectedObject usingPen(dc, GetStockObject(NULL_PEN));
    Polygon(dc, arrow, 3);
  }
}

void TToolbarPager::PaintChildButton(HDC dc, const RECT& r, int hit) {
  // Unlike a group button, this one loses its highlight as soon as the pointer leaves, even while
  // pressed.
  if (FHot == hit) {
    const bool down = FPressed == hit;
    VerticalGradient(dc, r, down ? RGB(255, 189, 105) : RGB(255, 244, 204),
                     down ? RGB(255, 151, 52) : RGB(255, 214, 121));
    RoundFrame(dc, r, RGB(219, 182, 95), 3);
  }
  OwnedPen pen(CreatePen(PS_SOLID, 1, kText));
  SelectedObject usingPen(dc, pen.get());
  SelectedObject usingBrush(dc, GetStockObject(NULL_BRUSH));
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  switch (hit) {
    case kChildMin:
      // Two rows make the bar two pixels thick. LineTo leaves out its end point, so each row
      // covers cx - 4 to cx + 3.
      for (int y : {cy + 3, cy + 4}) {
        MoveToEx(dc, cx - 4, y, nullptr);
        LineTo(dc, cx + 4, y);
      }
      break;
    case kChildRestore:
      Rectangle(dc, cx - 4, cy - 1, cx + 3, cy + 5);
      MoveToEx(dc, cx - 4, cy, nullptr);
      LineTo(dc, cx + 3, cy);
      // Of the rear frame, just the edges that the front one leaves visible are drawn.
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
        // Starts at cx + 3, not cx + 4, to mirror the first diagonal, whose last pixel is cx + 3
        // because LineTo omits the end point. The second pass, one pixel to the right, thickens
        // both strokes.
        MoveToEx(dc, cx + 3 + d, cy - 4, nullptr);
        LineTo(dc, cx - 5 + d, cy + 4);
      }
  }
}

void TToolbarPager::Paint(HDC dc, const RECT& client) {
  SetBkMode(dc, TRANSPARENT);
  SelectedObject usingFont(dc, FFont.get());
  // Tab row.
  const TLayoutScale& px = FScale;
  const int tabRow = px(kTabRowHeight);
  RECT row = {0, 0, client.right, tabRow};
  VerticalGradient(dc, row, RGB(227, 235, 246), RGB(208, 222, 240));
  // Page body.
  if (!FCollapsed) {
    RECT body = {0, tabRow, client.right, client.bottom};
    VerticalGradient(dc, body, RGB(250, 252, 255), RGB(219, 230, 244));
    {
      OwnedPen edge(CreatePen(PS_SOLID, 1, kGroupPen));
      SelectedObject usingEdge(dc, edge.get());
      MoveToEx(dc, 0, tabRow, nullptr);
      LineTo(dc, client.right, tabRow);
      MoveToEx(dc, 0, client.bottom - 1, nullptr);
      LineTo(dc, client.right, client.bottom - 1);
    }
    const OwnedBrush fill(CreateSolidBrush(RGB(239, 244, 251)));
    for (const auto& g : FGroups) {
      RECT r = g.rect;
      RoundFrame(dc, r, kGroupPen, px(6), fill.get());
      RECT band = GroupCaptionRect(g);
      VerticalGradient(dc, band, RGB(214, 227, 243), RGB(196, 214, 237));
      SetTextColor(dc, RGB(62, 96, 146));
      DrawTextW(dc, g.caption, -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      for (const auto& b : g.buttons) PaintButton(dc, b);
    }
    Blend(dc, FAppButton.get(), 0, px(45), px(45), px(5), px(2), 255);
  }
  // "Home" tab, drawn as the selected tab joined to the page.
  RECT tab = TabRect();
  const OwnedBrush tabFill(CreateSolidBrush(FCollapsed ? RGB(236, 242, 250) : RGB(250, 252, 255)));
  RECT tabBox = tab;
  tabBox.bottom += FCollapsed ? 0 : px(6);
  RoundFrame(dc, tabBox, FHot == kTab ? RGB(219, 182, 95) : kGroupPen, px(6), tabFill.get());
  if (!FCollapsed) {
    OwnedPen clean(CreatePen(PS_SOLID, 1, RGB(250, 252, 255)));
    SelectedObject usingClean(dc, clean.get());
    MoveToEx(dc, tab.left + 1, tabRow, nullptr);
    LineTo(dc, tab.right - 1, tabRow);
  }
  {
    SelectedObject usingBold(dc, FBoldFont.get());
    SetTextColor(dc, kText);
    RECT tabText = tab;
    tabText.top += 1;
    DrawTextW(dc, L"Home", -1, &tabText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  // The pager's caption, centred in the tab row.
  SetTextColor(dc, RGB(62, 96, 146));
  RECT captionRect = {tab.right + px(8), 0, client.right - px(70), tabRow};
  DrawTextW(dc, FCaption.c_str(), -1, &captionRect,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  if (FHasFocus) {
    RECT r = ItemRect(FFocus);
    InflateRect(&r, -2, -2);
    if (!IsRectEmpty(&r)) DrawFocusRect(dc, &r);
  }
  PaintKeyTips(dc);
  // Buttons of a maximised image window, whose own caption is hidden.
  if (MaximizedChild && MaximizedChild()) {
    const int hits[3] = {kChildMin, kChildRestore, kChildClose};
    for (int i = 0; i < 3; ++i) PaintChildButton(dc, ChildButtonRect(i), hits[i]);
  }
}

LRESULT CALLBACK TToolbarPager::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = app::WindowObject(hwnd, msg, lp, &TToolbarPager::FWindow);
  // A message that finds no object for its window gets the default handling.
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  return app::GuardedResult([&] { return self->HandleMessage(msg, wp, lp); });
}

LRESULT TToolbarPager::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      app::PaintOffScreen(Handle(), [this](HDC dc, const RECT& client) { Paint(dc, client); });
      return 0;
    case WM_SIZE:
      InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    case WM_MOUSEMOVE: {
      const int hit = HitTest(p);
      if (hit != FHot) {
        FHot = hit;
        InvalidateRect(Handle(), nullptr, FALSE);
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, Handle(), 0};
        TrackMouseEvent(&tme);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      FHot = kNone;
      InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      FPressed = HitTest(p);
      if (FPressed != kNone) SetCapture(Handle());
      InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP: {
      const int pressed = FPressed;
      FPressed = kNone;
      if (GetCapture() == Handle()) ReleaseCapture();
      InvalidateRect(Handle(), nullptr, FALSE);
      if (pressed != kNone && HitTest(p) == pressed) Click(pressed);
      return 0;
    }
    case WM_CAPTURECHANGED:
      FPressed = kNone;
      InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    case WM_SETFOCUS: {
      FHasFocus = true;
      const std::vector<int> stops = FocusStops();
      if (std::find(stops.begin(), stops.end(), FFocus) == stops.end()) FFocus = kNone;
      MoveFocus(FFocus == kNone ? 1 : 0);
      return 0;
    }
    case WM_KILLFOCUS:
      FHasFocus = false;
      InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    case WM_GETOBJECT:
      if (LONG(lp) == OBJID_CLIENT) {
        if (!FAccessible) FAccessible = app::NewDrawnItemsAccessible(*this);
        return LresultFromObject(__uuidof(IAccessible), wp, FAccessible.get());
      }
      break;
    case kPressMessage:
      Click(int(wp));
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      KeyDown(wp);
      return 0;
  }
  return DefWindowProcW(Handle(), msg, wp, lp);
}
