// The main window's toolbar pager: a "Home" tab row with the pager's caption,
// the circular application button, and labelled groups of 32 x 32 picture
// buttons; collapses to its tab row. It takes the keyboard focus too: the
// arrow keys move between the "Home" tab and the enabled buttons, Enter,
// Space or Down presses the one in focus, Esc hands the focus back. Drawn
// for 96 DPI, it grows with its screen's scale and its captions.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "DrawnItemsAccessible.h"
#include "LayoutScale.h"
#include "OwnedHandles.h"

class TToolbarPager : private app::DrawnItems {
 public:
  struct Button {
    int id;
    const wchar_t* caption;
    int picture;  // index into the toolbar picture strip
    bool dropDown;
    bool enabled = true;
    RECT rect{};
    std::wstring hint;  // also its description for screen readers
    std::wstring keys;  // the keys that press it, for screen readers
  };
  struct Group {
    const wchar_t* caption;
    std::vector<Button> buttons;
    RECT rect{};
  };
  // A letter shown on a button while the menu keys wait for one.
  struct KeyTip {
    int id;  // the button
    wchar_t key;
  };

  TToolbarPager(HWND parent, std::vector<Group> groups);
  ~TToolbarPager();
  TToolbarPager(const TToolbarPager&) = delete;
  TToolbarPager& operator=(const TToolbarPager&) = delete;

  HWND Handle() const { return FWindow.get(); }
  void SetCaption(const std::wstring& caption);
  const std::wstring& Caption() const { return FCaption; }
  void SetEnabled(int id, bool enabled);
  // Tooltip of a button.
  void SetHint(int id, const std::wstring& hint);
  // What a screen reader says presses a button ("Ctrl+O", "Alt+T").
  void SetKeys(int id, const std::wstring& keys);
  bool Enabled(int id) const;
  // Collapsed shows the tab row only, without the application button.
  void SetCollapsed(bool collapsed);
  bool Collapsed() const { return FCollapsed; }
  bool AppButtonVisible() const { return !FCollapsed; }
  int Height() const { return FScale(FCollapsed ? kTabRowHeight : kExpandedHeight); }
  // Lays the toolbar out again for a screen of `dpi`.
  void SetDpi(int dpi);
  // Client rectangle of a button (empty while collapsed).
  RECT ButtonRect(int id) const;
  const std::vector<Group>& Groups() const { return FGroups; }
  // Where a button's picture and caption and a group's caption are drawn.
  RECT PictureRect(const Button& b) const;
  RECT CaptionRect(const Button& b) const;
  RECT GroupCaptionRect(const Group& g) const;
  int PictureSize() const { return FPictureSize; }
  HFONT Font() const { return FFont.get(); }
  // Shows the letters (none: hides them).
  void SetKeyTips(std::vector<KeyTip> tips);
  const std::vector<KeyTip>& KeyTips() const { return FKeyTips; }
  // Where a tip is drawn, in client coordinates (empty when hidden).
  RECT KeyTipRect(int id) const;
  // The item the keyboard is on: a button id or kTabCommand; kNoFocus while
  // the pager does not have the focus.
  int FocusedItem() const;
  static constexpr int kNoFocus = 0;

  // Screen readers see the tab, then every button, enabled or not, shown
  // or collapsed away, as children 1 to n.
  long AccessibleChildOf(int item) const;  // item: a button id or kTabCommand
  // Posted by a screen reader's default action: presses the item.
  static constexpr UINT kPressMessage = WM_APP + 40;

  // A button or drop-down button was clicked or pressed from the keyboard,
  // or the "Home" tab (kTabCommand).
  std::function<void(int id, bool byKey)> OnCommand;
  // Esc in the pager: the focus goes back to where the user works.
  std::function<void()> OnLeave;
  // The maximised image window whose buttons the tab row shows, if any.
  std::function<HWND()> MaximizedChild;

  static constexpr int kExpandedHeight = 122;
  static constexpr int kTabRowHeight = 24;
  static constexpr int kTabCommand = -1;
  static const wchar_t* ClassName() { return L"QVToolbarPager"; }

 private:
  enum Hit { kNone = 0, kTab = -2, kChildMin = -3, kChildRestore = -4, kChildClose = -5 };
  static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  void Layout();
  int HitTest(POINT p) const;  // button id, a Hit value, or kNone
  RECT TabRect() const;
  RECT ChildButtonRect(int which) const;
  void Paint(HDC dc, const RECT& client);
  void PaintButton(HDC dc, const Button& b);
  void PaintChildButton(HDC dc, const RECT& r, int hit);
  void Click(int hit, bool byKey = false);
  void UpdateHintRects();
  // The tab and the enabled buttons, in the order the arrow keys visit them.
  std::vector<int> FocusStops() const;
  void MoveFocus(int step);
  RECT ItemRect(int item) const;
  void KeyDown(WPARAM key);
  void PaintKeyTips(HDC dc);
  // What screen readers read.
  HWND Window() const override { return Handle(); }
  std::wstring Name() const override { return L"Toolbar"; }
  long Role() const override { return ROLE_SYSTEM_TOOLBAR; }
  std::vector<app::DrawnItem> Items() const override;
  void PressLater(std::size_t index) override;
  // The item of each child, in order.
  std::vector<int> AccessibleOrder() const;

  std::vector<Group> FGroups;
  std::wstring FCaption;
  TLayoutScale FScale;
  int FPictureSize = 32;
  bool FCollapsed = false;
  int FHot = kNone;
  int FPressed = kNone;
  bool FHasFocus = false;
  int FFocus = kNone;  // kept while the focus is away, for its return
  std::vector<KeyTip> FKeyTips;
  OwnedFont FFont;
  OwnedFont FBoldFont;
  OwnedBitmap FPictures;
  OwnedBitmap FAppButton;
  // The windows go first, so that their last messages find the rest whole.
  OwnedWindow FWindow;
  OwnedWindow FTooltip;
  ComPtr<IAccessible> FAccessible;
};
