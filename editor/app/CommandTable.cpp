#include "CommandTable.h"

namespace cmd {
namespace {
enum Picture {
  kOpen,
  kSaveAs,
  kUndo,
  kRedo,
  kCopy,
  kPaste,
  kZoomIn,
  kZoomOut,
  kResize,
  kRotate,
  kFilters,
  kHelp,
  kRecent
};
constexpr BYTE kCtrl = FCONTROL;

const Command kCommands[] = {
    {.id = FileOpen,
     .text = L"Open",
     .place = Place::Toolbar,
     .group = L"File",
     .picture = kOpen,
     .shortcut = {kCtrl, 'O'},
     .hint = L"Open an image"},
    {.id = FileSaveAs,
     .text = L"Save As",
     .place = Place::Toolbar,
     .group = L"File",
     .picture = kSaveAs,
     .shortcut = {kCtrl, 'S'},
     .hint = L"Save the image as a new file"},
    {.id = RecentFiles,
     .text = L"Recent",
     .place = Place::Toolbar,
     .group = L"File",
     .picture = kRecent,
     .dropDown = true,
     .hint = L"Open a file opened or saved lately"},
    {.id = EditUndo,
     .text = L"Undo",
     .place = Place::Toolbar,
     .group = L"Edit",
     .picture = kUndo,
     .shortcut = {kCtrl, 'Z'},
     .hint = L"Undo"},
    {.id = EditRedo,
     .text = L"Redo",
     .place = Place::Toolbar,
     .group = L"Edit",
     .picture = kRedo,
     .shortcut = {kCtrl | FSHIFT, 'Z'},
     .hint = L"Redo"},
    {.id = EditCopy,
     .text = L"Copy",
     .place = Place::Toolbar,
     .group = L"Edit",
     .picture = kCopy,
     .shortcut = {kCtrl, 'C'},
     .hint = L"Copy the image"},
    {.id = EditPaste,
     .text = L"Paste",
     .place = Place::Toolbar,
     .group = L"Edit",
     .picture = kPaste,
     .shortcut = {kCtrl, 'V'},
     .hint = L"Paste an image"},
    {.id = ZoomIn,
     .text = L"Zoom In",
     .place = Place::Toolbar,
     .group = L"Zoom",
     .picture = kZoomIn,
     .shortcut = {0, VK_ADD},
     .hint = L"Zoom in"},
    {.id = ZoomOut,
     .text = L"Zoom Out",
     .place = Place::Toolbar,
     .group = L"Zoom",
     .picture = kZoomOut,
     .shortcut = {0, VK_SUBTRACT},
     .hint = L"Zoom out"},
    {.id = ResizeImage,
     .text = L"Resize",
     .place = Place::Toolbar,
     .group = L"Image Effects",
     .picture = kResize,
     .hint = L"Resize the image"},
    {.id = RotateImage,
     .text = L"Rotate",
     .place = Place::Toolbar,
     .group = L"Image Effects",
     .picture = kRotate,
     .hint = L"Rotate the image"},
    {.id = Filters,
     .text = L"Filters",
     .place = Place::Toolbar,
     .group = L"Image Effects",
     .picture = kFilters,
     .dropDown = true,
     .hint = L"Filters"},
    {.id = Help,
     .text = L"Help",
     .place = Place::Toolbar,
     .group = L"Help",
     .picture = kHelp,
     .dropDown = true,
     .hint = L"Help"},
    {.id = LastFilter, .text = L"Last Filter", .place = Place::FiltersMenu, .shortcut = {kCtrl, 'F'}},
    {.id = ApplyLastFilterToFiles,
     .text = L"Apply Last Filter to Files...",
     .place = Place::FiltersMenu,
     .shortcut = {kCtrl | FSHIFT, 'F'}},
    {.id = GetMorePluginFilters, .text = L"&Get More Plugin Filters...", .place = Place::FiltersMenu},
    {.id = qvWebsite, .text = L"&quorvane Website", .place = Place::HelpMenu},
    {.id = SupportPages, .text = L"Support Pages", .place = Place::HelpMenu},
    {.id = AboutPhotoEditor, .text = L"About Photo Editor...", .place = Place::HelpMenu, .separatorBefore = true},
    {.id = CollapseToolbar, .text = L"Collapse", .place = Place::KeyOnly, .shortcut = {0, VK_TAB}},
};
}  // namespace

std::span<const Command> Commands() { return kCommands; }

const Command *Find(WORD id) {
  for (const Command &c : kCommands)
    if (c.id == id) return &c;
  return nullptr;
}

std::vector<ACCEL> Shortcuts() {
  std::vector<ACCEL> out;
  for (const Command &c : kCommands)
    if (c.shortcut.key) out.push_back({BYTE(FVIRTKEY | c.shortcut.modifiers), c.shortcut.key, c.id});
  return out;
}

std::wstring ShortcutText(const Shortcut &shortcut) {
  std::wstring text;
  if (shortcut.modifiers & FCONTROL) text += L"Ctrl+";
  if (shortcut.modifiers & FSHIFT) text += L"Shift+";
  if (shortcut.modifiers & FALT) text += L"Alt+";
  switch (shortcut.key) {
    case VK_ADD:
      return text + L"numeric keypad +";
    case VK_SUBTRACT:
      return text + L"numeric keypad -";
    case VK_TAB:
      return text + L"Tab";
    default:
      return text + wchar_t(shortcut.key);
  }
}
}  // namespace cmd
