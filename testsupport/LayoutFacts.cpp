#include "LayoutFacts.h"

#include <commctrl.h>

#include <algorithm>
#include <sstream>

#include "OwnedHandles.h"
#include "WindowFacts.h"

namespace {
using DpiForWindowProc = UINT(WINAPI*)(HWND);

std::wstring WideText(HWND window) {
  std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
  return text;
}

// What the system draws of a caption: an ampersand marks the access key.
std::wstring Drawn(const std::wstring& text, bool prefixes) {
  if (!prefixes) return text;
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    out.push_back(text[i]);
  }
  return out;
}

HFONT FontOf(HWND control) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

std::string Name(HWND control) {
  std::ostringstream out;
  out << ClassOf(control) << " " << GetDlgCtrlID(control) << " \"" << TextOf(control) << "\"";
  return out.str();
}

// The room a text needs and the room it has, or nothing when it fits.
struct Need {
  SIZE need{}, room{};
  bool Fits() const { return need.cx <= room.cx && need.cy <= room.cy; }
};

Need ForLabel(HWND control, const std::wstring& text, LONG_PTR style) {
  RECT client;
  GetClientRect(control, &client);
  const bool oneLine = (style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP || (style & SS_TYPEMASK) == SS_SIMPLE ||
                       (style & SS_CENTERIMAGE) || (style & SS_ENDELLIPSIS);
  const std::wstring shown = Drawn(text, !(style & SS_NOPREFIX));
  const SIZE need = TextExtent(FontOf(control), shown, oneLine ? 0 : client.right);
  return {need, {client.right, client.bottom}};
}

Need ForButton(HWND control, const std::wstring& text, LONG_PTR style) {
  RECT client;
  GetClientRect(control, &client);
  const int dpi = DpiOfWindow(control);
  SIZE need = TextExtent(FontOf(control), Drawn(text, true));
  const LONG_PTR kind = style & BS_TYPEMASK;
  if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON || kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
    // The box the system draws, 13 pixels at 96 DPI, and the gap after it.
    need.cx += MulDiv(13 + 4, dpi, 96);
  } else if (kind == BS_GROUPBOX) {
    if (text.empty()) return {};
    need.cx += MulDiv(2 * 8, dpi, 96);
  } else {
    // A push button's frame and the gap to its focus rectangle; the frame's
    // edges stay two pixels wide at any scale.
    need.cx += MulDiv(2 * 4, dpi, 96);
    need.cy += 2 * 2;
  }
  return {need, {client.right, client.bottom}};
}

Need ForEdit(HWND control, const std::wstring& text) {
  RECT format{};
  SendMessageW(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  RECT client;
  GetClientRect(control, &client);
  format.bottom = std::min(format.bottom, client.bottom);
  // An empty edit still needs a line's height for what is typed into it.
  const SIZE need = TextExtent(FontOf(control), text.empty() ? L"0" : text);
  return {need, {format.right - format.left, format.bottom - format.top}};
}

bool IsGroupBox(HWND control) {
  return ClassOf(control) == "Button" && (GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// An up-down control set to align with its buddy lies over the buddy's edge.
bool Buddies(HWND a, HWND b) {
  for (auto [arrows, buddy] : {std::pair{a, b}, std::pair{b, a}})
    if (ClassOf(arrows) == "msctls_updown32" &&
        reinterpret_cast<HWND>(SendMessageW(arrows, UDM_GETBUDDY, 0, 0)) == buddy)
      return true;
  return false;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string Box(const SIZE& s) { return std::to_string(s.cx) + " x " + std::to_string(s.cy); }
}  // namespace

int DpiOfWindow(HWND window) {
  static const auto dpiForWindow = reinterpret_cast<DpiForWindowProc>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (dpiForWindow && window)
    if (const UINT dpi = dpiForWindow(window)) return int(dpi);
  return GetDeviceCaps(WindowDc(nullptr).get(), LOGPIXELSY);
}

SIZE TextExtent(HFONT font, const std::wstring& text, int width) {
  WindowDc screen(nullptr);
  SelectedObject usingFont(screen.get(), font);
  RECT r{0, 0, width, 0};
  const UINT format = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (width > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextW(screen.get(), text.empty() ? L" " : text.c_str(), -1, &r, format);
  return {r.right - r.left, r.bottom - r.top};
}

std::vector<std::string> CutTexts(HWND parent, const std::set<int>& only) {
  std::vector<std::string> cut;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c) || (!only.empty() && !only.count(GetDlgCtrlID(c)))) continue;
    const std::string kind = ClassOf(c);
    const LONG_PTR style = GetWindowLongPtrW(c, GWL_STYLE);
    const std::wstring text = WideText(c);
    Need need;
    if (kind == "Static") {
      const LONG_PTR type = style & SS_TYPEMASK;
      const bool holdsText = type <= SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
      if (!holdsText || text.empty()) continue;  // pictures, frames
      need = ForLabel(c, text, style);
    } else if (kind == "Button") {
      need = ForButton(c, text, style);
    } else if (kind == "Edit") {
      need = ForEdit(c, text);
    } else {
      continue;
    }
    if (!need.Fits()) cut.push_back(Name(c) + " needs " + Box(need.need) + " in " + Box(need.room));
  }
  return cut;
}

std::vector<std::string> OverlappingControls(HWND parent, const std::set<int>& only) {
  std::vector<HWND> shown;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (IsWindowVisible(c)) shown.push_back(c);
  std::vector<std::string> overlaps;
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const RECT a = PlaceIn(parent, shown[i]), b = PlaceIn(parent, shown[j]);
      RECT both;
      if (!IntersectRect(&both, &a, &b)) continue;
      if ((IsGroupBox(shown[i]) && Inside(b, a)) || (IsGroupBox(shown[j]) && Inside(a, b))) continue;
      if (Buddies(shown[i], shown[j])) continue;
      if (!only.empty() && !only.count(GetDlgCtrlID(shown[i])) && !only.count(GetDlgCtrlID(shown[j]))) continue;
      overlaps.push_back(Name(shown[i]) + " overlaps " + Name(shown[j]));
    }
  return overlaps;
}
