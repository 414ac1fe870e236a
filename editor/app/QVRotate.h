// The rotate dialog: a quarter turn left or right, or a half turn.
#pragma once

#include <windows.h>

class TQVRotate {
 public:
  explicit TQVRotate(HWND owner) : FOwner(owner) {}

  void ShowModal();
  // 1 after OK, 0 otherwise.
  int FResult = 0;
  // Clockwise degrees chosen: 90 (right), 180, 270 (left); 0 after Cancel.
  int FAngle = 0;

  static constexpr SIZE kWindowSize{232, 149};

 private:
  INT_PTR HandleMessage(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
  void PlaceControls();
  void OKButtonClick();
  void CancelButtonClick();

  HWND FOwner;
  HWND FHandle = nullptr;
};
