// The dialog's one tooltip window and the tools of the controls.
#pragma once

#include <windows.h>

#include <cstdint>

// Made at dialog start: always-tip, no prefix, 300 pixels wide at most.
void CreateDialogTooltip(HWND dialog);

std::int32_t SetControlTooltip(int slot, const char* text, std::uint32_t flags);
