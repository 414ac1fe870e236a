/*
 * Builds the drop-down menus from the command table and turns Alt, F10 and letter keys into
 * requests to open them. Messages pass through Filter before normal dispatch; it keeps the armed
 * state and reports through the OnArmed and OnOpen callbacks. Track then shows a drop-down modally
 * and returns the step to a neighbouring group, which Neighbour resolves. The hook procedure and
 * Track communicate through a thread-local step, because a message hook has no user parameter.
 */
#include "MenuKeys.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "AccessKeys.h"
#include "Application.h"

namespace {
constexpr LPARAM kRepeatBit = LPARAM(1) << 30;
constexpr LPARAM kAltBit = LPARAM(1) << 29;

bool Down(int key) { return GetKeyState(key) < 0; }

// Asks for the length first, then reads into a buffer one longer for the terminator and trims it.
// An item without text, such as a separator, gives an empty string.
std::wstring ItemText(HMENU menu, int position) {
  const int length = GetMenuStringW(menu, UINT(position), nullptr, 0, MF_BYPOSITION);
  if (length <= 0) return {};
  std::wstring text(std::size_t(length) + 1, L'\0');
  GetMenuStringW(menu, UINT(position), text.data(), length + 1, MF_BYPOSITION);
  text.resize(std::size_t(length));
  return text;
}

// Left and right asked for inside a tracked drop-down end it; the caller
// opens the neighbour.
thread_local int tStep = 0;
// Runs inside the menu's modal loop. EndMenu makes TrackPopupMenu return, and the nonzero result
// keeps the arrow key from the menu itself.
LRESULT CALLBACK MenuKeyHook(int code, WPARAM wp, LPARAM lp) {
  auto* msg = reinterpret_cast<MSG*>(lp);
  if (code == MSGF_MENU && msg->message == WM_KEYDOWN && (msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT)) {
    tStep = msg->wParam == VK_LEFT ? -1 : 1;
    EndMenu();
    return 1;
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}
}  // namespace

TMenuKeys::TMenuKeys(HMENU filters, HMENU help) : FFilters(filters), FHelp(help) {
  FFile.reset(CreatePopupMenu());
  FEdit.reset(CreatePopupMenu());
  FView.reset(CreatePopupMenu());
  FImage.reset(CreatePopupMenu());
  if (!FFile || !FEdit || !FView || !FImage) throw std::runtime_error("Cannot create the main window's menus.");
  for (const cmd::Command& c : cmd::Commands()) {
    if (c.menu == cmd::Menu::None || !c.menuText) continue;
    HMENU menu = Of(c.menu);
    // The count check keeps a drop-down from starting with a separator.
    if (GetMenuItemCount(menu) > 0 && c.separatorBefore) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    std::wstring text = c.menuText;
    // The tab puts the shortcut in the menu's right-hand column.
    if (const cmd::Shortcut& key = cmd::MenuShortcut(c); key.key) text += L"\t" + cmd::ShortcutText(key);
    AppendMenuW(menu, MF_STRING, c.id, text.c_str());
  }
}

HMENU TMenuKeys::Of(cmd::Menu menu) const {
  switch (menu) {
    case cmd::Menu::File:
      return FFile.get();
    case cmd::Menu::Edit:
      return FEdit.get();
    case cmd::Menu::View:
      return FView.get();
    case cmd::Menu::Image:
      return FImage.get();
    case cmd::Menu::Filters:
      return FFilters;
    case cmd::Menu::Help:
      return FHelp;
    case cmd::Menu::None:
      break;
  }
  return nullptr;
}

void TMenuKeys::Arm() {
  FArmed = true;
  if (OnArmed) OnArmed(true);
}

// Clears the pending Alt even when not armed, so a click while Alt is held stops its release from
// arming. OnArmed(false) is sent only on a real change.
void TMenuKeys::Disarm() {
  FAltAlone = false;
  if (!FArmed) return;
  FArmed = false;
  if (OnArmed) OnArmed(false);
}

// True means the message is used up and must not be dispatched.
bool TMenuKeys::Filter(const MSG& msg) {
  const WPARAM key = msg.wParam;
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const bool repeat = (msg.lParam & kRepeatBit) != 0;
      // Alt alone is ours: the system would otherwise enter its own menu
      // mode on the window's system menu when it is let go.
      if (key == VK_MENU) {
        if (!repeat) {
          // Read before Disarm, which also clears FAltAlone. Tapping Alt while armed therefore
          // only disarms, and its release does not arm again.
          const bool wasArmed = FArmed;
          Disarm();
          FAltAlone = !wasArmed;
        }
        return true;
      }
      if (key == VK_F10 && !Down(VK_SHIFT) && !Down(VK_CONTROL)) {
        if (!repeat) {
          if (FArmed)
            Disarm();
          else
            Arm();
        }
        return true;
      }
      // Another key while Alt is down makes it a combination, so letting go of Alt after Alt+F
      // does not arm.
      FAltAlone = false;
      // Virtual key codes of letters and digits equal their uppercase character codes, hence the
      // plain cast below.
      const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
      if (FArmed) {
        if (key == VK_ESCAPE) {
          Disarm();
          return true;
        }
        if (letter) {
          if (const cmd::MenuGroup* group = cmd::GroupOfKey(wchar_t(key))) {
            Disarm();
            if (OnOpen) OnOpen(*group);
          } else {
            MessageBeep(0);
          }
          return true;
        }
        // Modifiers alone leave the armed state on; other keys end it and still reach the window.
        if (key == VK_SHIFT || key == VK_CONTROL) return false;
        Disarm();
        return false;
      }
      if (msg.message == WM_SYSKEYDOWN && (msg.lParam & kAltBit) && letter && !Down(VK_CONTROL))
        if (const cmd::MenuGroup* group = cmd::GroupOfKey(wchar_t(key))) {
          if (OnOpen) OnOpen(*group);
          return true;
        }
      return false;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (key == VK_MENU) {
        const bool alone = FAltAlone;
        FAltAlone = false;
        if (alone) Arm();
        return true;
      }
      return key == VK_F10;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      Disarm();
      return false;
  }
  return false;
}

int TMenuKeys::Track(HMENU menu, POINT at, HWND owner, bool fromKeyboard) {
  GiveAccessKeys(menu);
  // The menu's own loop takes this first and selects the first item.
  if (fromKeyboard) PostMessageW(owner, WM_KEYDOWN, VK_DOWN, 0);
  tStep = 0;
  // Installed for this thread only and held until tracking returns. Opened by mouse, the menu has
  // no hook and the result is 0.
  OwnedHook hook(fromKeyboard ? SetWindowsHookExW(WH_MSGFILTER, MenuKeyHook, nullptr, GetCurrentThreadId()) : nullptr);
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, owner, nullptr);
  return std::exchange(tStep, 0);
}

// `group` must be an element of the table itself, not a copy, as its index comes from its address.
// Adding n keeps the remainder from being negative: with 5 groups, -1 from index 0 gives (-1 + 5)
// % 5 = 4.
const cmd::MenuGroup& TMenuKeys::Neighbour(const cmd::MenuGroup& group, int step) {
  const auto groups = cmd::MenuGroups();
  const std::ptrdiff_t n = std::ptrdiff_t(groups.size());
  const std::ptrdiff_t at = &group - groups.data();
  return groups[std::size_t(((at + step) % n + n) % n)];
}

void TMenuKeys::GiveAccessKeys(HMENU menu) {
  const int count = GetMenuItemCount(menu);
  std::vector<std::wstring> texts;
  for (int i = 0; i < count; ++i) texts.push_back(ItemText(menu, i));
  // Takes all the texts together and returns them in the same order, so index i still names the
  // same item.
  const std::vector<std::wstring> keyed = keys::WithAccessKeys(texts);
  for (int i = 0; i < count; ++i) {
    if (keyed[std::size_t(i)] == texts[std::size_t(i)]) continue;
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    // Only the text is replaced; the item's command and state stay as they were.
    item.fMask = MIIM_STRING;
    item.dwTypeData = const_cast<wchar_t*>(keyed[std::size_t(i)].c_str());
    SetMenuItemInfoW(menu, UINT(i), TRUE, &item);
  }
}
