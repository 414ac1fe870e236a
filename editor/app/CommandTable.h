// The main window's commands: one row per command names its number, text,
// place, shortcuts, toolbar picture and the drop-down of the menu keys that
// lists it. The toolbar, the fixed menu items, the menu keys' drop-downs and
// the accelerators are made from it; the main window binds the handlers.
#pragma once

#include <windows.h>

#include <array>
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
  ZoomToFit,
  NextPane,
  RecentFiles,
};

enum class Place { Toolbar, FiltersMenu, HelpMenu, KeyOnly };

// The drop-downs that Alt or F10 and a letter open, in the order of their
// letters along the toolbar. Filters and Help are the toolbar's own
// drop-downs; the others list the rows that name them.
enum class Menu { None, File, Edit, View, Image, Filters, Help };
struct MenuGroup {
  Menu menu;
  wchar_t key;  // with Alt, or after Alt or F10
  WORD anchor;  // the toolbar button the drop-down opens below
};
std::span<const MenuGroup> MenuGroups();
const MenuGroup *GroupOfKey(wchar_t key);  // key in upper case
const MenuGroup *GroupOf(Menu menu);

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
  const wchar_t *hint = nullptr;      // tooltip, without the shortcut
  Menu menu = Menu::None;             // the menu keys' drop-down that lists it
  const wchar_t *menuText = nullptr;  // its item there, with its access key
  // Further keys for the same command (the main keyboard's beside the keypad's).
  std::array<Shortcut, 3> more{};
};

std::span<const Command> Commands();
const Command *Find(WORD id);

// The accelerator entries of every row's shortcuts.
std::vector<ACCEL> Shortcuts();
// "Ctrl+Shift+Z", "numeric keypad +", "Tab", "Ctrl+=".
std::wstring ShortcutText(const Shortcut &shortcut);
// The key a menu item shows: the main keyboard's where the row has one.
const Shortcut &MenuShortcut(const Command &command);
}  // namespace cmd
