// Modal dialogs made from the editor's dialog templates.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "LayoutScale.h"

namespace app {
// A dialog's handler gets every message with the dialog's handle and returns
// the dialog procedure's result. Whatever it throws goes to the error
// reporter, and the dialog stays open.
using DialogHandler = std::function<INT_PTR(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)>;

// Shows the template `name` modally over `owner` until the handler ends it.
void ShowModalDialog(HWND owner, const wchar_t* name, DialogHandler handler);

// For WM_INITDIALOG, which then returns FALSE: the dialog opens with the
// focus on `control` (an edit with its text selected, so that typing
// replaces it) rather than on the first control of the tab order.
void FocusOnOpen(HWND dialog, HWND control);

// A control's place in pixels of the dialog's client area.
struct ControlPlace {
  int id;
  RECT bounds;  // left, top, right, bottom
};
// The scale of a dialog laid out in pixels at 96 DPI (in its template's
// Tahoma 8) for its DPI and the texts of these controls in its font, with
// `alsoShown` (texts its edits will hold).
TLayoutScale DialogScale(HWND dialog, std::initializer_list<int> textIds,
                         std::initializer_list<std::wstring> alsoShown = {});

// Moves the controls to their places drawn at 96 DPI, at `scale`.
void PlaceControls(HWND dialog, const TLayoutScale& scale, std::initializer_list<ControlPlace> places);

// A dialog that moved to a screen of another scale: its layout at the new
// DPI (`layout` sizes it), at the place the system suggests (WM_DPICHANGED's
// rectangle).
void FollowDpiChange(HWND dialog, LPARAM suggested, const std::function<void()>& layout);

// Gives `dialog` its size drawn in pixels at 96 DPI (of the client area, or
// of the whole window) at `scale`, and centres it over `owner`.
void PlaceDialog(HWND dialog, HWND owner, const TLayoutScale& scale, SIZE size, bool clientSize);
}  // namespace app
