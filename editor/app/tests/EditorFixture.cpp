/*
 * Gives each test a private folder under the temporary path and drives a real main window by
 * pumping messages on the test's own thread. SetUp makes the folder, which MakeImage fills with
 * generated pictures. StartEditor has to come before Open and RunEditorUntil, as both use the
 * window without checking for it. TearDown closes the editor before it deletes the files.
 */
#include "EditorFixture.h"

#include <commctrl.h>
#include <shlobj.h>

#include <fstream>
#include <iterator>

#include "ImageFiles.h"
#include "UserSettings.h"

TBitmap32 TestPattern(int w, int h) {
  TBitmap32 b(w, h);
  // The casts wrap at 256, so any size works: (1, 0) gives 7, 0, 1 and (37, 0) gives 3, 0, 37.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(uint8_t(x * 7 + y), uint8_t(y * 5), uint8_t(x ^ y)));
  return b;
}

std::wstring StatusBarText(HWND statusBar) {
  wchar_t text[256] = L"";
  SendMessageW(statusBar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
  return text;
}

std::wstring WindowCaption(HWND window) {
  wchar_t text[256] = L"";
  GetWindowTextW(window, text, 256);
  return text;
}

std::string FileBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each path ends in a null and one more null closes the list: "a" and "b" become a, 0, b, 0, 0.
// The block isn't freed here, so it passes to the caller.
HGLOBAL DropOf(const std::vector<std::wstring>& paths) {
  std::wstring list;
  for (const auto& p : paths) {
    list += p;
    list.push_back(L'\0');
  }
  list.push_back(L'\0');
  HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
  auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
  // pFiles is the byte offset from the structure to the list, and fWide marks the list as UTF-16.
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
  GlobalUnlock(drop);
  return drop;
}

void EditorTest::SetUp() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  FFolder = std::wstring(temp) + L"qv-editor-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount());
  CreateDirectoryW(FFolder.c_str(), nullptr);
}

void EditorTest::TearDown() {
  CloseEditor();
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((FFolder + L"\\*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring path = FFolder + L"\\" + found.cFileName;
      // DeleteFileW refuses a read-only file, so a test that sets the attribute would otherwise
      // leave its folder behind.
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(path.c_str());
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  RemoveDirectoryW(FFolder.c_str());
}

std::wstring EditorTest::MakeImage(const std::wstring& name, int w, int h) {
  const std::wstring path = PathOf(name);
  app::WriteImageFile(path, TestPattern(w, h), app::kDefaultJpegQuality);
  return path;
}

void EditorTest::StartEditor(std::vector<std::wstring> commandLineFiles) {
  FMain = std::make_unique<TMainForm>(std::move(commandLineFiles));
  // Shown first without activation, and activated once the window manager
  // has placed it: a placement arriving after the first activation's
  // maximise undoes it and leaves the manager's place as the restore one.
  RECT designed;
  // The starting position is what the first wait compares with. If the window hasn't moved when
  // the time is up, the assertion fails the test and returns before the activation.
  GetWindowRect(FMain->Handle(), &designed);
  ShowWindow(FMain->Handle(), SW_SHOWNOACTIVATE);
  ASSERT_TRUE(PumpUntil([&] {
    RECT now;
    GetWindowRect(FMain->Handle(), &now);
    return now.left != designed.left || now.top != designed.top;
  }));
  SetForegroundWindow(FMain->Handle());
  SetActiveWindow(FMain->Handle());
  // Maximised as the window manager has carried it out: the window covers
  // the work area, and the manager's own moves are behind it. (At 200 %
  // Wine leaves the lower sizing frame short of the bottom edge.)
  ASSERT_TRUE(PumpUntil([&] {
    RECT work, window;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(FMain->Handle(), &window);
    return IsZoomed(FMain->Handle()) && window.left <= work.left && window.top <= work.top &&
           window.right >= work.right && window.bottom + 2 * GetSystemMetrics(SM_CYFRAME) >= work.bottom;
  }));
}

TChildForm* EditorTest::Open(const std::wstring& path) {
  // The count tells a new image window from one already active: a file that opens none gives
  // nullptr, not the earlier child.
  const std::size_t before = FMain->Children().size();
  FMain->LoadImageFile(path);
  FMain->UpdateStatusBar();
  Pump(30);
  return FMain->Children().size() > before ? FMain->ActiveChild() : nullptr;
}

void EditorTest::CloseEditor() {
  // Lets TearDown run after a test that closed the editor itself or never started it.
  if (!FMain) return;
  FMain.reset();
  Pump(20);
}

bool EditorTest::RunEditorUntil(const std::function<bool()>& done, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (!done()) {
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    if (GetTickCount() - start > milliseconds) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) FMain->DispatchLoopMessage(msg);
    // Wakes on new input, or after 20 ms at the latest, so a condition that changes without a
    // message is still noticed.
    if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return true;
}
