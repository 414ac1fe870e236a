// The product's own control slots (their numbers are also the keys of the
// values the host records).
#pragma once

#include "InterlaceEffect.h"

constexpr int kSlotProgressPicture = 43;
constexpr int kSlotWebButton = 49;
constexpr int kSlotZoomPlus = 74;
constexpr int kSlotZoomMinus = 75;
constexpr int kSlotZoomList = 76;
