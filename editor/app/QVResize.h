// The resize dialog: the new width and height of the image, one side
// following the other in the chosen proportion mode.
#pragma once

#include <windows.h>

#include "ResizeSides.h"

class TQVResize {
 public:
  explicit TQVResize(HWND owner) : FOwner(owner) {}

  // Shows the dialog modally for an image of that size.
  void ShowModalWithXY(int width, int height);
  int GetWidth() const { return FSides.Width(); }
  int GetHeight() const { return FSides.Height(); }
  // 1 after OK, 0 otherwise.
  int PerformAction() const { return FResult; }

  static constexpr SIZE kClientSize{226, 146};

 private:
  INT_PTR HandleMessage(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
  void FormCreate();
  // Sizes and places the dialog and its controls for its DPI and font.
  void Layout();
  void FormActivate();
  void UpdateEdits();
  void SetWidth(int value);
  void SetHeight(int value);
  void ResizeWidthEditChange();
  void ResizeHeightEditChange();
  void ProportionsChanged();
  void OKButtonClick();
  void CancelButtonClick();
  // Drops every typed character but digits and backspace.
  static LRESULT CALLBACK SizeEditKeyPress(HWND edit, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR);

  HWND FOwner;
  HWND FHandle = nullptr;
  ResizeSides FSides;
  int FResult = 0;
  bool FEditingWidth = false;
  bool FEditingHeight = false;
};
