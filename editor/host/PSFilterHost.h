// The filter host component: loads one filter plug-in module at a time and
// runs it on one image, lending it the host's services and image buffers.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Bitmap32.h"
#include "BlockPreparer.h"
#include "ByteMap.h"
#include "FilterInterface.h"
#include "ImageExchange.h"
#include "OwnedHandles.h"
#include "PSGlobalProcs.h"
#include "PSPIPL.h"
#include "ScriptSession.h"
#include "ScriptValues.h"

class TPSFilterHost;

using TColorServicesInfo = ColorServicesInfo;
using TNotifyEvent = std::function<void(TPSFilterHost* Sender)>;
using TProgressEvent = std::function<void(TPSFilterHost* Sender, std::int32_t Done, std::int32_t Total)>;
using TTestAbortEvent = std::function<void(TPSFilterHost* Sender, bool& Abort)>;
using TColorServicesEvent = std::function<void(TPSFilterHost* Sender, TColorServicesInfo& Info)>;

class TPSFilterHost {
 public:
  TPSFilterHost();
  // Frees the parameters handle and the plug-in's data block (when it is a
  // handle of the host's suites); does not unload a module still loaded.
  ~TPSFilterHost();
  TPSFilterHost(const TPSFilterHost&) = delete;
  TPSFilterHost& operator=(const TPSFilterHost&) = delete;

  // After every tile written back into Bitmap, signal its change and let
  // pending paint messages through.
  bool DisplayOutput = false;
  TNotifyEvent OnAdvanceState;
  TProgressEvent OnProgress;
  TTestAbortEvent OnTestAbort;
  TColorServicesEvent OnColorServices;
  // Optional selection mask, one byte per image pixel; null filters everything.
  TByteMap* Mask = nullptr;
  TColor32 ForeColor = 0;
  TColor32 BackColor = 0;
  // The next Execute repeats the previous run's parameters without asking.
  bool ExecuteLastFilter = false;
  std::int16_t FilterCase = 0;
  // Offers the plug-in the scripting descriptor suites: every run may record
  // its settings (RecordedScript), and a run given PlayScript gets them back
  // and is asked not to show its dialog.
  bool Scripting = false;
  std::optional<TScriptValues> PlayScript;

  // The image that receives the output; not owned.
  TBitmap32* Bitmap = nullptr;
  // The unfiltered image: copied in by the caller before each run.
  TBitmap32& SourceBitmap() { return *FSourceBitmap; }
  // Window that owns the plug-in's dialogs (an HWND).
  void SetParentWindow(void* Window) { FPlatformData.hwnd = Window; }
  TPSPluginInfo* PluginInfo() const { return FPluginInfo; }

  // Loads the entry's module and finds its entry function; true when found.
  bool LoadPlugin(TPSPluginInfo* Entry);
  void UnloadPlugin();
  // Shows the plug-in's about box; its result code is ignored.
  void AboutPlugin();
  // Runs the loaded plug-in on Bitmap: true when the run completed, false
  // when it was cancelled (Bitmap then equals SourceBitmap again). Errors
  // leave as exceptions (EPhotoshopError for plug-in errors and faults).
  bool Execute();

  // The record as the plug-in last saw it.
  const FilterRecord& Record() const { return FRecord; }
  // The plug-in's own data value, kept across runs until a fresh run.
  std::intptr_t PluginData() const { return FPluginData; }
  // The settings the last run recorded; nullopt when it recorded none.
  const std::optional<TScriptValues>& RecordedScript() const { return FRecordedScript; }

 private:
  friend struct TPSFilterHostCallbacks;

  // The selector sequence of one run; Execute without the scripting set-up.
  bool ExecuteSelectors();
  void ResetWorkspace();
  void BuildRecord();
  std::int16_t CallPlugin(std::int16_t Selector);
  void RunSelector(std::int16_t Selector);
  void CheckAbortRequested() const;
  void AdvanceState();
  // Made for the plug-in's preview (a scaled picture, or any request while
  // its dialog is open): its output never reaches Bitmap.
  bool PreviewRequest() const;
  // While the plug-in's dialog is up: makes ready the blocks its final
  // request for the whole image will take.
  void PrepareForWholeImage();
  // `runEnded`: the last write-back of the run, after which its input is
  // no longer read.
  void WritePendingOutput(bool runEnded);
  std::shared_ptr<TPixelBlock> NewImagePixels(bool runEnded);
  void FireProgress(std::int32_t Done, std::int32_t Total);
  bool TestAbort();
  void ColorServices(ColorServicesInfo& Info);
  void DisplayPixels(const PSPixelMap& Source, const VRect& Area, std::int32_t Row, std::int32_t Column,
                     void* DeviceContext);
  TImageView32 BitmapView() const;
  TImageView32 SourceView() const;
  TMaskView MaskView() const;

  // Image-exchange workspace.
  TExchangeBuffer FInput{true};
  TExchangeBuffer FOutput;
  std::vector<std::uint8_t> FMaskBuffer;
  TPendingOutput FPending;
  TBlockPreparer FPreparer;

  std::unique_ptr<TBitmap32> FSourceBitmap;
  TPSPluginInfo* FPluginInfo = nullptr;
  FilterRecord FRecord{};
  AboutRecord FAboutRecord{};
  BufferProcs FBufferProcs{};
  HandleProcs FHandleProcs{};
  PluginEntryProc FEntryPoint = nullptr;
  PlatformData FPlatformData{};
  std::intptr_t FPluginData = 0;
  OwnedLibrary FModule;
  Str255 FErrorText{};
  Handle FSavedParameters = nullptr;
  bool FAbortRequested = false;
  // An exception caught at a callback's boundary, raised again once the
  // plug-in call has returned.
  std::exception_ptr FCallbackError;
  TScriptSession FScript;
  std::optional<TScriptValues> FRecordedScript;
};

// Dispatches the paint messages waiting in this thread's queue, nothing else.
void ProcessPaintMessages();
