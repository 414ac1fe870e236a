// Placement of controls in dialog units, anchoring to the dialog's edges,
// and the operations that shape the dialog window itself.
#pragma once

#include <cstdint>

#include "ParameterBlock.h"

std::int32_t SetControlPosition(int slot, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
std::int32_t GetControlPosition(int slot, int which);
std::int32_t SetControlAnchor(int slot, std::int32_t bits);
// Client size in dialog units; -1 takes the current one.
void ApplyAnchorLayout(std::int32_t width, std::int32_t height);
void AdoptTemplateItems();

void SetDialogSize(bool onScreen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
void SetDialogSizeLimits(std::int32_t minWidth, std::int32_t minHeight, std::int32_t maxWidth, std::int32_t maxHeight);
void RemoveDialogStyle(std::uint32_t bits);
void SetDialogTitle(const char* titleTemplate);
void SetBackgroundColors(std::int32_t a, std::int32_t b, std::int32_t direction);
void SetBackgroundColor(std::int32_t color);
void SetBackgroundImage(const char* name);
void SetBackgroundMode(std::int32_t imageMode, std::int32_t stretchMode);
void SetCaptionDrag(std::int32_t mode);
void DisableAnchoring(std::int32_t flag);
// Erases, invalidates and repaints the whole dialog at once.
void RedrawDialog();
