// What a user sees of a window's layout at the screen's scale: texts cut by
// their controls and controls lying over each other. Texts are measured in the
// control's own font inside this process, which owns the font.
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <vector>

// The DPI a window lays itself out for (the screen's where the system knows
// no per-window DPI).
int DpiOfWindow(HWND window);

// One line per visible child of `parent` whose text does not fit its client
// area (a label's lines, a button's caption beside its box or inside its
// frame, an edit's text in its formatting rectangle), naming the control, its
// text, the room it needs and the room it has. Empty when every text fits.
// With `only`, just the controls of those ids.
std::vector<std::string> CutTexts(HWND parent, const std::set<int>& only = {});

// One line per pair of visible children of `parent` that overlap, other than
// a group box and the controls it frames, or an up-down control and its
// buddy. Empty when none do. With `only`, just pairs with one of those ids.
std::vector<std::string> OverlappingControls(HWND parent, const std::set<int>& only = {});

// A text's extent in a font, on one line or broken into lines `width` wide.
SIZE TextExtent(HFONT font, const std::wstring& text, int width = 0);
