// What screen readers learn of a window whose items are drawn rather than
// windows of their own (the toolbar's tab and buttons): one accessible
// element per item, with its name, description, keys, role, state, place
// and a press as its default action.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "OwnedHandles.h"

namespace app {
struct DrawnItem {
  std::wstring name, description, keys;
  long role;  // ROLE_SYSTEM_...
  bool enabled, shown, focused, selected, popup;
  RECT rect;  // client coordinates
};

// The window that draws the items answers for them.
class DrawnItems {
 public:
  virtual HWND Window() const = 0;
  virtual std::wstring Name() const = 0;
  virtual long Role() const = 0;
  virtual std::vector<DrawnItem> Items() const = 0;
  // Presses item `index` once the reader's call has returned: a drop-down
  // or a dialog runs a loop of its own.
  virtual void PressLater(std::size_t index) = 0;

 protected:
  ~DrawnItems() = default;
};

// The items are children 1 to n. The owner disconnects the object when it
// goes; readers that still hold it are then told so.
ComPtr<IAccessible> NewDrawnItemsAccessible(DrawnItems& items);
void DisconnectDrawnItemsAccessible(IAccessible* accessible);
}  // namespace app
