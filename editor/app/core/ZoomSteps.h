// The editor's zoom steps: whole numbers up to 32 above 1, and 1/2, 1/3, ...
// down to 1/20 below it.
#pragma once

constexpr float kMaxZoom = 32.0f;
constexpr float kMinZoom = 0.05f;

float ZoomInStep(float scale);
float ZoomOutStep(float scale);
