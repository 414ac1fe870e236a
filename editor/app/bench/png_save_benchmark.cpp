// Saving a large picture as PNG: the editor's own save (WriteImageFile, as
// Save As writes), and the system's PNG encoder with each of its row filter
// options, the encoder's one choice about compression. Prints one line per
// way: "name milliseconds bytes". Arguments: the picture to read, the
// folder to write into.
#include <windows.h>
#include <wincodec.h>
#include <objbase.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Application.h"
#include "ImageFiles.h"
#include "OwnedHandles.h"
#include "UserSettings.h"

namespace {
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Gives 0 when the attributes can't be read, so a missing file prints as 0 bytes and doesn't end
// the run.
unsigned long long FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  // The cast comes before the shift, so the high half moves up in 64 bits: high 1 and low 5 give
  // 4294967301.
  return (unsigned long long)(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

// Turns a failed call into an exception that wmain catches; `what` is the only clue printed to the
// step that failed.
void Check(HRESULT hr, const char* what) {
  if (FAILED(hr)) throw std::runtime_error(std::string(what) + " failed");
}

// The picture through the system's encoder with one filter option
// (WICPngFilterOption; -1 leaves the encoder's default), 3-byte rows.
void EncodeWithFilter(const TBitmap32& image, const std::wstring& path, int filter) {
  ComPtr<IWICImagingFactory> factory;
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                         reinterpret_cast<void**>(factory.put())),
        "factory");
  ComPtr<IWICStream> stream;
  Check(factory->CreateStream(stream.put()), "stream");
  Check(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE), "file");
  ComPtr<IWICBitmapEncoder> encoder;
  Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()), "encoder");
  Check(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), "encoder");
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  Check(encoder->CreateNewFrame(frame.put(), options.put()), "frame");
  // The option has to be in the bag before Initialize below, which reads it; a negative filter
  // writes nothing.
  if (filter >= 0) {
    PROPBAG2 option{};
    option.pstrName = const_cast<LPOLESTR>(L"FilterOption");
    VARIANT value{};
    // The encoder takes this option as an unsigned byte, so the variant's type and the member
    // filled must both say so.
    value.vt = VT_UI1;
    value.bVal = BYTE(filter);
    Check(options->Write(1, &option, &value), "FilterOption");
  }
  Check(frame->Initialize(options.get()), "frame");
  const UINT w = UINT(image.Width()), h = UINT(image.Height()), stride = w * 3;
  Check(frame->SetSize(w, h), "size");
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  Check(frame->SetPixelFormat(&format), "format");
  // Holds one strip of up to 256 rows and is reused for each: a picture 600 rows high goes out as
  // 256, 256 and 88.
  std::vector<BYTE> rows(std::size_t(stride) * 256);
  for (UINT y = 0; y < h; y += 256) {
    const UINT count = std::min(256u, h - y);
    for (UINT r = 0; r < count; ++r) {
      const TColor32* in = image.ScanLine(int(y + r));
      BYTE* out = rows.data() + std::size_t(r) * stride;
      for (UINT x = 0; x < w; ++x, out += 3) {
        // Lowest byte first, the order 24bppBGR wants: 0xFF102030 becomes 30 20 10, and the top
        // byte is dropped.
        out[0] = BYTE(in[x]);
        out[1] = BYTE(in[x] >> 8);
        out[2] = BYTE(in[x] >> 16);
      }
    }
    Check(frame->WritePixels(count, stride, stride * count, rows.data()), "rows");
  }
  // The frame is committed before the encoder, whose own commit completes the file.
  Check(frame->Commit(), "commit");
  Check(encoder->Commit(), "commit");
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: editor_png_benchmark PICTURE FOLDER\n");
    return 2;
  }
  // Declared outside the try block, so COM stays up until the objects made inside it are gone,
  // also when an exception unwinds them.
  const ComApartment com(COINIT_MULTITHREADED);
  try {
    const TBitmap32 image = app::ReadImageFile(argv[1]);
    const std::wstring folder = argv[2];
    const std::wstring shipped = folder + L"\\editor.png";
    // Started after the picture is read, so decoding it isn't counted.
    const auto start = Clock::now();
    app::WriteImageFile(shipped, image, app::kDefaultJpegQuality);
    std::printf("editor-save %.0f %llu\n", Since(start), FileSize(shipped));
    DeleteFileW(shipped.c_str());
    const struct {
      const char* name;
      int filter;
    } ways[] = {{"filter-default", -1},
                {"filter-none", WICPngFilterNone},
                {"filter-sub", WICPngFilterSub},
                {"filter-up", WICPngFilterUp},
                {"filter-average", WICPngFilterAverage},
                {"filter-paeth", WICPngFilterPaeth},
                {"filter-adaptive", WICPngFilterAdaptive}};
    for (const auto& way : ways) {
      const std::wstring path = folder + L"\\filter.png";
      // The time takes in all of EncodeWithFilter: creating the factory and the file, and
      // repacking the rows, as well as the encoding.
      const auto begin = Clock::now();
      EncodeWithFilter(image, path, way.filter);
      std::printf("%s %.0f %llu\n", way.name, Since(begin), FileSize(path));
      // Shows each result as soon as it is measured, even when the output goes to a pipe or a
      // file.
      std::fflush(stdout);
      DeleteFileW(path.c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
