/*
 * Darkens alternate bands of rows in the current pass, with strength and thickness taken from
 * gContext.ctlValue. OnFilterTile asks TakeOverOutputCopy once per pass whether rows can be
 * written whole; if not, the darkened rows go through the pixel-access table. Progress is reported
 * after each row, and OnAfterPass sets the display back.
 */
#include "InterlaceEffect.h"

#include <cstring>

#include "FilterContext.h"
#include "RowDarkening.h"
#include "TileCopy.h"

namespace {

// Marks compare y with fifths of yEnd, not of the rectangle's height, so one starting below a mark
// skips it. With yEnd 5, row 1 matches two marks and shows both pictures, pausing after each.
void ShowMarks(const EffectServices& services, std::int32_t y, std::int32_t yEnd) {
  struct Mark {
    bool reached;
    const char* image;
  };
  const Mark marks[] = {
      {y == 1, "progress02.bmp"},
      {y == yEnd / 5, "progress20.bmp"},
      {y == 2 * yEnd / 5, "progress40.bmp"},
      {y == 3 * yEnd / 5, "progress60.bmp"},
      {y == 4 * yEnd / 5, "progress80.bmp"},
  };
  for (const Mark& m : marks) {
    if (!m.reached) continue;
    services.showProgressImage(m.image);
    services.pause(50);
  }
}

// A row written whole, straight from its source row.
void DarkenOrCopyRow(const PassRows& rows, std::int32_t r, bool darken, const RowDarkening& d) {
  const std::uint8_t* in = rows.SourceRow(r);
  std::uint8_t* out = rows.TargetRow(r);
  if (darken) {
    if (rows.sampleBytes == 1)
      DarkenRow8(d, in, out, rows.pixels);
    else
      DarkenRow16(d, in, out, rows.pixels);
  } else if (in != out) {
    // A row that is its own source already holds its samples, and memcpy must not be given
    // overlapping ranges.
    std::memcpy(out, in, rows.RowBytes());
  }
}

}  // namespace

// With thickness 3, rows 0 to 2 give quotient 0 and stay, rows 3 to 5 give 1 and darken. Row -3
// leaves remainder -1, which is not 1. thickness must not be 0.
bool IsDarkenedRow(std::int32_t y, std::int32_t thickness) { return (y / thickness) % 2 == 1; }

void DarkenRowThroughTable(std::int32_t y, std::int32_t strength) {
  const FilterContext& c = gContext;
  const ReadPixelFn read = c.readOutputPixel;
  const WritePixelFn write = c.writeOutputPixel;
  for (std::int32_t x = c.xStart; x < c.xEnd; ++x) {
    const std::int32_t c0 = read(x, y, 0);
    const std::int32_t c1 = read(x, y, 1);
    const std::int32_t c2 = read(x, y, 2);
    write(x, y, 0, DarkenedSample(strength, c0));
    write(x, y, 1, DarkenedSample(strength, c1));
    write(x, y, 2, DarkenedSample(strength, c2));
  }
}

std::int32_t OnFilterTile(const EffectServices& services) {
  const FilterContext& c = gContext;
  const std::int32_t strength = c.ctlValue[kStrengthControl];
  // Bands shrink with the scale: 6 at scale 2 gives 3, while 3 at scale 4 gives 0 and is raised to
  // 1, as IsDarkenedRow divides by it.
  std::int32_t thickness = c.ctlValue[kThicknessControl] / c.scaleFactor;
  if (thickness < 1) thickness = 1;

  if (strength > 0) {
    PassRows rows;
    const bool whole = TakeOverOutputCopy(3, rows);
    const RowDarkening d = {strength, whole ? rows.maximum : 0, whole ? rows.planes : 0};
    for (std::int32_t y = c.yStart; y < c.yEnd; ++y) {
      // The band follows y itself, while PassRows counts from yStart, hence y - c.yStart below.
      const bool darken = IsDarkenedRow(y, thickness);
      if (whole)
        DarkenOrCopyRow(rows, y - c.yStart, darken, d);
      else if (darken)  // rows that keep their copy need no reads
        DarkenRowThroughTable(y, strength);
      services.updateProgress(y, c.Y);  // rows of a rectangle are always finished
      ShowMarks(services, y, c.yEnd);
    }
  }
  services.showProgressImage("progress100.bmp");
  services.pause(200);
  return 1;
}

std::int32_t OnAfterPass(const EffectServices& services) {
  services.updateProgress(0, 100);
  services.showProgressImage("progress0.bmp");
  return 0;
}
