// Plug-in catalogue: finds filter plug-in modules (*.8bf) and describes each
// plug-in a module offers by one TPSPluginInfo, read from the module's PiPL
// resources or, for older modules, from its PIMI/_8BFM resource pairs.
//
// Texts are byte strings in the system's ANSI code page, as the ANSI file and
// resource functions hand them over; FileName is meant for LoadLibraryA.
// This header needs no <windows.h>.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Index of each recognised property; bit n of FoundProperties is set when the
// property with index n was read (ppPriority is recognised but never recorded).
enum TPSPluginProperty : int {
  ppKind = 0,
  ppName = 1,
  ppCategory = 2,
  ppEntryPoint = 3,
  ppFilterCaseInfo = 4,
  ppRequiredVersion = 5,
  ppSupportedModes = 6,
  ppEnableInfo = 7,
  ppPriority = 8,
  ppColorPickerID = 9,
};
inline constexpr int PluginPropertyCount = 10;

// Module kinds; Kind is an index into PluginKindNames or PluginKindUnknown.
inline constexpr std::uint8_t PluginKindFilter = 0;
inline constexpr std::uint8_t PluginKindUnknown = 255;
inline constexpr int PluginKindCount = 6;

// One filter-case record: how the plug-in treats one of the seven filter cases.
struct TFilterCaseRecord {
  std::uint8_t InputHandling;
  std::uint8_t OutputHandling;
  std::uint8_t Flags1;
  std::uint8_t Flags2;
};
// Flags1 bit by which a plug-in declares that it writes outside the selection.
inline constexpr std::uint8_t FilterCaseWritesOutsideSelection = 0x08;
inline constexpr int FilterCaseCount = 7;
using TFilterCaseInfo = std::array<TFilterCaseRecord, FilterCaseCount>;
static_assert(sizeof(TFilterCaseInfo) == 28, "seven packed four-byte records");

// One catalogue entry. Every field is empty or zero until a property sets it.
struct TPSPluginInfo {
  std::uint16_t FoundProperties = 0;  // bit n: property with index n was read
  std::string FileName;               // module path as handed to the catalogue
  std::uint8_t Kind = 0;              // index into PluginKindNames, or PluginKindUnknown
  std::int32_t RequiredVersion = 0;   // major in the high 16 bits, minor in the low
  std::string Name;                   // menu name
  std::string Category;               // category (submenu) name
  std::string EntryPoint;             // exported function the host calls
  std::string EnableInfo;             // enabling expression, not evaluated
  std::string ColorPickerID;
  std::uint32_t SupportedModes = 0;  // first four data bytes, as stored
  TFilterCaseInfo FilterCaseInfo{};  // filter cases 1 to 7 in order

  bool Has(TPSPluginProperty property) const { return (FoundProperties >> property) & 1u; }
};

// Display names: by Kind, by property index, by image-mode number (RGB is 3).
extern const std::array<std::string_view, PluginKindCount> PluginKindNames;
extern const std::array<std::string_view, PluginPropertyCount> PluginPropertyNames;
extern const std::array<std::string_view, 10> ImageModeNames;

// The catalogue. It owns its entries; an entry pointer stays valid until
// Clear or destruction, also across sorting.
class TPSPluginList {
 public:
  TPSPluginList();
  ~TPSPluginList();
  TPSPluginList(const TPSPluginList&) = delete;
  TPSPluginList& operator=(const TPSPluginList&) = delete;

  // Adds the entries of every *.8bf module in Folder (and, when Recurse is
  // true, in its subfolders at any depth, skipping names that begin with a
  // dot), then sorts the whole list by Category, then Name. An empty Folder
  // adds nothing. Windows only.
  void ScanFolder(const std::string& Folder, bool Recurse);

  // Opens one module file and appends its entries in resource order, without
  // sorting. A file the loader refuses adds nothing. Windows only.
  void AddModule(const std::string& FileName);

  // Ordinal, case-sensitive order by Category, then Name.
  void Sort();

  TPSPluginInfo* Items(int Index) const;
  int Count() const;
  TPSPluginInfo* Last() const;  // null when the list is empty
  void Clear();

  // Appends an entry and gives it CurrentFile as its FileName.
  TPSPluginInfo* Add(std::unique_ptr<TPSPluginInfo> Entry);

  const std::string& CurrentFile() const { return FCurrentFile; }

 private:
  std::vector<std::unique_ptr<TPSPluginInfo>> FItems;
  std::string FCurrentFile;
};
