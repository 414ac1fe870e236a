#include "ProductSetup.h"

#include <windows.h>

#include <cstring>
#include <initializer_list>

#include "CallFrame.h"
#include "ControlSlots.h"
#include "ControlTable.h"
#include "DialogLayout.h"
#include "FilterContext.h"
#include "InterlaceEffect.h"
#include "ProductSlots.h"
#include "SpokenNames.h"
#include "TabOrder.h"
#include "Theming.h"
#include "ControlTypes.h"

namespace {

constexpr char kFilterTitle[] = "Rivelstrand Free";
constexpr std::int32_t kClientWidth = 414, kClientHeight = 210;
constexpr std::int32_t kNavy = RGB(0, 0, 102);
constexpr std::int32_t kWhite = RGB(255, 255, 255);
constexpr char kBackground[] = "rivelstrand-free-background.bmp";
constexpr std::int32_t kStretched = 2;

struct ButtonSetup {
  int slot;
  const char* text;
  std::int32_t x, y;
};

constexpr ButtonSetup kButtons[] = {{kSlotOk, "OK", 359, 205}, {kSlotCancel, "Cancel", 300, 205}};

// The spoken names are the captions the background picture shows beside
// each slider.
struct SliderSetup {
  int slot;
  std::int32_t y;
  std::int32_t rangeMin, rangeMax, value;
  const char* spokenName;
};

constexpr SliderSetup kSliders[] = {
    {kStrengthControl, 57, 0, 100, 25, "Opacity"},
    {kThicknessControl, 77, 1, 100, 2, "Width"},
};

struct ZoomControl {
  int slot;
  std::int32_t kind;
  const char* text;
  std::int32_t x, width, height;
  std::uint32_t style;
  const char* spokenName;
};

constexpr ZoomControl kZoomControls[] = {
    {kSlotZoomPlus, CTL_PUSHBUTTON, "+", 179, 11, 13, 0, "Zoom in"},
    {kSlotZoomList, CTL_COMBOBOX, "100%\n50%\n33%\n25%\n20%\n16%\n14%\n12%\n11%\n10%\n9%\n8%\n7%", 190, 33, 120,
     CBS_DROPDOWNLIST, "Zoom"},
    {kSlotZoomMinus, CTL_PUSHBUTTON, "-", 223, 11, 13, 0, "Zoom out"},
};

// The closed zoom list is as tall as its font makes it, the buttons beside
// it as their dialog units make them; on a scaled screen those part, so the
// buttons take the list's line and height. At 100 % they are equal already.
void MatchZoomButtonsToTheList() {
  HWND list = WindowOfSlot(kSlotZoomList);
  if (!list) return;
  HWND dialog = GetParent(list);
  RECT line;
  GetWindowRect(list, &line);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&line), 2);
  for (int slot : {kSlotZoomPlus, kSlotZoomMinus}) {
    HWND button = WindowOfSlot(slot);
    if (!button) continue;
    RECT r;
    GetWindowRect(button, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    if (r.top != line.top || r.bottom != line.bottom)
      MoveWindow(button, r.left, line.top, r.right - r.left, line.bottom - line.top, FALSE);
  }
}

// Size first, then place, as the product has always set them up.
void CreateZoomControls() {
  for (const ZoomControl& z : kZoomControls) {
    CreateControl(z.slot, z.kind, z.text, -1, -1, -1, -1, z.style, 0, 0, kFullyVisible);
    SetControlPosition(z.slot, -1, -1, z.width, z.height);
    SetControlPosition(z.slot, z.x, 205, -1, -1);
    SetControlAction(z.slot, ACTION_NONE);
    SetControlAnchor(z.slot, ANCHOR_LEFT | ANCHOR_BOTTOM);
  }
  SetControlValue(kSlotZoomList, 0);
  SetControlDefault(kSlotZoomList, 0);
  MatchZoomButtonsToTheList();
}

struct PictureSetup {
  int slot;
  std::int32_t kind;
  std::uint32_t style, addedStyle, properties;
  std::int32_t x, y, width, height;
  const char* tooltip;
};

constexpr PictureSetup kPictures[] = {
    {kSlotProgressPicture, CTL_BITMAP, SS_BITMAP, SS_CENTERIMAGE, 0, 5, 205, 169, 13, "Progress Bar"},
    {kSlotWebButton, CTL_MASKED_BITMAP, SS_OWNERDRAW, SS_NOTIFY, PROP_ENTER_LEAVE, 335, 0, 78, 16,
     "Visit quorvane online"},
};

void CreatePictureControls() {
  for (const PictureSetup& p : kPictures) {
    CreateControl(p.slot, p.kind, "", -1, -1, -1, -1, p.style, 0, p.properties, kFullyVisible);
    SetControlPosition(p.slot, p.x, p.y, -1, -1);
    SetControlPosition(p.slot, -1, -1, p.width, p.height);
    AddControlStyle(p.slot, p.addedStyle);
    SetControlAction(p.slot, ACTION_NONE);
    SetControlTooltip(p.slot, p.tooltip, 0);
    SetControlAnchor(p.slot, ANCHOR_LEFT | ANCHOR_BOTTOM);
  }
}

// The order the keyboard visits the controls in: OK first, as the one to
// press when the settings suit.
constexpr int kTabOrder[] = {kSlotOk,        kSlotCancel,   kStrengthControl, kThicknessControl, kSlotProgressPicture,
                             kSlotWebButton, kSlotZoomPlus, kSlotZoomList,    kSlotZoomMinus};

}  // namespace

std::int32_t ArrangeProductControls() {
  ArrangeTabOrder(kTabOrder);
  // Screen readers would say nothing, a number or a sign for these.
  for (const SliderSetup& s : kSliders) SetControlSpokenName(s.slot, s.spokenName);
  for (const ZoomControl& z : kZoomControls) SetControlSpokenName(z.slot, z.spokenName);
  return 1;
}

std::int32_t SetUpProductControls() {
  char* title = gContext.filterTexts[kFilterTitleText];
  std::memset(title, 0, kFilterTextSize);
  std::memcpy(title, kFilterTitle, sizeof kFilterTitle);

  SetDialogTheme(0);
  SetDialogSize(false, -1, -1, kClientWidth, kClientHeight);
  SetDialogSizeLimits(kClientWidth, kClientHeight, kClientWidth, kClientHeight);
  SetDialogSize(false, -1, -1, -1, -1);
  SetBackgroundColor(kNavy);
  SetBackgroundImage(kBackground);
  SetBackgroundMode(kStretched, 0);
  // The caption-less dialog is moved by dragging its background; without the
  // caption the same window gains the caption's height of client area, which
  // the bottom row of controls needs.
  SetCaptionDrag(1);
  RemoveDialogStyle(WS_CAPTION);
  DisableAnchoring(1);

  for (const ButtonSetup& b : kButtons) {
    CreateControl(b.slot, CTL_PUSHBUTTON, b.text, -1, -1, -1, -1, 0, 0, 0, kFullyVisible);
    SetControlPosition(b.slot, b.x, b.y, -1, -1);
    SetControlPosition(b.slot, -1, -1, 50, 12);
  }
  SetControlPosition(kSlotPreviewArea, 5, 5, -1, -1);
  SetControlPosition(kSlotPreviewArea, -1, -1, 229, 196);
  for (int slot : {253, kSlotPicture, kSlotZoomBox, kSlotProgressBar, kSlotPreviewFrame}) SetControlVisibility(slot, 0);
  for (const SliderSetup& s : kSliders) {
    CreateControl(s.slot, CTL_SLIDER, "", -1, -1, -1, -1, 0, 0, 0, kFullyVisible);
    SetControlPosition(s.slot, 284, s.y, -1, -1);
    SetControlRange(s.slot, s.rangeMin, s.rangeMax);
    SetControlValue(s.slot, s.value);
    SetControlDefault(s.slot, s.value);
    SetControlAction(s.slot, ACTION_UPDATE_PREVIEW);
    SetControlBackColor(s.slot, kNavy);
    SetControlTextColor(s.slot, kWhite);
  }
  CreatePictureControls();
  CreateZoomControls();
  return ArrangeProductControls();
}
