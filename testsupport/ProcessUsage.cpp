#include "ProcessUsage.h"

#include <windows.h>

#include "OwnedHandles.h"

namespace {

// Wine answers GetGuiResources with 0. Its handles, like those of early
// Windows, are accepted by their 16-bit table index alone, so the live
// objects are found by asking the system about every index.
constexpr unsigned kHandleIndices = 0x10000;

int ProbeGdiObjects() {
  int live = 0;
  for (unsigned i = 1; i < kHandleIndices; ++i)
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(ULONG_PTR(i)))) ++live;
  return live;
}

bool IsIconOrCursor(HICON handle) {
  ICONINFO info{};
  if (!GetIconInfo(handle, &info)) return false;
  // The answer comes as copies of the icon's bitmaps, which the caller owns.
  const OwnedBitmap mask(info.hbmMask), colour(info.hbmColor);
  return true;
}

int ProbeUserObjects() {
  const DWORD self = GetCurrentProcessId();
  int live = 0;
  // User handles are even indices from 0x20 on.
  for (unsigned i = 0x20; i < kHandleIndices; i += 2) {
    const HANDLE h = reinterpret_cast<HANDLE>(ULONG_PTR(i));
    if (IsWindow(static_cast<HWND>(h))) {
      DWORD owner = 0;
      GetWindowThreadProcessId(static_cast<HWND>(h), &owner);
      if (owner == self) ++live;
    } else if (IsMenu(static_cast<HMENU>(h)) || IsIconOrCursor(static_cast<HICON>(h))) {
      ++live;
    }
  }
  return live;
}

std::size_t CommittedPrivateBytes() {
  std::size_t total = 0;
  MEMORY_BASIC_INFORMATION region{};
  for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
    const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    if (next <= at) break;  // the top of the address space
    at = next;
  }
  return total;
}

}  // namespace

ProcessUsage UsageNow() {
  ProcessUsage u;
  const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  u.gdiObjects = gdi ? int(gdi) : ProbeGdiObjects();
  u.userObjects = user ? int(user) : ProbeUserObjects();
  u.privateBytes = CommittedPrivateBytes();
  return u;
}
