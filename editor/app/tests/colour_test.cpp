// Colour profiles: read from the files that carry them, and the colours
// the image window shows for them.
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "Application.h"
#include "CommandTable.h"
#include "EditorFixture.h"
#include "FileDialogs.h"
#include "ImageFiles.h"
#include "ImageView.h"
#include "ModalScript.h"
#include "OwnedHandles.h"
#include "WindowFacts.h"
#include "program_folder.h"

namespace {
// The program folder comes as a narrow string in the system's ANSI code page, hence CP_ACP for the
// widening.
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
// The test framework finds this by its name and prints the file in reports, where it would
// otherwise dump the struct's raw bytes.
void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.file; }

class EmbeddedProfile : public ::testing::TestWithParam<ProfileCase> {};
TEST_P(EmbeddedProfile, IsReadWithTheFileAsItsBytes) {
  app::ImageFileExtras extras;
  const TBitmap32 image = app::ReadImageFile(ColourFile(GetParam().file), &extras);
  EXPECT_EQ(image.Width(), 64);
  const std::string profile = GetParam().profile;
  // For a file without a profile the expected vector is empty, so a reader that invents a default
  // profile fails as well.
  EXPECT_EQ(extras.iccProfile, profile.empty() ? std::vector<std::uint8_t>{} : BytesOf(ColourFile(profile)));
}
INSTANTIATE_TEST_SUITE_P(All, EmbeddedProfile,
                         ::testing::Values(ProfileCase{"adobe-patches.jpg", "adobe-rgb.icc"},
                                           ProfileCase{"adobe-patches.png", "adobe-rgb.icc"},
                                           ProfileCase{"adobe-patches.tif", "adobe-rgb.icc"},
                                           ProfileCase{"p3-patches.png", "display-p3.icc"},
                                           ProfileCase{"plain-patches.png", ""}),
                         [](const auto& info) {
                           // Test names allow no dashes or dots: "adobe-patches.jpg" becomes
                           // "adobe_patches_jpg". The extension stays in, because three of the
                           // files differ in nothing else.
                           std::string name = info.param.file;
                           for (char& c : name)
                             if (c == '-' || c == '.') c = '_';
                           return name;
                         });

namespace {
struct Shown {
  int x, y;  // picture coordinates
  int r, g, b;
};

// The patch centres of a file and their colours as ImageMagick converts them
// (the ".srgb" file beside it).
std::vector<Shown> Reference(const std::string& file) {
  std::vector<Shown> patches;
  // Each patch is five whole numbers: x, y, red, green, blue. Reading stops at the first thing
  // that is not a number, so an unreadable file gives an empty list, and a caller has to check for
  // that.
  std::istringstream lines(FileBytes(ColourFile(file + ".srgb")));
  Shown s{};
  while (lines >> s.x >> s.y >> s.r >> s.g >> s.b) patches.push_back(s);
  return patches;
}

// What the screen shows at a picture point of a window's view.
std::uint32_t ScreenAt(const ClientShot& shot, const TImageView& view, int x, int y) {
  const POINT origin = view.Origin();
  // The middle of the picture's pixel is scaled and then moved by the scroll origin: at scale 8
  // with origin.x 40, column 10 is at floor(10.5 * 8) - 40 = 44. A point outside the view gives
  // 0xFFFFFFFF, which Distance and the scrolling test recognise.
  const int cx = int(std::floor((x + 0.5) * view.Scale())) - origin.x,
            cy = int(std::floor((y + 0.5) * view.Scale())) - origin.y;
  return cx >= 0 && cy >= 0 && cx < shot.width && cy < shot.height ? shot.At(cx, cy) : 0xFFFFFFFF;
}

// The largest difference of the three channels: 0x0A141E against 12, 20, 27 gives max(2, 0, 3) =
// 3. A point out of view counts as 256, more than two colours can differ, so it fails at any
// tolerance used here.
int Distance(std::uint32_t shown, const Shown& want) {
  if (shown == 0xFFFFFFFF) return 256;
  return std::max({std::abs(int((shown >> 16) & 0xFF) - want.r), std::abs(int((shown >> 8) & 0xFF) - want.g),
                   std::abs(int(shown & 0xFF) - want.b)});
}

// Text for a failed check. A point out of view appears as 255 255 255, because only the low 24
// bits are printed.
std::string Describe(const std::vector<Shown>& patches, const ClientShot& shot, const TImageView& view) {
  std::ostringstream out;
  for (const Shown& p : patches) {
    const std::uint32_t c = ScreenAt(shot, view, p.x, p.y);
    out << "(" << p.x << "," << p.y << ") shows " << ((c >> 16) & 0xFF) << " " << ((c >> 8) & 0xFF) << " " << (c & 0xFF)
        << ", wanted " << p.r << " " << p.g << " " << p.b << "\n";
  }
  return out.str();
}
}  // namespace

struct ScreenCase {
  const char* file;
  bool converted;
  // Zero for the files that are not converted, whose numbers must reach the screen unchanged; the
  // converted ones may differ a little by rounding.
  int tolerance;  // levels
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.file; }

class ShownColours : public EditorTest, public ::testing::WithParamInterface<ScreenCase> {};
TEST_P(ShownColours, AreTheFilesColoursOnTheScreenAndTheDocumentKeepsItsNumbers) {
  StartEditor();
  const std::wstring path = ColourFile(GetParam().file);
  TChildForm* child = Open(path);
  ASSERT_TRUE(child);
  const TImageView& view = child->ImgView();
  EXPECT_EQ(view.ConvertsColours(), GetParam().converted);
  // Conversion is for display only: the document must still hold the numbers that the file holds.
  EXPECT_TRUE(view.Bitmap().SamePixels(app::ReadImageFile(path)));
  const std::vector<Shown> patches = Reference(GetParam().file);
  // Without this check a missing reference file would leave no patches to compare, and the loop
  // below would pass at once.
  ASSERT_EQ(patches.size(), 8u);
  ClientShot shot;
  // Painting may lag behind opening, so new shots are taken until one fits. The last one stays in
  // shot for the failure text.
  const bool shown = PumpUntil([&] {
    shot = ShootClient(view.Handle());
    for (const Shown& p : patches)
      if (Distance(ScreenAt(shot, view, p.x, p.y), p) > GetParam().tolerance) return false;
    return true;
  });
  EXPECT_TRUE(shown) << Describe(patches, shot, view);
}
INSTANTIATE_TEST_SUITE_P(All, ShownColours,
                         ::testing::Values(ScreenCase{"adobe-patches.jpg", true, 2},
                                           ScreenCase{"adobe-patches.png", true, 2},
                                           ScreenCase{"p3-patches.png", true, 2},
                                           ScreenCase{"plain-patches.png", false, 0},
                                           ScreenCase{"srgb-patches.png", false, 0}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           for (char& c : name)
                             if (c == '-' || c == '.') c = '_';
                           return name;
                         });

TEST_F(EditorTest, EveryWayOfOpeningShowsTheProfilesColoursAndAPasteHasNone) {
  const std::wstring path = ColourFile("adobe-patches.png");
  StartEditor(path);  // the command line
  ASSERT_TRUE(PumpUntil([&] { return FMain->Children().size() == 1; }));
  EXPECT_TRUE(FMain->ActiveChild()->ImgView().ConvertsColours());
  EXPECT_EQ(SendMessageW(FMain->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({path})), 0), 0);
  ASSERT_TRUE(PumpUntil([&] { return FMain->Children().size() == 2; }));
  EXPECT_TRUE(FMain->ActiveChild()->ImgView().ConvertsColours());
  ModalScript script({ModalScript::ChooseFile(path), ModalScript::Press(IDOK)});
  SendMessageW(FMain->Handle(), WM_COMMAND, MAKEWPARAM(cmd::FileOpen, 0), 0);
  ASSERT_TRUE(PumpUntil([&] { return FMain->Children().size() == 3; }));
  EXPECT_TRUE(FMain->ActiveChild()->ImgView().ConvertsColours());
  FMain->ClickToolButtonCopy();
  FMain->ClickToolButtonPaste();
  ASSERT_TRUE(PumpUntil([&] { return FMain->Children().size() == 4; }));
  // The pasted window comes from a picture shown with conversion, yet it gets no profile along
  // with the pixels.
  EXPECT_FALSE(FMain->ActiveChild()->ImgView().ConvertsColours());
}

// Profiles that do not tell what an image's RGB numbers mean, or that the
// system cannot read, leave them as they are.
TEST_F(EditorTest, ProfilesOfOtherKindsOrDamagedOnesLeaveTheNumbersAsTheyAre) {
  StartEditor();
  TChildForm* child = Open(ColourFile("adobe-patches.png"));
  ASSERT_TRUE(child);
  TImageView& view = child->ImgView();
  const std::vector<std::uint8_t> adobe = BytesOf(ColourFile("adobe-rgb.icc"));
  // Returns a copy of the good profile with four header bytes replaced. In an ICC header the
  // profile class is at offset 12 and the colour space at offset 16.
  const auto with = [&](std::size_t at, const char* four) {
    std::vector<std::uint8_t> bytes = adobe;
    std::copy_n(four, 4, bytes.begin() + std::ptrdiff_t(at));
    return bytes;
  };
  // The last two are no complete profile at all: 100 bytes is less than the 128-byte header, and
  // the empty one means no profile.
  const std::vector<std::vector<std::uint8_t>> others = {
      with(12, "link"), with(12, "abst"), with(16, "GRAY"), with(16, "CMYK"), {adobe.begin(), adobe.begin() + 100}, {}};
  for (const auto& profile : others) {
    view.SetColourProfile(profile);
    EXPECT_FALSE(view.ConvertsColours()) << profile.size();
  }
  // A profile whose tags are gone: the system cannot read it.
  std::vector<std::uint8_t> cut(adobe.begin(), adobe.begin() + 132);
  // These 132 bytes are the whole header and the four-byte tag count, so the header alone looks
  // right and reading fails only at the tags.
  view.SetColourProfile(cut);
  EXPECT_FALSE(view.ConvertsColours());
  // The intact profile works again on the same view, so the refusals above came from the profiles
  // and left nothing behind.
  view.SetColourProfile(adobe);
  EXPECT_TRUE(view.ConvertsColours());
}

TEST_F(EditorTest, TransparentPartsShowTheCheckerboardAndOpaqueOnesTheirColour) {
  StartEditor();
  TChildForm* child = Open(ColourFile("translucent.png"));
  ASSERT_TRUE(child);
  const TImageView& view = child->ImgView();
  const WindowDc screen(nullptr);
  // The squares grow with the screen's resolution: 8 pixels at 96 dpi, 12 at 144.
  const int square = MulDiv(8, GetDeviceCaps(screen.get(), LOGPIXELSX), 96);
  const POINT origin = view.Origin();
  // Picture columns 0-19 opaque red, 20-39 transparent, 40-59 blue at about half.
  const double alpha = AlphaComponent(view.Bitmap().Pixel(50, 0)) / 255.0;
  ASSERT_GT(alpha, 0.4);
  ASSERT_LT(alpha, 0.6);
  // Takes client coordinates. The picture column includes the scroll origin but the checkerboard
  // does not, so the squares are fixed to the window and not to the picture.
  const auto want = [&](int cx, int cy) -> std::uint32_t {
    const int x = cx + origin.x;
    const int grey = ((cx / square) + (cy / square)) % 2 == 1 ? 153 : 204;
    if (x < 20) return 0xFF0000;
    if (x < 40) return std::uint32_t(grey * 0x010101);
    // Ordinary blending over the square's grey. With alpha 128 / 255 on grey 204, blue is 128 +
    // 101.6, rounded to 230, and red and green are 102.
    const auto over = [&](int c) { return std::uint32_t(std::lround(c * alpha + grey * (1 - alpha))); };
    return over(0) << 16 | over(0) << 8 | over(255);
  };
  int wrong = 0;
  const bool shown = PumpUntil([&] {
    const ClientShot shot = ShootClient(view.Handle());
    // Counted anew for each shot, otherwise one early shot taken before the paint would keep the
    // total above zero for good.
    wrong = 0;
    // Picture column 0 is at client x = -origin.x, so the loops cover exactly the 60 x 24 picture.
    for (int y = -origin.y; y < 24 - origin.y; ++y)
      for (int x = -origin.x; x < 60 - origin.x; ++x) wrong += shot.At(x, y) != want(x, y);
    return wrong == 0;
  });
  EXPECT_TRUE(shown) << wrong << " pixels differ";
}

TEST_F(EditorTest, AConvertedPictureScrolledAboutShowsWhatAFreshPaintShows) {
  StartEditor();
  const std::wstring path = ColourFile("adobe-patches.jpg");
  TChildForm* child = Open(path);
  ASSERT_TRUE(child);
  TImageView& view = child->ImgView();
  ASSERT_TRUE(view.ConvertsColours());
  SetWindowPos(child->Handle(), nullptr, 0, 0, 300, 220, SWP_NOMOVE | SWP_NOZORDER);
  view.SetScale(8);  // 512 x 256 on the screen: the view scrolls
  const std::vector<Shown> patches = Reference("adobe-patches.jpg");
  // Single directions, diagonals, backward steps and one long jump, so that strips at different
  // edges of the view come into sight.
  const struct { int dx, dy; } moves[] = {{5, 0}, {0, 7}, {-13, -3}, {40, 25}, {-1, 1}, {250, 0}};
  for (const auto& move : moves) {
    view.Scroll(move.dx, move.dy);
    // Forces the paint after each move. Without it several moves could be merged into one paint,
    // and the steps between would not be tested.
    UpdateWindow(view.Handle());
  }
  // Every patch centre in sight shows its colour (some are), then the
  // whole view equals a paint made from nothing kept.
  ClientShot scrolled;
  const auto centresRight = [&](const ClientShot& shot) {
    int seen = 0;
    for (const Shown& p : patches) {
      const std::uint32_t c = ScreenAt(shot, view, p.x, p.y);
      // A patch scrolled out of sight proves nothing either way, so it is skipped; the count makes
      // sure that at least one was really compared.
      if (c == 0xFFFFFFFF) continue;
      ++seen;
      if (Distance(c, p) > 2) return false;
    }
    return seen > 0;
  };
  // The shot is stored as it is tested, so scrolled holds the very shot that passed and serves as
  // the reference for the fresh paint.
  ASSERT_TRUE(PumpUntil([&] { return centresRight(scrolled = ShootClient(view.Handle())); }));
  app::ImageFileExtras extras;
  app::ReadImageFile(path, &extras);
  view.SetColourProfile(extras.iccProfile);  // nothing kept: drawn whole
  // Here the pixels must be identical, with no tolerance, since both paints convert the same
  // numbers with the same profile.
  EXPECT_TRUE(PumpUntil([&] { return ShootClient(view.Handle()).pixels == scrolled.pixels; }));
}

TEST_F(EditorTest, TheOpenDialogsPreviewShowsTheProfilesColours) {
  StartEditor();
  ASSERT_TRUE(CopyFileW(ColourFile("adobe-patches.png").c_str(), PathOf(L"adobe.png").c_str(), FALSE));
  const std::vector<Shown> patches = Reference("adobe-patches.png");
  bool listed = false, shown = false;
  std::ostringstream seen;
  ModalScript script({[&](HWND dialog) {
    // The name box has a different control number depending on the dialog's style, so both are
    // filled in. Confirming a folder's name makes the dialog go to that folder and stay open.
    SendMessageW(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(FFolder.c_str()));
    SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(FFolder.c_str()));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDOK)));
    HWND pane = GetDlgItem(dialog, app::kPreviewPaneId);
    // The file list fills in its own time, so the selection is repeated until the caption shows
    // the picture's size.
    listed = PumpUntil([&] {
      SelectInFileList(dialog, L"adobe.png");
      return WindowCaption(pane) == L"64 x 32 pixels";
    });
    // The 64 x 32 picture at its size, centred in the white box above the caption.
    const WindowDc screen(nullptr);
    const int caption = MulDiv(20, GetDeviceCaps(screen.get(), LOGPIXELSY), 96);
    shown = listed && PumpUntil([&] {
              const ClientShot shot = ShootClient(pane);
              // For a pane 200 wide and 220 high with a 20-pixel caption, left is (200 - 64) / 2 =
              // 68 and top is (220 - 20 - 32) / 2 = 84.
              const int left = (shot.width - 64) / 2, top = (shot.height - caption - 32) / 2;
              seen.str("");
              bool right = true;
              for (const Shown& p : patches) {
                const std::uint32_t c = shot.At(left + p.x, top + p.y);
                seen << ((c >> 16) & 0xFF) << " " << ((c >> 8) & 0xFF) << " " << (c & 0xFF) << "; ";
                // The loop goes on after a mismatch, so that seen lists all the patches of the
                // last shot for the failure text.
                right = right && Distance(c, p) <= 2;
              }
              return right;
            });
    // Posted and not sent, so this step can return before the dialog handles the Cancel and
    // closes.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDCANCEL)));
  }});
  FMain->ClickOpenImageFile();
  EXPECT_TRUE(listed);
  EXPECT_TRUE(shown) << seen.str();
}

// Saved as each format that holds a profile, the photo comes back with its
// profile: its window shows it in the same colours.
struct SavedCase {
  const wchar_t* file;
  bool sameNumbers;  // written without loss
};
class SavedProfile : public EditorTest, public ::testing::WithParamInterface<SavedCase> {};
TEST_P(SavedProfile, GoesIntoTheFileAndTheColoursComeBackWithIt) {
  StartEditor();
  ASSERT_TRUE(Open(ColourFile("adobe-patches.png")));
  const std::wstring target = PathOf(GetParam().file);
  ModalScript script({ModalScript::ChooseFile(target)});
  FMain->ClickSaveImageFile();
  app::ImageFileExtras extras;
  app::ReadImageFile(target, &extras);
  // The profile must come back byte for byte, including from the JPEG, whose pixels do not.
  EXPECT_EQ(extras.iccProfile, BytesOf(ColourFile("adobe-rgb.icc")));
  TChildForm* reopened = Open(target);
  ASSERT_TRUE(reopened);
  const TImageView& view = reopened->ImgView();
  EXPECT_TRUE(view.ConvertsColours());
  // JPEG compression changes the pixels, so for that format only the profile and the conversion
  // are checked.
  if (!GetParam().sameNumbers) return;
  // The saved file has no reference of its own; the one of the picture it was saved from applies,
  // as the numbers are the same.
  const std::vector<Shown> patches = Reference("adobe-patches.png");
  ClientShot shot;
  EXPECT_TRUE(PumpUntil([&] {
    shot = ShootClient(view.Handle());
    for (const Shown& p : patches)
      if (Distance(ScreenAt(shot, view, p.x, p.y), p) > 2) return false;
    return true;
  })) << Describe(patches, shot, view);
}
INSTANTIATE_TEST_SUITE_P(All, SavedProfile,
                         ::testing::Values(SavedCase{L"saved.png", true}, SavedCase{L"saved.tif", true},
                                           SavedCase{L"saved.jpg", false}),
                         [](const auto& info) {
                           std::wstring name = info.param.file;
                           // "saved.png" becomes "saved_png". Copying wide characters one by one
                           // into a narrow string is enough here, because these names are plain
                           // ASCII.
                           return std::string(name.begin(), name.begin() + name.find(L'.')) + "_" +
                                  std::string(name.begin() + name.find(L'.') + 1, name.end());
                         });
