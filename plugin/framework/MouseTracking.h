// The mouse over the dialog: the hover scan that tells the product when the
// mouse enters, leaves or moves over a tracked control, the context-menu
// event, and the hit test that lets the dialog be dragged by its background.
#pragma once

#include <windows.h>

// Timer 2: only while the dialog is in front and the cursor has moved.
void ScanHover(HWND dialog);
INT_PTR ContextMenu(POINT screen);
// Mouse messages of the dialog (client coordinates): the preview is
// dragged with the left button; clicks in it and right clicks are events.
INT_PTR MouseButton(HWND dialog, UINT message, LPARAM lParam);
INT_PTR MouseMove(HWND dialog, LPARAM lParam);
// WM_NCHITTEST by the caption-drag mode; the answer goes to the message result.
LRESULT HitTest(HWND dialog, LPARAM lParam);
