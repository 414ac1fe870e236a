// Whether a control shows and takes input: its own visibility bits, and,
// for a control attached to a tab or list bar, only while the owner shows
// the control's page (followed owner by owner).
#pragma once

#include <cstdint>

#include "ParameterBlock.h"

std::int32_t EffectiveVisibility(const ControlRecord (&controls)[kControlCount], int slot);
