// Command numbers of the main window and the keyboard shortcuts bound to them.
#pragma once

#include <windows.h>

#include <vector>

namespace cmd {
enum : WORD {
  FileOpen = 100,
  FileSaveAs,
  EditUndo,
  EditRedo,
  EditCopy,
  EditPaste,
  ZoomIn,
  ZoomOut,
  ResizeImage,
  RotateImage,
  Filters,
  LastFilter,
  GetMorePluginFilters,
  Help,
  qvWebsite,
  SupportPages,
  AboutPhotoEditor,
  CollapseToolbar,
};

// Ctrl+O, Ctrl+S, Ctrl+Z, Ctrl+Shift+Z, Ctrl+C, Ctrl+V, keypad + and -,
// Ctrl+F and Tab.
std::vector<ACCEL> Shortcuts();
}  // namespace cmd
