// The module's resources as a host reads them: the property list, the
// scripting terminology, strings, pictures and dialog templates, from both
// the shipped 32-bit module and the 64-bit one.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_template.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian writer of the expected resource bytes.
struct Writer {
  Bytes bytes;
  void U8(std::uint8_t v) { bytes.push_back(v); }
  // Takes a wider type so that 0xB000 can be passed without a cast; only the low 16 bits are
  // written.
  void I16(std::int32_t v) {
    for (int i = 0; i < 2; ++i) U8(std::uint8_t(v >> (8 * i)));
  }
  void I32(std::int64_t v) {
    for (int i = 0; i < 4; ++i) U8(std::uint8_t(v >> (8 * i)));
  }
  // Writes the characters backwards, because a code is a 32-bit number with its first character in
  // the top byte. 8BIM is therefore stored as M, I, B, 8.
  void Code(const char* c) {
    for (int i = 3; i >= 0; --i) U8(std::uint8_t(c[i]));
  }
  // One length byte and then the text, with no terminator or padding. An empty string is a single
  // 0 byte, and the text must not exceed 255 characters.
  void PString(const std::string& s) {
    U8(std::uint8_t(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  void CString(const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    U8(0);
  }
  void Property(const char* key, const Bytes& data) {
    Code("8BIM");
    Code(key);
    I32(0);
    // Rounds up to a multiple of four, and the stored length includes the padding. ENTRYPOINT with
    // its terminator has 11 bytes, so 12 is written as the length and one zero is added.
    const std::size_t padded = (data.size() + 3) / 4 * 4;
    I32(std::int64_t(padded));
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.resize(bytes.size() + padded - data.size(), 0);
  }
};

// Builds a piece on its own, so that its size is known before the length in front of it is
// written.
template <class F>
Bytes Make(F f) {
  Writer w;
  f(w);
  return w.bytes;
}

// The two modules differ only in the key of the property that names the entry point.
Bytes ExpectedPipl(const char* codeKey) {
  return Make([&](Writer& w) {
    w.I16(1);
    w.I32(0);
    // The number of properties that follow; it must change along with the calls below.
    w.I32(10);
    w.Property("kind", Make([](Writer& d) { d.Code("8BFM"); }));
    w.Property("name", Make([](Writer& d) { d.PString("Rivelstrand Free..."); }));
    w.Property("catg", Make([](Writer& d) { d.PString("quorvane"); }));
    w.Property("vers", Make([](Writer& d) { d.I32(0x00040000); }));
    w.Property(codeKey, Make([](Writer& d) { d.CString("ENTRYPOINT"); }));
    // Given as plain bytes, since they are compared in this order and not as a little-endian
    // number.
    w.Property("mode", Bytes{0x10, 0x00, 0x00, 0x00});
    // The 16000 is the ID under which the terminology resource is found. The parts add up to 4 + 4
    // + 4 + 2 + 26 = 40 bytes, so no padding follows.
    w.Property("hstm", Make([](Writer& d) {
                 d.I32(0);
                 d.Code("Rive");
                 d.Code("Rive");
                 d.I16(16000);
                 d.CString("quorvane Rivelstrand Free");
               }));
    w.Property("flly", Make([](Writer& d) { d.I32(128); }));
    w.Property("enbl", Make([](Writer& d) { d.CString("in (PSHOP_ImageMode, RGBMode, RGB48Mode)"); }));
    w.Property("fici", Bytes{1, 1, 1, 0, 1, 1, 1, 0, 10, 1, 1, 0, 10, 1, 3, 0, 10, 1, 3, 0, 10, 1, 1, 0, 10, 1, 1, 0});
  });
}

// Items follow one another without alignment, so a text of another length shifts everything after
// it.
Bytes ExpectedAete() {
  return Make([](Writer& w) {
    w.I16(1);
    w.U8(1);
    w.U8(0);
    w.I16(0);
    w.I16(0);
    w.I16(1);
    w.PString("quorvane");
    w.PString("Rivelstrand Free");
    w.Code("Rive");
    w.I16(1);
    w.I16(1);
    w.I16(1);
    w.PString("Rivelstrand Free");
    w.PString("Rivelstrand Free Photoshop Plugin");
    w.Code("Rive");
    w.Code("Rive");
    w.Code("null");
    w.PString("");
    w.I16(0);
    w.Code("#ImR");
    w.PString("");
    w.I16(0xB000);
    // The parameter count must equal the number of turns of the loop below.
    w.I16(256);
    // Gives ctl000 with key 0000 up to ctl255 with key 0255, the same four-digit keys that the
    // scripting code accepts.
    for (int n = 0; n < 256; ++n) {
      char name[8], key[8];
      std::snprintf(name, sizeof name, "ctl%03d", n);
      std::snprintf(key, sizeof key, "%04d", n);
      w.PString(name);
      w.Code(key);
      w.Code("long");
      w.PString("");
      w.I16(0);
    }
    // Three empty lists close the suite, after its single event.
    w.I16(0);
    w.I16(0);
    w.I16(0);
  });
}

struct Module {
  const char* flavour;
  std::string path;
  const char* codeKey;
};

// The build must define both path macros, and each path must stay paired with its own code key.
std::vector<Module> Modules() {
  return {{"64-bit", QV_WIN64_MODULE, "8664"}, {"32-bit", QV_WIN32_MODULE, "wx86"}};
}

// Returns a copy of the bytes, or an empty vector when the resource does not exist in exactly this
// language, so that a comparison fails instead of reading through a null pointer.
Bytes Resource(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
  HRSRC found = FindResourceExA(module, type, name, language);
  if (!found) return {};
  // The locked memory belongs to the loaded module and needs no release, but it is gone after
  // FreeLibrary. The copy is not tied to it.
  auto data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
  return Bytes(data, data + SizeofResource(module, found));
}

class ModuleResources : public ::testing::TestWithParam<Module> {
 protected:
  void SetUp() override {
    // As a data file the module is mapped without running its code, so one test process can read
    // both the 32-bit and the 64-bit one.
    module_ = LoadLibraryExA(GetParam().path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // A failure here skips the test body, but TearDown still runs and therefore checks module_ for
    // null.
    ASSERT_NE(module_, nullptr) << "cannot open " << GetParam().path;
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }
  HMODULE module_ = nullptr;
};

constexpr WORD kEnglishUS = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

TEST_P(ModuleResources, PropertyListIsExact) {
  // Compares the length as well as every byte, so extra padding at the end would fail too.
  EXPECT_EQ(Resource(module_, "PIPL", MAKEINTRESOURCEA(16000), kEnglishUS), ExpectedPipl(GetParam().codeKey));
}

TEST_P(ModuleResources, TerminologyIsExact) {
  EXPECT_EQ(Resource(module_, "AETE", MAKEINTRESOURCEA(16000), kEnglishUS), ExpectedAete());
}

TEST_P(ModuleResources, StringsShownByTheModule) {
  const std::pair<int, const char*> strings[] = {
      {2, "Rivelstrand Free"},
      {16502, "Could not complete your request because of a problem with the filter module interface."},
      {16999, "This plug-in requires Adobe Photoshop 2.5.2 or later functionality"},
  };
  for (const auto& [id, text] : strings) {
    // Starts out empty, so a string that cannot be loaded shows up as a mismatch.
    char loaded[256] = "";
    LoadStringA(module_, id, loaded, sizeof loaded);
    EXPECT_STREQ(loaded, text) << id;
  }
  char missingHost[256] = "";
  // Only the presence of this string is checked: LoadStringA returns the number of characters
  // copied, or 0 if there is none.
  EXPECT_GT(LoadStringA(module_, 16996, missingHost, sizeof missingHost), 0);
}

struct PictureCase {
  LPCSTR name;
  int width, height;
};

TEST_P(ModuleResources, PicturesHaveTheirSizesAndEightBitsPerPixel) {
  // The named pictures are the ones the effect asks for by the same names while it runs and after
  // a pass.
  const PictureCase pictures[] = {
      {MAKEINTRESOURCEA(134), 342, 195}, {"progress0.bmp", 254, 21},   {"progress02.bmp", 254, 21},
      {"progress20.bmp", 254, 21},       {"progress40.bmp", 254, 21},  {"progress60.bmp", 254, 21},
      {"progress80.bmp", 254, 21},       {"progress100.bmp", 254, 21},
  };
  for (const PictureCase& p : pictures) {
    // Type 2 is RT_BITMAP. Such a resource begins directly with the BITMAPINFOHEADER, without the
    // file header of a .bmp file.
    const Bytes bytes = Resource(module_, MAKEINTRESOURCEA(2), p.name, kEnglishUS);
    ASSERT_GE(bytes.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    // Copied out, because the byte vector is not typed as a header; the size check above keeps the
    // copy within the data.
    std::memcpy(&header, bytes.data(), sizeof header);
    EXPECT_EQ(header.biWidth, p.width);
    EXPECT_EQ(header.biHeight, p.height);
    EXPECT_EQ(header.biBitCount, 8);
  }
}

TEST_P(ModuleResources, DialogTemplates) {
  // Type 5 is RT_DIALOG; positions and sizes in a template are in dialog units, not pixels.
  const Bytes about = Resource(module_, MAKEINTRESOURCEA(5), "ABOUT", kEnglishUS);
  auto aboutTemplate = ParseDialogTemplateEx(about.data(), about.size());
  ASSERT_TRUE(aboutTemplate);
  EXPECT_EQ(aboutTemplate->cx, 228);
  EXPECT_EQ(aboutTemplate->cy, 120);
  EXPECT_EQ(aboutTemplate->typeface, "MS Sans Serif");
  EXPECT_EQ(aboutTemplate->pointSize, 8);
  EXPECT_TRUE(aboutTemplate->style & DS_MODALFRAME);
  EXPECT_TRUE(aboutTemplate->style & WS_POPUP);
  ASSERT_EQ(aboutTemplate->items.size(), 1u);
  const DialogItemTemplate& version = aboutTemplate->items[0];
  EXPECT_EQ(version.id, 1044u);
  EXPECT_EQ(version.x, 4);
  EXPECT_EQ(version.y, 79);
  EXPECT_EQ(version.cx, 220);
  EXPECT_EQ(version.cy, 40);
  // The low bits of a static control's style hold one type number and not separate flags, so they
  // are masked and compared as a whole.
  EXPECT_EQ(version.style & SS_TYPEMASK, DWORD(SS_CENTER));
  // With this style an & in the text is shown as it is and does not underline the next letter.
  EXPECT_TRUE(version.style & SS_NOPREFIX);

  const Bytes parameters = Resource(module_, MAKEINTRESOURCEA(5), "FILTERPARAM", kEnglishUS);
  auto dialog = ParseDialogTemplateEx(parameters.data(), parameters.size());
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->cx, 414);
  EXPECT_EQ(dialog->cy, 210);
  EXPECT_EQ(dialog->caption, "");
  const DWORD frame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  // All the listed bits must be set, while other style bits are left open.
  EXPECT_EQ(dialog->style & frame, frame);
  ASSERT_EQ(dialog->items.size(), 2u);
  EXPECT_EQ(dialog->items[0].id, 497u);
  EXPECT_EQ(dialog->items[0].style & 0xF, DWORD(BS_GROUPBOX));
  EXPECT_EQ(dialog->items[0].cx, 232);
  EXPECT_EQ(dialog->items[1].id, 101u);
  // The control is part of the template but starts hidden.
  EXPECT_FALSE(dialog->items[1].style & WS_VISIBLE);
  EXPECT_EQ(dialog->items[1].x, 5);
  EXPECT_EQ(dialog->items[1].cy, 154);
}

TEST_P(ModuleResources, VersionInformation) {
  const Bytes version = Resource(module_, MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1), kEnglishUS);
  ASSERT_FALSE(version.empty());
  // Gives an empty string when the entry is missing, so the comparison reports it by value.
  const auto text = [&](const wchar_t* name) {
    void* value = nullptr;
    UINT size = 0;
    // The block name joins language 0409, US English, with code page 04b0, which is 1200 for
    // Unicode.
    std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    if (!VerQueryValueW(version.data(), path.c_str(), &value, &size)) return std::wstring();
    return std::wstring(static_cast<const wchar_t*>(value));
  };
  EXPECT_EQ(text(L"CompanyName"), L"quorvane");
  EXPECT_EQ(text(L"FileDescription"), L"Photoshop Plugin");
  EXPECT_EQ(text(L"ProductName"), L"Photoshop Plugin");
  EXPECT_EQ(text(L"InternalName"), L"Photoshop Plugin");
  EXPECT_EQ(text(L"FileVersion"), L"1, 0, 0, 0");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  // The root block yields a pointer into version, so that vector must outlive the checks below.
  ASSERT_TRUE(VerQueryValueW(version.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
  // The high word is the major and the low word the minor number, so this is 1.0, in line with the
  // FileVersion text.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileType, DWORD(VFT_DLL));
}

// Test names may hold only letters, digits and underscores, so 64-bit cannot be used as it is; its
// first character selects Win64 or Win32.
INSTANTIATE_TEST_SUITE_P(BothFlavours, ModuleResources, ::testing::ValuesIn(Modules()), [](const auto& info) {
  return std::string(info.param.flavour[0] == '6' ? "Win64" : "Win32");
});

}  // namespace
