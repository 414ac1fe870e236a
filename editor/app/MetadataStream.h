// The stream an encoder writes a photo's file through, which puts the
// photo's metadata blocks where the container keeps them: segments or
// chunks after the file's first ones (JPEG, PNG), or, once the encoder is
// done, a directory with the blocks' tags at the end of the file (TIFF).
// The encoder sees its own file only, positions and sizes included.
#pragma once

#include <objidl.h>

#include "OwnedHandles.h"
#include "PhotoMetadata.h"

class TMetadataStream final : public IStream {
 public:
  // `inner` must be readable too where the container is TIFF.
  static ComPtr<TMetadataStream> Create(IStream* inner, MetadataContainer container, const PhotoMetadata& saved);

  // After the encoder's commit: writes what is still to be written; a
  // failure means the file does not hold the blocks.
  HRESULT Finish();

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // ISequentialStream
  HRESULT STDMETHODCALLTYPE Read(void* to, ULONG size, ULONG* done) override;
  HRESULT STDMETHODCALLTYPE Write(const void* from, ULONG size, ULONG* done) override;
  // IStream
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override;
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override;
  HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Revert() override;
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override;
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override;
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Clone(IStream** out) override;

 private:
  TMetadataStream(IStream* inner, MetadataContainer container, const PhotoMetadata& saved);
  ~TMetadataStream() = default;
  // The encoder's position `at` in the file written.
  std::uint64_t Physical(std::uint64_t at) const { return at >= FInsertAt ? at + FBlocks.size() : at; }
  HRESULT InnerAt(std::uint64_t physical);
  HRESULT WriteInner(std::uint64_t at, const std::uint8_t* from, std::size_t size);
  HRESULT ReadInner(std::uint64_t at, std::uint8_t* to, std::size_t size, std::size_t& got);
  HRESULT PlaceWhenKnown(bool last);
  HRESULT LogicalSize(std::uint64_t& size);
  HRESULT AppendTiffDirectory();

  LONG FReferences = 1;
  ComPtr<IStream> FInner;
  MetadataContainer FContainer;
  PhotoMetadata FSaved;
  ByteBlock FBlocks;     // what goes into the head (JPEG, PNG)
  bool FPlaced = false;  // the head and the blocks are in `FInner`
  ByteBlock FHead;       // the encoder's first bytes, until the place is known
  std::uint64_t FInsertAt = 0;
  std::uint64_t FPosition = 0;  // the encoder's
};
