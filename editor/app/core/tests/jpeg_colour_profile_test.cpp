// The profile pieces of JPEG heads: a real file's, and crafted heads whose
// pieces come in any order, or do not add up.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "JpegColourProfile.h"
#include "crafted_headers.h"

namespace {
using crafted::Bytes;
using crafted::Put;

// A file that cannot be opened gives an empty vector, not an error, so a wrong QV_JPEG_PROFILES
// path shows up only in the caller's size check.
Bytes FileBytes(const std::string& name) {
  std::ifstream in(std::string(QV_JPEG_PROFILES) + "/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The length field counts its own two bytes but not the marker: six bytes of data are written with
// a length of 8.
void Segment(Bytes& b, std::uint8_t marker, const Bytes& data) {
  b.push_back(0xFF);
  b.push_back(marker);
  Put(b, data.size() + 2, 2, true);
  b.insert(b.end(), data.begin(), data.end());
}

// Sequence numbers start at 1. Both numbers are stored as single bytes, and crafted cases may let
// them contradict each other.
struct ProfilePiece {
  int sequence, count;
  Bytes bytes;
};

// The + 1 copies the signature's terminating null too: "ICC_PROFILE" takes 12 bytes, and with the
// two numbers 14 bytes stand before the profile's own.
Bytes Piece(const ProfilePiece& p, const char* signature = "ICC_PROFILE") {
  Bytes data(signature, signature + std::string(signature).size() + 1);
  data.push_back(std::uint8_t(p.sequence));
  data.push_back(std::uint8_t(p.count));
  data.insert(data.end(), p.bytes.begin(), p.bytes.end());
  return data;
}

// SOI, an APP0, the pieces, a frame header and the scan's start.
Bytes JpegWith(const std::vector<ProfilePiece>& pieces) {
  Bytes b = {0xFF, 0xD8};
  // The explicit length of 14 is needed because the literal contains nulls; without it the string
  // would end after "JFIF".
  Segment(b, 0xE0, crafted::Text(std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14)));
  for (const ProfilePiece& p : pieces) Segment(b, 0xE2, Piece(p));
  Segment(b, 0xC0, {8, 0, 3, 0, 5, 1, 1, 0x11, 0});
  Segment(b, 0xDA, {1, 1, 0, 0, 63, 0});
  b.insert(b.end(), {0x12, 0x34, 0xFF, 0xD9});
  return b;
}

// Different lengths and values, so that a lost, repeated or misplaced piece changes the joined
// result.
const Bytes kA = {1, 2, 3}, kB = {4, 5}, kC = {6};
}  // namespace

struct ProfileCase {
  const char* name;
  Bytes file;
  Bytes profile;
};
void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

class JpegProfiles : public ::testing::TestWithParam<ProfileCase> {};
TEST_P(JpegProfiles, JoinsThePiecesOrFindsNone) {
  EXPECT_EQ(JpegColourProfile(GetParam().file), GetParam().profile);
  // Read through a reader that hands out a byte at a time, as a file may.
  const Bytes& file = GetParam().file;
  // Returns one byte however many were asked for, and 0 at the end, so a short read must not be
  // taken for the end of the file.
  const ReadAt trickle = [&file](std::uint64_t offset, std::uint8_t* out, std::size_t size) -> std::size_t {
    if (offset >= file.size() || size == 0) return 0;
    *out = file[offset];
    return 1;
  };
  EXPECT_EQ(JpegColourProfile(trickle), GetParam().profile);
}

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Pieces that do not add up must give an empty profile, not the part that was found: with pieces 1
// and 3 of 3, kA and kC are both dropped.
INSTANTIATE_TEST_SUITE_P(
    Crafted, JpegProfiles,
    ::testing::Values(
        ProfileCase{"one_piece", JpegWith({{1, 1, kA}}), kA},
        ProfileCase{"three_in_order", JpegWith({{1, 3, kA}, {2, 3, kB}, {3, 3, kC}}), Joined({kA, kB, kC})},
        ProfileCase{"three_out_of_order", JpegWith({{3, 3, kC}, {1, 3, kA}, {2, 3, kB}}), Joined({kA, kB, kC})},
        ProfileCase{"none", JpegWith({}), {}}, ProfileCase{"one_missing", JpegWith({{1, 3, kA}, {3, 3, kC}}), {}},
        ProfileCase{"one_twice", JpegWith({{1, 2, kA}, {1, 2, kA}, {2, 2, kB}}), {}},
        ProfileCase{"counts_disagree", JpegWith({{1, 2, kA}, {2, 3, kB}}), {}},
        ProfileCase{"sequence_zero", JpegWith({{0, 1, kA}}), {}},
        ProfileCase{"sequence_past_count", JpegWith({{2, 1, kA}}), {}},
        ProfileCase{"cut_short", crafted::Cut(JpegWith({{1, 1, Bytes(500, 7)}}), 200), {}},
        ProfileCase{"not_a_jpeg", Joined({{0x89, 'P', 'N', 'G'}, Piece({1, 1, kA})}), {}},
        ProfileCase{"empty", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JpegProfiles, SkipsOtherApp2SegmentsAndStopsAtTheScan) {
  Bytes b = {0xFF, 0xD8};
  // The same APP2 marker with another signature. If only the marker were checked, kB would be in
  // the result.
  Segment(b, 0xE2, Piece({1, 1, kB}, "FPXR"));
  Segment(b, 0xE2, Piece({1, 1, kA}));
  Segment(b, 0xDA, {1, 1, 0, 0, 63, 0});
  Segment(b, 0xE2, Piece({1, 1, kC}));  // inside the scan's data: not a segment
  EXPECT_EQ(JpegColourProfile(b), kA);
}

TEST(JpegProfiles, ReadsTheProfileAnEncoderEmbedded) {
  const Bytes profile = JpegColourProfile(FileBytes("one-piece.jpg"));
  // An assertion that stops the test, because the lines below index up to byte 39. An ICC
  // profile's header alone takes 128 bytes.
  ASSERT_GE(profile.size(), 128u);
  // A profile's header states its own size and carries the signature "acsp".
  const std::uint32_t size = std::uint32_t(profile[0]) << 24 | profile[1] << 16 | profile[2] << 8 | profile[3];
  EXPECT_EQ(size, profile.size());
  EXPECT_EQ(std::string(profile.begin() + 36, profile.begin() + 40), "acsp");
}
