// The image view of an image window: the document's bitmap shown at a scale
// with nearest-neighbour sampling on black, its colours converted to the
// screen's, a checkerboard behind what is not opaque, scroll bars with a
// size grip.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Bitmap32.h"
#include "ColourLookup.h"
#include "OwnedHandles.h"

class TImageView {
 public:
  explicit TImageView(HWND parent);
  ~TImageView();
  TImageView(const TImageView&) = delete;
  TImageView& operator=(const TImageView&) = delete;

  HWND Handle() const { return FWindow.get(); }
  // The document's pixels; changes made through it repaint the view.
  TBitmap32& Bitmap() { return FBitmap; }
  const TBitmap32& Bitmap() const { return FBitmap; }

  // The colour profile the document's numbers are in (ICC bytes; empty for
  // sRGB). The document keeps its numbers; what is drawn of them is
  // converted to the screen's colours.
  void SetColourProfile(const std::vector<std::uint8_t>& profile);
  // Whether what is drawn is converted (false for sRGB and its equals).
  bool ConvertsColours() const { return FScreenColours.has_value(); }

  float Scale() const { return FScale; }
  // Keeps the image point at the middle of the view in the middle.
  void SetScale(float scale);
  // Moves the visible part by (dx, dy) screen pixels, within the image.
  void Scroll(int dx, int dy);
  // Display point at the client's top-left corner (negative while the
  // scaled image is smaller than the view and centred in it).
  POINT Origin() const;
  void SetCursor(HCURSOR cursor) { FCursor = cursor; }
  HCURSOR Cursor() const { return FCursor; }

  // Mouse buttons arrive as MK_LBUTTON, MK_RBUTTON or MK_MBUTTON.
  std::function<void(int button, int x, int y)> OnMouseDown;
  std::function<void(bool leftHeld, int x, int y)> OnMouseMove;
  std::function<void(int button, int x, int y)> OnMouseUp;
  std::function<void(WPARAM key)> OnKeyDown;
  std::function<void(int delta)> OnMouseWheel;

  static const wchar_t* ClassName() { return L"QVImageView"; }

 private:
  static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  SIZE ContentSize() const;
  SIZE ClientSize() const;
  void ClampOffset();
  void UpdateScrollBars();
  // Sets one bar unless it already shows these values.
  void SetScrollBar(int bar, LONG content, LONG client, LONG position);
  void OnScroll(int bar, WORD request);
  RECT GripRect() const;  // window coordinates of the corner between the bars
  void Paint();
  // Makes FShown show the view as it stands, unless it already does.
  void PrepareShown(POINT origin, int square);
  // Draws FShown's rectangle `part` afresh.
  void ShowPart(const RECT& part, POINT origin);
  void ConvertShown(TBitmap32& pixels) const;

  // What FShown shows: every input of what is drawn.
  struct ShownKey {
    const TColor32* pixels = nullptr;
    int width = 0, height = 0;
    float scale = 0;
    LONG originX = 0, originY = 0, clientW = 0, clientH = 0;
    int square = 0;
    unsigned generation = 0;
    bool operator==(const ShownKey&) const = default;
  };

  TBitmap32 FBitmap;
  std::optional<TColourLookup> FScreenColours;
  // Counts the document's changes and the profile's.
  unsigned FGeneration = 0;
  // Whether the document has pixels that are not opaque; found at the first
  // paint after a change.
  std::optional<bool> FTranslucent;
  // The whole view as drawn, for documents whose pixels need converting or
  // a board behind them: kept from paint to paint, and made again only when
  // what it shows changes, so a repaint costs what an unconverted one does.
  TBitmap32 FShown;
  ShownKey FShownKey;
  float FScale = 1.0f;
  POINT FOffset{0, 0};  // wanted display point at the top-left corner
  HCURSOR FCursor = nullptr;
  // Last, so that the window goes first and its messages find the rest whole.
  OwnedWindow FWindow;
};
