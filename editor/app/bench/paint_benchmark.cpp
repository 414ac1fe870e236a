// Times a repaint of the whole image view in a maximised real main window,
// and a scroll by one pixel (a repaint of what was not drawn before): the
// same photo without a profile and with one (its colours converted to the
// screen's), a photo with transparent parts (the checkerboard), each at
// 100 % and at 25 %; and, for the opaque photo, the view's paint as it was
// before colours and transparency were handled, in a window of its own over
// the view. Prints one line per measurement: "name milliseconds" (best of
// many); and the set-up of the conversion when a photo with a profile opens.
//   paint_benchmark PLAIN MANAGED TRANSLUCENT
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "BenchEditor.h"
#include "Bitmap32Draw.h"
#include "ChildUnit.h"
#include "ImageFiles.h"
#include "ImageView.h"
#include "MainUnit.h"
#include "OwnedHandles.h"

namespace {
using bench::Pump;
using Clock = std::chrono::steady_clock;
constexpr int kRuns = 40;

template <class F>
double Best(F&& f) {
  double best = 1e300;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

double Repaint(const TImageView& view) {
  return Best([&] {
    InvalidateRect(view.Handle(), nullptr, FALSE);
    UpdateWindow(view.Handle());
    GdiFlush();
  });
}

// A scroll by a pixel and back, each step repainting the whole view: what is
// drawn changes, so nothing kept from an earlier paint can serve.
double ScrollStep(TImageView& view) {
  int direction = 1;
  return Best([&] {
    view.Scroll(direction, 0);
    direction = -direction;
    UpdateWindow(view.Handle());
    GdiFlush();
  });
}

// A window painting as the view did before it converted colours or drew a
// checkerboard: the dirty area sampled and put on the screen, nothing else.
struct FormerView {
  static const TImageView* shown;
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message != WM_PAINT) return DefWindowProcW(window, message, wp, lp);
    PaintScope paint(window);
    const RECT& area = paint.dirty();
    const POINT origin = shown->Origin();
    DrawBitmap32Scaled(paint.dc(), area, shown->Bitmap(), shown->Scale(), origin.x + area.left, origin.y + area.top,
                       Color32(0, 0, 0));
    return 0;
  }
};
const TImageView* FormerView::shown = nullptr;

// The former view's repaint, over the view, the same size.
double FormerRepaint(const TImageView& view) {
  FormerView::shown = &view;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &FormerView::Procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"QVFormerView";
  RegisterClassW(&windowClass);
  RECT client;
  GetClientRect(view.Handle(), &client);
  const OwnedWindow former(CreateWindowExW(0, windowClass.lpszClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                           client.bottom, view.Handle(), nullptr, windowClass.hInstance, nullptr));
  Pump();
  const double ms = Best([&] {
    InvalidateRect(former.get(), nullptr, FALSE);
    UpdateWindow(former.get());
    GdiFlush();
  });
  return ms;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: paint_benchmark PLAIN MANAGED TRANSLUCENT\n");
    return 2;
  }
  bench::SetUpAsTheEditor();
  TMainForm form;
  ShowWindow(form.Handle(), SW_SHOWMAXIMIZED);
  Pump();
  const char* names[] = {"plain", "managed", "translucent"};
  for (int i = 0; i < 3; ++i) {
    form.LoadImageFile(app::Widen(argv[i + 1]));
    Pump();
    TChildForm* child = form.ActiveChild();
    if (!child) return 1;
    ShowWindow(child->Handle(), SW_MAXIMIZE);
    Pump();
    TImageView& view = child->ImgView();
    RECT client;
    GetClientRect(view.Handle(), &client);
    if (i == 0) std::printf("view %ld x %ld\n", client.right, client.bottom);
    std::printf("%s_converts %d\n", names[i], view.ConvertsColours() ? 1 : 0);
    if (view.ConvertsColours()) {
      // What opening such a photo adds: the conversion sampled from the system's.
      app::ImageFileExtras extras;
      app::ReadImageFile(app::Widen(argv[i + 1]), &extras);
      std::printf("%s_setup %.3f\n", names[i], Best([&] { view.SetColourProfile(extras.iccProfile); }));
      Pump();
    }
    for (const float scale : {1.0f, 0.25f}) {
      view.SetScale(scale);
      Pump();
      const int percent = int(scale * 100);
      std::printf("%s_%d %.3f\n", names[i], percent, Repaint(view));
      std::printf("%s_scroll_%d %.3f\n", names[i], percent, ScrollStep(view));
      if (i == 0) std::printf("former_%d %.3f\n", percent, FormerRepaint(view));
    }
    DestroyWindow(child->Handle());
    Pump();
  }
  CoUninitialize();
  return 0;
}
