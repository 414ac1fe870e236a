// The stream an encoder writes a file through. Codecs have been seen to
// report success for a file they could not finish (a full disk cut a TIFF
// short, silently), so the writer asks the stream instead: it keeps the first
// failure, fails every call after it, and at the end tells whether the file
// holds every byte written to it.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <cstdint>

#include "OwnedHandles.h"

namespace app {
class TCheckedFileStream final : public IStream {
 public:
  // Takes the file, open for reading and writing at its start.
  explicit TCheckedFileStream(OwnedFile file);

  // The first call that failed, as a system error code; 0 while none has.
  DWORD FirstError() const { return FError; }
  // Flushes the file to the disk, checks that it is as long as what was
  // written and closes it; returns the first error, 0 for a whole file.
  DWORD Finish();

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // ISequentialStream
  HRESULT STDMETHODCALLTYPE Read(void* out, ULONG size, ULONG* read) override;
  HRESULT STDMETHODCALLTYPE Write(const void* bytes, ULONG size, ULONG* written) override;
  // IStream
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override;
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;
  HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                                   ULARGE_INTEGER* written) override;
  HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Revert() override;
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override;
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override;
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Clone(IStream** copy) override;

 private:
  ~TCheckedFileStream() = default;
  // Records `error` unless an earlier one is kept; returns the kept one.
  HRESULT Failed(DWORD error);
  HRESULT Kept() const { return HRESULT_FROM_WIN32(FError); }

  LONG FReferences = 1;
  OwnedFile FFile;
  DWORD FError = 0;
  std::uint64_t FPosition = 0;
  std::uint64_t FLength = 0;  // what the writes and size changes make of the file
};
}  // namespace app
