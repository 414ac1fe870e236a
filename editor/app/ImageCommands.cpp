#include "ImageCommands.h"

#include <exception>
#include <utility>

#include "Application.h"
#include "ChildUnit.h"
#include "EG_ClipboardBitmap32.h"
#include "FrozenDrawing.h"
#include "LanczosResampler.h"
#include "Notices.h"
#include "QVResize.h"
#include "QVRotate.h"
#include "QuarterTurns.h"

namespace {
// Shows a changed image in the window, records it in the window's history
// and fits the window to it.
void ReplaceImage(TChildForm& child, TBitmap32 image, const std::function<void()>& refit) {
  const FrozenDrawing frozen(child.Handle());
  TBitmap32& shown = child.ImgView().Bitmap();
  TBitmap32 previous = std::move(shown);
  shown = std::move(image);
  try {
    child.PushUndo();
  } catch (...) {
    // A result the history has no memory for does not stay on show.
    shown = std::move(previous);
    throw;
  }
  refit();
}
}  // namespace

namespace app {
void ResizeImage(HWND owner, TChildForm& child, const std::function<void()>& refit) {
  const TBitmap32& source = child.ImgView().Bitmap();
  TQVResize dialog(owner);
  dialog.ShowModalWithXY(source.Width(), source.Height());
  if (dialog.PerformAction() != 1 || (dialog.GetWidth() == source.Width() && dialog.GetHeight() == source.Height()))
    return;
  TBitmap32 resized(dialog.GetWidth(), dialog.GetHeight());
  ResampleLanczos(source, resized);
  ReplaceImage(child, std::move(resized), refit);
}

void RotateImage(HWND owner, TChildForm& child, const std::function<void()>& refit) {
  TQVRotate dialog(owner);
  dialog.ShowModal();
  if (dialog.FResult != 1 || dialog.FAngle == 0) return;
  const QuarterTurn turn = dialog.FAngle == 90    ? QuarterTurn::Right90
                           : dialog.FAngle == 270 ? QuarterTurn::Left90
                                                  : QuarterTurn::Turn180;
  TBitmap32 turned;
  RotateQuarter(child.ImgView().Bitmap(), turn, turned);
  ReplaceImage(child, std::move(turned), refit);
}

std::optional<TBitmap32> ClipboardImageOrNotice(HWND owner) {
  std::optional<TBitmap32> image;
  try {
    image = ReadClipboardImage(owner);
  } catch (const std::exception& e) {
    // What another program left there is no picture this editor can hold:
    // the notice for no picture at all, and why this one is none.
    ShowNotice(owner, L"There is no image on the clipboard, or it is in an incompatible format.\r\n" + Widen(e.what()),
               L"Sorry");
    return std::nullopt;
  }
  if (!image) ShowNotice(owner, L"There is no image on the clipboard, or it is in an incompatible format.", L"Sorry");
  return image;
}
}  // namespace app
