// The numbers of the parameter dialog's control table as they are stored in
// the parameter block: control kinds, default actions, property bits,
// control events, anchor bits and the window-id ranges of a slot's windows.
#pragma once

#include <cstdint>

enum ControlKind : std::int32_t {
  CTL_SLIDER = 1,
  CTL_SCROLLBAR = 2,
  CTL_TRACKBAR = 3,
  CTL_PUSHBUTTON = 6,
  CTL_CHECKBOX = 7,
  CTL_RADIOBUTTON = 8,
  CTL_GROUPBOX = 9,
  CTL_OWNERBUTTON = 10,
  CTL_LISTBOX = 11,
  CTL_COMBOBOX = 12,
  CTL_TRACKBAR_SLIDER = 13,
  CTL_EDIT = 15,
  CTL_TEXT = 16,
  CTL_FRAME = 17,
  CTL_RECT = 18,
  CTL_MASKED_BITMAP = 19,
  CTL_BITMAP = 20,
  CTL_ICON = 21,
  CTL_METAFILE = 22,
  // Kinds with no window of their own; only their default sizes differ.
  CTL_WINDOWLESS_PICTURE = 24,
  CTL_WINDOWLESS_PANEL = 25,
  CTL_TAB = 27,
  CTL_LISTBAR = 28,
  CTL_STANDARD_TRACKBAR = 33333333,
};

enum ControlAction : std::int32_t {
  ACTION_NONE = 0,
  ACTION_CANCEL = 1,
  ACTION_OK = 2,
  ACTION_UPDATE_PREVIEW = 3,
  ACTION_COMMAND_13 = 5,
  ACTION_REFRESH_PREVIEW = 7,
};

enum ControlProperty : std::uint32_t {
  PROP_ACTION_WHILE_TRACKING = 0x0001,
  PROP_TIP_BOTTOM = 0x0020,
  PROP_TIP_LEFT = 0x0040,
  PROP_TIP_RIGHT = 0x0080,
  PROP_EXTENDED_UI = 0x0100,
  PROP_ENTER_LEAVE = 0x0200,
  PROP_CONTEXT_MENU = 0x0400,
  PROP_OWNER_DRAW = 0x0800,
  PROP_MOUSE_MOVE = 0x1000,
  PROP_PREVIEW_DRAG = 0x2000,
};

enum ControlEvent : std::int32_t {
  EV_OTHER = 0,
  EV_CHANGED = 3,
  EV_DOUBLECLICK = 4,
  EV_MOUSEENTER = 9,
  EV_MOUSELEAVE = 10,
  EV_MOUSEMOVE = 11,
  EV_PREVIEW_LUP = 13,
  EV_PREVIEW_RDOWN = 14,
  EV_PREVIEW_RUP = 15,
  EV_TIMER = 16,
  EV_EDITED = 20,
  EV_SIZE = 21,
  EV_SIZEDONE = 23,
  EV_DRAWITEM = 24,
  EV_USER = 25,
  EV_DROPDOWN = 26,
  EV_CLOSEUP = 27,
  EV_CONTEXTMENU = 28,
  EV_FOCUS = 29,
  EV_UNFOCUS = 30,
  EV_PREVIEW_DRAG = 31,
  EV_TABRESET = 37,
  EV_COMMAND = 38,
};

enum AnchorBit : std::int32_t {
  ANCHOR_LEFT = 0x01,
  ANCHOR_RIGHT = 0x02,
  ANCHOR_TOP = 0x04,
  ANCHOR_BOTTOM = 0x08,
  ANCHOR_CENTRE_X = 0x10,
  ANCHOR_CENTRE_Y = 0x20,
};

// visibility bits of a slot
constexpr std::int32_t kShown = 1;
constexpr std::int32_t kEnabled = 2;
constexpr std::int32_t kFullyVisible = kShown | kEnabled;

// Window ids of a slot's windows.
constexpr int kMainIdBase = 2000;
constexpr int kValueBoxIdBase = 5000;
constexpr int kLabelIdBase = 6000;

// Reserved slots beyond the template-backed ones of the parameter block.
constexpr int kSlotContextMenu = 246;
constexpr int kSlotPicture = 252;
constexpr int kSlotCancel = 254;
constexpr int kSlotOk = 255;

// Template items the reserved slots stand for.
constexpr int kItemPreviewArea = 101;
constexpr int kItemPreviewFrame = 497;
constexpr int kItemZoomText = 498;
constexpr int kItemZoomIn = 1005;
constexpr int kItemZoomOut = 1006;
constexpr int kItemProgressBar = 1040;

// The value an unreadable value box yields; the range clamp makes it the
// range's lower end.
constexpr std::int32_t kUnreadableValue = -9845783;
