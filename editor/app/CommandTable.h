// The main window's commands: one row per command names its number, text,
// place, shortcut, toolbar picture and handler. The toolbar, the fixed menu
// items, the accelerators, the enabling and the dispatch are all made from it.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <vector>

class TMainForm;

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
  // Null while the command is not available (shown disabled).
  void (TMainForm::*handler)() = nullptr;
  // Null: enabled whenever it has a handler.
  bool (TMainForm::*enabled)() const = nullptr;
};

std::span<const Command> Commands();
const Command *Find(WORD id);

// The accelerator entries of every row with a shortcut.
std::vector<ACCEL> Shortcuts();
// "Ctrl+Shift+Z", "numeric keypad +", "Tab".
std::wstring ShortcutText(const Shortcut &shortcut);
}  // namespace cmd
