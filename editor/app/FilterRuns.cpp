// Filter runs on the active image through the host component: progress,
// Escape, colour requests, Last Filter and the plug-ins' about boxes.
#include <windows.h>
#include <commdlg.h>

#include "AppTexts.h"
#include "Application.h"
#include "ChildUnit.h"
#include "KeyDowns.h"
#include "CommandTable.h"
#include "LastFilterSetting.h"
#include "MainUnit.h"
#include "RunTrace.h"

namespace {
// How long the finished progress window stays up, so that it is seen.
constexpr DWORD kProgressLinger = 200;

// The host lets go of the unfiltered pixels when the run ends: they belong
// to the history, and a closed window's image must not live on in the host.
struct SourceRelease {
  TPSFilterHost& Host;
  ~SourceRelease() { Host.SourceBitmap().Delete(); }
};

}  // namespace

void TMainForm::SetUpFilterHost() {
  FPluginList = std::make_unique<TPSPluginList>();
  FPSFilterHost = std::make_unique<TPSFilterHost>();
  FProgressForm = std::make_unique<TProgressForm>(Handle());
  TPSFilterHost& host = *FPSFilterHost;
  host.DisplayOutput = false;
  host.ForeColor = 0;
  host.BackColor = 0;
  host.ExecuteLastFilter = false;
  host.FilterCase = 3;
  // Runs record their settings, for a batch to apply them to other files.
  host.Scripting = true;
  // The host's events arrive from inside plug-in calls, whose frames no
  // exception may cross: the host catches at its callback boundary.
  host.OnProgress = [this](TPSFilterHost*, std::int32_t done, std::int32_t total) { FilterHostProgress(done, total); };
  host.OnTestAbort = [this](TPSFilterHost*, bool& abort) { FilterHostTestAbort(abort); };
  host.OnColorServices = [this](TPSFilterHost*, TColorServicesInfo& info) { FilterHostColorServices(info); };
  // Plug-in dialogs are owned by the main window.
  host.SetParentWindow(Handle());
}

void TMainForm::RunFilter(int index, bool repeat) {
  TChildForm* child = ImageOrNotice(ActiveChild());
  if (!child) return;
  TImageView& view = child->ImgView();
  TPSFilterHost& host = *FPSFilterHost;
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
  host.LoadPlugin(FPluginList->Items(index));
  host.ExecuteLastFilter = repeat;
  FKeyLooks.Reset();
  FRunCancelled = false;
  try {
    runtrace::Mark("execute");
    const bool completed = host.Execute();
    runtrace::Mark("module unloaded");
    DropKeysOfRun();
    if (completed) RememberRun(*FPluginList->Items(index));
    host.UnloadPlugin();
    runtrace::Mark("undo push");
    child->PushUndo();
  } catch (...) {
    DropKeysOfRun();
    host.UnloadPlugin();
    // A run that fails part-way may have written some of its output, and a
    // result the history has no room for must not stay on show either: the
    // image goes back to how the run found it, so that nothing is lost.
    view.Bitmap() = host.SourceBitmap();
    FProgressForm->Hide();
    throw;
  }
  runtrace::Mark("last filter item");
  ModifyMenuW(
      FFiltersMenu.get(), cmd::LastFilter, MF_BYCOMMAND | MF_STRING, cmd::LastFilter,
      (std::wstring(L"Execute last filter\t") + cmd::ShortcutText(cmd::Find(cmd::LastFilter)->shortcut)).c_str());
  runtrace::Mark("commands updated");
  FLastFilterIndex = index;
  UpdateCommandStates();
  view.Bitmap().Changed();
  // The result goes on screen as soon as it is there, not after the
  // finished progress window's stay.
  UpdateWindow(view.Handle());
  if (FProgressForm->Visible()) {
    runtrace::Mark("progress window lingers");
    Sleep(kProgressLinger);
    FProgressForm->Hide();
  }
  runtrace::Mark("run returns");
}

void TMainForm::RememberRun(const TPSPluginInfo& entry) {
  // A repeat records nothing new; a filter that records nothing cannot be
  // replayed without its dialog, so the one remembered before stays.
  const auto& script = FPSFilterHost->RecordedScript();
  if (!script || script->empty()) return;
  app::RememberLastFilter(
      {app::Widen(entry.FileName, CP_ACP), app::Widen(entry.Name, CP_ACP), entry.EntryPoint, *script});
}

void TMainForm::ClickLastFilter() { RunFilter(FLastFilterIndex, true); }

void TMainForm::PluginAboutClick(int tag) {
  TPSFilterHost& host = *FPSFilterHost;
  host.LoadPlugin(FPluginList->Items(tag));
  try {
    host.AboutPlugin();
  } catch (...) {
    host.UnloadPlugin();
    throw;
  }
  host.UnloadPlugin();
}

void TMainForm::FilterHostProgress(int done, int total) {
  // A module may report the rows it finishes after Escape: the run is over
  // for the user, and its window stays hidden.
  if (FRunCancelled) return;
  if (!FProgressForm->Visible()) {
    const TPSPluginInfo* running = FPSFilterHost->PluginInfo();
    const std::wstring name = running ? app::Widen(running->Name, CP_ACP) : std::wstring();
    FProgressForm->ShowWithLabel(texts::ProgressLabel(name), done, total);
    return;
  }
  FProgressForm->SetProgress(done, total);
}

void TMainForm::FilterHostTestAbort(bool& abort) {
  // A module asks at every row, and under Wine one look into the queue costs
  // more than a row: the first test of a run looks, later ones at most every
  // few milliseconds, which still sees Escape at once. Every waiting key-down
  // is taken: keys other than Escape pressed during a run are dropped rather
  // than acted on afterwards.
  if (!FKeyLooks.Pass(GetTickCount())) return;
  abort = TakeKeyDowns();
  if (!abort) return;
  FRunCancelled = true;
  FProgressForm->Hide();
}

void TMainForm::DropKeysOfRun() {
  // Keys pressed before the run's last abort test that skipped its look are
  // still queued; a look at every test would have dropped them.
  if (FKeyLooks.Owed()) TakeKeyDowns();
}

void TMainForm::FilterHostColorServices(TColorServicesInfo& info) {
  constexpr std::int16_t kChooseColor = 0;
  if (info.selector != kChooseColor) return;
  static COLORREF customColors[16] = {};
  CHOOSECOLORW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = Handle();
  dialog.lpCustColors = customColors;
  if (!ChooseColorW(&dialog)) return;
  info.colorComponents[0] = std::int16_t(GetRValue(dialog.rgbResult));
  info.colorComponents[1] = std::int16_t(GetGValue(dialog.rgbResult));
  info.colorComponents[2] = std::int16_t(GetBValue(dialog.rgbResult));
}
