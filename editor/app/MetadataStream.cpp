/*
 * Keeps two sets of positions, the encoder's and the inner stream's, which differ by the size of
 * the inserted blocks from FInsertAt on. JPEG and PNG writes collect in FHead until PlaceWhenKnown
 * finds the insertion point and writes head, blocks and the rest; from then on Read and Write go
 * straight to the inner stream, split at that point. TIFF data passes through unshifted, and
 * Finish appends the directory. Finish has to come after the encoder's last write, since it either
 * places a head still held back or reads the whole TIFF.
 */
#include "MetadataStream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
// An encoder's file whose first bytes this long have not shown where the
// blocks go is not one of its container's.
constexpr std::size_t kMaxHead = 1 << 16;
}  // namespace

ComPtr<TMetadataStream> TMetadataStream::Create(IStream* inner, MetadataContainer container,
                                                const PhotoMetadata& saved) {
  ComPtr<TMetadataStream> stream;
  stream.reset(new TMetadataStream(inner, container, saved));
  return stream;
}

// `inner` must not be null. The reference added here belongs to FInner, so the caller keeps its
// own.
TMetadataStream::TMetadataStream(IStream* inner, MetadataContainer container, const PhotoMetadata& saved)
    : FContainer(container), FSaved(saved) {
  inner->AddRef();
  FInner.reset(inner);
  if (container == MetadataContainer::Tiff) {
    // Nothing goes into a TIFF's head: with FBlocks empty and FInsertAt 0, Physical returns each
    // position unchanged.
    FPlaced = true;
  } else {
    FBlocks = HeadBlocks(container, saved);
  }
}

HRESULT TMetadataStream::InnerAt(std::uint64_t physical) {
  LARGE_INTEGER at;
  at.QuadPart = LONGLONG(physical);
  return FInner->Seek(at, STREAM_SEEK_SET, nullptr);
}

HRESULT TMetadataStream::WriteInner(std::uint64_t at, const std::uint8_t* from, std::size_t size) {
  HRESULT hr = InnerAt(at);
  while (SUCCEEDED(hr) && size > 0) {
    ULONG done = 0;
    // A ULONG holds 32 bits, so larger sizes go out in pieces of at most 1 GiB.
    hr = FInner->Write(from, ULONG(std::min<std::size_t>(size, 1u << 30)), &done);
    // A write that succeeds with no bytes taken would otherwise repeat for ever.
    if (SUCCEEDED(hr) && done == 0) hr = STG_E_MEDIUMFULL;
    from += done;
    size -= done;
  }
  return hr;
}

// Reaching the end of the stream is no failure: the result is S_OK and `got` is less than `size`.
HRESULT TMetadataStream::ReadInner(std::uint64_t at, std::uint8_t* to, std::size_t size, std::size_t& got) {
  got = 0;
  HRESULT hr = InnerAt(at);
  while (SUCCEEDED(hr) && got < size) {
    ULONG done = 0;
    hr = FInner->Read(to + got, ULONG(std::min<std::size_t>(size - got, 1u << 30)), &done);
    if (done == 0) break;
    got += done;
  }
  return FAILED(hr) ? hr : S_OK;
}

// Does nothing once the blocks are placed. While the insertion point is unknown or lies beyond the
// buffered bytes it waits for more, but gives up when `last` is set or more than kMaxHead bytes
// are held.
HRESULT TMetadataStream::PlaceWhenKnown(bool last) {
  if (FPlaced) return S_OK;
  const auto at = InsertionPoint(FContainer, FHead);
  if (!at || *at > FHead.size()) {
    if (last || FHead.size() > kMaxHead) return WINCODEC_ERR_BADHEADER;
    return S_OK;
  }
  FInsertAt = *at;
  HRESULT hr = WriteInner(0, FHead.data(), FInsertAt);
  if (SUCCEEDED(hr)) hr = WriteInner(FInsertAt, FBlocks.data(), FBlocks.size());
  // With FInsertAt 20 and 100 bytes of blocks, head bytes 0 to 19 stay, the blocks take 20 to 119
  // and the rest starts at 120.
  if (SUCCEEDED(hr)) hr = WriteInner(Physical(FInsertAt), FHead.data() + FInsertAt, FHead.size() - FInsertAt);
  if (FAILED(hr)) return hr;
  // Set only after all three writes succeeded; until then FHead is kept, and another call starts
  // again from position 0.
  FPlaced = true;
  FHead = {};
  return S_OK;
}

HRESULT TMetadataStream::LogicalSize(std::uint64_t& size) {
  if (!FPlaced) {
    size = FHead.size();
    return S_OK;
  }
  STATSTG stat{};
  const HRESULT hr = FInner->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(hr)) return hr;
  const std::uint64_t physical = stat.cbSize.QuadPart;
  // With the insertion point at 20 and 100 bytes of blocks, 150 physical bytes are 50 to the
  // encoder; 60, which end inside the blocks, count as 20.
  size = physical >= FInsertAt + FBlocks.size() ? physical - FBlocks.size() : std::min(physical, FInsertAt);
  return S_OK;
}

HRESULT TMetadataStream::AppendTiffDirectory() {
  std::uint64_t size = 0;
  HRESULT hr = LogicalSize(size);
  if (FAILED(hr)) return hr;
  // The callback can return only a byte count, so a failed read is remembered here and reported
  // ahead of a bad header.
  HRESULT readFailure = S_OK;
  const ReadAt read = [&](std::uint64_t at, std::uint8_t* to, std::size_t n) -> std::size_t {
    std::size_t got = 0;
    if (HRESULT r = ReadInner(at, to, n, got); FAILED(r)) readFailure = r;
    return got;
  };
  const auto appendix = TiffAdditions(read, size, FSaved);
  if (FAILED(readFailure)) return readFailure;
  if (!appendix) return WINCODEC_ERR_BADHEADER;
  const std::uint8_t pad = 0;
  // Fills the byte at the old end when the appendix starts beyond it, as after an odd size,
  // because TIFF directories begin on even offsets.
  if (appendix->at > size) hr = WriteInner(size, &pad, 1);
  if (SUCCEEDED(hr)) hr = WriteInner(appendix->at, appendix->bytes.data(), appendix->bytes.size());
  std::uint8_t first[4];
  SetNumber(first, 0, appendix->firstDirectory, 4, appendix->bigEndian);
  // Bytes 4 to 7 of a TIFF header hold the first directory's offset. Written last, they lead to
  // the new directory only once it is in the file.
  if (SUCCEEDED(hr)) hr = WriteInner(4, first, 4);
  return hr;
}

HRESULT TMetadataStream::Finish() {
  try {
    if (FContainer == MetadataContainer::Tiff) return AppendTiffDirectory();
    return PlaceWhenKnown(true);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT TMetadataStream::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ISequentialStream) || IsEqualIID(riid, IID_IStream)) {
    *out = static_cast<IStream*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG TMetadataStream::AddRef() { return ULONG(InterlockedIncrement(&FReferences)); }

ULONG TMetadataStream::Release() {
  const LONG left = InterlockedDecrement(&FReferences);
  if (left == 0) delete this;
  return ULONG(left);
}

HRESULT TMetadataStream::Read(void* to, ULONG size, ULONG* done) {
  try {
    auto* out = static_cast<std::uint8_t*>(to);
    std::size_t got = 0;
    HRESULT hr = S_OK;
    if (!FPlaced) {
      got = FPosition < FHead.size() ? std::min<std::size_t>(size, FHead.size() - FPosition) : 0;
      if (got) std::memcpy(out, FHead.data() + FPosition, got);
    } else {
      // Up to the blocks, then on from behind them.
      const std::size_t before = FPosition < FInsertAt ? std::min<std::size_t>(size, FInsertAt - FPosition) : 0;
      hr = ReadInner(FPosition, out, before, got);
      // The second part follows only if the first came in full. Reading 10 bytes at 15, with the
      // insertion point at 20 and 100 bytes of blocks, takes 5 from 15 and 5 from 120.
      if (SUCCEEDED(hr) && got == before && before < size) {
        std::size_t more = 0;
        hr = ReadInner(Physical(FPosition + before), out + before, size - before, more);
        got += more;
      }
    }
    FPosition += got;
    if (done) *done = ULONG(got);
    return FAILED(hr) ? hr : (got < size ? S_FALSE : S_OK);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT TMetadataStream::Write(const void* from, ULONG size, ULONG* done) {
  try {
    if (done) *done = 0;
    const auto* in = static_cast<const std::uint8_t*>(from);
    HRESULT hr = S_OK;
    if (!FPlaced) {
      // Grows the buffer only when the write ends beyond it; an encoder that seeks back overwrites
      // bytes already held.
      if (FHead.size() < FPosition + size) FHead.resize(std::size_t(FPosition + size));
      std::memcpy(FHead.data() + FPosition, in, size);
      hr = PlaceWhenKnown(false);
    } else {
      const std::size_t before = FPosition < FInsertAt ? std::min<std::size_t>(size, FInsertAt - FPosition) : 0;
      hr = WriteInner(FPosition, in, before);
      if (SUCCEEDED(hr)) hr = WriteInner(Physical(FPosition + before), in + before, size - before);
    }
    if (FAILED(hr)) return hr;
    // The position moves only when everything was written; after a failure it stays and `done`
    // reports 0.
    FPosition += size;
    if (done) *done = size;
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT TMetadataStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) {
  std::int64_t base = 0;
  if (origin == STREAM_SEEK_CUR) base = std::int64_t(FPosition);
  if (origin == STREAM_SEEK_END) {
    std::uint64_t size = 0;
    if (HRESULT hr = LogicalSize(size); FAILED(hr)) return hr;
    base = std::int64_t(size);
  }
  if (origin > STREAM_SEEK_END) return STG_E_INVALIDFUNCTION;
  const std::int64_t at = base + move.QuadPart;
  if (at < 0) return STG_E_INVALIDFUNCTION;
  // Only the number changes: InnerAt seeks the inner stream before each transfer, so a position
  // past the end is accepted here.
  FPosition = std::uint64_t(at);
  if (position) position->QuadPart = FPosition;
  return S_OK;
}

HRESULT TMetadataStream::SetSize(ULARGE_INTEGER size) {
  try {
    if (!FPlaced) {
      FHead.resize(std::size_t(size.QuadPart));
      return S_OK;
    }
    ULARGE_INTEGER physical;
    physical.QuadPart = Physical(size.QuadPart);
    return FInner->SetSize(physical);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT TMetadataStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) { return E_NOTIMPL; }
// Leaves bytes still held in FHead where they are; Finish deals with those.
HRESULT TMetadataStream::Commit(DWORD flags) { return FInner->Commit(flags); }
HRESULT TMetadataStream::Revert() { return E_NOTIMPL; }
HRESULT TMetadataStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT TMetadataStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT TMetadataStream::Stat(STATSTG* stat, DWORD flags) {
  if (!stat) return E_POINTER;
  if (FPlaced) {
    if (HRESULT hr = FInner->Stat(stat, flags); FAILED(hr)) return hr;
  } else {
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
  }
  std::uint64_t size = 0;
  const HRESULT hr = LogicalSize(size);
  // Replaces the inner stream's size, which includes the blocks, with the one the encoder expects.
  stat->cbSize.QuadPart = size;
  return hr;
}

HRESULT TMetadataStream::Clone(IStream** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}
