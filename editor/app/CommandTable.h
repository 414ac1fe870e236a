// The main window's commands: one row per command names its number, text,
// place, shortcut and toolbar picture. The toolbar, the fixed menu items and
// the accelerators are made from it; the main window binds the handlers.
#pragma once

#include <windows.h>

#include <span>
#include <string>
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
  ApplyLastFilterToFiles,
  RecentFiles,
};

enum class Place { Toolbar, FiltersMenu, HelpMenu, KeyOnly };

struct Shortcut {
  BYTE modifiers = 0;  // FCONTROL, FSHIFT
  WORD key = 0;        // virtual key; 0 for none
};

struct Command {
  WORD id;
  const wchar_t *text;  // button or menu caption
  Place place;
  const wchar_t *group = nullptr;  // toolbar group of a button
  int picture = -1;                // index into the toolbar picture strip
  bool dropDown = false;           // a toolbar button that opens a menu
  bool separatorBefore = false;    // a menu item below a separator
  Shortcut shortcut{};
  const wchar_t *hint = nullptr;  // tooltip, without the shortcut
};

std::span<const Command> Commands();
const Command *Find(WORD id);

// The accelerator entries of every row with a shortcut.
std::vector<ACCEL> Shortcuts();
// "Ctrl+Shift+Z", "numeric keypad +", "Tab".
std::wstring ShortcutText(const Shortcut &shortcut);
}  // namespace cmd
