#include "Visibility.h"

#include "ControlTypes.h"

namespace {

// Owner chains deeper than this are taken for a cycle.
constexpr int kMaxOwnerDepth = 16;

std::int32_t EffectiveAt(const ControlRecord (&controls)[kControlCount], int slot, int depth) {
  if (slot < 0 || slot >= kControlCount) return 0;
  const ControlRecord& c = controls[slot];
  if (c.tabOwner < 0) return c.visibility;
  if (depth >= kMaxOwnerDepth || c.tabOwner >= kControlCount) return 0;
  const ControlRecord& owner = controls[c.tabOwner];
  if (!owner.inUse || (owner.kind != CTL_TAB && owner.kind != CTL_LISTBAR) || owner.value != c.tabPage) return 0;
  const std::int32_t ownerVisibility = EffectiveAt(controls, c.tabOwner, depth + 1);
  return c.visibility < ownerVisibility ? c.visibility : ownerVisibility;
}

}  // namespace

std::int32_t EffectiveVisibility(const ControlRecord (&controls)[kControlCount], int slot) {
  return EffectiveAt(controls, slot, 0);
}
