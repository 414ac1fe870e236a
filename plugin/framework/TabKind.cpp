// Tab controls: one tab per line of the text; the value is the page shown,
// and controls attached to the tab show on their page only.
#include <windows.h>
#include <commctrl.h>

#include "ControlKinds.h"
#include "ControlVisibility.h"
#include "DialogWindow.h"
#include "FilterContext.h"

namespace {

void TabText(int, ControlRecord& c) {
  HWND tab = MainWindow(c);
  SendMessageA(tab, TCM_DELETEALLITEMS, 0, 0);
  int index = 0;
  ForEachLine(c.text, [&](const char* line) {
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.iImage = -1;
    item.pszText = const_cast<char*>(line);
    SendMessageA(tab, TCM_INSERTITEMA, WPARAM(index++), reinterpret_cast<LPARAM>(&item));
  });
}

bool TabParts(int slot, ControlRecord& c) {
  TabText(slot, c);
  return true;
}

std::int32_t TabValue(int slot, ControlRecord& c, std::int32_t value) {
  SendMessageA(MainWindow(c), TCM_SETCURSEL, WPARAM(value), 0);
  if (value != -1) {
    StoreControlValue(slot, c, value);
    ApplyAttachedVisibility(slot);
  }
  return value;
}

std::int32_t NoRange(ControlRecord&) { return 0; }
ControlNotice OtherNotice(int, ControlRecord&, WORD) { return {}; }

}  // namespace

const KindOps kTabOps = {WC_TABCONTROLA, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, TabParts, TabValue, TabText, NoRange,
                         OtherNotice};
