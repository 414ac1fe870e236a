// The classic menu keys of the main window, which has no menu bar: Alt and
// a letter, or Alt or F10 alone and then a letter, open one of the
// drop-downs of the command table's menu groups; Esc leaves. The File,
// Edit, View and Image drop-downs are made here from the table; Filters and
// Help are the toolbar's own drop-downs, handed in.
#pragma once

#include <windows.h>

#include <functional>

#include "CommandTable.h"
#include "OwnedHandles.h"

class TMenuKeys {
 public:
  TMenuKeys(HMENU filters, HMENU help);
  TMenuKeys(const TMenuKeys&) = delete;
  TMenuKeys& operator=(const TMenuKeys&) = delete;

  // The drop-down of a group. Entries beyond the table (recent files in
  // File, say) may be appended to it; their commands reach the owner of the
  // drop-down like the table's, and they get access keys when it opens.
  HMENU Of(cmd::Menu menu) const;

  // For the message loop, before translation: true when `msg` was a menu key.
  bool Filter(const MSG& msg);
  // Alt or F10 alone was pressed: the next letter picks a group.
  bool Armed() const { return FArmed; }
  // Leaves that state (the window lost the activation, a click).
  void Disarm();

  // Opens a group's drop-down; left and right within it move to the
  // neighbouring groups, as along a menu bar.
  std::function<void(const cmd::MenuGroup&)> OnOpen;
  // The key tips come and go with the armed state.
  std::function<void(bool shown)> OnArmed;

  // Shows `menu` at the screen point, owned by `owner`, its first item
  // selected as a keyboard user expects; returns -1 or +1 when the user
  // asked for the group to the left or right, else 0.
  static int Track(HMENU menu, POINT at, HWND owner, bool fromKeyboard);
  // The neighbour of a group along the toolbar, wrapping round.
  static const cmd::MenuGroup& Neighbour(const cmd::MenuGroup& group, int step);
  // Gives every item of `menu` that lacks one an access key.
  static void GiveAccessKeys(HMENU menu);

 private:
  void Arm();

  OwnedMenu FFile, FEdit, FView, FImage;
  HMENU FFilters;
  HMENU FHelp;
  bool FArmed = false;
  bool FAltAlone = false;  // Alt is down and nothing else was pressed since
};
