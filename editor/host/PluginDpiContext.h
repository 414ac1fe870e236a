// Calls into a filter module run DPI-unaware, as a module of its age
// expects: on a scaled screen the system then draws its dialogs at their
// designed size and scales them up as a picture, rather than showing them
// cut. A module that lays itself out from its DPI opts back in around its
// own windows. Where the system has no per-thread DPI contexts (before
// Windows 10's 2016 update), nothing changes.
#pragma once

class TPluginDpiContext {
 public:
  TPluginDpiContext();
  ~TPluginDpiContext();
  TPluginDpiContext(const TPluginDpiContext&) = delete;
  TPluginDpiContext& operator=(const TPluginDpiContext&) = delete;

  // Whether the system offers per-thread DPI contexts.
  static bool Offered();

 private:
  void* FPrevious = nullptr;
};
