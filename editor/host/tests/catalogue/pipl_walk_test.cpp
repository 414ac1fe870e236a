// The property walk over PiPL bytes and the older resource pairs.
#include <gtest/gtest.h>

#include <functional>

#include "PiplProperties.h"
#include "pipl_builder.h"

namespace {

// The heap copy is freed when this returns, so the tests look only at what the entry itself holds.
// The entry starts out default-constructed; a field the walk leaves alone therefore keeps its
// initial value, which the tests for skipped and damaged properties rely on.
TPSPluginInfo Walk(const ByteVector& bytes, std::uint32_t entryPointKey = NativeEntryPointKey) {
  const ExactBytes exact(bytes);
  TPSPluginInfo entry;
  ReadPiplProperties(exact.span(), entry, entryPointKey);
  return entry;
}

// The parentheses choose the constructor that takes a count and a value; braces would mean a list
// of two bytes. Repeat(9, 4) gives 9 9 9 9.
ByteVector Repeat(std::uint8_t value, std::size_t count) { return ByteVector(count, value); }

// Byte i holds i + 1, so an expected value tells which byte was read: 11 means offset 10. Starting
// at 1 also keeps real data apart from fields left at zero. The values wrap after 255 bytes.
ByteVector Sequence(std::size_t count) {
  ByteVector out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = std::uint8_t(i + 1);
  return out;
}

// The enumerator is the bit's position in FoundProperties, so renumbering TPSPluginProperty moves
// the bits that these tests and the literal masks expect.
std::uint16_t Bit(TPSPluginProperty property) { return std::uint16_t(1u << property); }
std::uint16_t Bits(TPSPluginProperty a, TPSPluginProperty b) { return std::uint16_t(Bit(a) | Bit(b)); }

struct PropertyCase {
  const char* label;
  const char* key;
  ByteVector data;
  // The complete expected mask, not just a bit that must be present: a property that set a second
  // bit would fail its case.
  std::uint16_t bits;
  // The cases pass generic lambdas; through this signature their e is a const TPSPluginInfo, so a
  // check cannot alter the entry.
  std::function<void(const TPSPluginInfo&)> check;
};

class SingleProperty : public testing::TestWithParam<PropertyCase> {};

TEST_P(SingleProperty, StoresItsValueAndBit) {
  const PropertyCase& c = GetParam();
  // The builder is a temporary that lives until the end of this statement. That is long enough,
  // because Bytes returns a vector of its own.
  const TPSPluginInfo entry = Walk(PiplBuilder().Property(c.key, c.data).Bytes());
  EXPECT_EQ(entry.FoundProperties, c.bits);
  c.check(entry);
}

// A known key sets its bit even when its data is short or absent, as KindShort and NameNoData
// show; only the value falls back. Numbers are read low byte first. VersionShort has just 05 01
// and gives 0x0105, the absent high bytes counting as zero; Modes has six bytes and uses the first
// four, giving 0x78563412. A Pascal text ends at the smallest of its length byte, the end of the
// data and the first zero: a length of 200 over two characters yields "Wa".
const PropertyCase kPropertyCases[] = {
    {"KindFilter", "kind", LE32(Code("8BFM")), Bit(ppKind),
     [](auto& e) { EXPECT_EQ(PluginKindNames[e.Kind], "Filter Module"); }},
    {"KindSelection", "kind", LE32(Code("8BSM")), Bit(ppKind),
     [](auto& e) { EXPECT_EQ(PluginKindNames[e.Kind], "Selection Module"); }},
    {"KindImport", "kind", LE32(Code("8BAM")), Bit(ppKind),
     [](auto& e) { EXPECT_EQ(PluginKindNames[e.Kind], "Import Module"); }},
    {"KindExport", "kind", LE32(Code("8BEM")), Bit(ppKind),
     [](auto& e) { EXPECT_EQ(PluginKindNames[e.Kind], "Export Module"); }},
    {"KindFormat", "kind", LE32(Code("8BIF")), Bit(ppKind),
     [](auto& e) { EXPECT_EQ(PluginKindNames[e.Kind], "Format Module"); }},
    {"KindColorPicker", "kind", LE32(Code("8BCM")), Bit(ppKind),
     [](auto& e) { EXPECT_EQ(PluginKindNames[e.Kind], "Color Picker Module"); }},
    {"KindUnknown", "kind", LE32(Code("8BXX")), Bit(ppKind), [](auto& e) { EXPECT_EQ(e.Kind, PluginKindUnknown); }},
    // The bytes in file order are the code reversed; in character order it is no kind.
    {"KindInCharacterOrder", "kind", Chars("8BFM"), Bit(ppKind), [](auto& e) { EXPECT_EQ(e.Kind, PluginKindUnknown); }},
    {"KindShort", "kind", ByteVector{'M', 'F'}, Bit(ppKind), [](auto& e) { EXPECT_EQ(e.Kind, PluginKindUnknown); }},
    {"Name", "name", Pascal("Wave"), Bit(ppName), [](auto& e) { EXPECT_EQ(e.Name, "Wave"); }},
    {"NameLeadingBlanks", "name", Pascal("  Wave Maker"), Bit(ppName),
     [](auto& e) { EXPECT_EQ(e.Name, "Wave Maker"); }},
    {"NameOnlyBlanks", "name", Pascal("   "), Bit(ppName), [](auto& e) { EXPECT_EQ(e.Name, ""); }},
    {"NameEndsAtZero", "name", Pascal(std::string_view("Wa\0ve", 5)), Bit(ppName),
     [](auto& e) { EXPECT_EQ(e.Name, "Wa"); }},
    {"NameLengthByteOnly", "name", Pascal(""), Bit(ppName), [](auto& e) { EXPECT_EQ(e.Name, ""); }},
    {"NameNoData", "name", ByteVector{}, Bit(ppName), [](auto& e) { EXPECT_EQ(e.Name, ""); }},
    // The length byte claims more characters than the property holds.
    {"NameLengthPastData", "name", ByteVector{200, 'W', 'a'}, Bit(ppName), [](auto& e) { EXPECT_EQ(e.Name, "Wa"); }},
    {"NameTrailingBytesIgnored", "name", ByteVector{2, 'W', 'a', 'v', 'e'}, Bit(ppName),
     [](auto& e) { EXPECT_EQ(e.Name, "Wa"); }},
    {"Category", "catg", Pascal(" quorvane"), Bit(ppCategory), [](auto& e) { EXPECT_EQ(e.Category, "quorvane"); }},
    {"ColorPicker", "pnme", Pascal("  Picker"), Bit(ppColorPickerID),
     [](auto& e) { EXPECT_EQ(e.ColorPickerID, "Picker"); }},
    {"EnableInfo", "enbl", Chars(std::string_view("  in (PSHOP_ImageMode, RGBMode)\0x", 34)), Bit(ppEnableInfo),
     [](auto& e) { EXPECT_EQ(e.EnableInfo, "in (PSHOP_ImageMode, RGBMode)"); }},
    {"EnableInfoWithoutZero", "enbl", Chars("true"), Bit(ppEnableInfo),
     [](auto& e) { EXPECT_EQ(e.EnableInfo, "true"); }},
    {"Version", "vers", LE32(0x00040001), Bit(ppRequiredVersion),
     [](auto& e) { EXPECT_EQ(e.RequiredVersion, 0x00040001); }},
    {"VersionNegative", "vers", LE32(0xFFFFFFFE), Bit(ppRequiredVersion),
     [](auto& e) { EXPECT_EQ(e.RequiredVersion, -2); }},
    {"VersionShort", "vers", ByteVector{0x05, 0x01}, Bit(ppRequiredVersion),
     [](auto& e) { EXPECT_EQ(e.RequiredVersion, 0x0105); }},
    {"Modes", "mode", ByteVector{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, Bit(ppSupportedModes),
     [](auto& e) { EXPECT_EQ(e.SupportedModes, 0x78563412u); }},
    {"FilterCasesExact", "fici", Sequence(28), Bit(ppFilterCaseInfo),
     [](auto& e) {
       // Each case takes four bytes, InputHandling first and Flags2 last, and index 0 is case 1.
       EXPECT_EQ(e.FilterCaseInfo[0].InputHandling, 1);
       EXPECT_EQ(e.FilterCaseInfo[2].Flags1, 11);  // bytes 8 to 11 are case 3
       // Seven cases of four bytes make 28, so the last byte of Sequence(28) lands in the last
       // field. FilterCasesLonger expects the same 28 from 40 bytes: the surplus is ignored.
       EXPECT_EQ(e.FilterCaseInfo[6].Flags2, 28);
     }},
    {"FilterCasesLonger", "fici", Sequence(40), Bit(ppFilterCaseInfo),
     [](auto& e) { EXPECT_EQ(e.FilterCaseInfo[6].Flags2, 28); }},
    {"FilterCasesShorter", "fici", Sequence(6), Bit(ppFilterCaseInfo),
     [](auto& e) {
       // Six bytes fill case 1 with 1 to 4 and the first half of case 2 with 5 and 6.
       EXPECT_EQ(e.FilterCaseInfo[1].OutputHandling, 6);
       // Fields beyond the data must read as zero, both in the case that is half filled and in
       // those not reached at all.
       EXPECT_EQ(e.FilterCaseInfo[1].Flags1, 0);
       EXPECT_EQ(e.FilterCaseInfo[6].Flags2, 0);
     }},
    {"PriorityRecordsNothing", "prty", LE32(7), 0, [](auto& e) { EXPECT_EQ(e.Name, ""); }},
    {"UnknownKeySkipped", "xyzw", Pascal("Wave"), 0, [](auto& e) { EXPECT_EQ(e.Name, ""); }},
    // Keys compare exactly, case included.
    {"KeyCaseMatters", "NAME", Pascal("Wave"), 0, [](auto& e) { EXPECT_EQ(e.Name, ""); }},
};

// GoogleTest needs parameter names that are unique within the suite and made of letters, digits or
// underscores, so a new label must have no blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(Properties, SingleProperty, testing::ValuesIn(kPropertyCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct EntryPointCase {
  const char* label;
  // The key passed to the walk in place of the native one, so that a build for one processor tests
  // the choice for the others too.
  std::uint32_t lookedFor;
  const char* expected;
  std::uint16_t bits;
};

class EntryPointProperty : public testing::TestWithParam<EntryPointCase> {};

// A module may carry code properties for several processors; only the one
// for the running processor names a function this process can call.
TEST_P(EntryPointProperty, TakesTheCodePropertyOfTheProcessor) {
  const EntryPointCase& c = GetParam();
  // Both code properties come before the name, so finding "Wave" also proves that the walk steps
  // correctly over the one it was not asked for.
  const ByteVector bytes = PiplBuilder()
                               .Property("wx86", Chars(std::string_view("Entry32\0", 8)))
                               .Property("8664", Chars(std::string_view("  Entry64\0\0\0", 12)))
                               .Property("name", Pascal("Wave"))
                               .Bytes();
  const TPSPluginInfo entry = Walk(bytes, c.lookedFor);
  // The 64-bit text is stored with two leading blanks and three trailing zeros; both must be gone.
  // In the "none" case no key matches and the text stays empty.
  EXPECT_EQ(entry.EntryPoint, c.expected);
  // One bit serves every processor's code property. It is set only when the key looked for is
  // found, so the "none" case expects the name's bit alone.
  EXPECT_EQ(entry.FoundProperties, c.bits);
  EXPECT_EQ(entry.Name, "Wave");
}

INSTANTIATE_TEST_SUITE_P(Processors, EntryPointProperty,
                         testing::Values(EntryPointCase{"x86", EntryPointKey32, "Entry32", Bits(ppEntryPoint, ppName)},
                                         EntryPointCase{"x64", EntryPointKey64, "Entry64", Bits(ppEntryPoint, ppName)},
                                         EntryPointCase{"none", Code("wa64"), "", Bit(ppName)}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(PiplWalk, NativeKeyMatchesPointerSize) {
  EXPECT_EQ(NativeEntryPointKey, sizeof(void*) == 8 ? Code("8664") : Code("wx86"));
}

TEST(PiplWalk, ReadsAFullListAndSkipsPaddingAndUnknownKeys) {
  // The code property's key follows the pointer size, because Walk is called below with its
  // default key; a fixed key would leave the entry point unset in the other build.
  const ByteVector bytes =
      PiplBuilder()
          .Property("kind", LE32(Code("8BFM")))
          .Property("name", Pascal("  Wave"))  // 7 bytes, 1 padding
          .Property("zzzz", Repeat(0xEE, 5))
          .Property("catg", Pascal("quorvane"))  // 9 bytes, 3 padding
          .Property("prty", LE32(1))
          .Property("enbl", Chars(std::string_view("true\0", 5)))
          .Property("vers", LE32(0x00040000))
          .Property("mode", LE32(0x0008))
          .Property("fici", Sequence(28))
          .Property("pnme", Pascal("pick"))
          .Property(sizeof(void*) == 8 ? "8664" : "wx86", Chars(std::string_view("ENTRYPOINT\0", 11)))
          .Bytes();
  const TPSPluginInfo entry = Walk(bytes);
  // 0x02FF is bits 0 to 7 and bit 9. Bit 8 stays clear although a 'prty' property is in the list,
  // and 'zzzz' has no bit at all.
  EXPECT_EQ(entry.FoundProperties, 0x02FF);  // all but 'prty'
  EXPECT_EQ(entry.Kind, PluginKindFilter);
  EXPECT_EQ(entry.Name, "Wave");
  EXPECT_EQ(entry.Category, "quorvane");
  EXPECT_EQ(entry.EnableInfo, "true");
  EXPECT_EQ(entry.RequiredVersion, 0x00040000);
  EXPECT_EQ(entry.SupportedModes, 8u);
  // Index 3 starts at byte 12, which holds 13.
  EXPECT_EQ(entry.FilterCaseInfo[3].InputHandling, 13);
  EXPECT_EQ(entry.ColorPickerID, "pick");
  EXPECT_EQ(entry.EntryPoint, "ENTRYPOINT");
  // No property carries a file name, so the walk must leave this field as it was.
  EXPECT_EQ(entry.FileName, "");
}

TEST(PiplWalk, LaterValueOfARepeatedKeyWins) {
  const ByteVector bytes = PiplBuilder()
                               .Property("name", Pascal("First"))
                               .Property("fici", Sequence(28))
                               .Property("name", Pascal("Second"))
                               .Property("fici", Repeat(9, 4))
                               .Bytes();
  const TPSPluginInfo entry = Walk(bytes);
  EXPECT_EQ(entry.Name, "Second");
  // The second list has four bytes, just enough for case 1.
  EXPECT_EQ(entry.FilterCaseInfo[0].Flags2, 9);
  EXPECT_EQ(entry.FilterCaseInfo[1].InputHandling, 0);  // nothing left of the first list
}

TEST(PiplWalk, CountBelowTheListReadsOnlyThatMany) {
  // Both properties are present, but the count field says 1, so the walk must stop by the count
  // and not by the end of the bytes.
  const ByteVector bytes = PiplBuilder().Property("name", Pascal("Wave")).Property("catg", Pascal("Fx")).Bytes(1);
  const TPSPluginInfo entry = Walk(bytes);
  EXPECT_EQ(entry.Name, "Wave");
  EXPECT_EQ(entry.Category, "");
}

// Lists whose count or lengths claim more than the resource holds: the walk
// keeps what lies within the bytes and reads nothing beyond them.
struct DamagedCase {
  const char* label;
  // A function rather than a vector, so each damaged list is built when its own test runs.
  std::function<ByteVector()> bytes;
  std::uint16_t bits;
  const char* name;
};

class DamagedList : public testing::TestWithParam<DamagedCase> {};

// The heap copy made in Walk ends exactly at the last byte, so a read beyond it is reported even
// where the expected values would still come out right.
TEST_P(DamagedList, StaysWithinTheBytes) {
  const DamagedCase& c = GetParam();
  const TPSPluginInfo entry = Walk(c.bytes());
  EXPECT_EQ(entry.FoundProperties, c.bits);
  EXPECT_EQ(entry.Name, c.name);
}

// drop must not exceed the size: the subtraction is unsigned and would wrap to a huge length.
ByteVector Truncated(ByteVector bytes, std::size_t drop) {
  bytes.resize(bytes.size() - drop);
  return bytes;
}

// The list header takes 10 bytes and each property header 16. A property that does not fit is
// dropped whole and ends the walk, while earlier ones stay. In LengthOneBeyondResource, "abc"
// takes 4 bytes but claims 5, so only the kind remains. LengthNegative loses the intact name that
// follows the bad length. PropertyHeaderCutShort removes 10 of the last property's 20 bytes,
// leaving 10 of its header's 16.
const DamagedCase kDamagedCases[] = {
    {"Empty", [] { return ByteVector{}; }, 0, ""},
    {"HeaderCutShort", [] { return ByteVector{1, 0, 0, 0, 0, 0, 5, 0, 0}; }, 0, ""},
    {"CountWithoutProperties", [] { return PiplBuilder().Bytes(1000); }, 0, ""},
    {"CountBeyondList", [] { return PiplBuilder().Property("name", Pascal("Wave")).Bytes(0x7FFFFFFF); }, Bit(ppName),
     "Wave"},
    {"CountNegative", [] { return PiplBuilder().Property("name", Pascal("Wave")).Bytes(-1); }, 0, ""},
    {"LengthBeyondResource",
     [] { return PiplBuilder().Property("name", Pascal("Wave")).Property("catg", Pascal("Fx"), 0x7FFFFFFF).Bytes(); },
     Bit(ppName), "Wave"},
    {"LengthOneBeyondResource",
     [] { return PiplBuilder().Property("kind", LE32(Code("8BFM"))).Property("name", Pascal("abc"), 5).Bytes(); },
     Bit(ppKind), ""},
    {"LengthNegative",
     [] {
       return PiplBuilder()
           .Property("kind", LE32(Code("8BFM")))
           .Property("catg", Pascal("Fx"), -16)
           .Property("name", Pascal("Wave"))
           .Bytes();
     },
     Bit(ppKind), ""},
    {"LengthMinimum",
     [] { return PiplBuilder().Property("catg", Pascal("Fx"), INT32_MIN).Property("name", Pascal("W")).Bytes(); }, 0,
     ""},
    {"PropertyHeaderCutShort",
     [] { return Truncated(PiplBuilder().Property("name", Pascal("Wave")).Property("catg", Pascal("")).Bytes(), 10); },
     Bit(ppName), "Wave"},
    // The last property's padding may be missing; its data is whole.
    {"LastPaddingMissing", [] { return Truncated(PiplBuilder().Property("name", Pascal("Wave!!")).Bytes(), 1); },
     Bit(ppName), "Wave!!"},
    {"LastDataCutShort", [] { return Truncated(PiplBuilder().Property("name", Pascal("Wave!!!")).Bytes(), 1); }, 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Lists, DamagedList, testing::ValuesIn(kDamagedCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct OlderPairCase {
  const char* label;
  ByteVector pimi;
  ByteVector filter;
  int number;
  const char* name;
  const char* category;
  const char* entryPoint;
};

class OlderPair : public testing::TestWithParam<OlderPairCase> {};

TEST_P(OlderPair, ReadsNameCategoryAndNumberedEntryPoint) {
  const OlderPairCase& c = GetParam();
  // Two separate heap copies, so that running past the end of one resource cannot land unnoticed
  // in the other.
  const ExactBytes pimi(c.pimi), filter(c.filter);
  TPSPluginInfo entry;
  ReadOlderPluginPair(pimi.span(), filter.span(), c.number, entry);
  EXPECT_EQ(entry.Name, c.name);
  EXPECT_EQ(entry.Category, c.category);
  EXPECT_EQ(entry.EntryPoint, c.entryPoint);
  // An older pair has no property list: neither a found bit nor a kind is recorded, even though
  // name, category and entry point are filled in.
  EXPECT_EQ(entry.FoundProperties, 0);
  EXPECT_EQ(entry.Kind, 0);
}

// The first resource gives the category, the second the name. In both, the text starts after two
// bytes and runs to the first zero or the end of the data, so one or two bytes alone give an empty
// text. The entry point does not come from the bytes at all: it is "ENTRYPOINT" with the number in
// decimal, and is set even for empty resources.
const OlderPairCase kOlderPairCases[] = {
    {"Plain", Chars(std::string_view("\1\0Older\0", 8)), Chars(std::string_view("\0\0Wave\0x", 8)), 1, "Wave", "Older",
     "ENTRYPOINT1"},
    {"NumberTwelve", Chars(std::string_view("xxFx\0", 5)), Chars(std::string_view("xxW\0", 4)), 12, "W", "Fx",
     "ENTRYPOINT12"},
    {"WithoutZero", Chars("xxFx"), Chars("xxWave"), 2, "Wave", "Fx", "ENTRYPOINT2"},
    {"TooShortForText", ByteVector{7}, ByteVector{1, 2}, 3, "", "", "ENTRYPOINT3"},
    {"Empty", ByteVector{}, ByteVector{}, 4, "", "", "ENTRYPOINT4"},
    // Unlike property texts, older texts keep their blanks.
    {"BlanksKept", Chars(std::string_view("xx Fx\0", 6)), Chars(std::string_view("xx W\0", 5)), 5, " W", " Fx",
     "ENTRYPOINT5"},
};

INSTANTIATE_TEST_SUITE_P(Pairs, OlderPair, testing::ValuesIn(kOlderPairCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
