#include "PSGlobalProcs.h"

#include <windows.h>

#include <mutex>
#include <string>
#include <unordered_set>

#include "HostMemory.h"
#include "PluginResult.h"

namespace {

// The handles the buffer and handle suites handed out and have not seen
// freed: the only values of a plug-in's data slot the host may free for it.
// Plug-ins may call the suites from any thread that runs a filter.
class TSuiteHandles {
 public:
  void Add(void* handle) {
    const std::lock_guard<std::mutex> hold(FLock);
    FLive.insert(handle);
  }
  void Forget(void* handle) {
    const std::lock_guard<std::mutex> hold(FLock);
    FLive.erase(handle);
  }
  // Takes `handle` off the list when it is on it and still a live block.
  bool TakeLive(void* handle) {
    const std::lock_guard<std::mutex> hold(FLock);
    if (!FLive.erase(handle)) return false;
    // Freed by the plug-in itself without the suite: not ours to free again.
    return GlobalFlags(handle) != GMEM_INVALID_HANDLE;
  }

 private:
  std::mutex FLock;
  std::unordered_set<void*> FLive;
};

// Never destroyed: a host may free its blocks while the program ends.
TSuiteHandles& SuiteHandles() {
  static TSuiteHandles* const handles = new TSuiteHandles;
  return *handles;
}

// The message from the program's string table; the built-in text when the
// running module carries no such string.
std::string ResourceText(unsigned id, const char* fallback) {
  char text[512];
  const int length = LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
  return length > 0 ? std::string(text, std::size_t(length)) : std::string(fallback);
}

// The buffer and handle suites: a plug-in owns the blocks it gets here and
// ends them here, so the unlocks and frees below are the suites' own work.
HGLOBAL AllocateZeroed(std::int32_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T(std::uint32_t(size)));
  if (block) SuiteHandles().Add(block);
  return block;
}

OSErr PI_CDECL AllocateBuffer(std::int32_t size, BufferID* bufferID) {
  if (size == 0) return nilHandleErr;
  HGLOBAL block = AllocateZeroed(size);
  *bufferID = block;
  return block ? noErr : memFullErr;
}

Ptr PI_CDECL LockBuffer(BufferID bufferID, PIBoolean) {
  return bufferID ? static_cast<Ptr>(GlobalLock(bufferID)) : nullptr;
}

void PI_CDECL UnlockBuffer(BufferID bufferID) { GlobalUnlock(bufferID); }

void PI_CDECL FreeBuffer(BufferID bufferID) { FreeGlobalHandle(bufferID); }

std::int32_t PI_CDECL BufferSpace() { return HostMemorySpace(); }

Handle PI_CDECL NewHandle(std::int32_t size) { return AllocateZeroed(size); }

// The plug-in's own release of a block it took from NewHandle: the suite is
// the release, so it frees the handle it is given.
void PI_CDECL DisposeHandle(Handle h) {
  if (!h) return;
  SuiteHandles().Forget(h);
  if ((GlobalFlags(h) & GMEM_LOCKCOUNT) != 0) {
    while (GlobalUnlock(h)) {
    }
  }
  GlobalFree(h);
}

std::int32_t PI_CDECL GetHandleSize(Handle h) { return std::int32_t(GlobalSize(h)); }

Ptr PI_CDECL LockHandle(Handle h, PIBoolean) { return h ? static_cast<Ptr>(GlobalLock(h)) : nullptr; }

void PI_CDECL UnlockHandle(Handle h) { GlobalUnlock(h); }

void PI_CDECL RecoverSpace(std::int32_t) {}

}  // namespace

void CheckPluginResult(std::int16_t code) {
  const TResultVerdict verdict = ClassifyPluginResult(code);
  switch (verdict.Action) {
    case TResultAction::Continue:
      return;
    case TResultAction::Cancel:
      throw EFilterCancel();
    case TResultAction::Error:
      throw EPhotoshopError(ResourceText(verdict.StringId, verdict.Text));
  }
}

std::int32_t HostMemorySpace() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  GlobalMemoryStatusEx(&status);
  return MemoryFigure(status.ullTotalPhys);
}

void FillBufferProcs(BufferProcs& procs) {
  procs.bufferProcsVersion = 2;
  procs.numBufferProcs = 5;
  procs.allocateProc = AllocateBuffer;
  procs.lockProc = LockBuffer;
  procs.unlockProc = UnlockBuffer;
  procs.freeProc = FreeBuffer;
  procs.spaceProc = BufferSpace;
}

void FillHandleProcs(HandleProcs& procs) {
  procs.handleProcsVersion = 2;
  procs.numHandleProcs = 7;
  procs.newProc = NewHandle;
  procs.disposeProc = DisposeHandle;
  procs.getSizeProc = GetHandleSize;
  procs.setSizeProc = nullptr;  // resizing is not offered
  procs.lockProc = LockHandle;
  procs.unlockProc = UnlockHandle;
  procs.recoverSpaceProc = RecoverSpace;
}

void FreeGlobalHandle(void* handle) {
  if (!handle) return;
  // Plug-ins may hand back the locked pointer of a movable block instead of
  // its handle; freeing that pointer directly would leak or corrupt the heap.
  HGLOBAL owner = GlobalHandle(handle);
  if (!owner) owner = handle;
  SuiteHandles().Forget(owner);
  GlobalFree(owner);
}

void FreePluginData(std::intptr_t data) {
  void* handle = reinterpret_cast<void*>(data);
  if (handle && SuiteHandles().TakeLive(handle)) {
    while (GlobalUnlock(handle)) {
    }
    GlobalFree(handle);
  }
}
