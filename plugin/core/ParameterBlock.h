// The module's persistent block, kept by the host in the FilterRecord's
// parameters handle between runs: the 256 control slots of the parameter
// dialog, the dialog's own state, the product's saved variables and texts.
// Window-system handles are stored as opaque pointers; they are only valid
// while the dialog is open.
#pragma once

#include <cstdint>

using WinHandle = void*;

constexpr int kControlCount = 256;
constexpr int kSavedVariablesSize = 10600;
constexpr int kFilterTextCount = 9;
constexpr int kFilterTextSize = 256;
constexpr int kFilterTitleText = 2;

// Reserved slots driven through the dialog template.
constexpr int kSlotPreviewFrame = 247;
constexpr int kSlotZoomBox = 248;
constexpr int kSlotProgressBar = 250;
constexpr int kSlotPreviewArea = 251;

// Parameter flags.
constexpr std::uint32_t kDefaultParameterFlags = 0x840724;
constexpr std::uint32_t kFlagPreviewDragging = 1u << 3;
constexpr std::uint32_t kFlagFinalEmptyAdvance = 1u << 8;
constexpr std::uint32_t kFlagInputOnlyWhileDragging = 1u << 9;

struct ControlRecord {
  std::int32_t kind;
  WinHandle window;
  WinHandle editWindow;
  WinHandle labelWindow;
  std::int32_t x, y, width, height;
  std::int32_t editWidth, editHeight;
  std::int32_t createValue;
  std::int32_t value;
  std::int32_t defaultValue;
  std::int32_t rangeMin, rangeMax;
  std::int32_t lineSize, pageSize;
  std::int32_t thumbSize;
  std::uint32_t style, exStyle;
  std::uint32_t editStyle, editExStyle;
  std::uint32_t labelStyle, labelExStyle;
  std::uint32_t properties;
  std::int32_t divisor;
  std::int32_t action;
  std::int32_t backColor;  // 0x00BBGGRR, -1 transparent
  std::int32_t textColor;
  WinHandle font;
  char text[1024];
  char listBarLabel[33];
  char tooltip[128];
  char imageName[261];
  std::int32_t imageTag;
  std::uint8_t visibility;  // bit 0 shown, bit 1 enabled
  std::uint8_t inUse;
  std::int32_t themeState;
  std::int32_t tabOwner;
  std::int32_t tabPage;
  std::int32_t anchor, anchorDistanceX, anchorDistanceY;
  std::int32_t recordValue;
  std::int32_t labelExtentX, labelExtentY;
  std::int32_t tickFrequency;
  // The masked picture's size; its bitmaps and contexts, and the slot's back
  // brush, are owned by the dialog's slot resources while it is open.
  std::int32_t maskedWidth, maskedHeight;
};

struct DialogSettings {
  std::int32_t firstRun;
  WinHandle windowRegion;
  std::uint32_t windowStyle, windowExStyle;
  std::int32_t captionDragMode;
  std::int32_t windowLeft, windowTop, windowRight, windowBottom;
  std::int32_t backColorA, backColorB;
  std::int32_t gradientDirection;
  std::int32_t imageMode;
  std::int32_t stretchMode;
  std::int32_t imageSet;
  char imageName[261];
  char titleTemplate[1024];
  std::int32_t themeMode;
  std::int32_t anchoringOff;
};

struct ParameterBlock {
  std::int16_t header0;
  std::int16_t header1;
  std::uint32_t flags;
  std::int16_t queryForParameters;
  ControlRecord controls[kControlCount];
  DialogSettings dialog;
  std::uint8_t savedVariables[kSavedVariablesSize];
  char filterTexts[kFilterTextCount][kFilterTextSize];
};

// Gives a zero-filled block its creation defaults. buttonFace is the
// system's button-face colour, the dialog's default background.
void InitParameterBlock(ParameterBlock& block, std::int32_t buttonFace);
