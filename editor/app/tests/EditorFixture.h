// Shared set-up of the editor's window tests: a real main window, shown, and
// a private folder of image files.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Bitmap32.h"
#include "ChildUnit.h"
#include "MainUnit.h"
#include "ModalScript.h"

// A picture whose every pixel differs from its neighbours.
TBitmap32 TestPattern(int w, int h);
std::wstring StatusBarText(HWND statusBar);
std::wstring WindowCaption(HWND window);
std::string FileBytes(const std::wstring& path);
// A drop of these paths, as the shell hands it to the main window.
HGLOBAL DropOf(const std::vector<std::wstring>& paths);

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes a test picture into the private folder and returns its path.
  std::wstring MakeImage(const std::wstring& name, int w, int h);
  std::wstring PathOf(const std::wstring& name) const { return FFolder + L"\\" + name; }
  // Creates the main window and lets its first activation finish.
  void StartEditor(std::vector<std::wstring> commandLineFiles = {});
  void StartEditor(const std::wstring& commandLineFile) { StartEditor(std::vector<std::wstring>{commandLineFile}); }
  // Opens a file the way Open does, without the dialog.
  TChildForm* Open(const std::wstring& path);
  // Destroys the main window with its image windows, asking nothing.
  void CloseEditor();
  // Runs the program's own message loop until `done` holds or the time is up.
  bool RunEditorUntil(const std::function<bool()>& done, DWORD milliseconds = 20000);

  std::unique_ptr<TMainForm> FMain;
  std::wstring FFolder;
};
