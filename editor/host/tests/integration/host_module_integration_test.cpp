// The host engine and the shipped filter module together, as the editor runs
// them: the catalogue reads the module's entry, the host component loads the
// module with the system loader, the module's own dialogs open owned by the
// host's window and are answered by keys and clicks from a thread timer.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CallFrame.h"
#include "PSFilterHost.h"
#include "PSPIPL.h"
#include "ParameterBlock.h"
#include "PluginResources.h"
#include "ModalScript.h"
#include "WindowFacts.h"
#include "dialog_template.h"
#include "program_folder.h"

namespace {

const std::string& ModulePath() {
  static const std::string path = ProgramFolder() + "qv-rivelstrandfree.8bf";
  return path;
}

// A 37 x 23 picture with every sample value class the arithmetic meets,
// and alpha varying so that an untouched alpha shows.
TBitmap32 TestPicture() {
  TBitmap32 image(37, 23);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      image.SetPixel(x, y,
                     Color32(std::uint8_t(x * 7 + y * 13), std::uint8_t(x * 29 + y * 3 + 200),
                             std::uint8_t(200 + (x + y) % 56), std::uint8_t(x * 11 + y * 5)));
  image.SetPixel(0, 2, Color32(200, 201, 255, 0));
  image.SetPixel(1, 3, Color32(0, 1, 99, 255));
  return image;
}

// The image after a run with strength percent and bands of thickness rows:
// colour samples of odd bands scaled by (100 - strength) / 100, truncated.
TBitmap32 Darkened(const TBitmap32& source, int strength, int thickness) {
  TBitmap32 result = source;
  for (int y = 0; y < source.Height(); ++y) {
    if ((y / thickness) % 2 == 0) continue;
    for (int x = 0; x < source.Width(); ++x) {
      const TColor32 c = source.Pixel(x, y);
      auto dark = [&](std::uint8_t v) { return std::uint8_t((100 - strength) * v / 100); };
      result.SetPixel(
          x, y, Color32(dark(RedComponent(c)), dark(GreenComponent(c)), dark(BlueComponent(c)), AlphaComponent(c)));
    }
  }
  return result;
}

// The control ids of the module's "FILTERPARAM" template, read from the
// module's resources.
std::set<int> FilterParamTemplateIds() {
  std::set<int> ids;
  const HMODULE module = LoadLibraryExA(ModulePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return ids;
  if (const HRSRC info = FindResourceA(module, "FILTERPARAM", MAKEINTRESOURCEA(5))) {
    const void* bytes = LockResource(LoadResource(module, info));
    if (auto parsed = ParseDialogTemplateEx(bytes, SizeofResource(module, info)))
      for (const DialogItemTemplate& item : parsed->items) ids.insert(int(item.id));
  }
  FreeLibrary(module);
  return ids;
}

bool IsEmpty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

struct TRequest {
  Rect In, Out, MaskArea;
  std::int16_t InLo, InHi, OutLo, OutHi;
  Fixed InputRate;
};

class HostModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FParent = CreateWindowExA(0, "STATIC", "quorvane Photo Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 800, 600,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(FParent, nullptr);
    Host.SetParentWindow(FParent);
    Catalogue.AddModule(ModulePath());
    ASSERT_EQ(Catalogue.Count(), 1);
    Source = TestPicture();
    Image = Source;
    Host.OnAdvanceState = [this](TPSFilterHost* sender) {
      const FilterRecord& r = sender->Record();
      Requests.push_back(
          {r.inRect, r.outRect, r.maskRect, r.inLoPlane, r.inHiPlane, r.outLoPlane, r.outHiPlane, r.inputRate});
    };
    Host.OnProgress = [this](TPSFilterHost*, std::int32_t done, std::int32_t total) {
      Progress.emplace_back(done, total);
    };
  }
  void TearDown() override { DestroyWindow(FParent); }

  // One run as the editor's RunFilter makes it: the window's image copied
  // into SourceBitmap, Bitmap pointing at the image itself, no mask, the
  // module loaded for the run and unloaded however the run ends.
  bool Run(bool repeat, const ModalScript::Action& answer, std::vector<SeenBox>& shown) {
    Requests.clear();
    Progress.clear();
    Host.SourceBitmap().Assign(Image);
    Host.Bitmap = &Image;
    Host.Mask = nullptr;
    EXPECT_TRUE(Host.LoadPlugin(Catalogue.Items(0)));
    Host.ExecuteLastFilter = repeat;
    ModalScript answerer({}, answer);
    bool completed = false;
    try {
      completed = Host.Execute();
    } catch (...) {
      Host.UnloadPlugin();
      throw;
    }
    Host.UnloadPlugin();
    shown = answerer.Seen();
    return completed;
  }

  // Checks that the run showed exactly the parameter dialog, owned by the
  // host's parent window and closed by the answer.
  void ExpectParameterDialogOnly(const std::vector<SeenBox>& shown) {
    ASSERT_EQ(shown.size(), 1u);
    const SeenBox& d = shown[0];
    EXPECT_EQ(d.className, L"#32770");
    EXPECT_EQ(d.owner, FParent);
    EXPECT_EQ(d.caption, L"Rivelstrand Free");
    EXPECT_FALSE(d.childTexts.empty());
    // The template's items and the controls the module builds at run time:
    // its two sliders (bar, value box, label), the progress picture, the web
    // button, the zoom buttons and list, and OK and Cancel.
    std::set<int> ids = FilterParamTemplateIds();
    ids.insert({2002, 2003, 5002, 5003, 6002, 6003, 2043, 2049, 2074, 2075, 2076, 2254, 2255});
    EXPECT_EQ(d.ChildIds(), ids);
    EXPECT_FALSE(d.forcedClosed);
    EXPECT_FALSE(IsWindow(d.window));
  }

  HWND FParent = nullptr;
  TPSPluginList Catalogue;
  TPSFilterHost Host;
  TBitmap32 Source;
  TBitmap32 Image;
  std::vector<TRequest> Requests;
  std::vector<std::pair<std::int32_t, std::int32_t>> Progress;
};

TEST_F(HostModuleTest, CatalogueEntryNamesTheModulesEntryPoint) {
  const TPSPluginInfo& entry = *Catalogue.Items(0);
  EXPECT_EQ(entry.FileName, ModulePath());
  EXPECT_EQ(entry.Kind, PluginKindFilter);
  EXPECT_EQ(entry.Name, "Rivelstrand Free...");
  EXPECT_EQ(entry.Category, "quorvane");
  EXPECT_TRUE(entry.Has(ppEntryPoint));
  EXPECT_EQ(entry.EntryPoint, "ENTRYPOINT");
  // The host finds that export in the module.
  EXPECT_TRUE(Host.LoadPlugin(Catalogue.Items(0)));
  EXPECT_EQ(Host.PluginInfo(), Catalogue.Items(0));
  Host.UnloadPlugin();
}

TEST_F(HostModuleTest, FreshRunThroughTheDialogDarkensEveryOtherBandOfTwoRows) {
  std::vector<SeenBox> shown;
  ASSERT_TRUE(Run(false, ModalScript::Key(VK_RETURN), shown));
  ExpectParameterDialogOnly(shown);

  // Strength 25 and thickness 2, the values the dialog opens with.
  const TBitmap32 expected = Darkened(Source, 25, 2);
  EXPECT_TRUE(Image.SamePixels(expected));
  EXPECT_EQ(Image.Pixel(0, 2), Color32(150, 150, 191, 0));
  EXPECT_EQ(Image.Pixel(1, 3), Color32(0, 0, 74, 255));
  EXPECT_EQ(Image.Pixel(5, 1), Source.Pixel(5, 1));
  for (int y = 0; y < Image.Height(); ++y)
    for (int x = 0; x < Image.Width(); ++x)
      ASSERT_EQ(AlphaComponent(Image.Pixel(x, y)), AlphaComponent(Source.Pixel(x, y))) << x << "," << y;

  // The dialog's preview request, one request for the whole image, then one
  // with every rectangle empty.
  ASSERT_EQ(Requests.size(), 3u);
  const Rect whole{0, 0, std::int16_t(Source.Height()), std::int16_t(Source.Width())};
  const TRequest& first = Requests[1];
  EXPECT_EQ(std::vector<std::int16_t>({first.In.top, first.In.left, first.In.bottom, first.In.right}),
            std::vector<std::int16_t>({whole.top, whole.left, whole.bottom, whole.right}));
  EXPECT_EQ(std::vector<std::int16_t>({first.Out.top, first.Out.left, first.Out.bottom, first.Out.right}),
            std::vector<std::int16_t>({whole.top, whole.left, whole.bottom, whole.right}));
  EXPECT_TRUE(IsEmpty(first.MaskArea));
  EXPECT_EQ(first.InLo, 0);
  EXPECT_EQ(first.InHi, 2);
  EXPECT_EQ(first.OutLo, 0);
  EXPECT_EQ(first.OutHi, 2);
  EXPECT_EQ(first.InputRate, 0x10000);
  EXPECT_TRUE(IsEmpty(Requests[2].In) && IsEmpty(Requests[2].Out) && IsEmpty(Requests[2].MaskArea));

  // Every row reported through the host's progress callback during the run,
  // then the host's own start and end of the run.
  std::vector<std::pair<std::int32_t, std::int32_t>> rows;
  for (const auto& p : Progress)
    if (p.second == Source.Height()) rows.push_back(p);
  ASSERT_EQ(int(rows.size()), Source.Height());
  for (int y = 0; y < Source.Height(); ++y) EXPECT_EQ(rows[y].first, y);
  ASSERT_GE(Progress.size(), 2u);
  EXPECT_EQ(Progress[Progress.size() - 2], std::make_pair(0, 1));
  EXPECT_EQ(Progress.back(), std::make_pair(1, 1));

  // The parameters are kept for a repeat.
  EXPECT_NE(Host.Record().parameters, nullptr);
  EXPECT_NE(Host.PluginData(), 0);
}

TEST_F(HostModuleTest, RepeatRunShowsNoDialogAndGivesTheSamePixels) {
  std::vector<SeenBox> shown;
  ASSERT_TRUE(Run(false, ModalScript::Key(VK_RETURN), shown));
  ASSERT_EQ(shown.size(), 1u);
  const TBitmap32 firstResult = Image;
  const Handle parameters = Host.Record().parameters;
  const std::intptr_t data = Host.PluginData();

  Image = Source;
  ASSERT_TRUE(Run(true, ModalScript::Key(VK_ESCAPE), shown));
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(Image.SamePixels(firstResult));
  EXPECT_EQ(Requests.size(), 2u);
  // The module was given back the blocks of the first run.
  EXPECT_EQ(Host.Record().parameters, parameters);
  EXPECT_EQ(Host.PluginData(), data);
}

TEST_F(HostModuleTest, CancelInTheDialogEndsQuietlyAndRestoresTheImage) {
  int restored = 0;
  Image.OnChange = [&] { ++restored; };
  std::vector<SeenBox> shown;
  bool completed = true;
  ASSERT_NO_THROW(completed = Run(false, ModalScript::Key(VK_ESCAPE), shown));
  EXPECT_FALSE(completed);
  // Only the dialog: no message box tells of the cancel.
  ExpectParameterDialogOnly(shown);
  // The host's cancel path put the source back into the image.
  EXPECT_GE(restored, 1);
  EXPECT_TRUE(Image.SamePixels(Source));
  // Only the dialog's preview was requested, and no progress reported.
  EXPECT_EQ(Requests.size(), 1u);
  EXPECT_TRUE(Progress.empty());
}

// The host keeps the parameter block, so the second opening is built from
// the controls the first one stored; a keyboard user must meet the same
// dialog: OK with the focus, then Cancel, the sliders and the zoom row.
TEST_F(HostModuleTest, AnOpeningAfterCancelHasTheFirstOpeningsFocusAndTabOrder) {
  std::vector<std::vector<int>> orders;
  const ModalScript::Action answer = [&](HWND dialog) {
    orders.push_back(TabOrderFromFocus(dialog));
    ModalScript::Key(VK_ESCAPE)(dialog);
  };
  std::vector<SeenBox> shown;
  for (int opening = 0; opening < 2; ++opening) {
    ASSERT_FALSE(Run(false, answer, shown));
    ExpectParameterDialogOnly(shown);
  }
  ASSERT_EQ(orders.size(), 2u);
  ASSERT_GE(orders[0].size(), 2u);
  EXPECT_EQ(orders[0][0], 2000 + 255);
  EXPECT_EQ(orders[0][1], 2000 + 254);
  EXPECT_EQ(orders[1], orders[0]);
}

TEST_F(HostModuleTest, AboutBoxOpensOwnedByTheHostWindowAndClosesOnAClick) {
  ASSERT_TRUE(Host.LoadPlugin(Catalogue.Items(0)));
  std::vector<SeenBox> shown;
  {
    ModalScript answerer({}, ModalScript::Click(10, 10));
    EXPECT_NO_THROW(Host.AboutPlugin());
    shown = answerer.Seen();
  }
  Host.UnloadPlugin();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].className, L"#32770");
  EXPECT_EQ(shown[0].owner, FParent);
  EXPECT_EQ(shown[0].childTexts.at(IDC_ABOUT_VERSION), L"\n\n\n\nVersion 1.30 (32-bit)");
  EXPECT_FALSE(shown[0].forcedClosed);
  EXPECT_FALSE(IsWindow(shown[0].window));
}

// The global-memory handle of a block the module handed over as a locked
// pointer.
HGLOBAL HandleOf(const void* locked) { return GlobalHandle(locked); }

// The block behind a reference the module handed over lies inside the
// reference's own allocation, so that freeing that one handle releases it.
void ExpectBlockInsideItsReference(std::intptr_t reference, std::size_t blockSize) {
  ASSERT_NE(reference, 0);
  const auto outer = std::uintptr_t(reference);
  const auto inner = reinterpret_cast<std::uintptr_t>(*reinterpret_cast<void* const*>(reference));
  const std::size_t allocated = GlobalSize(HandleOf(reinterpret_cast<void*>(reference)));
  EXPECT_GE(inner, outer + sizeof(void*));
  EXPECT_LE(inner + blockSize, outer + allocated);
}

// A fresh run frees the parameter block the module handed over. Its data
// block is a locked pointer into memory the module took from the system
// itself, not a handle of the host's suites: it stays the module's, alive.
TEST_F(HostModuleTest, FreshRunAfterARepeatFreesTheParametersAndLeavesTheModulesDataBlock) {
  std::vector<SeenBox> shown;
  ASSERT_TRUE(Run(false, ModalScript::Key(VK_RETURN), shown));
  Image = Source;
  ASSERT_TRUE(Run(true, ModalScript::Key(VK_RETURN), shown));
  ASSERT_TRUE(shown.empty());

  const auto parameters = reinterpret_cast<std::intptr_t>(Host.Record().parameters);
  ExpectBlockInsideItsReference(parameters, sizeof(ParameterBlock));
  ExpectBlockInsideItsReference(Host.PluginData(), sizeof(CallFrame));
  const HGLOBAL oldParameters = HandleOf(reinterpret_cast<void*>(parameters));
  const std::intptr_t oldDataValue = Host.PluginData();
  const HGLOBAL oldData = HandleOf(reinterpret_cast<void*>(oldDataValue));
  ASSERT_NE(oldParameters, nullptr);
  ASSERT_NE(oldData, nullptr);
  const SIZE_T oldDataSize = GlobalSize(oldData);

  Image = Source;
  ASSERT_TRUE(Run(false, ModalScript::Key(VK_RETURN), shown));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(Image.SamePixels(Darkened(Source, 25, 2)));

  // A freed handle may have been taken again by one of this run's blocks,
  // which a block still alive could not be.
  const std::set<HGLOBAL> live{HandleOf(Host.Record().parameters),
                               HandleOf(reinterpret_cast<void*>(Host.PluginData()))};
  EXPECT_TRUE(GlobalSize(oldParameters) == 0 || live.count(oldParameters) == 1) << oldParameters;
  EXPECT_NE(Host.PluginData(), oldDataValue);
  EXPECT_EQ(live.count(oldData), 0u);
  EXPECT_EQ(GlobalSize(oldData), oldDataSize);
  ExpectBlockInsideItsReference(oldDataValue, sizeof(CallFrame));
  GlobalFree(oldData);
}

}  // namespace

// With the descriptor suites offered, a run through the dialog records every
// recorded control's value, and a fresh run given settings plays them back
// without the dialog.
TEST_F(HostModuleTest, RecordedSettingsPlayBackWithoutTheDialog) {
  Host.Scripting = true;
  std::vector<SeenBox> shown;
  ASSERT_TRUE(Run(false, ModalScript::Key(VK_RETURN), shown));
  ExpectParameterDialogOnly(shown);
  ASSERT_TRUE(Host.RecordedScript());
  const TScriptValues& recorded = *Host.RecordedScript();
  const auto has = [&](TScriptValue value) {
    return std::find(recorded.begin(), recorded.end(), value) != recorded.end();
  };
  EXPECT_TRUE(has({FourCC('0', '0', '0', '2'), 25}));
  EXPECT_TRUE(has({FourCC('0', '0', '0', '3'), 2}));

  Image = Source;
  Host.PlayScript = TScriptValues{{FourCC('0', '0', '0', '2'), 60}, {FourCC('0', '0', '0', '3'), 5}};
  ASSERT_TRUE(Run(false, ModalScript::Press(IDCANCEL), shown));
  EXPECT_TRUE(shown.empty()) << "no dialog";
  EXPECT_TRUE(Image.SamePixels(Darkened(Source, 60, 5)));
  // What was played is recorded again.
  ASSERT_TRUE(Host.RecordedScript());
  EXPECT_EQ(*Host.RecordedScript(), *Host.PlayScript);
}
