// Whether controls show and take input: their own visibility and that of
// the tab or list bar page they are attached to.
#pragma once

#include <cstdint>

// The visibility bits a control has with its owners' taken into account.
std::int32_t GetEffectiveVisibility(int slot);
// Shows or hides, enables or disables a control's windows accordingly.
void ApplyControlVisibility(int slot);
// Re-applies the visibility of every control attached to an owner.
void ApplyAttachedVisibility(int owner);
