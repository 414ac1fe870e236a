// The main window's built-in image commands: resize, rotate, copy and paste.
#include <utility>

#include "Bitmap32.h"
#include "ChildUnit.h"
#include "EG_ClipboardBitmap32.h"
#include "FrozenDrawing.h"
#include "LanczosResampler.h"
#include "MainUnit.h"
#include "Notices.h"
#include "QVResize.h"
#include "QVRotate.h"
#include "QuarterTurns.h"

void TMainForm::ReplaceImage(TChildForm* child, TBitmap32 image) {
  const FrozenDrawing frozen(child->Handle());
  TBitmap32& shown = child->ImgView().Bitmap();
  TBitmap32 previous = std::move(shown);
  shown = std::move(image);
  try {
    child->PushUndo();
  } catch (...) {
    // A result the history has no memory for does not stay on show.
    shown = std::move(previous);
    throw;
  }
  FitActiveWindow();
}

void TMainForm::ClickResizeImage() {
  TChildForm* child = ImageOrNotice(ActiveChild());
  if (!child) return;
  const TBitmap32& source = child->ImgView().Bitmap();
  TQVResize dialog(Handle());
  dialog.ShowModalWithXY(source.Width(), source.Height());
  if (dialog.PerformAction() == 1 && (dialog.GetWidth() != source.Width() || dialog.GetHeight() != source.Height())) {
    TBitmap32 resized(dialog.GetWidth(), dialog.GetHeight());
    ResampleLanczos(source, resized);
    ReplaceImage(child, std::move(resized));
  }
  UpdateStatusBar();
}

void TMainForm::ClickRotateImage() {
  TChildForm* child = ImageOrNotice(ActiveChild());
  if (!child) return;
  TQVRotate dialog(Handle());
  dialog.ShowModal();
  if (dialog.FResult == 1 && dialog.FAngle != 0) {
    const QuarterTurn turn = dialog.FAngle == 90    ? QuarterTurn::Right90
                             : dialog.FAngle == 270 ? QuarterTurn::Left90
                                                    : QuarterTurn::Turn180;
    TBitmap32 turned;
    RotateQuarter(child->ImgView().Bitmap(), turn, turned);
    ReplaceImage(child, std::move(turned));
  }
  UpdateStatusBar();
}

void TMainForm::ClickToolButtonCopy() {
  if (TImageView* view = ActiveImageView()) app::CopyBitmap32ToClipboard(view->Bitmap(), Handle());
  UpdateStatusBar();
}

void TMainForm::ClickToolButtonPaste() { PasteNewImage(); }

void TMainForm::PasteNewImage() {
  if (!app::ClipboardHasBitmap()) {
    app::ShowNotice(Handle(), L"There is no image on the clipboard, or it is in an incompatible format.", L"Sorry");
  } else {
    TBitmap32 image = app::ReadClipboardBitmap(Handle());
    const FrozenDrawing frozen(FMdiClient);
    // The system's default place and scale 1, unlike an opened file.
    TChildForm* child = CreateImageWindow(L"Untitled Image");
    child->ImgView().Bitmap() = std::move(image);
    child->ResetUndo();
    child->SetUndoBase();
    FitActiveWindow();
  }
  UpdateStatusBar();
}
