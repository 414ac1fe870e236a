// The catalogue's list operations and display-name tables; the parts that
// open modules on disk are in PSPIPLScan.cpp.
#include "PSPIPL.h"

#include <algorithm>

const std::array<std::string_view, PluginKindCount> PluginKindNames = {
    "Filter Module", "Selection Module", "Import Module", "Export Module", "Format Module", "Color Picker Module"};

const std::array<std::string_view, PluginPropertyCount> PluginPropertyNames = {
    "Kind",    "Name",     "Category",       "Entrypoint", "Filter Case Info", "Required Version", "Supported Modes",
    "Enabled", "Priority", "Color Picker ID"};

const std::array<std::string_view, 10> ImageModeNames = {"Bitmap", "GrayScale", "Indexed",      "RGB",     "CMYK",
                                                         "HSL",    "HSB",       "MultiChannel", "DuoTone", "LAB"};

TPSPluginList::TPSPluginList() = default;
TPSPluginList::~TPSPluginList() = default;

void TPSPluginList::Sort() {
  // std::string compares bytes as unsigned char: ordinal and case-sensitive,
  // a prefix before the longer text.
  std::sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
    if (const int byCategory = a->Category.compare(b->Category); byCategory != 0) return byCategory < 0;
    return a->Name < b->Name;
  });
}

TPSPluginInfo* TPSPluginList::Items(int Index) const { return FItems.at(std::size_t(Index)).get(); }

int TPSPluginList::Count() const { return int(FItems.size()); }

TPSPluginInfo* TPSPluginList::Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }

void TPSPluginList::Clear() { FItems.clear(); }

TPSPluginInfo* TPSPluginList::Add(std::unique_ptr<TPSPluginInfo> Entry) {
  Entry->FileName = FCurrentFile;
  FItems.push_back(std::move(Entry));
  return FItems.back().get();
}
