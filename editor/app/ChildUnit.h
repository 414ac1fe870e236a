// An image window: one document inside the main window, with its view and
// its undo history.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "ImageView.h"
#include "UndoUnit.h"

class TMainForm;

class TChildForm {
 public:
  // Creates the window inside the main window's workspace, visible, at the
  // system's default place and its designed size.
  static TChildForm* Create(TMainForm& main, const std::wstring& caption);
  static TChildForm* FromHandle(HWND window);  // nullptr for other windows

  HWND Handle() const { return FHandle; }
  TImageView& ImgView() { return *FImgView; }
  const TUndoUnit& Undo() const { return FUndo; }

  void PushUndo();
  void UndoStep();
  void RedoStep();
  void ResetUndo();
  void SetUndoBase();

  // Asks whether to save when the image shows a changed state; false keeps
  // the window (and the editor) open.
  bool FormCloseQuery();
  void FormKeyDown(WPARAM key);

  static constexpr int kDesignWidth = 544;
  static constexpr int kDesignHeight = 603;
  static const wchar_t* ClassName() { return L"QVChildForm"; }
  static constexpr int kKeyStep = 25;
  static constexpr int kCtrlKeyStep = 250;

 private:
  explicit TChildForm(TMainForm& main) : FMain(main) {}
  static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void CreateView();
  void ShowState(const TBitmap32& state);

  TMainForm& FMain;
  HWND FHandle = nullptr;
  std::unique_ptr<TImageView> FImgView;
  TUndoUnit FUndo;
};
