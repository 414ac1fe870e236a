// Modal dialogs made from the editor's dialog templates.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>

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
// Moves the controls to their places, so that the dialog's layout does not
// depend on its font's dialog units.
void PlaceControls(HWND dialog, std::initializer_list<ControlPlace> places);

// Gives `dialog` its size in pixels (of the client area, or of the whole
// window) and centres it over `owner`.
void PlaceDialog(HWND dialog, HWND owner, SIZE size, bool clientSize);
}  // namespace app
