// Visual styles for the dialog and per control, and the system version.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ParameterBlock.h"

// 1 when visual styles are in use (computed once).
std::int32_t ThemesActive();
// SetWindowTheme through a uxtheme loaded for the call; -1 without it.
std::int32_t SetWindowThemeOptional(HWND window, const wchar_t* subApp, const wchar_t* idList);
// Themed: follow the active style; unthemed: both strings empty.
std::int32_t ApplyTheme(HWND window, bool themed);
// Whether a control ends up themed: its own state, or the dialog's mode.
bool ControlEndsThemed(const ControlRecord& c);
std::int32_t SetControlTheme(int slot, std::int32_t state);
void SetDialogTheme(std::int32_t flag);

// 0 unknown, 2/4/6 Windows 95/98/Me, 7 NT up to 4, 8 2000, 9 XP, 10 5.2,
// 11 major version 6, 12 later.
std::int32_t WindowsVersionCode();
