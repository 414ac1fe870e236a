/*
 * Puts one file handle behind the COM stream interface and remembers what became of it. Each
 * stream operation looks at FError before it touches the file, so after one failure the rest
 * answer with that same code. FPosition follows the file pointer and FLength the size that the
 * writes should have produced, starting from 0, so the file handed over has to be empty. Finish
 * compares that size with the real one, and it has to be called before the last Release, since
 * only its result tells how the flush and the close went.
 */
#include "CheckedFileStream.h"

#include <algorithm>
#include <utility>

namespace app {
namespace {
// One call of ReadFile or WriteFile moves at most this much.
constexpr ULONG kLargestCall = 1u << 30;
}  // namespace

TCheckedFileStream::TCheckedFileStream(OwnedFile file) : FFile(std::move(file)) {}

// A zero code becomes ERROR_WRITE_FAULT, because FError 0 means "no failure" and would turn into
// S_OK. After a write failed with ERROR_DISK_FULL, a later failing flush still gives
// ERROR_DISK_FULL.
HRESULT TCheckedFileStream::Failed(DWORD error) {
  if (FError == 0) FError = error != 0 ? error : ERROR_WRITE_FAULT;
  return Kept();
}

HRESULT STDMETHODCALLTYPE TCheckedFileStream::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISequentialStream) || IsEqualIID(iid, IID_IStream)) {
    *out = static_cast<IStream*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE TCheckedFileStream::AddRef() { return ULONG(InterlockedIncrement(&FReferences)); }

// The count starts at 1 for the creator and the last Release deletes the object, so it must come
// from new. The result is returned from a local, as the member may be gone.
ULONG STDMETHODCALLTYPE TCheckedFileStream::Release() {
  const LONG left = InterlockedDecrement(&FReferences);
  if (left == 0) delete this;
  return ULONG(left);
}

HRESULT STDMETHODCALLTYPE TCheckedFileStream::Read(void* out, ULONG size, ULONG* read) {
  if (read) *read = 0;
  if (FError) return Kept();
  if (!out) return STG_E_INVALIDPOINTER;
  ULONG total = 0;
  // Sizes above one call's limit go in pieces: 3 GiB takes three calls of 1 GiB.
  while (total < size) {
    DWORD got = 0;
    if (!ReadFile(FFile.get(), static_cast<BYTE*>(out) + total, std::min(size - total, kLargestCall), &got, nullptr))
      return Failed(GetLastError());
    if (got == 0) break;  // the end of the file
    total += got;
  }
  FPosition += total;
  // Fewer bytes than asked for at the end of the file, as file streams do.
  if (read) *read = total;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TCheckedFileStream::Write(const void* bytes, ULONG size, ULONG* written) {
  if (written) *written = 0;
  if (FError) return Kept();
  if (!bytes) return STG_E_INVALIDPOINTER;
  ULONG total = 0;
  while (total < size) {
    DWORD put = 0;
    const BOOL ok = WriteFile(FFile.get(), static_cast<const BYTE*>(bytes) + total,
                              std::min(size - total, kLargestCall), &put, nullptr);
    // Counted before the result is looked at, so that a caller learns of the bytes a failing call
    // still moved.
    total += put;
    FPosition += put;
    // Writing over earlier bytes must not shorten the file: after 1000 bytes, a seek to 0 and a
    // write of 8 leave the position at 8 and the length at 1000.
    FLength = std::max(FLength, FPosition);
    if (written) *written = total;
    if (!ok) return Failed(GetLastError());
    // A file takes fewer bytes than it was handed only when its disk has no
    // room for more.
    if (put == 0) return Failed(ERROR_DISK_FULL);
  }
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TCheckedFileStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) {
  if (FError) return Kept();
  // A wrong argument is answered but not recorded: the file itself is still whole, and later calls
  // may go on.
  if (origin != STREAM_SEEK_SET && origin != STREAM_SEEK_CUR && origin != STREAM_SEEK_END) return STG_E_INVALIDFUNCTION;
  LARGE_INTEGER now{};
  if (!SetFilePointerEx(FFile.get(), move, &now, origin)) return Failed(GetLastError());
  FPosition = std::uint64_t(now.QuadPart);
  if (position) position->QuadPart = FPosition;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TCheckedFileStream::SetSize(ULARGE_INTEGER size) {
  if (FError) return Kept();
  LARGE_INTEGER at;
  at.QuadPart = LONGLONG(size.QuadPart);
  LARGE_INTEGER back;
  back.QuadPart = LONGLONG(FPosition);
  // SetEndOfFile cuts or extends at the file pointer, so the pointer goes to the new end and then
  // back, as a stream's size change must not move its position.
  if (!SetFilePointerEx(FFile.get(), at, nullptr, FILE_BEGIN) || !SetEndOfFile(FFile.get()) ||
      !SetFilePointerEx(FFile.get(), back, nullptr, FILE_BEGIN))
    return Failed(GetLastError());
  FLength = size.QuadPart;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TCheckedFileStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER* read,
                                                     ULARGE_INTEGER* written) {
  if (read) read->QuadPart = 0;
  if (written) written->QuadPart = 0;
  return FError ? Kept() : STG_E_INVALIDFUNCTION;
}

HRESULT STDMETHODCALLTYPE TCheckedFileStream::Commit(DWORD) {
  if (FError) return Kept();
  return FlushFileBuffers(FFile.get()) ? S_OK : Failed(GetLastError());
}

HRESULT STDMETHODCALLTYPE TCheckedFileStream::Revert() { return FError ? Kept() : S_OK; }

HRESULT STDMETHODCALLTYPE TCheckedFileStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return FError ? Kept() : STG_E_INVALIDFUNCTION;
}

HRESULT STDMETHODCALLTYPE TCheckedFileStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return FError ? Kept() : STG_E_INVALIDFUNCTION;
}

HRESULT STDMETHODCALLTYPE TCheckedFileStream::Stat(STATSTG* stat, DWORD) {
  if (FError) return Kept();
  if (!stat) return STG_E_INVALIDPOINTER;
  *stat = STATSTG{};
  stat->type = STGTY_STREAM;
  stat->cbSize.QuadPart = FLength;
  stat->grfMode = STGM_READWRITE;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE TCheckedFileStream::Clone(IStream** copy) {
  if (copy) *copy = nullptr;
  return FError ? Kept() : STG_E_INVALIDFUNCTION;
}

// If the writes add up to 5000 bytes and the file holds 4096, the result is ERROR_WRITE_FAULT. A
// second call finds no file and returns the same code again.
DWORD TCheckedFileStream::Finish() {
  if (FFile && !FError) {
    LARGE_INTEGER size{};
    if (!FlushFileBuffers(FFile.get()) || !GetFileSizeEx(FFile.get(), &size))
      Failed(GetLastError());
    else if (std::uint64_t(size.QuadPart) != FLength)
      Failed(ERROR_WRITE_FAULT);
  }
  // Closed by hand, also after an earlier failure, because a close can fail too and its result
  // counts.
  if (FFile && !CloseHandle(FFile.release())) Failed(GetLastError());
  return FError;
}
}  // namespace app
