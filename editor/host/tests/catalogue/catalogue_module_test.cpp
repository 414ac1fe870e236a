// The catalogue over real module files, opened by the system's loader: the
// resource-only modules built next to this program, copied into scratch
// folders with the attributes and names each case needs.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PSPIPL.h"
#include "catalogue_order.h"
#include "program_folder.h"

namespace {

// The parts are joined without a separator, so ProgramFolder() has to end with one.
std::string BuiltModule(const char* name) { return ProgramFolder() + "catalogue_" + name + ".8bf"; }

// Empties the folder depth first, because RemoveDirectoryA removes only an empty folder. Failures
// are not reported, and a folder that does not exist is simply passed over.
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  const HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      // Following these two entries would recurse into the same folder or climb to its parent.
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      // DeleteFileA refuses read-only files, which some cases create, so the attributes are reset
      // first.
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else
        DeleteFileA(path.c_str());
    } while (FindNextFileA(find, &found));
    // An open search handle can keep the folder in use, so it is closed before the removal.
    FindClose(find);
  }
  RemoveDirectoryA(folder.c_str());
}

// A fresh folder under the temporary folder, removed with all it holds.
class ScratchFolder {
 public:
  ScratchFolder() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    static int serial = 0;
    // The process id separates programs running at the same time and the serial separates folders
    // within one: process 1234 names its second folder catalogue-test-1234-2. GetTempPathA's
    // result already ends with a backslash.
    path_ =
        std::string(temp) + "catalogue-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial);
    // EXPECT and not ASSERT, because ASSERT returns from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(CreateDirectoryA(path_.c_str(), nullptr)) << path_;
  }
  ~ScratchFolder() { RemoveTree(path_); }
  // A copy would remove the folder in its destructor while the original still uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder without a trailing separator.
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

  // CreateDirectoryA makes one level only, so the parent in a name such as sub\deep must have been
  // created before.
  std::string Folder(const std::string& name) const {
    const std::string path = *this / name;
    EXPECT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path;
    return path;
  }
  std::string Module(const char* built, const std::string& name, DWORD attributes = FILE_ATTRIBUTE_NORMAL) const {
    const std::string path = *this / name;
    // TRUE makes the copy fail if the name is taken, so two modules of a layout cannot silently
    // replace each other.
    EXPECT_TRUE(CopyFileA(BuiltModule(built).c_str(), path.c_str(), TRUE)) << path;
    // Set after the copy, since CopyFileA carries over the attributes of the built file.
    EXPECT_TRUE(SetFileAttributesA(path.c_str(), attributes)) << path;
    return path;
  }
  std::string TextFile(const std::string& name, const std::string& text) const {
    const std::string path = *this / name;
    // Opened without sharing, so the file must be closed again before a test can read it. An empty
    // text leaves a file of zero bytes.
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
    CloseHandle(file);
    return path;
  }

 private:
  std::string path_;
};

// Each enumerator is the number of its bit, so the mask for properties 0 and 2 would be 1 | 4 = 5.
// The cast back to 16 bits matches the type of FoundProperties.
std::uint16_t Bits(std::initializer_list<TPSPluginProperty> properties) {
  std::uint16_t bits = 0;
  for (const TPSPluginProperty property : properties) bits |= std::uint16_t(1u << property);
  return bits;
}

TEST(CatalogueModule, TwoPiplResourcesGiveTwoEntriesInResourceOrder) {
  TPSPluginList list;
  const std::string path = BuiltModule("pipl_pair");
  list.AddModule(path);
  // ASSERT stops the test here on a wrong count, as the accesses below would throw for a missing
  // entry.
  ASSERT_EQ(list.Count(), 2);

  const TPSPluginInfo& wave = *list.Items(0);
  EXPECT_EQ(wave.FileName, path);
  // 0x02FF has bits 0 to 7 and bit 9 set; bit 8 is the one left clear.
  EXPECT_EQ(wave.FoundProperties, 0x02FF);  // every property but 'prty'
  EXPECT_EQ(wave.Kind, PluginKindFilter);
  EXPECT_EQ(wave.Name, "Wave");  // its two leading blanks dropped
  EXPECT_EQ(wave.Category, "b");
  // Each processor takes its own code property from the module.
  EXPECT_EQ(wave.EntryPoint, sizeof(void*) == 8 ? "Entry64" : "Entry32");
  EXPECT_EQ(wave.RequiredVersion, 0x00040001);
  EXPECT_EQ(wave.SupportedModes, 0x12345678u);
  EXPECT_EQ(wave.EnableInfo, "in (PSHOP_ImageMode, RGBMode)");
  EXPECT_EQ(wave.FilterCaseInfo[2].Flags1, 11);  // case 3, bytes 8 to 11
  // The values count up from 1 with four bytes to a record, so the last byte of record 6 is 6 * 4
  // + 4 = 28.
  EXPECT_EQ(wave.FilterCaseInfo[6].Flags2, 28);
  EXPECT_EQ(wave.ColorPickerID, "pick");

  const TPSPluginInfo& bravo = *list.Items(1);
  EXPECT_EQ(bravo.FileName, path);
  EXPECT_EQ(bravo.Name, "Bravo");
  EXPECT_EQ(bravo.Category, "B");
  // The kind property was found, as the mask below shows, but its value is not one the catalogue
  // knows.
  EXPECT_EQ(bravo.Kind, PluginKindUnknown);
  // No entry point was found for this one, and the mask below has no bit for it either.
  EXPECT_EQ(bravo.EntryPoint, "");
  EXPECT_EQ(bravo.FoundProperties, Bits({ppKind, ppName, ppCategory, ppFilterCaseInfo, ppRequiredVersion}));
  EXPECT_EQ(bravo.FilterCaseInfo[0].InputHandling, 1);
  EXPECT_EQ(bravo.FilterCaseInfo[6].Flags2, 28);  // the 36-byte list cut at 28
  EXPECT_EQ(bravo.RequiredVersion, 7);            // read past the long list
}

TEST(CatalogueModule, OlderPairsUpToTheFirstGap) {
  TPSPluginList list;
  const std::string path = BuiltModule("pimi_pairs");
  list.AddModule(path);
  ASSERT_EQ(list.Count(), 2);
  const char* names[] = {"First", "Second"};
  const char* entryPoints[] = {"ENTRYPOINT1", "ENTRYPOINT2"};
  for (int i = 0; i < 2; ++i) {
    const TPSPluginInfo& entry = *list.Items(i);
    EXPECT_EQ(entry.Name, names[i]);
    EXPECT_EQ(entry.Category, "Older");
    EXPECT_EQ(entry.EntryPoint, entryPoints[i]);
    EXPECT_EQ(entry.FileName, path);
    EXPECT_EQ(entry.Kind, 0);
    // Older pairs fill the name, category and entry point without setting a property bit, so a
    // clear bit does not mean an empty field.
    EXPECT_EQ(entry.FoundProperties, 0);
  }
}

TEST(CatalogueModule, PiplResourcesTakePrecedenceOverOlderPairs) {
  TPSPluginList list;
  list.AddModule(BuiltModule("pipl_alpha"));
  // The whole list is compared, so an entry made from an older pair in the same module would show
  // up as a second one.
  EXPECT_EQ(Order(list), (std::vector<std::string>{"a/Alpha"}));
  EXPECT_EQ(list.Items(0)->EntryPoint, "AlphaEntry");
}

TEST(CatalogueModule, ListsClaimingMoreThanTheirResourceKeepWhatFits) {
  TPSPluginList list;
  list.AddModule(BuiltModule("pipl_overclaim"));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(0)->Name, "Claim");
  // A property that does not fit leaves its field empty and its bit clear, while the name read
  // before it is kept.
  EXPECT_EQ(list.Items(0)->Category, "");
  EXPECT_EQ(list.Items(0)->FoundProperties, Bits({ppKind, ppName}));
  // The second resource is still read in full, unaffected by the cut in the first.
  EXPECT_EQ(list.Items(1)->Name, "Tail");
  EXPECT_EQ(list.Items(1)->RequiredVersion, 9);
  EXPECT_EQ(list.Items(1)->FoundProperties, Bits({ppName, ppRequiredVersion}));
}

// A module for another processor, and one whose imported library cannot be
// found: the loader refuses both.
TEST(CatalogueModule, ModulesTheLoaderRefusesAddNothing) {
  std::vector<std::string> refused = {BuiltModule("needs_helper")};
  // A 32-bit program could load the x86 module, so it counts as refused only in a 64-bit one.
  if (sizeof(void*) == 8) refused.push_back(BuiltModule("pipl_alpha_x86"));
  for (const std::string& path : refused) {
    // Without this check a module that was never built would pass for one the loader refused.
    ASSERT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
    TPSPluginList list;
    list.AddModule(path);
    EXPECT_EQ(list.Count(), 0) << path;
  }
}

// The same module, once the loader is shown where its library is.
TEST(CatalogueModule, ModuleLoadsWhenItsImportIsFound) {
  ASSERT_TRUE(SetDllDirectoryA((ProgramFolder() + "catalogue-helper").c_str()));
  TPSPluginList list;
  list.AddModule(BuiltModule("needs_helper"));
  // The setting holds for the whole process; null restores the default search, so that the test
  // above still sees the module refused if it runs later.
  SetDllDirectoryA(nullptr);
  EXPECT_EQ(Order(list), (std::vector<std::string>{"h/Helped"}));
}

TEST(CatalogueModule, ModulesAreReleasedAfterReading) {
  TPSPluginList list;
  for (const char* module : {"pipl_pair", "pimi_pairs"}) {
    list.AddModule(BuiltModule(module));
    // GetModuleHandleA looks among the modules already loaded and loads nothing, so null means
    // AddModule has let go of the file.
    EXPECT_EQ(GetModuleHandleA(BuiltModule(module).c_str()), nullptr) << module;
  }
}

TEST(CatalogueModule, FilesThatAreNoModuleAddNothing) {
  const ScratchFolder scratch;
  TPSPluginList list;
  // Starting with one good entry shows that a failed AddModule also leaves the existing entries
  // alone.
  list.AddModule(BuiltModule("pipl_alpha"));
  // The list in braces is built before the first pass, so the files and the folder exist by then;
  // the last path is never created.
  for (const std::string& path : {scratch.TextFile("notes.8bf", "not a module"), scratch.TextFile("empty.8bf", ""),
                                  scratch.Folder("folder.8bf"), scratch / "missing.8bf"}) {
    list.AddModule(path);
    EXPECT_EQ(Order(list), (std::vector<std::string>{"a/Alpha"})) << path;
  }
}

// Hidden, system and read-only module files, a file and a folder that only
// look like modules, a module that is not named *.8bf, and folders at depth.
struct ScanLayout {
  // Declared as a member, so the folder is removed with all its files when the layout goes out of
  // scope at the end of a test.
  ScratchFolder root;
  ScanLayout() {
    root.Module("pipl_pair", "pair.8bf", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    root.Module("pipl_alpha", "alpha.8BF", FILE_ATTRIBUTE_READONLY);
    // Holds the same entry as alpha.8BF, so a scan that took it would list a/Alpha twice.
    root.Module("pipl_alpha", "alpha.dll");
    root.TextFile("readme.8bf", "not a module");
    root.Folder("plugins.8bf");
    // Folders come before the files placed in them, as the copy does not create them.
    root.Folder(".cache");
    // Again the Alpha module, so entering this folder would show as a second a/Alpha.
    root.Module("pipl_alpha", ".cache\\cached.8bf");
    root.Folder("sub");
    root.Module("pimi_pairs", "sub\\older.8bf", FILE_ATTRIBUTE_HIDDEN);
    root.Folder("sub\\deep");
    root.Module("pipl_overclaim", "sub\\deep\\claim.8bf", FILE_ATTRIBUTE_READONLY);
  }
};

TEST(CatalogueScan, FolderOnlyFindsAllModulesWhateverTheirAttributes) {
  const ScanLayout layout;
  // With or without a trailing backslash, the file names below must come out the same, with a
  // single separator.
  for (const std::string& folder : {layout.root.Path(), layout.root.Path() + "\\"}) {
    TPSPluginList list;
    list.ScanFolder(folder, false);
    // Capitals sort before small letters, so Alpha lands between the two entries of pair.8bf. Its
    // extension in capitals must still match.
    EXPECT_EQ(Order(list), (std::vector<std::string>{"B/Bravo", "a/Alpha", "b/Wave"})) << folder;
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0)->FileName, layout.root / "pair.8bf");
    EXPECT_EQ(list.Items(1)->FileName, layout.root / "alpha.8BF");
    EXPECT_EQ(list.Items(2)->FileName, layout.root / "pair.8bf");
  }
}

TEST(CatalogueScan, RecursionReachesEveryDepthButSkipsDotFolders) {
  const ScanLayout layout;
  TPSPluginList list;
  list.ScanFolder(layout.root.Path(), true);
  // Claim, pair and older give two entries each and alpha one, seven in all. An empty category
  // sorts first, which puts Claim and Tail at the top.
  EXPECT_EQ(Order(list), (std::vector<std::string>{"/Claim", "/Tail", "B/Bravo", "Older/First", "Older/Second",
                                                   "a/Alpha", "b/Wave"}));
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Items(i)->FileName.find(".cache"), std::string::npos);
  ASSERT_EQ(list.Count(), 7);
  // Positions 0 and 3 come from the two nested levels, so the full path must be kept at each
  // depth.
  EXPECT_EQ(list.Items(0)->FileName, layout.root / "sub\\deep\\claim.8bf");
  EXPECT_EQ(list.Items(3)->FileName, layout.root / "sub\\older.8bf");
}

TEST(CatalogueScan, SortsTheEntriesThatWereThereBefore) {
  const ScanLayout layout;
  TPSPluginList list;
  list.AddModule(BuiltModule("pimi_pairs"));
  list.AddModule(BuiltModule("pipl_overclaim"));
  // The scan does not recurse, so the Older, Claim and Tail entries can only be those added
  // beforehand; they must end up sorted among the new ones, not stay in front.
  list.ScanFolder(layout.root.Path(), false);
  EXPECT_EQ(Order(list), (std::vector<std::string>{"/Claim", "/Tail", "B/Bravo", "Older/First", "Older/Second",
                                                   "a/Alpha", "b/Wave"}));
}

TEST(CatalogueScan, EmptyOrMissingFoldersAddNothing) {
  const ScratchFolder scratch;
  // An empty name joined with "\*" would mean the root of the current drive, and with recursion
  // on, a scan from there could reach a great many files. It has to leave the list as it was, like
  // the empty and the missing folder.
  for (const std::string& folder : {std::string(), scratch.Path(), scratch / "missing"}) {
    TPSPluginList list;
    list.AddModule(BuiltModule("pipl_alpha"));
    list.ScanFolder(folder, true);
    EXPECT_EQ(Order(list), (std::vector<std::string>{"a/Alpha"})) << folder;
  }
}

}  // namespace
