// What a screen reader is told of a window, asked of the system's
// accessibility layer as a reader asks it (COM must be started on the
// calling thread).
#pragma once

#include <windows.h>

#include <string>

struct AccessibleFacts {
  bool answered = false;  // the layer gave an object for the window
  std::string name, value;
  long role = 0;
};

AccessibleFacts AccessibleFactsOf(HWND window);
// The role the system's own object for the window gives, whatever the
// window answers itself.
long SystemRoleOf(HWND window);
