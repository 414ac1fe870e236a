// The editor's main window: a multi-document frame with the toolbar pager,
// the status bar and the commands that act on the active image window.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "FilterRuns.h"
#include "FiltersMenu.h"
#include "IdleMemory.h"
#include "MenuKeys.h"
#include "OwnedHandles.h"
#include "PSFilterHost.h"
#include "PSPIPL.h"
#include "ProgressUnit.h"
#include "RecentFilesMenu.h"
#include "ToolbarPager.h"
#include "WindowSizing.h"
#include "WorkspaceScrolling.h"

class TChildForm;
class TImageView;

class TMainForm {
 public:
  // FormCreate: creates the window hidden. `commandLineFiles` open at the
  // first activation, each in a window of its own.
  explicit TMainForm(std::vector<std::wstring> commandLineFiles = {});
  ~TMainForm();
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  HWND Handle() const { return FWindow.get(); }
  HWND MdiClient() const { return FMdiClient; }
  HWND StatusBar() const { return FStatusBar; }
  TToolbarPager& Pager() { return *FPager; }
  HMENU FiltersMenu() const { return FFiltersMenu.get(); }
  HMENU HelpMenu() const { return FHelpMenu.get(); }
  HMENU RecentFilesMenu() const { return FRecentFiles->Menu(); }
  // The drop-downs of the menu keys (Alt+F, Alt+E...); File's may carry
  // entries of its own beyond the command table.
  TMenuKeys& MenuKeys() { return *FMenuKeys; }
  // Posts the quit message when the window is destroyed (the program's loop).
  bool QuitOnDestroy = false;

  // Keyboard shortcuts and the workspace's own keys; true when `msg` was used.
  bool TranslateShortcut(MSG& msg);
  // One message of the program's loop: the menu keys and shortcuts first,
  // then translated and dispatched.
  void DispatchLoopMessage(MSG& msg);

  // Fills the catalogue from the plug-in folders and appends one Filters
  // item and one About item per chosen module; called once at start-up.
  void BuildFiltersMenu(const std::vector<std::wstring>& folders, bool recurse);
  TPSPluginList& PluginList() { return *FPluginList; }
  TPSFilterHost& PSFilterHost() { return *FPSFilterHost; }
  TProgressForm& ProgressForm() { return *FProgressForm; }

  TChildForm* ActiveChild() const;
  TImageView* ActiveImageView() const;
  std::vector<TChildForm*> Children() const;

  // Commands.
  void ClickOpenImageFile();
  void ClickSaveImageFile();
  void ClickUndo();
  void ClickRedo();
  void ClickZoomIn();
  void ClickZoomOut();
  void ClickZoomToFit();
  // Tab: the keyboard goes from the workspace to the toolbar and back.
  void ClickNextPane();
  void FocusWorkspace();
  void ClickResizeImage();
  void ClickRotateImage();
  void ClickToolButtonCopy();
  void ClickToolButtonPaste();
  void ClickqvWebsite();
  void ClickSupportPages();
  void ClickGetMorePluginFilters();
  void ClickAbout();
  void CollapseToolbarExecute();
  void ShowFiltersMenu();
  void ShowHelpMenu();
  // The recent-files drop-down of the File group, filled afresh.
  void ShowRecentFilesMenu();
  void ClickLastFilter();
  bool LastFilterEnabled() const;
  int LastFilterIndex() const { return FFilterRuns->LastFilterIndex(); }  // once enabled
  // Runs catalogue entry `index` on the active image; `repeat` reuses the
  // previous run's parameters without the plug-in's dialog.
  void RunFilter(int index, bool repeat);
  // Applies the remembered last filter to files the user picks; enabled
  // while a filter with recorded settings is remembered.
  void ClickApplyLastFilterToFiles();
  bool BatchEnabled() const;
  void FilterItemClick(int tag) { RunFilter(tag, false); }
  void PluginAboutClick(int tag);
  // The host component's events.
  void FilterHostProgress(int done, int total);
  void FilterHostTestAbort(bool& abort);
  void FilterHostColorServices(TColorServicesInfo& info);
  // Runs a command of the command table when it is enabled.
  void Execute(WORD command);
  bool CommandEnabled(WORD command) const;
  // Enables and disables the toolbar buttons and menu items by the table.
  void UpdateCommandStates();

  // Opens the file in a new image window; throws with the file's name and
  // the reason when it cannot (a file missing, a path not reached).
  void LoadImageFile(const std::wstring& path);
  // Save As for one image window (the active one, or one being closed);
  // true when the file was written.
  bool SaveImageOf(TChildForm* child);
  void FitActiveWindow();
  void UpdateStatusBar();
  std::wstring StatusText() const;
  bool ToolbarCollapsed() const { return !IsWindowVisible(FStatusBar); }
  FrameMetrics ReadMetrics() const;
  // The main window's size as the sizing rules see it: the workspace plus
  // the pager and the status bar.
  Size2 MainSize() const;

  static constexpr int kDesignWidth = 755;
  static constexpr int kDesignHeight = 499;
  static constexpr int kMinHeight = 350;
  static const wchar_t* ClassName() { return L"QVMainForm"; }

 private:
  static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  void FormCreate();
  void FormActivate();
  void FirstActivation();
  void FormCloseQueryAndClose();
  void BuildCommandMenus();
  void SetUpFilterHost();
  // Shows that a filter has run: the Last Filter item's caption and state.
  void LastFilterAvailable();
  TChildForm* CreateImageWindow(const std::wstring& caption);
  void LayoutChildren();
  void WMDropFiles(HDROP drop);
  // Opens a menu group's drop-down below its toolbar button, and from the
  // keyboard its neighbours as the user goes left and right.
  void OpenMenuGroup(const cmd::MenuGroup& group, bool byKey);
  void ShowKeyTips(bool shown);
  void OpenWebPage(const std::wstring& address);
  // The image window a command works on, or a notice that it needs one.
  TChildForm* ImageOrNotice(TChildForm* child);

  HWND FMdiClient = nullptr;
  std::unique_ptr<TWorkspaceScroller> FWorkspaceScroller;
  HWND FStatusBar = nullptr;
  OwnedAccelerators FAccelerators;
  OwnedMenu FFiltersMenu;
  OwnedMenu FHelpMenu;
  std::unique_ptr<TMenuKeys> FMenuKeys;
  bool FDropDownByKey = false;  // the toolbar's drop-down button was pressed from the keyboard
  HICON FIcon = nullptr;
  std::unique_ptr<TToolbarPager> FPager;
  std::vector<std::wstring> FCommandLineFiles;
  std::unique_ptr<TPSPluginList> FPluginList;
  std::unique_ptr<TPSFilterHost> FPSFilterHost;
  std::unique_ptr<TProgressForm> FProgressForm;
  std::unique_ptr<TFilterRuns> FFilterRuns;
  std::unique_ptr<TIdleMemory> FIdleMemory;
  TPluginMenuItems FPluginItems;
  std::unique_ptr<TRecentFilesMenu> FRecentFiles;
  bool FActivatedOnce = false;
  // Last, so that a constructor's throw destroys the window before the rest.
  OwnedWindow FWindow;
};
