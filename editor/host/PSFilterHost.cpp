#include "PSFilterHost.h"

#include <windows.h>

#include <stdexcept>
#include <utility>

#include "Bitmap32Draw.h"
#include "FaultText.h"
#include "FilterRecordSetup.h"
#include "FpuControl.h"
#include "PixelMapConvert.h"
#include "PluginCall.h"
#include "ThreadDpiContext.h"
#include "RunTrace.h"

namespace {

// The component whose plug-in call is in progress on this thread: plug-in
// callbacks carry no context, and arrive only from inside a selector call.
thread_local TPSFilterHost* tRunningHost = nullptr;

class TRunningHostScope {
 public:
  explicit TRunningHostScope(TPSFilterHost* host) : FOuter(tRunningHost) { tRunningHost = host; }
  ~TRunningHostScope() { tRunningHost = FOuter; }
  TRunningHostScope(const TRunningHostScope&) = delete;
  TRunningHostScope& operator=(const TRunningHostScope&) = delete;

 private:
  TPSFilterHost* FOuter;
};

// Restores the x87 control word however the scope is left.
class TFpuControlScope {
 public:
  explicit TFpuControlScope(std::uint16_t word) : FSaved(GetFpuControlWord()) { SetFpuControlWord(word); }
  ~TFpuControlScope() { SetFpuControlWord(FSaved); }
  TFpuControlScope(const TFpuControlScope&) = delete;
  TFpuControlScope& operator=(const TFpuControlScope&) = delete;

 private:
  std::uint16_t FSaved;
};

bool AnyRequest(const FilterRecord& r) {
  return !IsEmptyRect(r.inRect) || !IsEmptyRect(r.outRect) || !IsEmptyRect(r.maskRect);
}

}  // namespace

// Plain C entry points handed to plug-ins. None lets an exception out: the
// exception is kept on the component and raised after the plug-in returns.
struct TPSFilterHostCallbacks {
  template <typename Action>
  static bool Guard(Action action) {
    TPSFilterHost* host = tRunningHost;
    if (!host) return false;
    try {
      action(*host);
      return true;
    } catch (...) {
      if (!host->FCallbackError) host->FCallbackError = std::current_exception();
      return false;
    }
  }

  static PIBoolean PI_CDECL Abort() {
    bool abort = true;  // a failing abort test stops the plug-in
    Guard([&](TPSFilterHost& host) { abort = host.TestAbort(); });
    return abort ? 1 : 0;
  }

  static void PI_CDECL Progress(std::int32_t done, std::int32_t total) {
    Guard([&](TPSFilterHost& host) { host.FireProgress(done, total); });
  }

  static OSErr PI_CDECL Advance() {
    return Guard([](TPSFilterHost& host) { host.AdvanceState(); }) ? noErr : memFullErr;
  }

  static OSErr PI_CDECL Color(ColorServicesInfo* info) {
    if (!info) return paramErr;
    Guard([&](TPSFilterHost& host) { host.ColorServices(*info); });
    return noErr;
  }

  // The scripting descriptor suites: answers for a plug-in that calls them
  // outside a run are failures, never a crash.
  static PIReadDescriptor PI_CDECL OpenRead(PIDescriptorHandle descriptor, DescriptorKeyIDArray) {
    PIReadDescriptor token = nullptr;
    Guard([&](TPSFilterHost& host) { token = host.FScript.OpenRead(descriptor); });
    return token;
  }
  static OSErr PI_CDECL CloseRead(PIReadDescriptor token) {
    OSErr result = paramErr;
    Guard([&](TPSFilterHost& host) { result = host.FScript.CloseRead(token); });
    return result;
  }
  static PIBoolean PI_CDECL GetKey(PIReadDescriptor token, DescriptorKeyID* key, DescType* type, std::int32_t* flags) {
    bool found = false;
    Guard([&](TPSFilterHost& host) { found = host.FScript.NextKey(token, key, type, flags); });
    return found ? 1 : 0;
  }
  static OSErr PI_CDECL GetInteger(PIReadDescriptor token, std::int32_t* value) {
    OSErr result = paramErr;
    Guard([&](TPSFilterHost& host) { result = host.FScript.GetInteger(token, value); });
    return result;
  }
  static PIWriteDescriptor PI_CDECL OpenWrite() {
    PIWriteDescriptor token = nullptr;
    Guard([&](TPSFilterHost& host) { token = host.FScript.OpenWrite(); });
    return token;
  }
  static OSErr PI_CDECL CloseWrite(PIWriteDescriptor token, PIDescriptorHandle* descriptor) {
    OSErr result = paramErr;
    Guard([&](TPSFilterHost& host) { result = host.FScript.CloseWrite(token, descriptor); });
    return result;
  }
  static OSErr PI_CDECL PutInteger(PIWriteDescriptor token, DescriptorKeyID key, std::int32_t value) {
    OSErr result = paramErr;
    Guard([&](TPSFilterHost& host) { result = host.FScript.PutInteger(token, key, value); });
    return result;
  }

  static OSErr PI_CDECL Display(const PSPixelMap* source, const VRect* area, std::int32_t row, std::int32_t column,
                                void* deviceContext) {
    if (!source || !area) return paramErr;
    Guard([&](TPSFilterHost& host) { host.DisplayPixels(*source, *area, row, column, deviceContext); });
    return noErr;
  }
};

TPSFilterHost::TPSFilterHost() : FSourceBitmap(std::make_unique<TBitmap32>()) {
  FillBufferProcs(FBufferProcs);
  FillHandleProcs(FHandleProcs);
  // Only the integer routines are offered; the other slots stay empty, which
  // tells a plug-in that looks before it calls that they are missing.
  ReadDescriptorProcs read{};
  read.readDescriptorProcsVersion = 0;
  read.numReadDescriptorProcs = 4;
  read.openReadDescriptorProc = TPSFilterHostCallbacks::OpenRead;
  read.closeReadDescriptorProc = TPSFilterHostCallbacks::CloseRead;
  read.getKeyProc = TPSFilterHostCallbacks::GetKey;
  read.getIntegerProc = TPSFilterHostCallbacks::GetInteger;
  WriteDescriptorProcs write{};
  write.writeDescriptorProcsVersion = 0;
  write.numWriteDescriptorProcs = 3;
  write.openWriteDescriptorProc = TPSFilterHostCallbacks::OpenWrite;
  write.closeWriteDescriptorProc = TPSFilterHostCallbacks::CloseWrite;
  write.putIntegerProc = TPSFilterHostCallbacks::PutInteger;
  FScript.SetProcs(read, write);
}

TPSFilterHost::~TPSFilterHost() {
  FreeGlobalHandle(FRecord.parameters);
  FreePluginData(FPluginData);
}

bool TPSFilterHost::LoadPlugin(TPSPluginInfo* Entry) {
  // A module still loaded would otherwise be left behind for good.
  UnloadPlugin();
  FPluginInfo = Entry;
  if (!Entry) return false;
  InstallPluginFaultTrap();
  {
    TFpuControlScope keepFpu(GetFpuControlWord());
    const ErrorModeScope quiet(SEM_NOOPENFILEERRORBOX);
    FModule.reset(LoadLibraryA(Entry->FileName.c_str()));
  }
  if (FModule)
    FEntryPoint = reinterpret_cast<PluginEntryProc>(
        reinterpret_cast<void*>(GetProcAddress(FModule.get(), Entry->EntryPoint.c_str())));
  return FEntryPoint != nullptr;
}

void TPSFilterHost::UnloadPlugin() {
  // The component's explicit unload: a run's module lives from LoadPlugin to here.
  FModule.reset();
  FEntryPoint = nullptr;
}

void TPSFilterHost::AboutPlugin() {
  FAboutRecord.platformData = &FPlatformData;
  CallPlugin(filterSelectorAbout);
}

std::int16_t TPSFilterHost::CallPlugin(std::int16_t Selector) {
  std::int16_t result = 0;
  if (!FModule || !FEntryPoint) return result;
  void* block = Selector == filterSelectorAbout ? static_cast<void*>(&FAboutRecord) : static_cast<void*>(&FRecord);
  FCallbackError = nullptr;
  TPluginCallOutcome outcome;
  {
    TRunningHostScope running(this);
    // A module's dialogs are taken for ones of its age, which know no
    // scaling: the system draws them at their designed size and scales them
    // up as a picture rather than showing them cut. A module that lays
    // itself out from its DPI opts back in around its own windows.
    const ThreadDpiContext unaware(ThreadDpiContext::kUnaware);
    outcome = CallPluginGuarded(FEntryPoint, Selector, block, &FPluginData, &result);
  }
  if (outcome.Faulted) {
    ResetFpu(PluginFpuControlWord);
    FCallbackError = nullptr;
    throw EPluginFault(DescribeFault(outcome.FaultCode, outcome.FaultAddress));
  }
  if (FCallbackError) std::rethrow_exception(std::exchange(FCallbackError, nullptr));
  return result;
}

void TPSFilterHost::RunSelector(std::int16_t Selector) {
  CheckPluginResult(CallPlugin(Selector));
  CheckAbortRequested();
}

void TPSFilterHost::CheckAbortRequested() const {
  if (FAbortRequested) throw EFilterCancel();
}

void TPSFilterHost::ResetWorkspace() {
  FInput.Reset();
  FOutput.Reset();
  FMaskBuffer.clear();
  FPending = TPendingOutput{};
}

void TPSFilterHost::BuildRecord() {
  if (!Bitmap) throw std::logic_error("TPSFilterHost: Bitmap is not set");
  if (FSourceBitmap->Width() != Bitmap->Width() || FSourceBitmap->Height() != Bitmap->Height())
    throw std::logic_error("TPSFilterHost: SourceBitmap must be a copy of Bitmap");
  if (Mask && (Mask->Width() != Bitmap->Width() || Mask->Height() != Bitmap->Height()))
    throw std::logic_error("TPSFilterHost: Mask must have the size of Bitmap");

  TFilterRecordSetup setup;
  setup.Width = Bitmap->Width();
  setup.Height = Bitmap->Height();
  setup.ForeColor = ForeColor;
  setup.BackColor = BackColor;
  setup.HaveMask = Mask != nullptr;
  setup.AutoMask = WantsAutoMask(Mask != nullptr, FPluginInfo);
  setup.MaxSpace = HostMemorySpace();
  setup.PlatformData = &FPlatformData;
  setup.Buffers = &FBufferProcs;
  setup.Handles = &FHandleProcs;
  setup.ErrorString = &FErrorText;
  setup.Abort = TPSFilterHostCallbacks::Abort;
  setup.Progress = TPSFilterHostCallbacks::Progress;
  setup.Display = TPSFilterHostCallbacks::Display;
  setup.Advance = TPSFilterHostCallbacks::Advance;
  setup.ColorServices = TPSFilterHostCallbacks::Color;
  BuildFilterRecord(FRecord, setup);
}

bool TPSFilterHost::Execute() {
  TFpuControlScope fpu(PluginFpuControlWord);
  // However the run ends, its large blocks wait in the pool, where the next
  // run takes them and idle time frees them; so do blocks made ready for a
  // request that never came.
  struct TRunEnd {
    TPSFilterHost& Host;
    ~TRunEnd() {
      Host.FPreparer.Finish();
      Host.FInput.GiveBackToPool();
      Host.FOutput.GiveBackToPool();
    }
  } runEnd{*this};
  ResetWorkspace();
  FAbortRequested = false;
  BuildRecord();
  FRecordedScript.reset();
  if (!Scripting) return ExecuteSelectors();
  FScript.Begin(PlayScript ? &*PlayScript : nullptr);
  FRecord.descriptorParameters = FScript.Parameters();
  bool completed = false;
  try {
    completed = ExecuteSelectors();
  } catch (...) {
    FScript.End();
    throw;
  }
  FRecordedScript = FScript.End();
  return completed;
}

bool TPSFilterHost::ExecuteSelectors() {
  bool completed = true;
  bool finishCalled = false;
  try {
    if (ExecuteLastFilter) {
      FRecord.parameters = FSavedParameters;
    } else {
      FreeGlobalHandle(FSavedParameters);
      FreePluginData(FPluginData);
      FSavedParameters = nullptr;
      FPluginData = 0;
      RunSelector(filterSelectorParameters);
    }
    runtrace::Mark("prepare selector");
    RunSelector(filterSelectorPrepare);
    runtrace::Mark("start selector");
    RunSelector(filterSelectorStart);
    FireProgress(0, 1);
    while (AnyRequest(FRecord)) {
      AdvanceState();
      runtrace::Mark("continue selector");
      RunSelector(filterSelectorContinue);
    }
    WritePendingOutput(true);
    FPending = TPendingOutput{};
    FireProgress(1, 1);
    finishCalled = true;
    runtrace::Mark("finish selector");
    CheckPluginResult(CallPlugin(filterSelectorFinish));
  } catch (const EFilterCancel&) {
    completed = false;
  }
  if (!completed) {
    // A cancel answered by the finish selector itself needs no second finish.
    if (!finishCalled) {
      try {
        CheckPluginResult(CallPlugin(filterSelectorFinish));
      } catch (const EFilterCancel&) {
        // The run is being cancelled already.
      }
    }
    runtrace::Mark("image restored");
    // Shares the unfiltered pixels again: nothing is copied.
    Bitmap->Assign(*FSourceBitmap);
  }
  FSavedParameters = FRecord.parameters;
  return completed;
}

void TPSFilterHost::AdvanceState() {
  runtrace::Mark("advance state");
  if (OnAdvanceState) OnAdvanceState(this);
  if (PreviewRequest()) {
    PrepareForWholeImage();
  } else {
    // The preparation stops where it is; what it touched is in the pool.
    FPreparer.Finish();
  }
  const TImageView32 source = SourceView();
  const bool wantIn = !IsEmptyRect(FRecord.inRect);
  const bool wantOut = !IsEmptyRect(FRecord.outRect);
  // The pending output lives in the output buffer: written back before that
  // is prepared again.
  if (wantOut) {
    WritePendingOutput(false);
    FPending = TPendingOutput{};
  }
  TBufferLayout in{}, out{};
  if (wantIn && wantOut) {
    TExchangeBuffer::PrepareInputAndOutput(FInput, FRecord.inRect, FRecord.inLoPlane, FRecord.inHiPlane,
                                           StepFromRate(FRecord.inputRate), in, FOutput, FRecord.outRect,
                                           FRecord.outLoPlane, FRecord.outHiPlane, out, source);
  } else if (wantIn) {
    in = FInput.Prepare(FRecord.inRect, FRecord.inLoPlane, FRecord.inHiPlane, StepFromRate(FRecord.inputRate), source);
  } else if (wantOut) {
    out = FOutput.Prepare(FRecord.outRect, FRecord.outLoPlane, FRecord.outHiPlane, 1, source, &FInput);
  }
  if (wantIn) {
    FRecord.inData = in.Data;
    FRecord.inColumnBytes = in.ColumnBytes;
    FRecord.inRowBytes = in.RowBytes;
    FRecord.inPlaneBytes = in.PlaneBytes;
  }
  if (wantOut) {
    FRecord.outData = out.Data;
    FRecord.outColumnBytes = out.ColumnBytes;
    FRecord.outRowBytes = out.RowBytes;
    FRecord.outPlaneBytes = out.PlaneBytes;
  }
  // A preview's output is only shown by the plug-in; the document gets the
  // output of the run itself.
  if (wantOut && !PreviewRequest()) {
    FPending.Area = FRecord.outRect;
    FPending.LoPlane = FRecord.outLoPlane;
    FPending.Planes = out.ColumnBytes;
    FPending.Data = out.Data;
    FPending.ColumnBytes = out.ColumnBytes;
    FPending.RowBytes = out.RowBytes;
  }
  if (!IsEmptyRect(FRecord.maskRect) && FRecord.haveMask && Mask) {
    const TMaskBufferLayout mask =
        BuildMaskBuffer(FRecord.maskRect, StepFromRate(FRecord.maskRate), MaskView(), FMaskBuffer);
    FRecord.maskData = mask.Data;
    FRecord.maskRowBytes = mask.RowBytes;
  }
}

void TPSFilterHost::PrepareForWholeImage() {
  if (FPreparer.Started()) return;
  std::vector<std::size_t> sizes;
  for (const TExchangeBuffer* buffer : {&FInput, &FOutput}) {
    const std::size_t room = buffer->WholeImageRoom(Bitmap->Width(), Bitmap->Height());
    if (!buffer->BlockServes(room)) sizes.push_back(room);
  }
  FPreparer.Start(sizes);
}

bool TPSFilterHost::PreviewRequest() const {
  if (StepFromRate(FRecord.inputRate) > 1) return true;
  // A plug-in's modal dialog disables the window that owns it.
  HWND owner = static_cast<HWND>(FPlatformData.hwnd);
  return owner && IsWindow(owner) && !IsWindowEnabled(owner);
}

void TPSFilterHost::WritePendingOutput(bool runEnded) {
  // Write access gives Bitmap pixels of its own: only when there is output.
  if (IsEmptyRect(FPending.Area) || !FPending.Data) return;
  runtrace::Mark("write-back");
  const Rect clipped = ClipRect(FPending.Area, Bitmap->Width(), Bitmap->Height());
  if (IsEmptyRect(clipped)) return;
  Rect written;
  if (Bitmap->Shared() && clipped.bottom == Bitmap->Height() && clipped.right == Bitmap->Width() && clipped.top == 0 &&
      clipped.left == 0) {
    // Output over the whole image goes into new pixels rather than over a
    // copy of the shared ones, which stay as they are (in the history); the
    // former pixels lend only the bytes the output leaves, such as alpha.
    const TBitmap32 former = *Bitmap;
    Bitmap->AdoptPixels(NewImagePixels(runEnded));
    written = WriteBackOutput(FPending, BitmapView(), former.Bits());
  } else {
    written = WriteBackOutput(FPending, BitmapView());
  }
  if (IsEmptyRect(written)) return;
  if (FRecord.autoMask && Mask) BlendThroughMask(written, BitmapView(), SourceView(), MaskView());
  if (DisplayOutput) {
    Bitmap->Changed();
    ProcessPaintMessages();
  }
}

std::shared_ptr<TPixelBlock> TPSFilterHost::NewImagePixels(bool runEnded) {
  // Once the run is over its input is not read again: the input buffer's
  // block, taken with room for this, becomes the image's pixels, and the run
  // touches no fresh memory for them.
  if (runEnded)
    if (std::shared_ptr<TPixelBlock> block = FInput.GiveBlock(Bitmap->ByteSize())) return block;
  return NewPixelBlock(Bitmap->PixelCount());
}

void TPSFilterHost::FireProgress(std::int32_t Done, std::int32_t Total) {
  if (OnProgress) OnProgress(this, Done, Total);
}

bool TPSFilterHost::TestAbort() {
  if (!OnTestAbort) return false;
  OnTestAbort(this, FAbortRequested);
  return FAbortRequested;
}

void TPSFilterHost::ColorServices(ColorServicesInfo& Info) {
  if (OnColorServices) OnColorServices(this, Info);
  Info.infoSize = sizeof(ColorServicesInfo);
  Info.sourceSpace = plugIncolorServicesRGBSpace;
  Info.resultSpace = plugIncolorServicesRGBSpace;
  Info.reservedSourceSpaceInfo = nullptr;
  Info.reservedResultSpaceInfo = nullptr;
  Info.reserved = nullptr;
}

void TPSFilterHost::DisplayPixels(const PSPixelMap& Source, const VRect& Area, std::int32_t Row, std::int32_t Column,
                                  void* DeviceContext) {
  TBitmap32 pixels;
  ConvertPixelMap(Source, Area, pixels);
  if (!pixels.Empty()) DrawBitmap32(static_cast<HDC>(DeviceContext), Column, Row, pixels);
}

TImageView32 TPSFilterHost::BitmapView() const { return {Bitmap->Bits(), Bitmap->Width(), Bitmap->Height()}; }

TImageView32 TPSFilterHost::SourceView() const {
  // Read only, through the const side: the source may share the shown image's pixels.
  const TBitmap32& source = *FSourceBitmap;
  return {const_cast<std::uint32_t*>(source.Bits()), source.Width(), source.Height()};
}

TMaskView TPSFilterHost::MaskView() const { return {Mask->Bits(), Mask->Width(), Mask->Height()}; }

void ProcessPaintMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) {
    const BOOL taken = GetMessageA(&message, nullptr, WM_PAINT, WM_PAINT);
    if (taken == -1) return;
    if (taken == 0) {
      PostQuitMessage(int(message.wParam));
      return;
    }
    DispatchMessageA(&message);
  }
}
