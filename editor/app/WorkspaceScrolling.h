// The workspace's scroll bars, kept by the editor: they appear while an
// image window reaches beyond the workspace's edges, and scrolling moves
// the windows, so none is ever out of reach.
#pragma once

#include <windows.h>

class TWorkspaceScroller {
 public:
  // Takes over the workspace's scroll bars for as long as it lives.
  explicit TWorkspaceScroller(HWND workspace);
  ~TWorkspaceScroller();
  TWorkspaceScroller(const TWorkspaceScroller&) = delete;
  TWorkspaceScroller& operator=(const TWorkspaceScroller&) = delete;

  // Shows, sizes or hides the bars for where the windows are now.
  void Update();
  // What an image window sends its workspace when it has moved, been
  // resized, shown or closed; the system sends the same.
  static constexpr UINT kRecountMessage = 0x003F;

 private:
  static LRESULT CALLBACK Procedure(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  void Scroll(int bar, WORD request);

  HWND FWorkspace;
  WNDPROC FOriginal = nullptr;
  bool FUpdating = false;
};
