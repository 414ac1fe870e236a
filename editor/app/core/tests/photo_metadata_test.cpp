// The metadata blocks read from files that exiftool wrote, and written into
// files of each container that exiftool then reads back: the named tags of
// each block survive, the orientation is upright, the sizes are the new ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

#include "ImageHeader.h"
#include "JpegColourProfile.h"
#include "PhotoMetadata.h"
#include "XmpPacket.h"
#include "ZlibStreams.h"

namespace {
namespace fs = std::filesystem;

// The tests need this file installed: it is embedded in the camera photo and its bytes are also
// read directly.
const char* const kProfile = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc";

// Returns what the command printed. Error output and the exit status are dropped, so a tool that
// is missing or fails is noticed only through empty output or a missing file in a later check.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  // pclose waits for the command to end, so files it writes are complete when Shell returns.
  pclose(p);
  return out;
}

ByteBlock FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return ByteBlock(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary: it is flushed and closed at the end of the statement, before another
// program opens the file.
void WriteBytes(const fs::path& path, const ByteBlock& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// "Group:Tag" -> value, as exiftool reads the file (numbers as numbers).
std::map<std::string, std::string> Tags(const fs::path& file) {
  std::map<std::string, std::string> tags;
  // -G1 gives the exact group, such as IFD0 or ExifIFD, and -a lists repeated tags as well. Of
  // lines with the same name the map keeps the last.
  std::istringstream lines(Shell("exiftool -a -G1 -n -args '" + file.string() + "'"));
  for (std::string line; std::getline(lines, line);) {
    // -args prints "-Group:Tag=value".
    const auto eq = line.find('=');
    // Splits at the first '=', so a value may contain more of them. In "-IFD0:Make=Cameraco" it is
    // at 10, and the 9 characters from 1 on are the key "IFD0:Make".
    if (line.size() > 1 && line[0] == '-' && eq != std::string::npos)
      tags[line.substr(1, eq - 1)] = line.substr(eq + 1);
  }
  return tags;
}

// Makes the camera photo once for a whole suite, since starting the tools is slow. EveryContainer
// inherits this and uses the same static dir, so each of the two suites creates the folder and
// removes it when done.
class PhotoFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test programs that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("qv-photo-metadata-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A camera's photo: EXIF with GPS and a thumbnail, XMP, IPTC, a profile.
    const std::string src = (dir / "camera.jpg").string();
    Shell("convert -size 96x64 gradient:red-blue " + src);
    Shell("convert -size 16x12 xc:green " + (dir / "thumb.jpg").string());
    // Runs after both images exist, since it edits the photo in place and reads the thumbnail.
    // Orientation 6 goes into EXIF and into XMP, so that a save has to correct both.
    Shell(
        "exiftool -q -overwrite_original -Make=Cameraco -Model='Cam 7' -DateTimeOriginal='2026:07:14 10:11:12' "
        "-ExposureTime=0.004 -FNumber=2.8 -Artist='Ann Author' -Copyright='(c) Ann Author' -Orientation#=6 "
        "-ExifImageWidth=96 -ExifImageHeight=64 -GPSLatitude=48.8583 -GPSLatitudeRef=N -GPSLongitude=2.2945 "
        "-GPSLongitudeRef=E -XMP-dc:Title='Tower at noon' -XMP-dc:Creator='Ann Author' -XMP-dc:Rights='All rights' "
        "-XMP-xmp:Rating=4 -XMP-tiff:Orientation#=6 -IPTC:Keywords=tower -IPTC:By-line='Ann Author' "
        "-IPTC:CopyrightNotice='(c) Ann' '-ThumbnailImage<=" +
        (dir / "thumb.jpg").string() + "' '-ICC_Profile<=" + kProfile + "' " + src);
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }
  static fs::path dir;
};
fs::path PhotoFiles::dir;

// The format comes from the file's first bytes, not from its extension.
PhotoMetadata ReadFile(const fs::path& path) {
  const ByteBlock bytes = FileBytes(path);
  return ReadPhotoMetadata(bytes, ReadImageHeader(bytes).format);
}

TEST_F(PhotoFiles, ACameraJpegGivesEveryBlock) {
  const PhotoMetadata m = ReadFile(dir / "camera.jpg");
  EXPECT_FALSE(m.exif.empty());
  EXPECT_FALSE(m.xmp.empty());
  EXPECT_FALSE(m.iptc.empty());
  EXPECT_TRUE(m.icc.empty()) << "read with the pixels (JpegColourProfile.h)";
  EXPECT_EQ(ExifOrientation(m.exif), 6);
}

// A plain file of the format as an encoder writes it, with the blocks put
// where the container keeps them.
fs::path SaveWithBlocks(const fs::path& dir, const std::string& name, const PhotoMetadata& saved) {
  const fs::path plain = dir / ("plain-" + name), out = dir / name;
  // -strip leaves the plain file without metadata of its own, so the tags found later come from
  // the inserted blocks. The size is the one the caller passes to ForSaving.
  Shell("convert -size 64x96 xc:gray -strip " + plain.string());
  ByteBlock bytes = FileBytes(plain);
  const ImageFormat format = ReadImageHeader(bytes).format;
  if (format == ImageFormat::Tiff) {
    const auto extra = TiffAdditions(ReadFromBytes(bytes), bytes.size(), saved);
    EXPECT_TRUE(extra);
    // EXPECT_TRUE does not end the function, so this return keeps the lines below from using an
    // empty result.
    if (!extra) return out;
    // Brings the file to exactly the length at which the additions must start, because the offsets
    // inside them count from the start of the file.
    bytes.resize(extra->at);
    PutBytes(bytes, extra->bytes);
    // A classic TIFF header holds the offset of the first directory in the four bytes at 4.
    // Pointing it at the new directory, in the file's own byte order, is what makes readers find
    // the additions.
    SetNumber(bytes, 4, extra->firstDirectory, 4, extra->bigEndian);
  } else {
    const auto container = format == ImageFormat::Jpeg ? MetadataContainer::Jpeg : MetadataContainer::Png;
    const auto at = InsertionPoint(container, bytes);
    EXPECT_TRUE(at);
    const ByteBlock blocks = HeadBlocks(container, saved);
    // value_or keeps the insertion defined when no point was found; the expectation above has
    // already failed the test by then.
    bytes.insert(bytes.begin() + std::ptrdiff_t(at.value_or(0)), blocks.begin(), blocks.end());
  }
  WriteBytes(out, bytes);
  return out;
}

struct Target {
  const char* name;
  const char* iptcGroup;  // where exiftool finds IPTC in it
};
// PhotoFiles is already a ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class EveryContainer : public PhotoFiles, public ::testing::WithParamInterface<Target> {};

TEST_P(EveryContainer, TheNamedTagsSurviveUprightAtTheNewSize) {
  PhotoMetadata camera = ReadFile(dir / "camera.jpg");
  // Reading a JPEG's metadata leaves icc empty, so the profile is filled in here to have it
  // written as well.
  camera.icc = FileBytes(kProfile);
  // The camera photo is 96 x 64. Saving as 64 x 96 shows that the size tags are rewritten and not
  // just copied.
  const PhotoMetadata saved = ForSaving(camera, 64, 96);
  const fs::path out = SaveWithBlocks(dir, GetParam().name, saved);
  auto tags = Tags(out);
  EXPECT_EQ(tags["IFD0:Make"], "Cameraco");
  EXPECT_EQ(tags["IFD0:Model"], "Cam 7");
  EXPECT_EQ(tags["IFD0:Artist"], "Ann Author");
  EXPECT_EQ(tags["IFD0:Copyright"], "(c) Ann Author");
  EXPECT_EQ(tags["IFD0:Orientation"], "1");
  EXPECT_EQ(tags["ExifIFD:DateTimeOriginal"], "2026:07:14 10:11:12");
  EXPECT_EQ(tags["ExifIFD:ExposureTime"], "0.004");
  EXPECT_EQ(tags["ExifIFD:ExifImageWidth"], "64");
  EXPECT_EQ(tags["ExifIFD:ExifImageHeight"], "96");
  // Only the leading digits are compared: EXIF stores coordinates as fractions, so the printed
  // value may have more digits than were given.
  EXPECT_EQ(tags["GPS:GPSLatitude"].substr(0, 7), "48.8583");
  EXPECT_EQ(tags["GPS:GPSLongitude"].substr(0, 6), "2.2945");
  // count looks without inserting, whereas tags[...] would add an empty entry for a missing tag.
  EXPECT_EQ(tags.count("IFD1:ThumbnailImage"), 0u) << "the old pixels' thumbnail is not carried";
  EXPECT_EQ(tags["XMP-dc:Title"], "Tower at noon");
  EXPECT_EQ(tags["XMP-dc:Creator"], "Ann Author");
  EXPECT_EQ(tags["XMP-dc:Rights"], "All rights");
  EXPECT_EQ(tags["XMP-xmp:Rating"], "4");
  EXPECT_EQ(tags["XMP-tiff:Orientation"], "1");
  EXPECT_EQ(tags[std::string(GetParam().iptcGroup) + ":Keywords"], "tower");
  EXPECT_EQ(tags[std::string(GetParam().iptcGroup) + ":By-line"], "Ann Author");
  EXPECT_EQ(tags[std::string(GetParam().iptcGroup) + ":CopyrightNotice"], "(c) Ann");
  EXPECT_EQ(tags["ICC_Profile:ProfileDescription"], Tags(kProfile)["ICC_Profile:ProfileDescription"]);
  // Without this the comparison above would also pass if neither file gave a description, since
  // two missing tags are both empty strings.
  EXPECT_NE(tags["ICC_Profile:ProfileDescription"], "");
  EXPECT_EQ(tags.count("ExifTool:Warning"), 0u) << tags["ExifTool:Warning"];
  EXPECT_EQ(tags.count("ExifTool:Error"), 0u) << tags["ExifTool:Error"];

  // And the editor reads back what it wrote, for the next save.
  const PhotoMetadata back = ReadFile(out);
  // The blocks as read back, not only exiftool's view of them, must hold the corrected
  // orientation, or a second save would start from wrong data.
  EXPECT_EQ(ExifOrientation(back.exif), 1);
  EXPECT_EQ(back.iptc, saved.iptc);
  EXPECT_EQ(back.xmp, saved.xmp);
}
// substr(6) drops "saved." and leaves "jpg", "png" or "tif", as GoogleTest allows no dot in a
// test's name. A new target's name needs the same six-character start.
INSTANTIATE_TEST_SUITE_P(Targets, EveryContainer,
                         ::testing::Values(Target{"saved.jpg", "IPTC"}, Target{"saved.png", "IPTC"},
                                           Target{"saved.tif", "IPTC"}),
                         [](const auto& info) { return std::string(info.param.name).substr(6); });

TEST_F(PhotoFiles, EachOrientationIsReadFromJpegPngAndTiff) {
  for (const char* ext : {"jpg", "png", "tif"})
    for (int orientation = 1; orientation <= 8; ++orientation) {
      const fs::path file = dir / ("turned." + std::string(ext));
      // The image is made anew for each value, so an orientation left by the previous round cannot
      // make the check pass.
      Shell("convert -size 8x4 xc:white " + file.string());
      Shell("exiftool -q -overwrite_original -Orientation#=" + std::to_string(orientation) + " " + file.string());
      EXPECT_EQ(ExifOrientation(ReadFile(file).exif), orientation) << ext;
    }
}

TEST(PhotoMetadataBytes, AFileWithoutBlocksGivesNone) {
  // Just the start and end markers. No EXIF counts as upright, orientation 1, and saving does not
  // invent blocks where there were none.
  const PhotoMetadata m = ReadPhotoMetadata(ByteBlock{0xFF, 0xD8, 0xFF, 0xD9}, ImageFormat::Jpeg);
  EXPECT_TRUE(m.Empty());
  EXPECT_EQ(ExifOrientation(m.exif), 1);
  EXPECT_TRUE(ForSaving(m, 5, 5).Empty());
}

TEST(PhotoMetadataBytes, AProfileTooLargeForOneSegmentGoesInNumberedPieces) {
  PhotoMetadata big;
  // A segment's length field allows 65535 bytes. Less its own 2 and the 14 before the profile's
  // bytes, 65519 are left, so 150000 bytes need at least three pieces.
  big.icc.assign(150000, 7);
  ByteBlock file = {0xFF, 0xD8};
  PutBytes(file, HeadBlocks(MetadataContainer::Jpeg, big));
  // An empty scan header follows the pieces, so the reader meets the start of a scan as in a real
  // file.
  file.insert(file.end(), {0xFF, 0xDA, 0, 2, 0xFF, 0xD9});
  EXPECT_EQ(JpegColourProfile(file), big.icc);
}

TEST(Zlib, StoredStreamsInflateToTheirContents) {
  // A stored deflate block holds at most 65535 bytes, so 200000 bytes take at least four blocks
  // and the joins between them are tested.
  ByteBlock data(200000);
  // i * 7 alone would repeat every 256 bytes; i / 300 shifts the pattern, so that misplaced data
  // is noticed.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::uint8_t(i * 7 + i / 300);
  EXPECT_EQ(Inflate(StoredZlib(data), data.size()), data);
  // One byte too little room gives no result at all, not a shortened one.
  EXPECT_FALSE(Inflate(StoredZlib(data), data.size() - 1)) << "over the limit";
  ByteBlock damaged = StoredZlib(data);
  // Byte 100 lies within the first block's contents, after the stream and block headers, so the
  // structure stays valid and only the sum can reveal the change.
  damaged[100] ^= 1;
  EXPECT_FALSE(Inflate(damaged, data.size())) << "the check sum";
  // An empty result is not the same as a failure: a missing value would not compare equal to an
  // empty block.
  EXPECT_EQ(Inflate(StoredZlib({}), 10), ByteBlock{});
}

TEST(Zlib, ThePictureDataOfARealPngInflates) {
  const fs::path file = fs::temp_directory_path() / ("qv-zlib-" + std::to_string(::getpid()) + ".png");
  Shell("convert -size 120x50 plasma:fractal -depth 8 -define png:color-type=2 " + file.string());
  const ByteBlock png = FileBytes(file);
  fs::remove(file);
  ByteBlock idat;
  // After the 8-byte signature each chunk has a 4-byte length, a 4-byte type, its data and a
  // 4-byte sum, hence the step of 12 + n. The IDAT chunks together hold one zlib stream, so their
  // data is joined before inflating.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t n = GetNumber(png, at, 4, true);
    if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0)
      idat.insert(idat.end(), png.begin() + std::ptrdiff_t(at + 8), png.begin() + std::ptrdiff_t(at + 8 + n));
    at += 12 + n;
  }
  const auto rows = Inflate(idat, 1 << 20);
  ASSERT_TRUE(rows);
  // Each of the 50 rows is one filter byte and 120 pixels of 3 bytes: 50 * 361 = 18050.
  EXPECT_EQ(rows->size(), 50u * (1 + 120 * 3));
}

// A chunk's sum covers its type and data. IEND has no data, so the sum of its four letters is the
// same in any PNG.
TEST(Crc, MatchesThePngChunkSums) { EXPECT_EQ(Crc32(TextBytes("IEND")), 0xAE426082u); }
}  // namespace

namespace {
std::string Text(const ByteBlock& b) { return std::string(b.begin(), b.end()); }
ByteBlock Block(const std::string& s) { return ByteBlock(s.begin(), s.end()); }

TEST(XmpForSaving, SetsTheValuesAsAttributesAndAsElementsAndKeepsTheRest) {
  // Holds both quote styles and the element form. Two parts must stay as they are:
  // tiff:OrientationX, which merely begins with a known name, and the title, where the attribute
  // is plain text between tags.
  const std::string packet =
      "<x:xmpmeta><rdf:Description tiff:Orientation=\"6\" exif:PixelXDimension='4000' tiff:OrientationX=\"3\">"
      "<tiff:ImageWidth>4000</tiff:ImageWidth><exif:PixelYDimension>3000</exif:PixelYDimension>"
      "<dc:title>tiff:Orientation=\"8\" as words</dc:title></rdf:Description></x:xmpmeta>";
  EXPECT_EQ(Text(XmpForSaving(Block(packet), 30, 40)),
            "<x:xmpmeta><rdf:Description tiff:Orientation=\"1\" exif:PixelXDimension='30' tiff:OrientationX=\"3\">"
            "<tiff:ImageWidth>30</tiff:ImageWidth><exif:PixelYDimension>40</exif:PixelYDimension>"
            "<dc:title>tiff:Orientation=\"8\" as words</dc:title></rdf:Description></x:xmpmeta>");
}

TEST(HeadBlocks, ABlockTooLargeForItsJpegSegmentIsLeftOutThere) {
  PhotoMetadata large;
  // More than the 65535 bytes a segment's length can state, so the packet cannot go into one JPEG
  // segment. The small IPTC block shows that leaving it out does not drop the others.
  large.xmp.assign(70000, 'x');
  large.iptc = {0x1C, 2, 25, 0, 3, 'a', 'b', 'c'};
  const ByteBlock jpeg = HeadBlocks(MetadataContainer::Jpeg, large);
  ByteBlock file = {0xFF, 0xD8};
  PutBytes(file, jpeg);
  file.insert(file.end(), {0xFF, 0xD9});
  const PhotoMetadata back = ReadPhotoMetadata(file, ImageFormat::Jpeg);
  EXPECT_TRUE(back.xmp.empty());
  EXPECT_EQ(back.iptc, large.iptc) << "the blocks that fit are written";
  ByteBlock png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutBytes(png, HeadBlocks(MetadataContainer::Png, large));
  EXPECT_EQ(ReadPhotoMetadata(png, ImageFormat::Png).xmp, large.xmp) << "a PNG chunk has room";
}
}  // namespace
