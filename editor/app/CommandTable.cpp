/*
 * Keeps the commands and the menu groups in two constant tables and answers look-ups by walking
 * them from the top. Pointers and spans given out refer to these tables and stay valid while the
 * program runs. The accelerators and the key names shown to the user come from the same rows,
 * through Shortcuts on one side and MenuShortcut and ShortcutText on the other, so a key changed
 * in its row changes in both.
 */
#include "CommandTable.h"

namespace cmd {
namespace {
// The values are positions in the toolbar's picture strip, from 0 for kOpen to 12 for kRecent, so
// the order here must stay that of the strip. A button's place on the toolbar doesn't matter:
// Recent is the third row but has the last picture.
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
// Rows give only the modifier flags; Shortcuts adds FVIRTKEY, without which the key would be read
// as a character code.
constexpr BYTE kCtrl = FCONTROL;

// The named fields of a row must stand in the order Command declares them, or it does not compile;
// fields left out keep their defaults, such as no shortcut or no menu. Each id may appear once,
// since Find stops at the first match. Shift variants are listed as keys of their own, because an
// accelerator matches only with exactly its modifiers: Ctrl+Z is not taken for Ctrl+Shift+Z.
const Command kCommands[] = {
    {.id = FileOpen,
     .text = L"Open",
     .place = Place::Toolbar,
     .group = L"File",
     .picture = kOpen,
     .shortcut = {kCtrl, 'O'},
     .hint = L"Open an image",
     .menu = Menu::File,
     .menuText = L"&Open..."},
    {.id = FileSaveAs,
     .text = L"Save As",
     .place = Place::Toolbar,
     .group = L"File",
     .picture = kSaveAs,
     .shortcut = {kCtrl, 'S'},
     .hint = L"Save the image as a new file",
     .menu = Menu::File,
     .menuText = L"Save &As..."},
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
     .hint = L"Undo",
     .menu = Menu::Edit,
     .menuText = L"&Undo"},
    {.id = EditRedo,
     .text = L"Redo",
     .place = Place::Toolbar,
     .group = L"Edit",
     .picture = kRedo,
     .shortcut = {kCtrl | FSHIFT, 'Z'},
     .hint = L"Redo",
     .menu = Menu::Edit,
     .menuText = L"&Redo"},
    {.id = EditCopy,
     .text = L"Copy",
     .place = Place::Toolbar,
     .group = L"Edit",
     .picture = kCopy,
     .shortcut = {kCtrl, 'C'},
     .hint = L"Copy the image",
     .menu = Menu::Edit,
     .menuText = L"&Copy"},
    {.id = EditPaste,
     .text = L"Paste",
     .place = Place::Toolbar,
     .group = L"Edit",
     .picture = kPaste,
     .shortcut = {kCtrl, 'V'},
     .hint = L"Paste an image",
     .menu = Menu::Edit,
     .menuText = L"&Paste"},
    {.id = ZoomIn,
     .text = L"Zoom In",
     .place = Place::Toolbar,
     .group = L"Zoom",
     .picture = kZoomIn,
     .shortcut = {0, VK_ADD},
     .hint = L"Zoom in",
     .menu = Menu::View,
     .menuText = L"Zoom &In",
     .more = {{{kCtrl, VK_OEM_PLUS}, {kCtrl | FSHIFT, VK_OEM_PLUS}, {kCtrl, VK_ADD}}}},
    {.id = ZoomOut,
     .text = L"Zoom Out",
     .place = Place::Toolbar,
     .group = L"Zoom",
     .picture = kZoomOut,
     .shortcut = {0, VK_SUBTRACT},
     .hint = L"Zoom out",
     .menu = Menu::View,
     .menuText = L"Zoom &Out",
     .more = {{{kCtrl, VK_OEM_MINUS}, {kCtrl, VK_SUBTRACT}}}},
    {.id = ResizeImage,
     .text = L"Resize",
     .place = Place::Toolbar,
     .group = L"Image Effects",
     .picture = kResize,
     .hint = L"Resize the image",
     .menu = Menu::Image,
     .menuText = L"&Resize..."},
    {.id = RotateImage,
     .text = L"Rotate",
     .place = Place::Toolbar,
     .group = L"Image Effects",
     .picture = kRotate,
     .hint = L"Rotate the image",
     .menu = Menu::Image,
     .menuText = L"R&otate..."},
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
    {.id = LastFilter, .text = L"&Last Filter", .place = Place::FiltersMenu, .shortcut = {kCtrl, 'F'}},
    {.id = ApplyLastFilterToFiles,
     .text = L"&Apply Last Filter to Files...",
     .place = Place::FiltersMenu,
     .shortcut = {kCtrl | FSHIFT, 'F'}},
    {.id = GetMorePluginFilters, .text = L"&Get More Plugin Filters...", .place = Place::FiltersMenu},
    {.id = qvWebsite, .text = L"&quorvane Website", .place = Place::HelpMenu},
    {.id = SupportPages, .text = L"&Support Pages", .place = Place::HelpMenu},
    {.id = AboutPhotoEditor, .text = L"&About Photo Editor...", .place = Place::HelpMenu, .separatorBefore = true},
    {.id = ZoomToFit,
     .text = L"Zoom to Fit",
     .place = Place::KeyOnly,
     .shortcut = {kCtrl, '0'},
     .menu = Menu::View,
     .menuText = L"Zoom to &Fit",
     .more = {{{kCtrl, VK_NUMPAD0}}}},
    // Tab moves between the toolbar and the workspace, so collapsing has
    // the ribbon's usual key instead, and the View drop-down.
    {.id = CollapseToolbar,
     .text = L"Collapse",
     .place = Place::KeyOnly,
     .separatorBefore = true,
     .shortcut = {kCtrl, VK_F1},
     .menu = Menu::View,
     .menuText = L"&Collapse the Toolbar"},
    {.id = NextPane,
     .text = L"Next Pane",
     .place = Place::KeyOnly,
     .shortcut = {0, VK_TAB},
     .more = {{{FSHIFT, VK_TAB}, {0, VK_F6}, {FSHIFT, VK_F6}}}},
};

// The anchors are ids of toolbar rows in the table above, and each letter and each menu appears
// once, as the look-ups return the first match.
const MenuGroup kMenuGroups[] = {
    {Menu::File, L'F', FileOpen},     {Menu::Edit, L'E', EditUndo},   {Menu::View, L'V', ZoomIn},
    {Menu::Image, L'I', ResizeImage}, {Menu::Filters, L'T', Filters}, {Menu::Help, L'H', Help},
};
}  // namespace

std::span<const Command> Commands() { return kCommands; }

// An id without a row gives nullptr, so callers have to check.
const Command *Find(WORD id) {
  for (const Command &c : kCommands)
    if (c.id == id) return &c;
  return nullptr;
}

std::span<const MenuGroup> MenuGroups() { return kMenuGroups; }

// Compared as it is: L'F' finds the File group, L'f' finds none.
const MenuGroup *GroupOfKey(wchar_t key) {
  for (const MenuGroup &g : kMenuGroups)
    if (g.key == key) return &g;
  return nullptr;
}

// Menu::None has no group and gives nullptr.
const MenuGroup *GroupOf(Menu menu) {
  for (const MenuGroup &g : kMenuGroups)
    if (g.menu == menu) return &g;
  return nullptr;
}

std::vector<ACCEL> Shortcuts() {
  std::vector<ACCEL> out;
  // A row yields one entry for each key it has: Zoom In gives four, Help none. Unused places in
  // `more` have key 0 and are passed over. For Redo the flags are FVIRTKEY 1, FSHIFT 4 and
  // FCONTROL 8, together 13.
  for (const Command &c : kCommands) {
    if (c.shortcut.key) out.push_back({BYTE(FVIRTKEY | c.shortcut.modifiers), c.shortcut.key, c.id});
    for (const Shortcut &s : c.more)
      if (s.key) out.push_back({BYTE(FVIRTKEY | s.modifiers), s.key, c.id});
  }
  return out;
}

// The first key in `more` that is not on the keypad wins over the row's own shortcut. Zoom In,
// whose shortcut is the keypad's plus, so shows Ctrl+=, while Zoom to Fit has only the keypad's 0
// in `more` and falls back to Ctrl+0. The result refers into `command`, which must outlive it.
const Shortcut &MenuShortcut(const Command &command) {
  for (const Shortcut &s : command.more)
    if (s.key && s.key != VK_ADD && s.key != VK_SUBTRACT && s.key != VK_NUMPAD0) return s;
  return command.shortcut;
}

// Expects a shortcut that has a key; one with key 0 would get a null character at its end.
std::wstring ShortcutText(const Shortcut &shortcut) {
  std::wstring text;
  if (shortcut.modifiers & FCONTROL) text += L"Ctrl+";
  // Shift with the "=" key is the "+" it types.
  if (shortcut.modifiers & FSHIFT && shortcut.key != VK_OEM_PLUS) text += L"Shift+";
  if (shortcut.modifiers & FALT) text += L"Alt+";
  switch (shortcut.key) {
    case VK_ADD:
      return text + L"numeric keypad +";
    case VK_SUBTRACT:
      return text + L"numeric keypad -";
    case VK_TAB:
      return text + L"Tab";
    case VK_OEM_PLUS:
      // Ctrl with this key reads "Ctrl+=", and with Shift as well "Ctrl++".
      return text + (shortcut.modifiers & FSHIFT ? L"+" : L"=");
    case VK_OEM_MINUS:
      return text + L"-";
    case VK_NUMPAD0:
      return text + L"numeric keypad 0";
    case VK_F1:
    case VK_F6:
      // Function keys are numbered in a row, so VK_F6 - VK_F1 + 1 gives 6. A further function key
      // needs only its case label here.
      return text + L"F" + std::to_wstring(shortcut.key - VK_F1 + 1);
    default:
      // Right for letters and digits alone, whose virtual key codes equal their upper-case
      // characters. Any other key needs a case above: VK_DELETE, for one, has the code of a full
      // stop.
      return text + wchar_t(shortcut.key);
  }
}
}  // namespace cmd
