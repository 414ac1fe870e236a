#include "FilterRuns.h"

#include <commdlg.h>

#include "AppTexts.h"
#include "Application.h"
#include "ChildUnit.h"
#include "KeyDowns.h"
#include "LastFilterSetting.h"
#include "PSPIPL.h"
#include "ProgressUnit.h"
#include "RunTrace.h"
#include "ThreadDpiContext.h"

namespace {
// How long the finished progress window stays up, so that it is seen.
constexpr DWORD kProgressLinger = 200;

// The host lets go of the unfiltered pixels when the run ends: they belong
// to the history, and a closed window's image must not live on in the host.
struct SourceRelease {
  TPSFilterHost& Host;
  ~SourceRelease() { Host.SourceBitmap().Delete(); }
};

// Waits the time out for messages, painting what asks for it, rather than
// sleeping: under Wine a window's drawing reaches the screen only when its
// thread waits for messages, so a sleep would keep the run's result off the
// screen for as long. Input stays queued, as everywhere in a run.
void PaintingPause(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  for (DWORD waited = 0; waited < milliseconds; waited = GetTickCount() - start) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - waited, QS_PAINT);
    ProcessPaintMessages();
  }
}

}  // namespace

TFilterRuns::TFilterRuns(HWND owner, TPSPluginList& catalogue, TPSFilterHost& host, TProgressForm& progress)
    : FOwner(owner), FPluginList(catalogue), FPSFilterHost(host), FProgressForm(progress) {}

void TFilterRuns::Run(TChildForm& child, int index, bool repeat) {
  TImageView& view = child.ImgView();
  TPSFilterHost& host = FPSFilterHost;
  runtrace::Mark("hand-over to the host");
  // The host reads the very pixels shown and recorded in the history; the
  // first output written back gives the shown image pixels of its own, so
  // the former image stays in the history as it is.
  host.SourceBitmap() = view.Bitmap();
  const SourceRelease release{host};
  host.Bitmap = &view.Bitmap();
  host.Mask = nullptr;
  runtrace::Mark("view painted before the run");
  UpdateWindow(view.Handle());
  runtrace::Mark("module loaded");
  const bool loaded = host.LoadPlugin(FPluginList.Items(index));
  host.ExecuteLastFilter = repeat;
  FKeyLooks.Reset();
  FRunCancelled = false;
  try {
    runtrace::Mark("execute");
    const bool completed = host.Execute();
    runtrace::Mark("module unloaded");
    DropKeysOfRun();
    if (completed) RememberRun(*FPluginList.Items(index));
    host.UnloadPlugin();
    runtrace::Mark("undo push");
    // A cancelled run, or one whose module did not load, gave the image back
    // as it was: a step for it would only take away the states Redo reaches.
    if (completed && loaded) child.PushUndo();
  } catch (...) {
    DropKeysOfRun();
    host.UnloadPlugin();
    // A run that fails part-way may have written some of its output, and a
    // result the history has no room for must not stay on show either: the
    // image goes back to how the run found it, so that nothing is lost.
    view.Bitmap() = host.SourceBitmap();
    FProgressForm.Hide();
    throw;
  }
  runtrace::Mark("image window invalidated");
  // The result goes on screen as soon as it is there, before the command
  // states the user cannot see yet and the finished progress window's stay.
  view.Bitmap().Changed();
  UpdateWindow(view.Handle());
  runtrace::Mark("last filter item");
  FLastFilterIndex = index;
  if (OnRunReturned) OnRunReturned();
  if (FProgressForm.Visible()) {
    runtrace::Mark("progress window lingers");
    PaintingPause(kProgressLinger);
    FProgressForm.Hide();
  }
  runtrace::Mark("run returns");
}

void TFilterRuns::RememberRun(const TPSPluginInfo& entry) {
  // A repeat records nothing new; a filter that records nothing cannot be
  // replayed without its dialog, so the one remembered before stays.
  const auto& script = FPSFilterHost.RecordedScript();
  if (!script || script->empty()) return;
  app::RememberLastFilter(
      {app::Widen(entry.FileName, CP_ACP), app::Widen(entry.Name, CP_ACP), entry.EntryPoint, *script});
}

void TFilterRuns::ShowAbout(int index) {
  TPSFilterHost& host = FPSFilterHost;
  host.LoadPlugin(FPluginList.Items(index));
  try {
    host.AboutPlugin();
  } catch (...) {
    host.UnloadPlugin();
    throw;
  }
  host.UnloadPlugin();
}

void TFilterRuns::Progress(int done, int total) {
  // A module may report the rows it finishes after Escape: the run is over
  // for the user, and its window stays hidden.
  if (FRunCancelled) return;
  if (!FProgressForm.Visible()) {
    const TPSPluginInfo* running = FPSFilterHost.PluginInfo();
    const std::wstring name = running ? app::Widen(running->Name, CP_ACP) : std::wstring();
    FProgressForm.ShowWithLabel(texts::ProgressLabel(name), done, total);
    return;
  }
  FProgressForm.SetProgress(done, total);
}

void TFilterRuns::TestAbort(bool& abort) {
  // A module asks at every row, and under Wine one look into the queue costs
  // more than a row: the first test of a run looks, later ones at most every
  // few milliseconds, which still sees Escape at once. Every waiting key-down
  // is taken: keys other than Escape pressed during a run are dropped rather
  // than acted on afterwards.
  if (!FKeyLooks.Pass(GetTickCount())) return;
  abort = TakeKeyDowns();
  if (!abort) return;
  FRunCancelled = true;
  FProgressForm.Hide();
}

void TFilterRuns::DropKeysOfRun() {
  // Keys pressed before the run's last abort test that skipped its look are
  // still queued; a look at every test would have dropped them.
  if (FKeyLooks.Owed()) TakeKeyDowns();
}

void TFilterRuns::ColorServices(TColorServicesInfo& info) {
  constexpr std::int16_t kChooseColor = 0;
  if (info.selector != kChooseColor) return;
  static COLORREF customColors[16] = {};
  CHOOSECOLORW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = FOwner;
  dialog.lpCustColors = customColors;
  // Asked for inside a module's call, which runs DPI-unaware: the editor's
  // own dialog takes the screen's scale, as its other windows do.
  const ThreadDpiContext ownScale(ThreadDpiContext::kPerMonitorV2, ThreadDpiContext::kSystemAware);
  if (!ChooseColorW(&dialog)) return;
  info.colorComponents[0] = std::int16_t(GetRValue(dialog.rgbResult));
  info.colorComponents[1] = std::int16_t(GetGValue(dialog.rgbResult));
  info.colorComponents[2] = std::int16_t(GetBValue(dialog.rgbResult));
}
