/*
 * Joins an MDI child window to a form object holding the image view and the undo history. Create
 * hands the form to the window in the creation data, WindowProc finds it again for each message,
 * and the window's last message deletes it, so nobody else may. Mouse and key events reach the
 * form through callbacks set on the view, which scroll the image or pass the event to the owner.
 * All forms share gPending and gLastPoint, so they belong on one thread.
 */
#include "ChildUnit.h"

#include <stdexcept>

#include "Application.h"
#include "Notices.h"
#include "WindowClass.h"
#include "WindowObject.h"
#include "WorkspaceScrolling.h"

namespace {
// Last pointer position of a drag, shared: only one drag happens at a time.
POINT gLastPoint{0, 0};
// A form whose window has not yet taken it over (before WM_NCCREATE).
TChildForm* gPending = nullptr;
}  // namespace

TChildForm* TChildForm::Create(HWND workspace, const std::wstring& caption, TChildFormEvents events) {
  app::RegisterWindowClass({.name = ClassName(),
                            .procedure = &TChildForm::WindowProc,
                            .style = CS_DBLCLKS,
                            .icon = LoadIconW(app::Instance(), L"MAINICON"),
                            .cursor = LoadCursorW(nullptr, IDC_ARROW),
                            .background = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))});
  auto* form = new TChildForm(std::move(events));
  MDICREATESTRUCTW mcs{};
  mcs.szClass = ClassName();
  mcs.szTitle = caption.c_str();
  mcs.hOwner = app::Instance();
  mcs.x = CW_USEDEFAULT;
  mcs.y = CW_USEDEFAULT;
  mcs.cx = kDesignWidth;
  mcs.cy = kDesignHeight;
  mcs.style = WS_CLIPCHILDREN;
  mcs.lParam = reinterpret_cast<LPARAM>(form);
  // From WM_NCCREATE on the window owns the object and deletes it when it is
  // destroyed, a failed creation included.
  gPending = form;
  // WM_NCCREATE and WM_CREATE are handled inside this call, so the view already exists when a
  // window comes back.
  HWND hwnd = reinterpret_cast<HWND>(SendMessageW(workspace, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  // Still set only if WM_NCCREATE never arrived, and then nobody else owns the form. Once it has
  // arrived, WM_NCDESTROY does the deleting, and a delete here would be a second one.
  if (gPending) delete gPending;
  gPending = nullptr;
  if (!hwnd) throw std::runtime_error("Cannot create an image window.");
  return form;
}

// The class name is compared first, because the user data of a window of another class is no
// TChildForm.
TChildForm* TChildForm::FromHandle(HWND window) {
  wchar_t name[32];
  if (!window || !GetClassNameW(window, name, 32) || lstrcmpW(name, ClassName()) != 0) return nullptr;
  return reinterpret_cast<TChildForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The handlers are kept in the view they refer to, so the references they capture last as long as
// they do.
void TChildForm::CreateView() {
  FImgView = std::make_unique<TImageView>(FHandle);
  TImageView& view = *FImgView;
  view.OnMouseDown = [&view](int, int x, int y) {
    gLastPoint = {x, y};
    view.SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
    if (!app::ApplyOverrideCursor()) SetCursor(view.Cursor());
  };
  view.OnMouseMove = [&view](bool leftHeld, int x, int y) {
    if (leftHeld) {
      // The view moves against the pointer, so the image goes with it: a drag from x 100 to 130
      // scrolls by -30.
      view.Scroll(gLastPoint.x - x, gLastPoint.y - y);
      gLastPoint = {x, y};
    } else {
      view.SetCursor(app::HandCursor());
    }
  };
  view.OnMouseUp = [&view](int, int x, int y) {
    view.SetCursor(app::HandCursor());
    app::SetOverrideCursor(nullptr);
    SetCursor(view.Cursor());
    gLastPoint = {x, y};
  };
  view.OnKeyDown = [this](WPARAM key) { FormKeyDown(key); };
  view.OnMouseWheel = [this](int delta) {
    if (FEvents.OnMouseWheel) FEvents.OnMouseWheel(delta);
  };
}

void TChildForm::ShowState(const TBitmap32& state) { FImgView->Bitmap().Assign(state); }
void TChildForm::PushUndo() { FUndo.Push(FImgView->Bitmap()); }
void TChildForm::UndoStep() { ShowState(FUndo.StepBack()); }
void TChildForm::RedoStep() { ShowState(FUndo.StepForward()); }
void TChildForm::ResetUndo() { FUndo.Reset(); }
void TChildForm::SetUndoBase() { FUndo.SetBase(FImgView->Bitmap()); }

// With no step to undo there is nothing to save, and the window closes without a question.
bool TChildForm::FormCloseQuery() {
  if (!FUndo.CanUndo()) return true;
  // At exit the windows ask in turn: each shows its image with the question.
  HWND workspace = GetParent(FHandle);
  if (IsIconic(FHandle)) SendMessageW(workspace, WM_MDIRESTORE, reinterpret_cast<WPARAM>(FHandle), 0);
  SendMessageW(workspace, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(FHandle), 0);
  switch (app::AskQuestion(FHandle, L"Save changes to this photo?", L"Photo Editor", MB_YESNOCANCEL)) {
    case IDCANCEL:
      return false;
    // Without a save handler this is false too, and the window stays.
    case IDYES:
      // Closing without the file the user asked for would lose the changes.
      return FEvents.OnSave && FEvents.OnSave(this);
    default:
      return true;
  }
}

void TChildForm::FormKeyDown(WPARAM key) {
  // GetKeyState is negative while the key is down, so Ctrl makes a step 250 instead of 25.
  const int step = GetKeyState(VK_CONTROL) < 0 ? kCtrlKeyStep : kKeyStep;
  switch (key) {
    case VK_UP:
      FImgView->Scroll(0, -step);
      break;
    case VK_DOWN:
      FImgView->Scroll(0, step);
      break;
    case VK_LEFT:
      FImgView->Scroll(-step, 0);
      break;
    case VK_RIGHT:
      FImgView->Scroll(step, 0);
      break;
    default:
      break;
  }
}

LRESULT CALLBACK TChildForm::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) gPending = nullptr;
  auto* self = app::WindowObject(hwnd, msg, lp, &TChildForm::FHandle);
  // Some messages, such as WM_GETMINMAXINFO, come before WM_NCCREATE, when there is no form yet.
  if (!self) return DefMDIChildProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    // Moved out first, as the delete destroys FEvents. The owner is told afterwards, when the form
    // no longer exists.
    const auto closed = std::move(self->FEvents.OnClosed);
    delete self;
    if (closed) closed();
    return DefMDIChildProcW(hwnd, msg, wp, lp);
  }
  const LRESULT onFailure = msg == WM_CREATE ? -1 : 0;  // -1: the view could not be made
  // An exception must not travel through the system's code that called this procedure, so a
  // failing handler gives a plain result instead.
  return app::GuardedResult([&] { return self->HandleMessage(msg, wp, lp); }, onFailure);
}

LRESULT TChildForm::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      const LRESULT r = DefMDIChildProcW(FHandle, msg, wp, lp);
      // If this throws, WM_CREATE answers -1, the system destroys the window and Create reports
      // the failure.
      CreateView();
      return r;
    }
    case WM_SIZE:
      if (FImgView) MoveWindow(FImgView->Handle(), 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
      if (FEvents.OnSized) FEvents.OnSized();
      // Posted, not sent, so the workspace counts after the present change is through.
      PostMessageW(GetParent(FHandle), TWorkspaceScroller::kRecountMessage, 0, 0);
      break;  // the workspace needs it too (maximise state)
    case WM_MOVE:
    case WM_DESTROY:
      PostMessageW(GetParent(FHandle), TWorkspaceScroller::kRecountMessage, 0, 0);
      break;
    case WM_SETFOCUS:
      // The keyboard focus goes on to the view, whose OnKeyDown brings the arrow keys back to
      // FormKeyDown.
      if (FImgView) SetFocus(FImgView->Handle());
      return 0;
    case WM_SHOWWINDOW:
      if (wp && FEvents.OnShown) FEvents.OnShown();
      break;
    case WM_MDIACTIVATE:
      // Both the window losing the activation and the one gaining it get this message; lp names
      // the one gaining it.
      if (reinterpret_cast<HWND>(lp) == FHandle && FEvents.OnShown) FEvents.OnShown();
      break;
    case WM_CLOSE:
      // The form is deleted during this call, so no member may be touched after it.
      if (FormCloseQuery()) SendMessageW(GetParent(FHandle), WM_MDIDESTROY, reinterpret_cast<WPARAM>(FHandle), 0);
      return 0;
  }
  return DefMDIChildProcW(FHandle, msg, wp, lp);
}
