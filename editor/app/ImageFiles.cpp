#include "ImageFiles.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <memory>
#include <stdexcept>

#include "Application.h"
#include "ImageHeader.h"
#include "ImageLimits.h"
#include "OwnedHandles.h"

namespace app {
namespace {

std::wstring SystemMessage(HRESULT hr) {
  OwnedLocal<wchar_t*> text;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 DWORD(hr), 0, reinterpret_cast<wchar_t*>(text.put()), 0, nullptr);
  std::wstring out = text ? text.get() : L"";
  while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r' || out.back() == L' ')) out.pop_back();
  if (out.empty()) {
    wchar_t code[16];
    wsprintfW(code, L"0x%08lX", static_cast<unsigned long>(hr));
    out = std::wstring(L"Error ") + code + L".";
  }
  return out;
}

[[noreturn]] void Fail(const std::wstring& what, const std::wstring& path, HRESULT hr) {
  throw std::runtime_error(Narrow(what + L" \"" + path + L"\".\r\n" + SystemMessage(hr)));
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
  return SystemMessage(hr);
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
      : FHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {
    if (!FHandle) CannotOpen(path, SystemMessage(HRESULT_FROM_WIN32(GetLastError())));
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

// Refuses, before any decoder sees the file, what its header shows the
// editor cannot hold; then opens the first frame and checks the size the
// decoder reports as well (it is all there is for formats not read here).
void OpenImage(const std::wstring& path, TOpenedImage& image) {
  image.file = std::make_unique<THeldFile>(path);
  if (image.file->Size() == 0) CannotOpen(path, L"the file is empty.");
  const THeldFile& file = *image.file;
  image.header = ReadImageHeader(
      [&file](std::uint64_t offset, std::uint8_t* out, std::size_t size) { return file.ReadAt(offset, out, size); });
  const std::uint64_t budget = ProcessPixelBudget();
  if (auto reason = RefusalReason(image.header, budget)) CannotOpen(path, *reason);

  // Opened again by name: a stream on the held handle would be a mapping of
  // the whole file, counted in the working set. The held handle still keeps
  // anyone from changing, replacing or renaming the file meanwhile.
  CreateFactory(image.factory, path);
  HRESULT hr = image.factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                        WICDecodeMetadataCacheOnDemand, image.decoder.put());
  if (SUCCEEDED(hr)) hr = image.decoder->GetFrame(0, image.frame.put());
  if (SUCCEEDED(hr)) hr = image.frame->GetSize(&image.width, &image.height);
  if (FAILED(hr)) CannotOpen(path, DecodeFailure(hr, image.header));
  if (auto reason = RefusalReason({ImageFormat::Unknown, true, image.width, image.height}, budget))
    CannotOpen(path, *reason);
}

// Decodes `source` straight into the bitmap's own pixels, a band of rows at
// a time, so that no converter holds a second full-size copy.
void DecodeInto(IWICBitmapSource* source, TBitmap32& out, const std::wstring& path, const ImageHeader& header) {
  UINT w = 0, h = 0;
  Check(source->GetSize(&w, &h), L"Cannot read the size of", path);
  try {
    out.SetSize(int(w), int(h));
  } catch (const std::bad_alloc&) {
    CannotOpen(path, NoMemoryFor(w, h));
  }
  if (out.Empty()) return;
  constexpr UINT kBandBytes = 4u << 20;
  const UINT stride = w * 4;
  const UINT band = std::max(1u, kBandBytes / stride);
  for (UINT y = 0; y < h; y += band) {
    const WICRect rows = {0, INT(y), INT(w), INT(std::min(band, h - y))};
    const HRESULT hr =
        source->CopyPixels(&rows, stride, stride * UINT(rows.Height), reinterpret_cast<BYTE*>(out.ScanLine(int(y))));
    if (hr == E_OUTOFMEMORY) CannotOpen(path, NoMemoryFor(w, h));
    if (FAILED(hr)) CannotOpen(path, DecodeFailure(hr, header));
  }
  out.Changed();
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

// The JPEG encoder's quality option, 0 to 1.
void SetJpegQuality(IPropertyBag2* options, int quality, const std::wstring& shownPath) {
  PROPBAG2 option{};
  option.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
  VARIANT value{};
  value.vt = VT_R4;
  value.fltVal = float(std::clamp(quality, kLowestJpegQuality, kHighestJpegQuality)) / 100.0f;
  Check(options->Write(1, &option, &value), L"Cannot set the JPEG quality for", shownPath);
}

void EncodeTo(IWICImagingFactory* factory, const std::wstring& target, const std::wstring& shownPath,
              const GUID& container, const TBitmap32& image, int jpegQuality) {
  // 24-bit blue-green-red rows, padded to four bytes.
  const UINT w = UINT(image.Width()), h = UINT(image.Height());
  const UINT stride = (w * 3 + 3) & ~3u;
  std::vector<BYTE> rows(std::size_t(stride) * h);
  for (UINT y = 0; y < h; ++y) {
    const TColor32* in = image.ScanLine(int(y));
    BYTE* out = rows.data() + std::size_t(y) * stride;
    for (UINT x = 0; x < w; ++x) {
      out[x * 3] = BlueComponent(in[x]);
      out[x * 3 + 1] = GreenComponent(in[x]);
      out[x * 3 + 2] = RedComponent(in[x]);
    }
  }
  ComPtr<IWICBitmap> bitmap;
  Check(factory->CreateBitmapFromMemory(w, h, GUID_WICPixelFormat24bppBGR, stride, UINT(rows.size()), rows.data(),
                                        bitmap.put()),
        L"Cannot prepare the image for", shownPath);

  ComPtr<IWICStream> stream;
  Check(factory->CreateStream(stream.put()), L"Cannot write", shownPath);
  Check(stream->InitializeFromFilename(target.c_str(), GENERIC_WRITE), L"Cannot write", shownPath);
  ComPtr<IWICBitmapEncoder> encoder;
  Check(factory->CreateEncoder(container, nullptr, encoder.put()), L"Cannot write", shownPath);
  Check(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), L"Cannot write", shownPath);
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  Check(encoder->CreateNewFrame(frame.put(), options.put()), L"Cannot write", shownPath);
  if (IsEqualGUID(container, GUID_ContainerFormatJpeg)) SetJpegQuality(options.get(), jpegQuality, shownPath);
  Check(frame->Initialize(options.get()), L"Cannot write", shownPath);
  Check(frame->SetSize(w, h), L"Cannot write", shownPath);
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  Check(frame->SetPixelFormat(&format), L"Cannot write", shownPath);
  if (IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
    Check(frame->WritePixels(h, stride, UINT(rows.size()), rows.data()), L"Cannot write", shownPath);
  } else {
    ComPtr<IWICBitmapSource> converted;
    Check(WICConvertBitmapSource(format, bitmap.get(), converted.put()), L"Cannot write", shownPath);
    Check(frame->WriteSource(converted.get(), nullptr), L"Cannot write", shownPath);
  }
  Check(frame->Commit(), L"Cannot write", shownPath);
  Check(encoder->Commit(), L"Cannot write", shownPath);
}

// The temporary file is moved over the target, which would succeed where
// writing the target itself fails: a read-only file, one the user may not
// write, one another program keeps others from writing.
void RefuseWhatADirectWriteWould(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (attributes & FILE_ATTRIBUTE_READONLY) Fail(L"Cannot write", path, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
  const OwnedFile probe(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
  if (!probe) Fail(L"Cannot write", path, HRESULT_FROM_WIN32(GetLastError()));
}

}  // namespace

TBitmap32 ReadImageFile(const std::wstring& path) {
  TOpenedImage image;
  OpenImage(path, image);
  ComPtr<IWICBitmapSource> bgra;
  const HRESULT hr = WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, image.frame.get(), bgra.put());
  if (FAILED(hr)) CannotOpen(path, DecodeFailure(hr, image.header));
  TBitmap32 out;
  DecodeInto(bgra.get(), out, path, image.header);
  return out;
}

TBitmap32 ReadImagePreview(const std::wstring& path, int maxW, int maxH, int& fullW, int& fullH) {
  TOpenedImage image;
  OpenImage(path, image);
  const UINT w = image.width, h = image.height;
  fullW = int(w);
  fullH = int(h);
  const double k = std::min({1.0, double(maxW) / std::max(1u, w), double(maxH) / std::max(1u, h)});
  const UINT pw = std::max(1u, UINT(w * k)), ph = std::max(1u, UINT(h * k));
  ComPtr<IWICBitmapScaler> scaler;
  Check(image.factory->CreateBitmapScaler(scaler.put()), L"Cannot scale", path);
  Check(scaler->Initialize(image.frame.get(), pw, ph, WICBitmapInterpolationModeFant), L"Cannot scale", path);
  ComPtr<IWICBitmapSource> bgra;
  Check(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, scaler.get(), bgra.put()), L"Cannot convert", path);
  TBitmap32 out;
  DecodeInto(bgra.get(), out, path, image.header);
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

void WriteImageFile(const std::wstring& path, const TBitmap32& image, int jpegQuality) {
  const GUID* container = ContainerFor(path);
  if (!container) {
    throw std::runtime_error(Narrow(L"Cannot save \"" + path +
                                    L"\": its extension names no image format this editor writes "
                                    L"(.bmp, .png, .jpg, .tif)."));
  }
  if (image.Empty()) throw std::runtime_error(Narrow(L"Cannot save \"" + path + L"\": the image is empty."));
  RefuseWhatADirectWriteWould(path);

  const auto slash = path.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"." : path.substr(0, slash + 1);
  wchar_t temp[MAX_PATH + 16];
  if (!GetTempFileNameW(folder.c_str(), L"qvs", 0, temp))
    Fail(L"Cannot write into the folder of", path, HRESULT_FROM_WIN32(GetLastError()));

  try {
    ComPtr<IWICImagingFactory> factory;
    CreateFactory(factory, path);
    EncodeTo(factory.get(), temp, path, *container, image, jpegQuality);
  } catch (...) {
    DeleteFileW(temp);
    throw;
  }
  if (!MoveFileExW(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    DeleteFileW(temp);
    Fail(L"Cannot replace", path, HRESULT_FROM_WIN32(error));
  }
}

}  // namespace app
