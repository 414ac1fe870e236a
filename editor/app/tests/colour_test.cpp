// Colour profiles: read from the files that carry them, and the colours
// the image window shows for them.
#include <windows.h>

#include <string>

#include "Application.h"
#include "EditorFixture.h"
#include "ImageFiles.h"
#include "program_folder.h"

namespace {
std::wstring ColourFile(const std::string& name) { return app::Widen(ProgramFolder() + "colour\\" + name, CP_ACP); }

std::vector<std::uint8_t> BytesOf(const std::wstring& path) {
  const std::string s = FileBytes(path);
  return {s.begin(), s.end()};
}
}  // namespace

struct ProfileCase {
  const char* file;
  const char* profile;  // empty: none
};
void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.file; }

class EmbeddedProfile : public ::testing::TestWithParam<ProfileCase> {};
TEST_P(EmbeddedProfile, IsReadWithTheFileAsItsBytes) {
  app::ImageFileExtras extras;
  const TBitmap32 image = app::ReadImageFile(ColourFile(GetParam().file), &extras);
  EXPECT_EQ(image.Width(), 64);
  const std::string profile = GetParam().profile;
  EXPECT_EQ(extras.iccProfile, profile.empty() ? std::vector<std::uint8_t>{} : BytesOf(ColourFile(profile)));
}
INSTANTIATE_TEST_SUITE_P(All, EmbeddedProfile,
                         ::testing::Values(ProfileCase{"adobe-patches.jpg", "adobe-rgb.icc"},
                                           ProfileCase{"adobe-patches.png", "adobe-rgb.icc"},
                                           ProfileCase{"adobe-patches.tif", "adobe-rgb.icc"},
                                           ProfileCase{"p3-patches.png", "display-p3.icc"},
                                           ProfileCase{"plain-patches.png", ""}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           for (char& c : name)
                             if (c == '-' || c == '.') c = '_';
                           return name;
                         });
