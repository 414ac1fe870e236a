#include "ImageFiles.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <system_error>

#include "Application.h"
#include "CheckedFileStream.h"
#include "FilePaths.h"
#include "BgrRows.h"
#include "ImageHeader.h"
#include "ImageLimits.h"
#include "JpegColourProfile.h"
#include "MetadataStream.h"
#include "Orientation.h"
#include "OwnedHandles.h"
#include "RowProgress.h"
#include "RunTrace.h"
#include "SaveTempFiles.h"
#include "SystemReasons.h"

namespace app {
namespace {

[[noreturn]] void Fail(const std::wstring& what, const std::wstring& path, HRESULT hr) {
  throw std::runtime_error(Narrow(what + L" \"" + path + L"\".\r\n" + SystemReasonOf(hr)));
}

void Check(HRESULT hr, const wchar_t* what, const std::wstring& path) {
  if (FAILED(hr)) Fail(what, path, hr);
}

void CreateFactory(ComPtr<IWICImagingFactory>& factory, const std::wstring& path) {
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                         reinterpret_cast<void**>(factory.put())),
        L"The image codecs are not available to open", path);
}

[[noreturn]] void CannotOpen(const std::wstring& path, const std::wstring& reason) {
  throw std::runtime_error(Narrow(texts::CannotOpen(path, reason)));
}

std::wstring NoMemoryFor(UINT w, UINT h) {
  return L"there is not enough memory for its " + std::to_wstring(w) + L" x " + std::to_wstring(h) + L" pixels.";
}

// Why a decoder refused a file whose header was read (or not recognised).
std::wstring DecodeFailure(HRESULT hr, const ImageHeader& header) {
  if (hr == E_OUTOFMEMORY) return L"there is not enough memory to read it.";
  if (header.format != ImageFormat::Unknown) return L"the file is damaged or incomplete.";
  if (hr == WINCODEC_ERR_COMPONENTNOTFOUND || hr == WINCODEC_ERR_UNKNOWNIMAGEFORMAT)
    return L"its contents are not in an image format this editor reads.";
  return SystemReasonOf(hr);
}

// Pixels this process can hold, from its user address space.
std::uint64_t ProcessPixelBudget() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  const auto low = reinterpret_cast<std::uintptr_t>(info.lpMinimumApplicationAddress);
  const auto high = reinterpret_cast<std::uintptr_t>(info.lpMaximumApplicationAddress);
  return PixelBudget(std::uint64_t(high - low) + 1);
}

// An image file held open for reading with writers, and renaming, shut out,
// so that the file whose header was checked is the file the decoder reads.
class THeldFile {
 public:
  explicit THeldFile(const std::wstring& path)
      : FHandle(CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {
    if (FHandle) return;
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      CannotOpen(path, L"it is a folder, not a file.");
    CannotOpen(path, SystemReasonOf(HRESULT_FROM_WIN32(error)));
  }

  std::uint64_t Size() const {
    LARGE_INTEGER size{};
    return GetFileSizeEx(FHandle.get(), &size) ? std::uint64_t(size.QuadPart) : 0;
  }
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) const {
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(offset);
    DWORD got = 0;
    if (offset > std::uint64_t(INT64_MAX) || !SetFilePointerEx(FHandle.get(), at, nullptr, FILE_BEGIN) ||
        !ReadFile(FHandle.get(), out, DWORD(std::min<std::size_t>(size, 1u << 30)), &got, nullptr))
      return 0;
    return got;
  }
  // ReadAt as a reader of the file's bytes, for as long as the file is held.
  ::ReadAt Reader() const {
    return [this](std::uint64_t offset, std::uint8_t* out, std::size_t size) { return ReadAt(offset, out, size); };
  }

 private:
  OwnedFile FHandle;
};

// An image file's first frame, with the file, factory and decoder it reads
// through (released in the reverse order).
struct TOpenedImage {
  std::unique_ptr<THeldFile> file;
  ImageHeader header;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  UINT width = 0, height = 0;
};

// The decoder's first frame and the size it reports, checked as well (it is
// all there is for formats whose headers are not read here).
void OpenFirstFrame(HRESULT hr, TOpenedImage& image, const std::wstring& name, std::uint64_t budget) {
  if (SUCCEEDED(hr)) hr = image.decoder->GetFrame(0, image.frame.put());
  if (SUCCEEDED(hr)) hr = image.frame->GetSize(&image.width, &image.height);
  if (FAILED(hr)) CannotOpen(name, DecodeFailure(hr, image.header));
  if (auto reason = RefusalReason({ImageFormat::Unknown, true, image.width, image.height}, budget))
    CannotOpen(name, *reason);
}

// Refuses, before any decoder sees the file, what its header shows the
// editor cannot hold; returns the process's pixel budget.
std::uint64_t CheckHeader(const std::wstring& path, TOpenedImage& image) {
  image.file = std::make_unique<THeldFile>(path);
  if (image.file->Size() == 0) CannotOpen(path, L"the file is empty.");
  image.header = ReadImageHeader(image.file->Reader());
  const std::uint64_t budget = ProcessPixelBudget();
  if (auto reason = RefusalReason(image.header, budget)) CannotOpen(path, *reason);
  return budget;
}

// Opens the first frame and checks the size the decoder reports as well (it
// is all there is for formats not read here).
void OpenDecoder(const std::wstring& path, TOpenedImage& image, std::uint64_t budget) {
  // Opened again by name: a stream on the held handle would be a mapping of
  // the whole file, counted in the working set. The held handle still keeps
  // anyone from changing, replacing or renaming the file meanwhile.
  CreateFactory(image.factory, path);
  HRESULT hr = image.factory->CreateDecoderFromFilename(SystemPath(path).c_str(), nullptr, GENERIC_READ,
                                                        WICDecodeMetadataCacheOnDemand, image.decoder.put());
  OpenFirstFrame(hr, image, path, budget);
}

void OpenImage(const std::wstring& path, TOpenedImage& image) { OpenDecoder(path, image, CheckHeader(path, image)); }

// The blocks the held file carries, read from its bytes: the system's codecs
// read none of them from a JPEG file (Wine's), and write none anywhere.
PhotoMetadata FileMetadata(const TOpenedImage& image) {
  return ReadPhotoMetadata(image.file->Reader(), image.header.format);
}

void TurnUpright(TBitmap32& image, int orientation, const std::wstring& path) {
  try {
    MakeUpright(image, orientation);
  } catch (const std::bad_alloc&) {
    CannotOpen(path, NoMemoryFor(UINT(image.Width()), UINT(image.Height())));
  }
}

ImageFileExtras ExtrasOf(IWICBitmapDecoder& decoder) {
  ImageFileExtras extras;
  UINT frames = 1;
  if (SUCCEEDED(decoder.GetFrameCount(&frames)) && frames > 1) extras.frames = frames;
  GUID container{};
  extras.pages = SUCCEEDED(decoder.GetContainerFormat(&container)) && IsEqualGUID(container, GUID_ContainerFormatTiff);
  return extras;
}

// The frame's colour profile as the codec hands it out; for JPEG files,
// whose codec may not, from the file's head.
std::vector<std::uint8_t> ColourProfileOf(const TOpenedImage& image) {
  UINT count = 0;
  if (SUCCEEDED(image.frame->GetColorContexts(0, nullptr, &count)) && count > 0) {
    std::vector<ComPtr<IWICColorContext>> contexts(count);
    std::vector<IWICColorContext*> slots;
    for (auto& context : contexts)
      if (SUCCEEDED(image.factory->CreateColorContext(context.put()))) slots.push_back(context.get());
    if (slots.size() == count && SUCCEEDED(image.frame->GetColorContexts(count, slots.data(), &count))) {
      for (IWICColorContext* context : slots) {
        WICColorContextType type{};
        UINT size = 0;
        if (FAILED(context->GetType(&type)) || type != WICColorContextProfile ||
            FAILED(context->GetProfileBytes(0, nullptr, &size)) || size == 0)
          continue;
        std::vector<std::uint8_t> profile(size);
        if (SUCCEEDED(context->GetProfileBytes(size, profile.data(), &size)) && size == profile.size()) return profile;
      }
    }
  }
  if (image.header.format != ImageFormat::Jpeg || !image.file) return {};
  return JpegColourProfile(image.file->Reader());
}

// The same for an image file's bytes held in memory.
void OpenImageBytes(const std::vector<std::uint8_t>& bytes, const std::wstring& name, ComPtr<IWICStream>& stream,
                    TOpenedImage& image) {
  if (bytes.empty()) CannotOpen(name, L"the file is empty.");
  image.header = ReadImageHeader(std::span<const std::uint8_t>(bytes));
  const std::uint64_t budget = ProcessPixelBudget();
  if (auto reason = RefusalReason(image.header, budget)) CannotOpen(name, *reason);
  if (bytes.size() > MAXDWORD) CannotOpen(name, L"the file is too large.");
  CreateFactory(image.factory, name);
  Check(image.factory->CreateStream(stream.put()), L"Cannot read", name);
  Check(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), DWORD(bytes.size())), L"Cannot read", name);
  HRESULT hr = image.factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                      image.decoder.put());
  OpenFirstFrame(hr, image, name, budget);
}

// Rows handed to or taken from a codec per call: a band this size keeps the
// calls few and needs no second full-size copy of the picture.
constexpr UINT kBandBytes = 4u << 20;

UINT BandRows(UINT stride) { return std::max(1u, kBandBytes / stride); }

// A band's bytes from the pixel pool, whose pages stay in place from file to
// file: the heap maps a block this size afresh every time.
struct TBandBytes {
  std::shared_ptr<TPixelBlock> block;
  explicit TBandBytes(std::size_t size) : block(NewPixelBlock((size + 3) / 4)) {}
  BYTE* Data() const { return reinterpret_cast<BYTE*>(block->Data); }
};

// Decodes `source` straight into the bitmap's own pixels, a band of rows at
// a time. A source of 3-byte pixels (most photos) is read as it is and
// widened here: the codecs' own converter takes many times as long.
void DecodeInto(IWICBitmapSource* source, bool bgr, TBitmap32& out, const std::wstring& path,
                const ImageHeader& header) {
  UINT w = 0, h = 0;
  Check(source->GetSize(&w, &h), L"Cannot read the size of", path);
  const UINT stride = bgr ? w * 3 : w * 4;
  const UINT band = BandRows(std::max(1u, stride));
  std::optional<TBandBytes> bgrRows;
  try {
    // Every pixel is written below: a bitmap prepared at this size needs no clearing.
    if (out.Width() != int(w) || out.Height() != int(h) || out.Shared()) out.SetSize(int(w), int(h));
    if (bgr && !out.Empty()) bgrRows.emplace(std::size_t(stride) * std::min(band, h));
  } catch (const std::bad_alloc&) {
    CannotOpen(path, NoMemoryFor(w, h));
  }
  if (out.Empty()) return;
  TColor32* const pixels = out.Bits();
  for (UINT y = 0; y < h; y += band) {
    const UINT count = std::min(band, h - y);
    TColor32* const first = pixels + std::size_t(y) * w;
    const WICRect rows = {0, INT(y), INT(w), INT(count)};
    const HRESULT hr =
        source->CopyPixels(&rows, stride, stride * count, bgr ? bgrRows->Data() : reinterpret_cast<BYTE*>(first));
    if (hr == E_OUTOFMEMORY) CannotOpen(path, NoMemoryFor(w, h));
    if (FAILED(hr)) CannotOpen(path, DecodeFailure(hr, header));
    if (bgr)
      for (UINT r = 0; r < count; ++r)
        ExpandBgrRow(bgrRows->Data() + std::size_t(r) * stride, first + std::size_t(r) * w, w);
    ReportRows(y + count, h);
  }
  out.Changed();
}

void DecodeFrame(TOpenedImage& image, const std::wstring& name, TBitmap32& out) {
  WICPixelFormatGUID format{};
  if (SUCCEEDED(image.frame->GetPixelFormat(&format)) && IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
    DecodeInto(image.frame.get(), true, out, name, image.header);
    return;
  }
  ComPtr<IWICBitmapSource> bgra;
  const HRESULT hr = WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, image.frame.get(), bgra.put());
  if (FAILED(hr)) CannotOpen(name, DecodeFailure(hr, image.header));
  DecodeInto(bgra.get(), false, out, name, image.header);
}

// Threads that touch a new picture's pages: several cores fault pages in at
// a fraction of one core's time, and the decoder keeps one more busy.
constexpr int kPreparingThreads = 4;

// Sizes `out` for the picture the header describes on threads of their own:
// fresh pages cost about as much to touch as the decoder's work, which runs
// meanwhile. Whatever fails here, decoding sizes the bitmap again and says so.
std::future<void> PrepareInBackground(const ImageHeader& header, TBitmap32& out) {
  if (!header.sized) return {};
  try {
    return std::async(std::launch::async, [&out, w = int(header.width), h = int(header.height)] {
      try {
        out.SetSize(w, h, kPreparingThreads);
      } catch (...) {
      }
    });
  } catch (const std::system_error&) {
    return {};
  }
}

std::wstring LowerExtension(const std::wstring& path) {
  const auto dot = path.find_last_of(L'.');
  const auto slash = path.find_last_of(L"\\/");
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return {};
  std::wstring ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](wchar_t c) { return wchar_t(std::towlower(c)); });
  return ext;
}

const GUID* ContainerFor(const std::wstring& path) {
  const std::wstring ext = LowerExtension(path);
  if (ext == L"bmp" || ext == L"dib") return &GUID_ContainerFormatBmp;
  if (ext == L"png") return &GUID_ContainerFormatPng;
  if (ext == L"jpg" || ext == L"jpeg" || ext == L"jpe" || ext == L"jfif") return &GUID_ContainerFormatJpeg;
  if (ext == L"tif" || ext == L"tiff") return &GUID_ContainerFormatTiff;
  return nullptr;
}

// The PNG encoder's row filter: "average" writes a photo in about four
// fifths of the time of the default adaptive choice at the same size
// (docs/performance.md). An encoder without the option keeps its own.
void SetPngFilter(IPropertyBag2* options) {
  PROPBAG2 option{};
  option.pstrName = const_cast<LPOLESTR>(L"FilterOption");
  VARIANT value{};
  value.vt = VT_UI1;
  value.bVal = BYTE(WICPngFilterAverage);
  options->Write(1, &option, &value);
}

std::optional<MetadataContainer> MetadataContainerFor(const std::wstring& path) {
  const GUID* container = ContainerFor(path);
  if (!container) return std::nullopt;
  if (IsEqualGUID(*container, GUID_ContainerFormatJpeg)) return MetadataContainer::Jpeg;
  if (IsEqualGUID(*container, GUID_ContainerFormatPng)) return MetadataContainer::Png;
  if (IsEqualGUID(*container, GUID_ContainerFormatTiff)) return MetadataContainer::Tiff;
  return std::nullopt;  // BMP has no place for any of it
}

// The JPEG encoder's quality option, 0 to 1.
void SetJpegQuality(IPropertyBag2* options, int quality, const std::wstring& shownPath) {
  PROPBAG2 option{};
  option.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
  VARIANT value{};
  value.vt = VT_R4;
  value.fltVal = float(std::clamp(quality, kLowestJpegQuality, kHighestJpegQuality)) / 100.0f;
  Check(options->Write(1, &option, &value), L"Cannot set the JPEG quality for", shownPath);
}

// Rows as the encoder takes them: the bitmap's own 32-bit pixels where the
// alpha is kept, else 3-byte blue-green-red pixels.
struct EncoderRows {
  const TBitmap32& image;
  bool keepAlpha;
  WICPixelFormatGUID Format() const { return keepAlpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR; }
  UINT Stride() const { return UINT(image.Width()) * (keepAlpha ? 4 : 3); }
  // Rows [first, first + count) into `out`, `stride` bytes apart.
  void Copy(UINT first, UINT count, BYTE* out, UINT stride) const {
    const std::size_t width = std::size_t(image.Width());
    for (UINT r = 0; r < count; ++r, out += stride) {
      const TColor32* in = image.ScanLine(int(first + r));
      if (keepAlpha)
        std::memcpy(out, in, width * 4);
      else
        PackBgrRow(in, out, width);
    }
  }
};

// Writes the rows a band at a time: encoders take them as they come, and a
// band needs no full-size copy of the picture (fresh memory costs more to
// touch than the packing itself).
void WriteBands(IWICBitmapFrameEncode* frame, const EncoderRows& rows, const std::wstring& shownPath) {
  const UINT h = UINT(rows.image.Height()), stride = rows.Stride(), band = BandRows(stride);
  const TBandBytes bytes(std::size_t(stride) * std::min(band, h));
  for (UINT y = 0; y < h; y += band) {
    const UINT count = std::min(band, h - y);
    rows.Copy(y, count, bytes.Data(), stride);
    Check(frame->WritePixels(count, stride, stride * count, bytes.Data()), L"Cannot write", shownPath);
    ReportRows(y + count, h);
  }
}

// For an encoder that asked for pixels of its own kind: the whole picture in
// ours, converted by the codecs.
void WriteConverted(IWICImagingFactory* factory, IWICBitmapFrameEncode* frame, const WICPixelFormatGUID& format,
                    const EncoderRows& rows, const std::wstring& shownPath) {
  const UINT w = UINT(rows.image.Width()), h = UINT(rows.image.Height());
  ComPtr<IWICBitmap> bitmap;
  Check(factory->CreateBitmap(w, h, rows.Format(), WICBitmapCacheOnLoad, bitmap.put()), L"Cannot prepare the image for",
        shownPath);
  {
    const WICRect all = {0, 0, INT(w), INT(h)};
    ComPtr<IWICBitmapLock> lock;
    Check(bitmap->Lock(&all, WICBitmapLockWrite, lock.put()), L"Cannot prepare the image for", shownPath);
    UINT stride = 0, size = 0;
    BYTE* data = nullptr;
    Check(lock->GetStride(&stride), L"Cannot prepare the image for", shownPath);
    Check(lock->GetDataPointer(&size, &data), L"Cannot prepare the image for", shownPath);
    rows.Copy(0, h, data, stride);
  }
  ComPtr<IWICBitmapSource> converted;
  Check(WICConvertBitmapSource(format, bitmap.get(), converted.put()), L"Cannot write", shownPath);
  Check(frame->WriteSource(converted.get(), nullptr), L"Cannot write", shownPath);
}

// PNG and TIFF keep an alpha channel when the image has one to keep; BMP and
// JPEG files are written with 24-bit pixels.
void EncodeTo(IWICImagingFactory* factory, IStream* stream, const std::wstring& shownPath, const GUID& container,
              const TBitmap32& image, int jpegQuality) {
  const bool alphaFormat =
      IsEqualGUID(container, GUID_ContainerFormatPng) || IsEqualGUID(container, GUID_ContainerFormatTiff);
  const EncoderRows rows{image, alphaFormat && AnyTranslucent(image)};

  ComPtr<IWICBitmapEncoder> encoder;
  Check(factory->CreateEncoder(container, nullptr, encoder.put()), L"Cannot write", shownPath);
  Check(encoder->Initialize(stream, WICBitmapEncoderNoCache), L"Cannot write", shownPath);
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  Check(encoder->CreateNewFrame(frame.put(), options.put()), L"Cannot write", shownPath);
  if (IsEqualGUID(container, GUID_ContainerFormatJpeg)) SetJpegQuality(options.get(), jpegQuality, shownPath);
  if (IsEqualGUID(container, GUID_ContainerFormatPng)) SetPngFilter(options.get());
  Check(frame->Initialize(options.get()), L"Cannot write", shownPath);
  Check(frame->SetSize(UINT(image.Width()), UINT(image.Height())), L"Cannot write", shownPath);
  WICPixelFormatGUID format = rows.Format();
  Check(frame->SetPixelFormat(&format), L"Cannot write", shownPath);
  if (IsEqualGUID(format, rows.Format()))
    WriteBands(frame.get(), rows, shownPath);
  else
    WriteConverted(factory, frame.get(), format, rows, shownPath);
  Check(frame->Commit(), L"Cannot write", shownPath);
  Check(encoder->Commit(), L"Cannot write", shownPath);
}

// The temporary file is moved over the target, which would succeed where
// writing the target itself fails: a read-only file, one the user may not
// write, one another program keeps others from writing.
void RefuseWhatADirectWriteWould(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (attributes & FILE_ATTRIBUTE_READONLY) Fail(L"Cannot write", path, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
  const OwnedFile probe(CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
  if (!probe) Fail(L"Cannot write", path, HRESULT_FROM_WIN32(GetLastError()));
}

}  // namespace

TBitmap32 ReadImageFile(const std::wstring& path, ImageFileExtras* extras) {
  TOpenedImage image;
  const std::uint64_t budget = CheckHeader(path, image);
  PhotoMetadata metadata = FileMetadata(image);
  TBitmap32 out;
  std::future<void> prepared = PrepareInBackground(image.header, out);  // waited for before `out` goes
  OpenDecoder(path, image, budget);
  runtrace::Mark("decoder opened");
  if (extras) {
    *extras = ExtrasOf(*image.decoder.get());
    extras->iccProfile = ColourProfileOf(image);
  }
  if (prepared.valid()) prepared.wait();
  runtrace::Mark("decode target ready");
  DecodeFrame(image, path, out);
  TurnUpright(out, ExifOrientation(metadata.exif), path);
  if (extras) extras->metadata = std::move(metadata);
  return out;
}

PhotoMetadata KeptMetadata(const ImageFileExtras& extras) {
  PhotoMetadata kept = extras.metadata;
  kept.icc = extras.iccProfile;
  return kept;
}

std::optional<std::pair<int, int>> ImageFileSize(const std::wstring& path) {
  try {
    TOpenedImage image;
    CheckHeader(path, image);
    if (!image.header.sized) return std::nullopt;
    return std::pair<int, int>(int(image.header.width), int(image.header.height));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

TBitmap32 ReadImageBytes(const std::vector<std::uint8_t>& bytes, const std::wstring& name) {
  ComPtr<IWICStream> stream;  // released after the decoder reading it
  TOpenedImage image;
  OpenImageBytes(bytes, name, stream, image);
  TBitmap32 out;
  DecodeFrame(image, name, out);
  return out;
}

std::optional<std::wstring> SizeRefusal(int width, int height) {
  if (width < 0 || height < 0) return L"its size is not valid.";
  return RefusalReason({ImageFormat::Unknown, true, std::uint64_t(width), std::uint64_t(height)}, ProcessPixelBudget());
}

std::vector<std::uint8_t> EncodePng(const TBitmap32& image) {
  const std::wstring name = L"PNG";
  if (image.Empty()) throw std::runtime_error("The image is empty.");
  ComPtr<IWICImagingFactory> factory;
  CreateFactory(factory, name);
  ComPtr<IStream> stream;
  Check(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), L"Cannot write", name);
  EncodeTo(factory.get(), stream.get(), name, GUID_ContainerFormatPng, image, kHighestJpegQuality);
  HGLOBAL block = nullptr;
  Check(GetHGlobalFromStream(stream.get(), &block), L"Cannot write", name);
  STATSTG stat{};
  Check(stream->Stat(&stat, STATFLAG_NONAME), L"Cannot write", name);
  const LockedGlobal<const std::uint8_t> bytes(block);
  if (!bytes) Fail(L"Cannot write", name, HRESULT_FROM_WIN32(GetLastError()));
  return std::vector<std::uint8_t>(bytes.get(), bytes.get() + stat.cbSize.QuadPart);
}

TBitmap32 ReadImagePreview(const std::wstring& path, int maxW, int maxH, int& fullW, int& fullH,
                           std::vector<std::uint8_t>* iccProfile) {
  TOpenedImage image;
  OpenImage(path, image);
  const int orientation = ExifOrientation(FileMetadata(image).exif);
  if (iccProfile) *iccProfile = ColourProfileOf(image);
  const UINT w = image.width, h = image.height;
  const bool sidesSwap = orientation >= 5 && orientation <= 8;
  fullW = int(sidesSwap ? h : w);
  fullH = int(sidesSwap ? w : h);
  const double k = std::min({1.0, double(maxW) / std::max(1u, w), double(maxH) / std::max(1u, h)});
  const UINT pw = std::max(1u, UINT(w * k)), ph = std::max(1u, UINT(h * k));
  ComPtr<IWICBitmapScaler> scaler;
  Check(image.factory->CreateBitmapScaler(scaler.put()), L"Cannot scale", path);
  Check(scaler->Initialize(image.frame.get(), pw, ph, WICBitmapInterpolationModeFant), L"Cannot scale", path);
  ComPtr<IWICBitmapSource> bgra;
  Check(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, scaler.get(), bgra.put()), L"Cannot convert", path);
  TBitmap32 out;
  DecodeInto(bgra.get(), false, out, path, image.header);
  TurnUpright(out, orientation, path);
  return out;
}

const std::vector<ImageFileType>& WritableTypes() {
  static const std::vector<ImageFileType> types = {
      {L"Windows Bitmap (*.bmp)", L"*.bmp", L"bmp"},
      {L"Portable Network Graphics (*.png)", L"*.png", L"png"},
      {L"JPEG Image (*.jpg;*.jpeg)", L"*.jpg;*.jpeg", L"jpg"},
      {L"TIFF Image (*.tif;*.tiff)", L"*.tif;*.tiff", L"tif"},
  };
  return types;
}

bool IsWritableName(const std::wstring& path) { return ContainerFor(path) != nullptr; }

bool KeepsMetadata(const std::wstring& path) { return MetadataContainerFor(path).has_value(); }

void WriteImageFile(const std::wstring& path, const TBitmap32& image, int jpegQuality, const PhotoMetadata& kept) {
  const GUID* container = ContainerFor(path);
  if (!container) {
    throw std::runtime_error(Narrow(L"Cannot save \"" + path +
                                    L"\": its extension names no image format this editor writes "
                                    L"(.bmp, .png, .jpg, .tif)."));
  }
  if (image.Empty()) throw std::runtime_error(Narrow(L"Cannot save \"" + path + L"\": the image is empty."));
  RefuseWhatADirectWriteWould(path);

  TSaveTempFile temp = CreateSaveTempFile(path);
  ComPtr<TCheckedFileStream> stream;
  try {
    stream.reset(new TCheckedFileStream(std::move(temp.file)));
    ComPtr<IWICImagingFactory> factory;
    CreateFactory(factory, path);
    const PhotoMetadata saved = ForSaving(kept, image.Width(), image.Height());
    const auto metadataContainer = MetadataContainerFor(path);
    ComPtr<TMetadataStream> withMetadata;
    if (metadataContainer && !saved.Empty())
      withMetadata = TMetadataStream::Create(stream.get(), *metadataContainer, saved);
    try {
      EncodeTo(factory.get(), withMetadata ? static_cast<IStream*>(withMetadata.get()) : stream.get(), path, *container,
               image, jpegQuality);
      if (withMetadata) Check(withMetadata->Finish(), L"Cannot write the metadata into", path);
    } catch (const std::runtime_error&) {
      // The file's own failure says more than what the codec made of it.
      if (const DWORD error = stream->FirstError()) Fail(L"Cannot write", path, HRESULT_FROM_WIN32(error));
      throw;
    }
    if (const DWORD error = stream->Finish()) Fail(L"Cannot write", path, HRESULT_FROM_WIN32(error));
  } catch (...) {
    // Closed here, whatever still holds the stream, so that it can go.
    if (stream) stream->Finish();
    temp.file.reset();
    DeleteFileW(temp.path.c_str());
    throw;
  }
  if (!MoveFileExW(temp.path.c_str(), SystemPath(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    DeleteFileW(temp.path.c_str());
    Fail(L"Cannot replace", path, HRESULT_FROM_WIN32(error));
  }
}

}  // namespace app
