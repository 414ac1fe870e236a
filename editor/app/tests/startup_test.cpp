// Start-up: plug-in folders from the registry and the program folder, the
// about box, the program's resources.
#include <algorithm>

#include "AllocationLimit.h"
#include "Application.h"
#include "CommandTable.h"
#include "EditorFixture.h"
#include "QVAboutBox.h"
#include "StartUp.h"

namespace {
// Maker subkeys in this prefix's registry for the length of one test.
class MakerKeys {
 public:
  MakerKeys() = default;
  // Deletes the whole quorvane tree and not just the subkeys that Add made. As a destructor it
  // also runs when a failed ASSERT leaves the test early, so later tests don't find these folders.
  ~MakerKeys() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\quorvane"); }
  // A null installPath makes the subkey without an "InstallPath" value. A failed ASSERT here
  // returns from Add alone and the calling test goes on, so its later count of folders would fail
  // as well.
  void Add(const std::wstring& name, const wchar_t* installPath) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (L"SOFTWARE\\quorvane\\" + name).c_str(), 0, nullptr, 0, KEY_WRITE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The registry wants the size in bytes with the closing null counted: L"C:\\Plugins\\Rivel"
    // has 16 characters, so (16 + 1) * 2 = 34 bytes are stored.
    if (installPath)
      RegSetValueExW(key, L"InstallPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(installPath),
                     DWORD((lstrlenW(installPath) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
};
}  // namespace

TEST_F(EditorTest, FoldersComeFromMakerSubkeysThenSubfoldersThenTheProgramFolder) {
  // Keys already in the prefix would add entries and shift the fixed indices checked below.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\quorvane");
  MakerKeys keys;
  // Added out of alphabetical order on purpose: the result must follow the registry's enumeration,
  // not the order of creation.
  keys.Add(L"Rivelstrand", L"C:\\Plugins\\Rivel");
  keys.Add(L"Alpha", L"C:\\Plugins\\Alpha");
  keys.Add(L"NoPath", nullptr);
  // sub1 and hidden should be collected, while sub1\deeper should not, since the search goes one
  // level down. The hidden attribute must not keep a folder out.
  CreateDirectoryW(PathOf(L"sub1").c_str(), nullptr);
  CreateDirectoryW(PathOf(L"sub1\\deeper").c_str(), nullptr);
  CreateDirectoryW(PathOf(L"hidden").c_str(), nullptr);
  SetFileAttributesW(PathOf(L"hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
  MakeImage(L"file.png", 2, 2);  // files are not folders

  // Six entries are expected: three from the maker subkeys, two direct subfolders, then the
  // program folder itself.
  const std::vector<std::wstring> folders = app::CollectPluginFolders(FFolder);
  // The registry's enumeration order is alphabetical.
  ASSERT_EQ(folders.size(), 6u);
  EXPECT_EQ(folders[0], L"C:\\Plugins\\Alpha");
  EXPECT_EQ(folders[1], L"");  // a subkey without "InstallPath"
  EXPECT_EQ(folders[2], L"C:\\Plugins\\Rivel");
  // The order of the two subfolders is left to the file system, so entries 3 and 4 are sorted
  // before comparing. Their place between the registry's folders and the program folder is still
  // checked.
  std::vector<std::wstring> subfolders(folders.begin() + 3, folders.begin() + 5);
  std::sort(subfolders.begin(), subfolders.end());
  EXPECT_EQ(subfolders[0], PathOf(L"hidden"));
  EXPECT_EQ(subfolders[1], PathOf(L"sub1"));
  EXPECT_EQ(folders[5], FFolder);

  // RemoveDirectoryW refuses a folder that isn't empty, so the inner folder goes first.
  RemoveDirectoryW(PathOf(L"sub1\\deeper").c_str());
  RemoveDirectoryW(PathOf(L"sub1").c_str());
  SetFileAttributesW(PathOf(L"hidden").c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryW(PathOf(L"hidden").c_str());
}

TEST_F(EditorTest, WithoutMakerKeyOnlyTheProgramFolderAndItsSubfolders) {
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\quorvane");
  EXPECT_TRUE(app::RegistryInstallFolders().empty());
  // The folder is passed with a trailing backslash and must come back spelled the same way. With
  // no subfolders and no maker key it is the single entry.
  const auto folders = app::CollectPluginFolders(FFolder + L"\\");
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0], FFolder + L"\\");
}

TEST(StartUp, SubfoldersOfAMissingFolderAreNone) { EXPECT_TRUE(app::GetSubfolders(L"C:\\no\\such\\folder").empty()); }

TEST(StartUp, ProgramFolderHoldsTheTestProgram) {
  const std::wstring folder = app::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), L'\\');
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // rfind from position 0 tests for a prefix: the test program's own path must start with the
  // folder followed by a backslash.
  EXPECT_EQ(std::wstring(self).rfind(folder + L"\\", 0), 0u);
}

TEST(Resources, HandCursorAndPicturesAreInTheProgram) {
  EXPECT_NE(LoadCursorW(GetModuleHandleW(nullptr), L"DRAGHAND"), nullptr);
  // LR_CREATEDIBSECTION keeps the bitmap in the resource's own colour depth instead of converting
  // it to the display's, so the check for 32 bits below speaks about the resource.
  HBITMAP strip = static_cast<HBITMAP>(
      LoadImageW(GetModuleHandleW(nullptr), L"TOOLBARPICTURES", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(strip, nullptr);
  BITMAP info;
  GetObjectW(strip, sizeof(info), &info);
  EXPECT_EQ(info.bmHeight, 32);
  EXPECT_EQ(info.bmWidth, 32 * 13);  // one picture per toolbar button
  EXPECT_EQ(info.bmBitsPixel, 32);
  // A bitmap loaded without LR_SHARED belongs to the caller. The cursor and the icon come from
  // LoadCursorW and LoadIconW, which return shared handles that are not destroyed.
  DeleteObject(strip);
  EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"), nullptr);
}

TEST_F(EditorTest, AboutBoxShowsTheTextWithoutCaptionBarAndClosesWithEnter) {
  StartEditor();
  // The script must exist before the command runs: the box is modal, so Execute comes back after
  // the key press has closed it.
  ModalScript script({ModalScript::KeyPress(VK_RETURN)});
  script.AlsoAnswer(app::AboutBoxClassName());
  FMain->Execute(cmd::AboutPhotoEditor);
  ASSERT_EQ(script.Seen().size(), 1u);
  const SeenBox& box = script.Seen()[0];
  EXPECT_EQ(box.caption, L"About Photo Editor");
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together. Masking with it and finding WS_DLGFRAME
  // alone shows that the border bit, and with it the caption bar, is absent.
  EXPECT_EQ(box.style & WS_CAPTION, WS_DLGFRAME);  // a frame, no caption bar
  EXPECT_EQ(box.text.rfind(L"quorvane Photo Editor, Version 1.05\r\n\r\n", 0), 0u);
  EXPECT_NE(box.text.find(L"\r\nAll Rights Reserved.\r\n\r\n"), std::wstring::npos);
  // A modal box disables its owner while it is open, so the main window must accept input again
  // afterwards.
  EXPECT_TRUE(IsWindowEnabled(FMain->Handle()));
}

TEST_F(EditorTest, AboutBoxClosesWhenItsLabelIsClicked) {
  StartEditor();
  ModalScript script({[](HWND box) {
    HWND label = GetDlgItem(box, app::kAboutLabelId);
    // Imitates the notice a static control sends its parent when clicked. It is posted, so the box
    // handles it from its own message loop after this action has returned.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(app::kAboutLabelId, STN_CLICKED), LPARAM(label));
  }});
  script.AlsoAnswer(app::AboutBoxClassName());
  FMain->ClickAbout();
  EXPECT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(FindWindowW(app::AboutBoxClassName(), nullptr), nullptr);
}

TEST_F(EditorTest, HelpMenuHoldsItsFixedItems) {
  StartEditor();
  HMENU help = FMain->HelpMenu();
  ASSERT_EQ(GetMenuItemCount(help), 5);
  // The captions with their access keys underlined.
  const wchar_t* expected[] = {L"&quorvane Website", L"&Support Pages", L"", L"&About Photo Editor...", L""};
  // Separators have no text, so the empty strings expected at positions 2 and 4 stand for them.
  for (int i = 0; i < 5; ++i) {
    wchar_t text[64] = L"";
    GetMenuStringW(help, UINT(i), text, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), expected[i]) << i;
  }
  HMENU filters = FMain->FiltersMenu();
  ASSERT_EQ(GetMenuItemCount(filters), 4);
  wchar_t text[64] = L"";
  GetMenuStringW(filters, 0, text, 64, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(text), L"&Last Filter\tCtrl+F");
  // No filter has run in this fresh editor, so there is none to repeat and the item is greyed.
  EXPECT_TRUE(GetMenuState(filters, 0, MF_BYPOSITION) & MF_GRAYED);
  GetMenuStringW(filters, 1, text, 64, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(text), L"&Apply Last Filter to Files...\tCtrl+Shift+F");
  GetMenuStringW(filters, 2, text, 64, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(text), L"&Get More Plugin Filters...");
}

TEST_F(EditorTest, ToolbarHasItsFiveGroups) {
  StartEditor();
  const auto& groups = FMain->Pager().Groups();
  ASSERT_EQ(groups.size(), 5u);
  const wchar_t* names[] = {L"File", L"Edit", L"Zoom", L"Image Effects", L"Help"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(std::wstring(groups[std::size_t(i)].caption), names[i]);
  for (const auto& g : groups)
    for (const auto& b : g.buttons) {
      const RECT r = FMain->Pager().ButtonRect(b.id);
      EXPECT_GE(r.right - r.left, 32);
      EXPECT_GE(r.bottom - r.top, 32);
    }
}

namespace {
// A hook procedure gets no pointer to the test's data, so it reports the window through this
// global.
HWND gCreatedMainWindow = nullptr;
// With HCBT_CREATEWND, wp is the handle of a window that exists but whose creation has not
// finished. That lets the test learn the handle even when the form's constructor throws later.
LRESULT CALLBACK NoteMainWindow(int code, WPARAM wp, LPARAM lp) {
  wchar_t name[32] = L"";
  if (code == HCBT_CREATEWND && GetClassNameW(reinterpret_cast<HWND>(wp), name, 32) &&
      lstrcmpW(name, TMainForm::ClassName()) == 0)
    gCreatedMainWindow = reinterpret_cast<HWND>(wp);
  return CallNextHookEx(nullptr, code, wp, lp);
}
}  // namespace

// A throw inside the creation, once the window exists (here: no memory for
// the pager), takes the window with it, so no error box is owned by it and
// no message reaches the half-made form.
TEST_F(EditorTest, AMainFormThatFailsHalfWayLeavesNoWindowBehind) {
  // Cleared first, so that a handle found afterwards comes from this run.
  gCreatedMainWindow = nullptr;
  HHOOK hook = SetWindowsHookExW(WH_CBT, NoteMainWindow, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  {
    // The block ends the limit's lifetime before the checks below, whose own allocations are not
    // meant to be refused.
    RefuseAllocations refuse(sizeof(TToolbarPager));
    EXPECT_THROW(TMainForm form, std::bad_alloc);
  }
  UnhookWindowsHookEx(hook);
  // Shows that a window was really created. Without this, the next check would also pass if the
  // constructor had failed before making one.
  ASSERT_NE(gCreatedMainWindow, nullptr);
  EXPECT_FALSE(IsWindow(gCreatedMainWindow));
  EXPECT_EQ(app::MainWindow(), nullptr);
}
