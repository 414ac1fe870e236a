// Filter runs on an image window through the host component: the hand-over
// of the image, progress, Escape, colour requests, the last filter run and the
// plug-ins' about boxes.
#pragma once

#include <windows.h>

#include <functional>

#include "PSFilterHost.h"
#include "RunPacing.h"

class TChildForm;
class TPSPluginList;
class TProgressForm;
struct TPSPluginInfo;

class TFilterRuns {
 public:
  // `owner` owns the colour dialog; the others outlive this object.
  TFilterRuns(HWND owner, TPSPluginList& catalogue, TPSFilterHost& host, TProgressForm& progress);
  TFilterRuns(const TFilterRuns&) = delete;
  TFilterRuns& operator=(const TFilterRuns&) = delete;

  // After a run that returned, completed or cancelled: there is a last filter.
  std::function<void()> OnRunReturned;

  // Runs catalogue entry `index` on the window's image; `repeat` reuses the
  // previous run's parameters without the plug-in's dialog.
  void Run(TChildForm& child, int index, bool repeat);
  bool HasLastFilter() const { return FLastFilterIndex >= 0; }
  int LastFilterIndex() const { return FLastFilterIndex; }
  void ShowAbout(int index);

  // The host component's events.
  void Progress(int done, int total);
  void TestAbort(bool& abort);
  void ColorServices(TColorServicesInfo& info);

 private:
  // Remembers a completed run's filter and recorded settings for batches.
  void RememberRun(const TPSPluginInfo& entry);
  void DropKeysOfRun();

  HWND FOwner;
  TPSPluginList& FPluginList;
  TPSFilterHost& FPSFilterHost;
  TProgressForm& FProgressForm;
  int FLastFilterIndex = -1;  // none until a filter has run
  pacing::TIntervalGate FKeyLooks{pacing::kKeyLookInterval};
  bool FRunCancelled = false;  // Escape seen during the run in hand
};
