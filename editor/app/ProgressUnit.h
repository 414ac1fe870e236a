// The small window that shows a filter run's progress: no caption bar, a
// label on top and a smooth progress bar below, centred on the screen.
#pragma once

#include <windows.h>

#include <string>

#include "OwnedHandles.h"
#include "RunPacing.h"

class TProgressForm {
 public:
  // Created hidden, owned by `owner` so that it stays in front of it.
  explicit TProgressForm(HWND owner);
  TProgressForm(const TProgressForm&) = delete;
  TProgressForm& operator=(const TProgressForm&) = delete;

  HWND Handle() const { return FWindow.get(); }
  bool Visible() const { return IsWindowVisible(Handle()) != 0; }
  // Sets the label, shows the window in front with the bar at done of total
  // (a new run's first report), paints it at once and takes the focus.
  void ShowWithLabel(const std::wstring& text, int done, int total);
  void Hide();
  std::wstring Label() const;
  // Moves the bar when its drawn fill changes and lets waiting paint messages
  // through (nothing else) about once a frame and at the end. The bar's
  // range is its width in pixels, whatever the total.
  void SetProgress(int done, int total);
  int Position() const;
  int Maximum() const;

  static constexpr int kBorderWidth = 4;
  static constexpr int kContentWidth = 246;
  static constexpr int kLabelHeight = 13;
  static constexpr int kBarHeight = 12;
  static const wchar_t* ClassName() { return L"QVProgressForm"; }

 private:
  static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
  // Sizes the window and places its label and bar for `dpi`.
  void Layout(int dpi);

  OwnedFont FFont;
  OwnedWindow FWindow;  // after the font, which its label uses to the end
  HWND FLabel = nullptr;
  HWND FBar = nullptr;
  pacing::TBarPacing FPacing{kContentWidth};
};
