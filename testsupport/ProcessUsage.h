// What the test process holds of the system's objects and memory, counted
// where Windows counts them and where Wine, or Wine under user-mode
// emulation, does not.
#pragma once

#include <cstddef>

struct ProcessUsage {
  int gdiObjects = 0;   // live bitmaps, brushes, fonts, regions, device contexts...
  int userObjects = 0;  // live windows, menus, icons and cursors
  // Private memory committed in the process's own address space, as the
  // system's memory manager lists it: under emulation the emulator's memory
  // lies outside that space and is not counted.
  std::size_t privateBytes = 0;
};

ProcessUsage UsageNow();
