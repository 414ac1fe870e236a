// What screen readers learn of the toolbar pager, whose tab and buttons are
// drawn rather than windows: one accessible element per item, with its
// caption as its name, its tooltip as its description, its role (tab, push
// button, drop-down button), its state (unavailable, focused, hidden while
// collapsed), place and default action.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include "OwnedHandles.h"

class TToolbarPager;

namespace app {
// The pager's accessible object; the pager disconnects it when it goes, and
// callers that still hold it are told so.
ComPtr<IAccessible> NewPagerAccessible(TToolbarPager& pager);
void DisconnectPagerAccessible(IAccessible* accessible);
}  // namespace app
