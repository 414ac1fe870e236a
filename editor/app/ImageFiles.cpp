#include "ImageFiles.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cwctype>
#include <stdexcept>

#include "Application.h"

namespace app {
namespace {

// Owns one COM interface pointer.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (FPtr) FPtr->Release();
  }
  T** operator&() { return &FPtr; }
  T* operator->() const { return FPtr; }
  T* get() const { return FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }

 private:
  T* FPtr = nullptr;
};

std::wstring SystemMessage(HRESULT hr) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, DWORD(hr), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring out = text ? text : L"";
  if (text) LocalFree(text);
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
                         reinterpret_cast<void**>(&factory)),
        L"The image codecs are not available to open", path);
}

void CopyBgra(IWICBitmapSource* source, TBitmap32& out, const std::wstring& path) {
  UINT w = 0, h = 0;
  Check(source->GetSize(&w, &h), L"Cannot read the size of", path);
  out.SetSize(int(w), int(h));
  if (out.Empty()) return;
  Check(source->CopyPixels(nullptr, w * 4, UINT(out.ByteSize()), reinterpret_cast<BYTE*>(out.Bits())),
        L"Cannot read the pixels of", path);
  out.Changed();
}

// An image file's first frame, with the factory and decoder it reads through.
struct TOpenedImage {
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
};

void OpenImage(const std::wstring& path, TOpenedImage& image) {
  CreateFactory(image.factory, path);
  Check(image.factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                 WICDecodeMetadataCacheOnDemand, &image.decoder),
        L"Cannot read the image file", path);
  Check(image.decoder->GetFrame(0, &image.frame), L"Cannot read the image in", path);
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

void EncodeTo(IWICImagingFactory* factory, const std::wstring& target, const std::wstring& shownPath,
              const GUID& container, const TBitmap32& image) {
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
                                        &bitmap),
        L"Cannot prepare the image for", shownPath);

  ComPtr<IWICStream> stream;
  Check(factory->CreateStream(&stream), L"Cannot write", shownPath);
  Check(stream->InitializeFromFilename(target.c_str(), GENERIC_WRITE), L"Cannot write", shownPath);
  ComPtr<IWICBitmapEncoder> encoder;
  Check(factory->CreateEncoder(container, nullptr, &encoder), L"Cannot write", shownPath);
  Check(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), L"Cannot write", shownPath);
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  Check(encoder->CreateNewFrame(&frame, &options), L"Cannot write", shownPath);
  Check(frame->Initialize(options.get()), L"Cannot write", shownPath);
  Check(frame->SetSize(w, h), L"Cannot write", shownPath);
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  Check(frame->SetPixelFormat(&format), L"Cannot write", shownPath);
  if (IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
    Check(frame->WritePixels(h, stride, UINT(rows.size()), rows.data()), L"Cannot write", shownPath);
  } else {
    ComPtr<IWICBitmapSource> converted;
    Check(WICConvertBitmapSource(format, bitmap.get(), &converted), L"Cannot write", shownPath);
    Check(frame->WriteSource(converted.get(), nullptr), L"Cannot write", shownPath);
  }
  Check(frame->Commit(), L"Cannot write", shownPath);
  Check(encoder->Commit(), L"Cannot write", shownPath);
}

}  // namespace

TBitmap32 ReadImageFile(const std::wstring& path) {
  TOpenedImage image;
  OpenImage(path, image);
  ComPtr<IWICBitmapSource> bgra;
  Check(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, image.frame.get(), &bgra), L"Cannot convert the image in",
        path);
  TBitmap32 out;
  CopyBgra(bgra.get(), out, path);
  return out;
}

TBitmap32 ReadImagePreview(const std::wstring& path, int maxW, int maxH, int& fullW, int& fullH) {
  TOpenedImage image;
  OpenImage(path, image);
  UINT w = 0, h = 0;
  Check(image.frame->GetSize(&w, &h), L"Cannot read the size of", path);
  fullW = int(w);
  fullH = int(h);
  const double k = std::min({1.0, double(maxW) / std::max(1u, w), double(maxH) / std::max(1u, h)});
  const UINT pw = std::max(1u, UINT(w * k)), ph = std::max(1u, UINT(h * k));
  ComPtr<IWICBitmapScaler> scaler;
  Check(image.factory->CreateBitmapScaler(&scaler), L"Cannot scale", path);
  Check(scaler->Initialize(image.frame.get(), pw, ph, WICBitmapInterpolationModeFant), L"Cannot scale", path);
  ComPtr<IWICBitmapSource> bgra;
  Check(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, scaler.get(), &bgra), L"Cannot convert", path);
  TBitmap32 out;
  CopyBgra(bgra.get(), out, path);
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

void WriteImageFile(const std::wstring& path, const TBitmap32& image) {
  const GUID* container = ContainerFor(path);
  if (!container) {
    throw std::runtime_error(Narrow(L"Cannot save \"" + path +
                                    L"\": its extension names no image format this editor writes "
                                    L"(.bmp, .png, .jpg, .tif)."));
  }
  if (image.Empty()) throw std::runtime_error(Narrow(L"Cannot save \"" + path + L"\": the image is empty."));

  const auto slash = path.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"." : path.substr(0, slash + 1);
  wchar_t temp[MAX_PATH + 16];
  if (!GetTempFileNameW(folder.c_str(), L"qvs", 0, temp)) Fail(L"Cannot write into the folder of", path, HRESULT_FROM_WIN32(GetLastError()));

  try {
    ComPtr<IWICImagingFactory> factory;
    CreateFactory(factory, path);
    EncodeTo(factory.get(), temp, path, *container, image);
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
