/*
 * Runs the editor's main window: a frame with a toolbar, a workspace of image windows and a status
 * bar. Toolbar buttons, menu items and shortcuts all arrive as command identifiers, which Execute
 * looks up in one table and runs if they are enabled. Handlers then act on the active image
 * window, and most of them end by bringing the status text up to date. The parts are created after
 * the window itself, and the toolbar goes before it does, so methods that messages can reach early
 * or late test for missing parts first.
 */
#include "MainUnit.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <stdexcept>

#include "AccessKeys.h"
#include "AppTexts.h"
#include "Application.h"
#include "BatchCommand.h"
#include "BusyWork.h"
#include "ChildUnit.h"
#include "CommandTable.h"
#include "EG_ClipboardBitmap32.h"
#include "FileDialogs.h"
#include "FilePaths.h"
#include "Fonts.h"
#include "FrozenDrawing.h"
#include "ImageCommands.h"
#include "ImageFiles.h"
#include "LastFilterSetting.h"
#include "Notices.h"
#include "PixelPool.h"
#include "QVAboutBox.h"
#include "RowProgress.h"
#include "UserSettings.h"
#include "WindowClass.h"
#include "WindowObject.h"
#include "ZoomSteps.h"

namespace {
// Both messages are posted, not sent, so their work runs after the handler that posted them has
// returned.
constexpr UINT kFirstActivation = WM_APP + 1;
constexpr UINT kRefreshStatus = WM_APP + 2;
// The workspace numbers its image windows from here. WM_COMMAND takes every lower identifier for a
// command, so those of commands, plug-in items and recent files must stay below it.
constexpr UINT kFirstChildId = 50000;

// The toolbar's groups and buttons in the order of the command table.
std::vector<TToolbarPager::Group> HomePage() {
  std::vector<TToolbarPager::Group> groups;
  for (const cmd::Command& c : cmd::Commands()) {
    if (c.place != cmd::Place::Toolbar) continue;
    // Only the previous caption is compared, so the commands of a group must stand together in the
    // table: captions A, A, B, A would give three groups.
    if (groups.empty() || lstrcmpW(groups.back().caption, c.group) != 0) groups.push_back({c.group, {}});
    groups.back().buttons.push_back({c.id, c.text, c.picture, c.dropDown});
  }
  return groups;
}

// The member that runs each command of the table, and when it may.
struct Binding {
  WORD id;
  void (TMainForm::*handler)();
  bool (TMainForm::*enabled)() const = nullptr;  // null: always
};

using M = TMainForm;
// The order is free, since BindingOf searches by identifier; of two entries with the same
// identifier only the first would ever run.
const Binding kBindings[] = {
    {cmd::FileOpen, &M::ClickOpenImageFile},
    {cmd::FileSaveAs, &M::ClickSaveImageFile},
    {cmd::RecentFiles, &M::ShowRecentFilesMenu},
    {cmd::EditUndo, &M::ClickUndo},
    {cmd::EditRedo, &M::ClickRedo},
    {cmd::EditCopy, &M::ClickToolButtonCopy},
    {cmd::EditPaste, &M::ClickToolButtonPaste},
    {cmd::ZoomIn, &M::ClickZoomIn},
    {cmd::ZoomOut, &M::ClickZoomOut},
    {cmd::ZoomToFit, &M::ClickZoomToFit},
    {cmd::NextPane, &M::ClickNextPane},
    {cmd::ResizeImage, &M::ClickResizeImage},
    {cmd::RotateImage, &M::ClickRotateImage},
    {cmd::Filters, &M::ShowFiltersMenu},
    {cmd::Help, &M::ShowHelpMenu},
    {cmd::LastFilter, &M::ClickLastFilter, &M::LastFilterEnabled},
    {cmd::ApplyLastFilterToFiles, &M::ClickApplyLastFilterToFiles, &M::BatchEnabled},
    {cmd::GetMorePluginFilters, &M::ClickGetMorePluginFilters},
    {cmd::qvWebsite, &M::ClickqvWebsite},
    {cmd::SupportPages, &M::ClickSupportPages},
    {cmd::AboutPhotoEditor, &M::ClickAbout},
    {cmd::CollapseToolbar, &M::CollapseToolbarExecute},
};

// Null for a command without a handler, which stays disabled.
const Binding* BindingOf(WORD id) {
  for (const Binding& b : kBindings)
    if (b.id == id) return &b;
  return nullptr;
}

// What presses a toolbar button from the keyboard, for screen readers: its
// shortcut, else its drop-down's menu key, else its item in one.
std::wstring KeysOf(const cmd::Command& c) {
  // The first rule that fits wins, so a command with a shortcut never shows its menu letters.
  if (c.shortcut.key) return cmd::ShortcutText(c.shortcut);
  for (const cmd::MenuGroup& g : cmd::MenuGroups())
    if (g.anchor == c.id && c.dropDown) return std::wstring(L"Alt+") + g.key;
  // Another drop-down of a group lists its items in that group's drop-down.
  for (const cmd::MenuGroup& g : cmd::MenuGroups())
    if (c.dropDown && lstrcmpW(cmd::Find(g.anchor)->group, c.group) == 0) return std::wstring(L"Alt+") + g.key;
  // For a group key F and an item whose access key is O this gives "Alt+F, O".
  if (const cmd::MenuGroup* g = c.menuText ? cmd::GroupOf(c.menu) : nullptr)
    if (const wchar_t key = keys::AccessKeyOf(c.menuText)) return std::wstring(L"Alt+") + g->key + L", " + key;
  return {};
}

// An empty path and a folder both count as no file, so Save As asks about replacing only when a
// real file is there.
bool FileExists(const std::wstring& path) {
  const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(app::SystemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

TMainForm::TMainForm(std::vector<std::wstring> commandLineFiles) : FCommandLineFiles(std::move(commandLineFiles)) {
  FIcon = LoadIconW(app::Instance(), L"MAINICON");
  app::RegisterWindowClass({.name = ClassName(),
                            .procedure = &TMainForm::WindowProc,
                            .icon = FIcon,
                            .cursor = LoadCursorW(nullptr, IDC_ARROW),
                            .background = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1)});
  // The design's place and size at the screen's scale, within its work area.
  const int dpi = app::ScreenDpi();
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int width = std::min<int>(ScaledForDpi(kDesignWidth, dpi), work.right - work.left);
  const int height = std::min<int>(ScaledForDpi(kDesignHeight, dpi), work.bottom - work.top);
  // Moves the window left where the wanted place would push it off the work area: with 1000 pixels
  // to use and a width of 950, a wanted 100 becomes 50.
  const int left = std::clamp<int>(ScaledForDpi(100, dpi), work.left, std::max<int>(work.left, work.right - width));
  const int top = std::clamp<int>(ScaledForDpi(100, dpi), work.top, std::max<int>(work.top, work.bottom - height));
  CreateWindowExW(0, ClassName(), L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, left, top, width, height, nullptr,
                  nullptr, app::Instance(), this);
  // WindowProc fills FWindow during the call above from the `this` passed to it, so the handle is
  // tested there and not taken from the result.
  if (!FWindow) throw std::runtime_error("Cannot create the main window.");
  app::SetMainWindow(Handle());
  // A throw leaves the window to FWindow, which unbinds and destroys it
  // before the error box asks for an owner.
  FormCreate();
}

// The window goes first, while the parts its last messages reach are whole.
TMainForm::~TMainForm() { FWindow.reset(); }

// The order matters. The plug-in host and the progress window come first, the two popup menus
// before FMenuKeys, which takes their handles, and FMenuKeys before the recent files, which live
// in its File menu. The command states and the layout come last because they use the toolbar, the
// menus and the status bar together.
void TMainForm::FormCreate() {
  SetUpFilterHost();
  FPluginItems.OnFilterClick = [this](int tag) { FilterItemClick(tag); };
  FPluginItems.OnAboutClick = [this](int tag) { PluginAboutClick(tag); };
  // The null menu means that no menu lists the open image windows.
  CLIENTCREATESTRUCT ccs{nullptr, kFirstChildId};
  FMdiClient = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                               WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0, 0, 0, Handle(),
                               nullptr, app::Instance(), &ccs);
  FStatusBar = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, Handle(),
                               nullptr, app::Instance(), nullptr);
  if (!FMdiClient || !FStatusBar) throw std::runtime_error("Cannot create the main window's parts.");
  FWorkspaceScroller = std::make_unique<TWorkspaceScroller>(FMdiClient);
  // A right edge of -1 stretches the single part to the end of the bar.
  int parts[1] = {-1};
  SendMessageW(FStatusBar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(parts));

  FPager = std::make_unique<TToolbarPager>(Handle(), HomePage());
  FPager->OnCommand = [this](int id, bool byKey) {
    // The tab is no command of the table, so Execute would find no binding for it.
    if (id == TToolbarPager::kTabCommand) {
      CollapseToolbarExecute();
      return;
    }
    // Handlers take no arguments, so the way the button was pressed reaches ShowFiltersMenu,
    // ShowHelpMenu and ShowRecentFilesMenu through this member.
    FDropDownByKey = byKey;
    Execute(WORD(id));
    FDropDownByKey = false;
  };
  FPager->OnLeave = [this] { FocusWorkspace(); };
  for (const cmd::Command& c : cmd::Commands()) {
    if (c.place != cmd::Place::Toolbar) continue;
    std::wstring hint = c.hint;
    if (c.shortcut.key) hint += L" (" + cmd::ShortcutText(c.shortcut) + L")";
    FPager->SetHint(c.id, hint);
    FPager->SetKeys(c.id, KeysOf(c));
  }
  // Gives the active image window only while it is maximised, null otherwise. WM_MDIGETACTIVE
  // returns the window and writes the maximised state through its last parameter.
  FPager->MaximizedChild = [this]() -> HWND {
    BOOL maximized = FALSE;
    HWND active =
        reinterpret_cast<HWND>(SendMessageW(FMdiClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)));
    return maximized ? active : nullptr;
  };

  FIdleMemory = std::make_unique<TIdleMemory>(Handle());
  BuildCommandMenus();
  FMenuKeys = std::make_unique<TMenuKeys>(FFiltersMenu.get(), FHelpMenu.get());
  FMenuKeys->OnOpen = [this](const cmd::MenuGroup& group) { OpenMenuGroup(group, true); };
  FMenuKeys->OnArmed = [this](bool shown) { ShowKeyTips(shown); };
  FRecentFiles = std::make_unique<TRecentFilesMenu>(FMenuKeys->Of(cmd::Menu::File));
  FRecentFiles->OnOpen = [this](const std::wstring& path) {
    LoadImageFile(path);
    UpdateStatusBar();
  };
  std::vector<ACCEL> shortcuts = cmd::Shortcuts();
  FAccelerators.reset(CreateAcceleratorTableW(shortcuts.data(), int(shortcuts.size())));

  // The steps of the start-up proper.
  const std::wstring title = texts::Title();
  SetWindowTextW(Handle(), title.c_str());
  FPager->SetCaption(title);
  app::RegisterHandCursor();
  UpdateCommandStates();
  LayoutChildren();
  UpdateStatusBar();
}

// TFilterRuns is handed the plug-in list, the host and the progress window by reference, so these
// three are created before it and must outlive its use of them. The host's events are only passed
// on: each handler forwards to FFilterRuns.
void TMainForm::SetUpFilterHost() {
  FPluginList = std::make_unique<TPSPluginList>();
  FPSFilterHost = std::make_unique<TPSFilterHost>();
  FProgressForm = std::make_unique<TProgressForm>(Handle());
  FFilterRuns = std::make_unique<TFilterRuns>(Handle(), *FPluginList, *FPSFilterHost, *FProgressForm);
  FFilterRuns->OnRunReturned = [this] { LastFilterAvailable(); };
  TPSFilterHost& host = *FPSFilterHost;
  host.DisplayOutput = false;
  host.ForeColor = 0;
  host.BackColor = 0;
  host.ExecuteLastFilter = false;
  host.FilterCase = 3;
  // Runs record their settings, for a batch to apply them to other files.
  host.Scripting = true;
  // The host's events arrive from inside plug-in calls, whose frames no
  // exception may cross: the host catches at its callback boundary.
  host.OnProgress = [this](TPSFilterHost*, std::int32_t done, std::int32_t total) { FilterHostProgress(done, total); };
  host.OnTestAbort = [this](TPSFilterHost*, bool& abort) { FilterHostTestAbort(abort); };
  host.OnColorServices = [this](TPSFilterHost*, TColorServicesInfo& info) { FilterHostColorServices(info); };
  // Plug-in dialogs are owned by the main window.
  host.SetParentWindow(Handle());
}

// Access keys are given out after the plug-ins' items are in the menus, so that those items get
// theirs too. Both menus are treated, as Build receives both.
void TMainForm::BuildFiltersMenu(const std::vector<std::wstring>& folders, bool recurse) {
  FPluginItems.Build(*FPluginList, FFiltersMenu.get(), FHelpMenu.get(), folders, recurse);
  TMenuKeys::GiveAccessKeys(FFiltersMenu.get());
  TMenuKeys::GiveAccessKeys(FHelpMenu.get());
}

// `index` is the filter's place as FFilterRuns counts it; `repeat` is true when the last filter
// runs again. With no image open the user gets the notice and nothing runs.
void TMainForm::RunFilter(int index, bool repeat) {
  if (TChildForm* child = ImageOrNotice(ActiveChild())) FFilterRuns->Run(*child, index, repeat);
}

// ModifyMenuW sets the item's state from its flags, which here mean enabled, so
// UpdateCommandStates has to follow to grey the item again if there is no last filter. The
// identifier appears twice: once to find the item and once as the one it keeps.
void TMainForm::LastFilterAvailable() {
  ModifyMenuW(
      FFiltersMenu.get(), cmd::LastFilter, MF_BYCOMMAND | MF_STRING, cmd::LastFilter,
      // The access key stays the one of "Last Filter".
      (std::wstring(L"Execute &last filter\t") + cmd::ShortcutText(cmd::Find(cmd::LastFilter)->shortcut)).c_str());
  UpdateCommandStates();
}

bool TMainForm::LastFilterEnabled() const { return FFilterRuns->HasLastFilter(); }
// Execute asks LastFilterEnabled before it comes here, so there is a last filter for the index to
// name.
void TMainForm::ClickLastFilter() { RunFilter(FFilterRuns->LastFilterIndex(), true); }
void TMainForm::PluginAboutClick(int tag) { FFilterRuns->ShowAbout(tag); }
void TMainForm::FilterHostProgress(int done, int total) { FFilterRuns->Progress(done, total); }
void TMainForm::FilterHostTestAbort(bool& abort) { FFilterRuns->TestAbort(abort); }
void TMainForm::FilterHostColorServices(TColorServicesInfo& info) { FFilterRuns->ColorServices(info); }

// Asks the stored settings and not this session's runs, so the command can be enabled right after
// the start. Each refresh of the command states reads the settings again.
bool TMainForm::BatchEnabled() const { return app::RememberedLastFilter().has_value(); }
void TMainForm::ClickApplyLastFilterToFiles() { app::ApplyLastFilterToFiles(Handle()); }

// Fills the menus in table order with the editor's own commands. Both end in a separator, below
// which BuildFiltersMenu later has the plug-ins' items added.
void TMainForm::BuildCommandMenus() {
  FFiltersMenu.reset(CreatePopupMenu());
  FHelpMenu.reset(CreatePopupMenu());
  if (!FFiltersMenu || !FHelpMenu) throw std::runtime_error("Cannot create the main window's menus.");
  for (const cmd::Command& c : cmd::Commands()) {
    HMENU menu = c.place == cmd::Place::FiltersMenu ? FFiltersMenu.get()
                 : c.place == cmd::Place::HelpMenu  ? FHelpMenu.get()
                                                    : nullptr;
    if (!menu) continue;
    if (c.separatorBefore) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    std::wstring text = c.text;
    // The tab character puts the shortcut in the menu's right-hand column.
    if (c.shortcut.key) text += L"\t" + cmd::ShortcutText(c.shortcut);
    AppendMenuW(menu, MF_STRING, c.id, text.c_str());
  }
  // The plug-ins' items follow below a separator.
  AppendMenuW(FFiltersMenu.get(), MF_SEPARATOR, 0, nullptr);
  AppendMenuW(FHelpMenu.get(), MF_SEPARATOR, 0, nullptr);
}

// A command without a binding is disabled; one whose binding has no condition is enabled.
bool TMainForm::CommandEnabled(WORD command) const {
  const Binding* b = BindingOf(command);
  return b && (!b->enabled || (this->*b->enabled)());
}

// Greys or enables each command wherever it is shown. It needs the toolbar and FMenuKeys, so it
// cannot run before FormCreate has made both.
void TMainForm::UpdateCommandStates() {
  for (const cmd::Command& c : cmd::Commands()) {
    const bool enabled = CommandEnabled(c.id);
    const UINT state = MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED);
    switch (c.place) {
      case cmd::Place::Toolbar:
        FPager->SetEnabled(c.id, enabled);
        break;
      case cmd::Place::FiltersMenu:
        EnableMenuItem(FFiltersMenu.get(), c.id, state);
        break;
      case cmd::Place::HelpMenu:
        EnableMenuItem(FHelpMenu.get(), c.id, state);
        break;
      case cmd::Place::KeyOnly:
        break;
    }
    // Whatever its place, a command with a menu text also has an item in a menu opened from the
    // keyboard, and that item carries a state of its own.
    if (c.menu != cmd::Menu::None && c.menuText) EnableMenuItem(FMenuKeys->Of(c.menu), c.id, state);
  }
  CheckMenuItem(FMenuKeys->Of(cmd::Menu::View), cmd::CollapseToolbar,
                MF_BYCOMMAND | (FPager->Collapsed() ? MF_CHECKED : MF_UNCHECKED));
}

// Returns true when the message has been used up and must not be dispatched. The menu keys look
// first, then the workspace's own keys such as Ctrl+F4, and the shortcuts last, so a key wanted by
// an earlier one never reaches a later one.
bool TMainForm::TranslateShortcut(MSG& msg) {
  // The loop can still deliver a message after the window has been destroyed.
  if (!IsWindow(Handle())) return false;
  // Only for the main window and its descendants, not for other top-level windows.
  if (msg.hwnd != Handle() && !IsChild(Handle(), msg.hwnd)) return false;
  if (FMenuKeys->Filter(msg)) return true;
  if (TranslateMDISysAccel(FMdiClient, &msg)) return true;
  return TranslateAcceleratorW(Handle(), FAccelerators.get(), &msg) != 0;
}

void TMainForm::DispatchLoopMessage(MSG& msg) {
  if (TranslateShortcut(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

// Null when no image window is open, and also before FormCreate has made the workspace, so callers
// test the result.
TChildForm* TMainForm::ActiveChild() const {
  if (!FMdiClient) return nullptr;
  return TChildForm::FromHandle(reinterpret_cast<HWND>(SendMessageW(FMdiClient, WM_MDIGETACTIVE, 0, 0)));
}

TImageView* TMainForm::ActiveImageView() const {
  TChildForm* child = ActiveChild();
  return child ? &child->ImgView() : nullptr;
}

// Topmost window first, as GetWindow follows the stacking order. Windows in the workspace that are
// not image windows are left out. The list holds plain pointers and does not follow later openings
// or closings.
std::vector<TChildForm*> TMainForm::Children() const {
  std::vector<TChildForm*> out;
  for (HWND w = GetWindow(FMdiClient, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (TChildForm* child = TChildForm::FromHandle(w)) out.push_back(child);
  return out;
}

std::wstring TMainForm::StatusText() const {
  TImageView* view = ActiveImageView();
  if (!view) return texts::StatusText(false, 0, 0, 1.0f);
  return texts::StatusText(true, view->Bitmap().Width(), view->Bitmap().Height(), view->Scale());
}

void TMainForm::UpdateStatusBar() {
  // Activation can ask for the text before the bar has been created.
  if (!FStatusBar) return;
  const std::wstring text = StatusText();
  SendMessageW(FStatusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

FrameMetrics TMainForm::ReadMetrics() const {
  // The image window's real frame (the system's borders and caption for its
  // style) plus the view's two scroll bars.
  RECT frame = {0, 0, 0, 0};
  // Started from an empty rectangle, the result is the frame alone. With borders of 8 pixels on
  // each side and a bar 17 wide, frameW is 16 + 17 = 33.
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW | WS_CHILD, FALSE, WS_EX_MDICHILD | WS_EX_WINDOWEDGE);
  FrameMetrics m;
  m.frameW = (frame.right - frame.left) + app::SystemMetricFor(Handle(), SM_CXVSCROLL);
  m.frameH = (frame.bottom - frame.top) + app::SystemMetricFor(Handle(), SM_CYHSCROLL);
  RECT status = {0, 0, 0, 0};
  // While the toolbar is collapsed the status bar is hidden and counts as height 0.
  if (IsWindowVisible(FStatusBar)) GetWindowRect(FStatusBar, &status);
  m.chromeH = app::SystemMetricFor(Handle(), SM_CYMENU) + FPager->Height() + (status.bottom - status.top);
  return m;
}

// The height takes in the toolbar and the status bar as well as the workspace, matching
// ReadMetrics, which counts both in chromeH. The two results are meant to be passed on together.
Size2 TMainForm::MainSize() const {
  RECT workspace;
  GetClientRect(FMdiClient, &workspace);
  RECT status = {0, 0, 0, 0};
  if (IsWindowVisible(FStatusBar)) GetWindowRect(FStatusBar, &status);
  return {workspace.right, workspace.bottom + FPager->Height() + (status.bottom - status.top)};
}

// Reads the file completely before it creates a window, so a failure or Esc leaves the workspace
// as it was. The picture goes into the view before the placement is worked out, because the
// placement is computed from the view's bitmap.
void TMainForm::LoadImageFile(const std::wstring& path) {
  const FrameMetrics metrics = ReadMetrics();
  // A file missing, refused or unreadable throws with its name and the
  // reason before any window exists.
  app::ImageFileExtras extras;
  TBitmap32 image;
  try {
    app::RunBusy(*FProgressForm, L"Opening " + texts::FileNameOnly(path) + L"...", true,
                 [&] { image = app::ReadImageFile(path, &extras); });
  } catch (const app::TStopped&) {
    return;  // Esc: the user knows why nothing opened
  }
  {
    FrozenDrawing frozen(FMdiClient);
    TChildForm* child = CreateImageWindow(texts::FileNameOnly(path));
    child->SetFilePath(path);
    TImageView& view = child->ImgView();
    view.Bitmap() = std::move(image);
    view.SetColourProfile(extras.iccProfile);
    const OpenPlacement placement =
        PlaceOpenedImage({view.Bitmap().Width(), view.Bitmap().Height()}, MainSize(), metrics);
    view.SetScale(placement.scale);
    // Giving a maximised window a size of its own would upset its maximised state, so it keeps the
    // one it has.
    if (!IsZoomed(child->Handle()))
      SetWindowPos(child->Handle(), nullptr, 0, 0, placement.window.width, placement.window.height, SWP_NOZORDER);
    child->SetUndoBase();
    child->SetMetadata(app::KeptMetadata(extras));
  }
  // Only reached once the picture is in its window, so a file that failed to open does not enter
  // the list. The notice comes after the block above has ended, when drawing is no longer frozen.
  app::AddRecentFile(path);
  // Said once, over the opened first page, so that the user knows the rest
  // of the file is not in the window (nor in what Save As writes).
  if (extras.frames > 1)
    app::ShowNotice(Handle(), texts::FirstPageNotice(path, extras.frames, extras.pages), L"Photo Editor");
}

// Sizes the active image window to its picture at the current scale. Callers set the scale or
// change the picture first, as both are read here. Minimised and maximised windows are left alone.
void TMainForm::FitActiveWindow() {
  TChildForm* child = ActiveChild();
  if (!child || IsIconic(child->Handle()) || IsZoomed(child->Handle())) return;
  const TBitmap32& image = child->ImgView().Bitmap();
  const Size2 size =
      FitWindowToImage({image.Width(), image.Height()}, child->ImgView().Scale(), MainSize(), ReadMetrics());
  // A window that would run past the workspace's edges moves back inside,
  // so its caption, close button and scroll bars stay within reach.
  RECT now;
  // GetWindowRect answers in screen coordinates, whereas SetWindowPos places a child window in
  // those of its parent, so both corners are converted.
  GetWindowRect(child->Handle(), &now);
  MapWindowPoints(nullptr, FMdiClient, reinterpret_cast<POINT*>(&now), 2);
  RECT workspace;
  GetClientRect(FMdiClient, &workspace);
  const Point2 at = KeepInside({now.left, now.top}, size, {workspace.right, workspace.bottom});
  FrozenDrawing frozen(child->Handle());
  SetWindowPos(child->Handle(), nullptr, at.x, at.y, size.width, size.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Passes an existing window through and otherwise tells the user why nothing happens. The null it
// then returns lets a caller ask and test in one condition.
TChildForm* TMainForm::ImageOrNotice(TChildForm* child) {
  if (child) return child;
  app::ShowNotice(Handle(), L"You must have an image open first.", L"Sorry");
  UpdateStatusBar();
  return nullptr;
}

void TMainForm::ClickOpenImageFile() {
  if (auto path = app::AskOpenImageFile(Handle())) LoadImageFile(*path);
  UpdateStatusBar();
}

void TMainForm::ClickSaveImageFile() { SaveImageOf(ActiveChild()); }

// Returns true only when the file has been written. A cancelled dialog, a refused replacement and
// Esc give false, while a failed write throws. The Save As command ignores the result; an image
// window gets it through its OnSave event.
bool TMainForm::SaveImageOf(TChildForm* child) {
  if (!ImageOrNotice(child)) return false;
  // A copy, as is the metadata below, so what is written does not depend on the window while the
  // work runs.
  const TBitmap32 image = child->ImgView().Bitmap();
  const auto path = app::AskSaveImageFile(Handle(), image, child->FilePath(), !child->Metadata().Empty());
  bool written = false;
  if (path) {
    // The question is asked only for a file that exists, since && stops at the first false.
    const bool replaceRefused =
        FileExists(*path) && app::AskQuestion(Handle(), texts::ReplaceQuestion(*path), L"Save As", MB_YESNO) != IDYES;
    if (!replaceRefused) {
      const int quality = app::JpegQuality();
      const PhotoMetadata kept = child->Metadata();
      try {
        app::RunBusy(*FProgressForm, L"Saving " + texts::FileNameOnly(*path) + L"...", true,
                     [&] { app::WriteImageFile(*path, image, quality, kept); });
        written = true;
        app::AddRecentFile(*path);
      } catch (const app::TStopped&) {
        // Esc: the target stays as it was, and a close that asked for this
        // save stays open.
      }
    }
  }
  UpdateStatusBar();
  return written;
}

void TMainForm::ClickUndo() {
  if (TChildForm* child = ActiveChild()) {
    if (child->Undo().CanUndo()) {
      child->UndoStep();
      // A step can bring back a picture of another size, for instance after a rotation, so the
      // window is fitted again.
      FitActiveWindow();
    } else {
      app::ShowNotice(Handle(), L"There is nothing to undo.", L"Sorry!");
    }
  }
  UpdateStatusBar();
}

void TMainForm::ClickRedo() {
  if (TChildForm* child = ActiveChild()) {
    if (child->Undo().CanRedo()) {
      child->RedoStep();
      FitActiveWindow();
    } else {
      app::ShowNotice(Handle(), L"There is nothing to redo.", L"Sorry!");
    }
  }
  UpdateStatusBar();
}

void TMainForm::ClickZoomIn() {
  if (TImageView* view = ActiveImageView()) {
    // The scale goes in first because FitActiveWindow sizes the window by the view's new scale.
    view->SetScale(ZoomInStep(view->Scale()));
    FitActiveWindow();
  }
  UpdateStatusBar();
}

void TMainForm::ClickZoomOut() {
  if (TImageView* view = ActiveImageView()) {
    view->SetScale(ZoomOutStep(view->Scale()));
    FitActiveWindow();
  }
  UpdateStatusBar();
}

void TMainForm::ClickZoomToFit() {
  if (TImageView* view = ActiveImageView()) {
    const TBitmap32& image = view->Bitmap();
    view->SetScale(FitScale({image.Width(), image.Height()}, MainSize(), ReadMetrics()));
    FitActiveWindow();
  }
  UpdateStatusBar();
}

// With no image open the workspace itself takes the focus. TranslateShortcut accepts messages for
// the main window and its descendants only, so the shortcuts keep working this way.
void TMainForm::FocusWorkspace() {
  if (TChildForm* child = ActiveChild())
    SetFocus(child->Handle());
  else
    SetFocus(FMdiClient);
}

void TMainForm::ClickNextPane() {
  // Two panes: the toolbar and the workspace; neither collapses.
  if (GetFocus() == FPager->Handle())
    FocusWorkspace();
  else
    SetFocus(FPager->Handle());
}

void TMainForm::ClickResizeImage() {
  if (TChildForm* child = ImageOrNotice(ActiveChild()))
    app::ResizeImage(Handle(), *child, [this] { FitActiveWindow(); });
  UpdateStatusBar();
}

void TMainForm::ClickRotateImage() {
  if (TChildForm* child = ImageOrNotice(ActiveChild()))
    app::RotateImage(Handle(), *child, [this] { FitActiveWindow(); });
  UpdateStatusBar();
}

void TMainForm::ClickToolButtonCopy() {
  if (TImageView* view = ActiveImageView()) app::CopyBitmap32ToClipboard(view->Bitmap(), Handle());
  UpdateStatusBar();
}

void TMainForm::ClickToolButtonPaste() {
  if (std::optional<TBitmap32> image = app::ClipboardImageOrNotice(Handle())) {
    const FrozenDrawing frozen(FMdiClient);
    // The system's default place and scale 1, unlike an opened file.
    TChildForm* child = CreateImageWindow(L"Untitled Image");
    child->ImgView().Bitmap() = std::move(*image);
    child->ResetUndo();
    child->SetUndoBase();
    FitActiveWindow();
  }
  UpdateStatusBar();
}

void TMainForm::OpenWebPage(const std::wstring& address) {
  ShellExecuteW(Handle(), L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TMainForm::ClickqvWebsite() { OpenWebPage(texts::HomePageAddress()); }
void TMainForm::ClickSupportPages() { OpenWebPage(texts::SupportPagesAddress()); }
void TMainForm::ClickGetMorePluginFilters() { OpenWebPage(texts::MorePluginsAddress()); }

void TMainForm::ClickAbout() { app::ShowAbout(Handle(), L"About Photo Editor", texts::AboutText()); }

// The status bar's visibility serves as the state: both parts are hidden and shown together, and
// no separate flag is kept here. The layout is done afterwards because it reads the new heights,
// and the command states because the View menu has a check mark for this.
void TMainForm::CollapseToolbarExecute() {
  if (IsWindowVisible(FStatusBar)) {
    ShowWindow(FStatusBar, SW_HIDE);
    FPager->SetCollapsed(true);
  } else {
    FPager->SetCollapsed(false);
    ShowWindow(FStatusBar, SW_SHOW);
  }
  LayoutChildren();
  UpdateCommandStates();
}

// Shows one group's menu and then, as long as the user steps sideways, its neighbours. Track
// returns 0 when the user is done and otherwise the step to the next group, so the loop ends only
// through that return.
void TMainForm::OpenMenuGroup(const cmd::MenuGroup& first, bool byKey) {
  FMenuKeys->Disarm();
  const cmd::MenuGroup* group = &first;
  for (;;) {
    RECT r = FPager->ButtonRect(group->anchor);
    // Collapsed, the drop-downs open below the tab row.
    POINT p{r.left, r.bottom};
    if (IsRectEmpty(&r)) p = {0, FPager->Height()};
    ClientToScreen(FPager->Handle(), &p);
    // Done anew before each menu is shown, as conditions such as the remembered filter can have
    // changed since the last refresh.
    UpdateCommandStates();
    if (group->menu == cmd::Menu::File) FRecentFiles->Refresh();
    const int step = TMenuKeys::Track(FMenuKeys->Of(group->menu), p, Handle(), byKey);
    if (step == 0) return;
    group = &TMenuKeys::Neighbour(*group, step);
  }
}

void TMainForm::ShowKeyTips(bool shown) {
  std::vector<TToolbarPager::KeyTip> tips;
  // Without this the list stays empty, which takes the shown tips away.
  if (shown)
    for (const cmd::MenuGroup& g : cmd::MenuGroups()) tips.push_back({g.anchor, g.key});
  FPager->SetKeyTips(std::move(tips));
}

void TMainForm::ShowFiltersMenu() { OpenMenuGroup(*cmd::GroupOf(cmd::Menu::Filters), FDropDownByKey); }
void TMainForm::ShowHelpMenu() { OpenMenuGroup(*cmd::GroupOf(cmd::Menu::Help), FDropDownByKey); }
// This menu belongs to a button and not to a group, so the step that Track returns is not followed
// and no neighbour opens.
void TMainForm::ShowRecentFilesMenu() {
  FRecentFiles->Refresh();
  RECT r = FPager->ButtonRect(cmd::RecentFiles);
  POINT p{r.left, r.bottom};
  ClientToScreen(FPager->Handle(), &p);
  TMenuKeys::Track(FRecentFiles->Menu(), p, Handle(), FDropDownByKey);
}

// CommandEnabled is false for a command without a binding, so the lookup that follows it cannot
// give null.
void TMainForm::Execute(WORD command) {
  // Shortcuts of disabled commands arrive here too.
  if (CommandEnabled(command)) (this->*BindingOf(command)->handler)();
}

// Stacks the toolbar, the workspace and the status bar. In a client area 900 high, with a toolbar
// of 120 and a status bar of 22, the workspace gets 900 - 120 - 22 = 758. The max keeps its height
// from going negative in a very low window.
void TMainForm::LayoutChildren() {
  // True before FormCreate has made the toolbar and again after WM_DESTROY has removed it.
  if (!FPager) return;
  RECT client;
  GetClientRect(Handle(), &client);
  const int pagerHeight = FPager->Height();
  MoveWindow(FPager->Handle(), 0, 0, client.right, pagerHeight, TRUE);
  int statusHeight = 0;
  if (IsWindowVisible(FStatusBar)) {
    // On WM_SIZE a status bar places itself along the bottom of its parent, whatever the
    // parameters say.
    SendMessageW(FStatusBar, WM_SIZE, 0, 0);
    // The bar keeps what it drew; its size grip moves with the right edge.
    InvalidateRect(FStatusBar, nullptr, TRUE);
    RECT status;
    GetWindowRect(FStatusBar, &status);
    statusHeight = status.bottom - status.top;
  }
  MoveWindow(FMdiClient, 0, pagerHeight, client.right, std::max<LONG>(0, client.bottom - pagerHeight - statusHeight),
             TRUE);
}

void TMainForm::WMDropFiles(HDROP drop) {
  // A destructor frees the drop handle however the method is left, by an exception too.
  struct Release {
    HDROP d;
    ~Release() { DragFinish(d); }
  } release{drop};
  // This index asks for the number of files instead of a name.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    // The reported length leaves out the closing null, which the call still writes: for C:\a.png
    // it is 8, so the buffer takes 9 characters and is cut back to 8 afterwards.
    std::wstring path(length + 1, L'\0');
    DragQueryFileW(drop, i, path.data(), length + 1);
    path.resize(length);
    // One file's message does not keep the others from opening.
    app::Guarded([&] { LoadImageFile(path); });
  }
  // The new windows' sizes are known only now.
  UpdateStatusBar();
}

// Runs at each activation, but the message for the first one is posted once.
void TMainForm::FormActivate() {
  DragAcceptFiles(Handle(), TRUE);
  if (!FActivatedOnce) {
    FActivatedOnce = true;
    // Sized, maximised and the file opened once the activation is complete.
    PostMessageW(Handle(), kFirstActivation, 0, 0);
  }
  UpdateStatusBar();
}

// Sets the place the window returns to when restored, shows it maximised and then opens the files
// of the command line. This order lets LoadImageFile measure a workspace that has its final size.
void TMainForm::FirstActivation() {
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int workW = work.right - work.left, workH = work.bottom - work.top;
  // The restored width, even where the window manager has already
  // stretched or maximised the window by the time this message arrives.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  GetWindowPlacement(Handle(), &placement);
  const int width = placement.rcNormalPosition.right - placement.rcNormalPosition.left;
  // A work area 1000 high gives a height of 940 and a top of 30.
  const int height = workH * 94 / 100;
  const int top = std::max(0, (workH - height) / 2);
  const int left = std::max(0, (workW - width) / 2);
  // A window placement is counted from the work area's corner and not from the screen's, so
  // work.left and work.top are not added.
  placement.rcNormalPosition = {left, top, left + width, top + height};
  placement.showCmd = SW_SHOWMAXIMIZED;
  SetWindowPlacement(Handle(), &placement);
  // One file's message does not keep the others from opening.
  for (const std::wstring& path : FCommandLineFiles) app::Guarded([&] { LoadImageFile(path); });
  UpdateStatusBar();
}

// Asks all image windows before anything is destroyed, so a single refusal leaves the main window
// and the workspace open.
void TMainForm::FormCloseQueryAndClose() {
  for (TChildForm* child : Children())
    if (!child->FormCloseQuery()) return;
  DragAcceptFiles(Handle(), FALSE);  // FormClose
  // Not FWindow.reset(): the window's last messages must still reach this
  // form, which leaves the program's loop at WM_DESTROY.
  DestroyWindow(Handle());
}

// Ties a new image window to this form through its events. The caller fills in the picture, and
// the handlers hold `this`, so the form must outlive the window's use of them.
TChildForm* TMainForm::CreateImageWindow(const std::wstring& caption) {
  TChildFormEvents events;
  events.OnMouseWheel = [this](int delta) {
    if (delta > 0)
      ClickZoomIn();
    else if (delta < 0)
      ClickZoomOut();
  };
  events.OnShown = [this] { UpdateStatusBar(); };
  // The pager shows a maximised image window's buttons.
  events.OnSized = [this] {
    if (FPager) InvalidateRect(FPager->Handle(), nullptr, FALSE);
  };
  events.OnSave = [this](TChildForm* form) { return SaveImageOf(form); };
  events.OnClosed = [this] {
    // Image windows also close while the main window is going, hence the test. Posting lets the
    // closing finish before the status text is read.
    if (IsWindow(Handle())) PostMessageW(Handle(), kRefreshStatus, 0, 0);
  };
  return TChildForm::Create(FMdiClient, caption, std::move(events));
}

LRESULT CALLBACK TMainForm::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Error boxes must not look for a gone owner, however the window ends.
  if (msg == WM_NCDESTROY && app::MainWindow() == hwnd) app::SetMainWindow(nullptr);
  auto* self = app::WindowObject(hwnd, msg, lp, &TMainForm::FWindow);
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  // The last message skips HandleMessage and uses the handle it came with, with no workspace to
  // pass on.
  if (msg == WM_NCDESTROY) return DefFrameProcW(hwnd, nullptr, msg, wp, lp);
  return app::GuardedResult([&] { return self->HandleMessage(msg, wp, lp); });
}

// A break leads to DefFrameProcW, which does the frame's own part of the work; a return keeps the
// message from it.
LRESULT TMainForm::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      LayoutChildren();
      return 0;  // the workspace is placed here, not by the default frame handling
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      // Scaled, though never past the screen's work area.
      const int dpi = app::DpiOf(Handle());
      MONITORINFO monitor{};
      monitor.cbSize = sizeof(monitor);
      GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
      const RECT& work = monitor.rcWork;
      info->ptMinTrackSize = {std::min<LONG>(ScaledForDpi(kDesignWidth, dpi), work.right - work.left),
                              std::min<LONG>(ScaledForDpi(kMinHeight, dpi), work.bottom - work.top)};
      return 0;
    }
    case WM_DPICHANGED: {
      // Moved to a screen of another scale: the toolbar drawn for it, the
      // window at the size the system suggests.
      FPager->SetDpi(HIWORD(wp));
      const RECT& r = *reinterpret_cast<const RECT*>(lp);
      SetWindowPos(Handle(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
      LayoutChildren();
      return 0;
    }
    case WM_ACTIVATE:
      // The menu keys can be missing here, because activation does not wait for FormCreate.
      if (LOWORD(wp) != WA_INACTIVE)
        FormActivate();
      else if (FMenuKeys)
        FMenuKeys->Disarm();
      break;
    case kFirstActivation:
      FirstActivation();
      return 0;
    case kRefreshStatus:
      UpdateStatusBar();
      InvalidateRect(FPager->Handle(), nullptr, FALSE);
      return 0;
    case WM_COMMAND:
      // Menus and shortcuts leave lp at 0, while controls put their handle there. Plug-in items
      // and recent files are asked first and say whether the identifier was theirs. Identifiers
      // from kFirstChildId on go to the default handling, which activates image windows.
      if (lp == 0 && LOWORD(wp) < kFirstChildId) {
        if (!FPluginItems.Execute(LOWORD(wp)) && !(FRecentFiles && FRecentFiles->Execute(LOWORD(wp))))
          Execute(LOWORD(wp));
        return 0;
      }
      break;
    case WM_DROPFILES:
      // Comes first, since WMDropFiles frees the drop handle before it returns.
      DefFrameProcW(Handle(), FMdiClient, msg, wp, lp);
      WMDropFiles(reinterpret_cast<HDROP>(wp));
      return 0;
    case WM_SETCURSOR:
      if (app::ApplyOverrideCursor()) return TRUE;
      break;
    case WM_TIMER:
      if (wp == TIdleMemory::kTimerId && FIdleMemory) {
        FIdleMemory->Tick();
        return 0;
      }
      break;
    case WM_COMPACTING:  // the system is short of memory
      pixelpool::Trim();
      break;
    case WM_CLOSE:
      FormCloseQueryAndClose();
      return 0;
    case WM_DESTROY:
      // Removed while the main window still exists; later layouts and size events then find no
      // toolbar and do nothing.
      FPager.reset();
      if (QuitOnDestroy) PostQuitMessage(0);
      break;
  }
  return DefFrameProcW(Handle(), FMdiClient, msg, wp, lp);
}
