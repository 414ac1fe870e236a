/*
 * Fills in the filter title and the effect's two sliders from a table, so a change of range or
 * starting value is made in kSliders.
 */
#include "ProductSetup.h"

#include <cstring>

#include "InterlaceEffect.h"

namespace {

constexpr std::int32_t kSliderKind = 1;
constexpr std::int32_t kUpdatePreviewAction = 3;
constexpr char kFilterTitle[] = "Rivelstrand Free";

struct SliderSetup {
    int slot;
    std::int32_t rangeMin, rangeMax, value;
};

constexpr SliderSetup kSliders[] = {
    {kStrengthControl, 0, 100, 25},
    {kThicknessControl, 1, 100, 2},
};

}  // namespace

std::int32_t SetUpProductControls(FilterContext& context, ParameterBlock& params) {
    char* title = context.filterTexts[kFilterTitleText];
    // Clearing all 256 bytes first leaves no tail of a longer earlier title.
    std::memset(title, 0, kFilterTextSize);
    std::memcpy(title, kFilterTitle, sizeof kFilterTitle);
    for (const SliderSetup& s : kSliders) {
        ControlRecord& c = params.controls[s.slot];
        c.kind = kSliderKind;
        c.inUse = 1;
        c.visibility = 3;
        c.action = kUpdatePreviewAction;
        c.rangeMin = s.rangeMin;
        c.rangeMax = s.rangeMax;
        c.value = s.value;
        c.defaultValue = s.value;
        c.recordValue = -1;
        // The effect takes its settings from ctlValue, so the starting value has to go there as
        // well as into the record.
        context.ctlValue[s.slot] = s.value;
    }
    return 1;
}
