/*
 * Rewrites the samples of alternate row bands through the pixel functions in gContext, and reports
 * progress through the services it is given. The bounds in gContext must be set before
 * OnFilterTile runs, and the output must already hold the picture, since rows left alone are never
 * written.
 */
#include "InterlaceEffect.h"

#include "FilterContext.h"

std::int32_t DarkenedSample(std::int32_t strength, std::int32_t sample) {
    // Wrapping 32-bit product, as the effect has always computed it.
    const std::uint32_t factor = std::uint32_t(100) - std::uint32_t(strength);
    // The product turns signed again before the division, which therefore truncates: strength 25
    // and sample 3 give 225 / 100 = 2.
    const std::int32_t product = std::int32_t(factor * std::uint32_t(sample));
    return product / 100;
}

namespace {

void ShowMarks(const EffectServices& services, std::int32_t y, std::int32_t yEnd) {
    struct Mark {
        bool reached;
        const char* image;
    };
    // With yEnd 100 the pictures come at rows 1, 20, 40, 60 and 80. In a very short pass one row
    // can match several marks, which are then shown in turn: with yEnd 5, row 1 shows the first
    // two.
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

}  // namespace

std::int32_t OnFilterTile(const EffectServices& services) {
    const FilterContext& c = gContext;
    const std::int32_t strength = c.ctlValue[kStrengthControl];
    // The band shrinks with the picture: 8 rows at factor 4 become 2. A quotient of 0, as from 2 /
    // 4, is raised to 1 because it divides the row number below.
    std::int32_t thickness = c.ctlValue[kThicknessControl] / c.scaleFactor;
    if (thickness < 1) thickness = 1;

    if (strength > 0) {
        const ReadPixelFn read = c.readOutputPixel;
        const WritePixelFn write = c.writeOutputPixel;
        for (std::int32_t y = c.yStart; y < c.yEnd; ++y) {
            // Reads have no effect of their own, so rows that keep their
            // copy are not visited.
            const bool darken = (y / thickness) % 2 == 1;
            // With thickness 2, rows 0 and 1 are kept, 2 and 3 darkened, 4 and 5 kept.
            for (std::int32_t x = c.xStart; darken && x < c.xEnd; ++x) {
                const std::int32_t c0 = read(x, y, 0);
                const std::int32_t c1 = read(x, y, 1);
                const std::int32_t c2 = read(x, y, 2);
                write(x, y, 0, DarkenedSample(strength, c0));
                write(x, y, 1, DarkenedSample(strength, c1));
                write(x, y, 2, DarkenedSample(strength, c2));
            }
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
