#include "ControlKinds.h"

namespace {

bool NoParts(int, ControlRecord&) { return true; }
std::int32_t StoredValue(int, ControlRecord&, std::int32_t value) { return value; }
void NoText(int, ControlRecord&) {}
std::int32_t NoRange(ControlRecord&) { return 0; }
ControlNotice OtherNotice(int, ControlRecord&, WORD) { return {}; }

// Kinds without a window keep their value and settings only.
const KindOps kValueOnlyOps = {nullptr, 0, NoParts, StoredValue, NoText, NoRange, OtherNotice};

}  // namespace

const KindOps& OpsOf(std::int32_t kind) {
  switch (kind) {
    case CTL_SLIDER:
      return kSliderOps;
    case CTL_SCROLLBAR:
      return kScrollBarOps;
    case CTL_TRACKBAR:
      return kTrackbarOps;
    case CTL_TRACKBAR_SLIDER:
      return kTrackbarSliderOps;
    case CTL_STANDARD_TRACKBAR:
      return kStandardTrackbarOps;
    case CTL_PUSHBUTTON:
    case CTL_CHECKBOX:
    case CTL_OWNERBUTTON:
      return kButtonOps;
    case CTL_RADIOBUTTON:
    case CTL_GROUPBOX:
      return kPlainButtonOps;
    case CTL_LISTBOX:
      return kListBoxOps;
    case CTL_LISTBAR:
      return kListBarOps;
    case CTL_COMBOBOX:
      return kComboOps;
    case CTL_EDIT:
      return kEditOps;
    case CTL_TEXT:
    case CTL_FRAME:
    case CTL_RECT:
    case CTL_BITMAP:
    case CTL_ICON:
    case CTL_METAFILE:
      return kStaticOps;
    case CTL_MASKED_BITMAP:
      return kMaskedBitmapOps;
    case CTL_TAB:
      return kTabOps;
    default:
      return kValueOnlyOps;
  }
}
