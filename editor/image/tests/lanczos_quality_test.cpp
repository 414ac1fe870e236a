// Quality of the Lanczos reduction against ImageMagick's on a photograph-like
// picture: both are scored by their distance from the exact average of each
// block of pixels, which is what a reduction by a whole factor should show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "LanczosResampler.h"

namespace {
constexpr int kWidth = 720, kHeight = 480;

// Runs ImageMagick's convert and returns what it wrote to its output.
std::string Convert(const std::string& arguments) {
  const std::string command = "convert " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string out;
  char buffer[65536];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
  return out;
}

// Smooth fractal shading with hard-edged shapes and fine text on it, so that
// both flat areas and edges weigh in.
std::string PictureArguments() {
  return "-seed 7 -size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
         " plasma:fractal -blur 0x0.6 -fill white -draw 'rectangle 90,80 310,250'"
         " -fill '#203040' -draw 'circle 500,300 570,350' -fill black -pointsize 18"
         " -draw 'text 40,420 \"Quorvane 1234567890 quick brown fox\"' -stroke yellow -strokewidth 3"
         " -draw 'line 20,20 700,460'";
}

TBitmap32 FromRgb(const std::string& bytes, int w, int h) {
  if (bytes.size() != std::size_t(w) * std::size_t(h) * 3) throw std::runtime_error("unexpected size");
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + (std::size_t(y) * w + x) * 3;
      b.SetPixel(x, y, Color32(p[0], p[1], p[2]));
    }
  return b;
}

TBitmap32 BlockAverage(const TBitmap32& source, int factor) {
  TBitmap32 out(source.Width() / factor, source.Height() / factor);
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) {
      int r = 0, g = 0, b = 0;
      for (int j = 0; j < factor; ++j)
        for (int i = 0; i < factor; ++i) {
          const TColor32 p = source.Pixel(x * factor + i, y * factor + j);
          r += RedComponent(p), g += GreenComponent(p), b += BlueComponent(p);
        }
      const int n = factor * factor;
      out.SetPixel(
          x, y, Color32(std::uint8_t((r + n / 2) / n), std::uint8_t((g + n / 2) / n), std::uint8_t((b + n / 2) / n)));
    }
  return out;
}

double Psnr(const TBitmap32& a, const TBitmap32& b) {
  double squares = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const TColor32 p = a.Pixel(x, y), q = b.Pixel(x, y);
      for (int shift : {0, 8, 16}) {
        const double d = double((p >> shift) & 0xFF) - double((q >> shift) & 0xFF);
        squares += d * d;
      }
    }
  const double mse = squares / (3.0 * a.Width() * a.Height());
  return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

class Quality : public ::testing::TestWithParam<int> {};
TEST_P(Quality, WithinHalfADecibelOfImageMagick) {
  const int factor = GetParam();
  const int w = kWidth / factor, h = kHeight / factor;
  const TBitmap32 picture = FromRgb(Convert(PictureArguments() + " -depth 8 rgb:-"), kWidth, kHeight);
  const TBitmap32 theirs = FromRgb(Convert(PictureArguments() + " -filter Lanczos -resize " + std::to_string(w) + "x" +
                                           std::to_string(h) + "! -depth 8 rgb:-"),
                                   w, h);
  TBitmap32 ours(w, h);
  ResampleLanczos(picture, ours);

  const TBitmap32 reference = BlockAverage(picture, factor);
  const double ourScore = Psnr(ours, reference), theirScore = Psnr(theirs, reference);
  RecordProperty("psnr_ours", std::to_string(ourScore));
  RecordProperty("psnr_imagemagick", std::to_string(theirScore));
  std::printf("factor %d: ours %.2f dB, ImageMagick %.2f dB, ours against theirs %.2f dB\n", factor, ourScore,
              theirScore, Psnr(ours, theirs));
  EXPECT_GE(ourScore, theirScore - 0.5);
  // The same filter: the two results should differ by little more than rounding.
  EXPECT_GT(Psnr(ours, theirs), 40.0);
}
INSTANTIATE_TEST_SUITE_P(Factors, Quality, ::testing::Values(2, 3, 4, 6));
}  // namespace
