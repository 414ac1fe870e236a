// An image window: one document inside the main window, with its view and
// its undo history.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "ImageView.h"
#include "PhotoMetadata.h"
#include "UndoUnit.h"

class TChildForm;

// What an image window tells its owner.
struct TChildFormEvents {
  std::function<void(int delta)> OnMouseWheel;  // positive: forward
  std::function<void()> OnShown;                // shown or activated
  std::function<void()> OnSized;
  // "Yes" to the close question: true once the image is in a file; a save
  // cancelled or refused keeps the window open.
  std::function<bool(TChildForm* form)> OnSave;
  std::function<void()> OnClosed;  // the window is gone
};

class TChildForm {
 public:
  // Creates the window inside a multi-document workspace, visible, at the
  // system's default place and its designed size.
  static TChildForm* Create(HWND workspace, const std::wstring& caption, TChildFormEvents events);
  static TChildForm* FromHandle(HWND window);  // nullptr for other windows

  HWND Handle() const { return FHandle; }
  // The file the image was opened from; empty for a pasted image.
  const std::wstring& FilePath() const { return FFilePath; }
  void SetFilePath(std::wstring path) { FFilePath = std::move(path); }
  TImageView& ImgView() { return *FImgView; }
  const TUndoUnit& Undo() const { return FUndo; }
  // What the file the image came from carried besides its pixels, written
  // back whenever it is saved, whatever was done to it; none for a paste.
  const PhotoMetadata& Metadata() const { return FMetadata; }
  void SetMetadata(PhotoMetadata metadata) { FMetadata = std::move(metadata); }

  void PushUndo();
  void UndoStep();
  void RedoStep();
  void ResetUndo();
  void SetUndoBase();

  // Asks whether to save when the image shows a changed state; false keeps
  // the window (and the editor) open: Cancel, or a save that did not happen.
  bool FormCloseQuery();
  void FormKeyDown(WPARAM key);

  static constexpr int kDesignWidth = 544;
  static constexpr int kDesignHeight = 603;
  static const wchar_t* ClassName() { return L"QVChildForm"; }
  static constexpr int kKeyStep = 25;
  static constexpr int kCtrlKeyStep = 250;

 private:
  explicit TChildForm(TChildFormEvents events) : FEvents(std::move(events)) {}
  static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  void CreateView();
  void ShowState(const TBitmap32& state);

  TChildFormEvents FEvents;
  HWND FHandle = nullptr;
  std::unique_ptr<TImageView> FImgView;
  TUndoUnit FUndo;
  std::wstring FFilePath;
  PhotoMetadata FMetadata;
};
