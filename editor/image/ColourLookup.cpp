#include "ColourLookup.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {
constexpr int kCells = TColourLookup::kNodes - 1;
constexpr int kSide = TColourLookup::kNodes + 1;  // with the padding past 255
constexpr std::uint32_t kStrideG = kSide, kStrideR = kSide * kSide;
constexpr std::int32_t kWhite = 65535;

int NodeValue(int i) { return (i * 255 + kCells / 2) / kCells; }

// Interpolating light rather than the screen's numbers: the numbers rise
// steeply out of black, and a cell spanning that rise would come out far
// off. The sRGB curve stands for any screen's; it need only be near it.
struct LightCurves {
  std::array<std::int32_t, 256> toLight;
  std::vector<std::uint8_t> toLevel;  // per light value 0 to 65535
  LightCurves() : toLevel(kWhite + 1) {
    for (int v = 0; v < 256; ++v) {
      const double x = v / 255.0;
      toLight[std::size_t(v)] =
          std::int32_t(std::lround((x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4)) * kWhite));
    }
    for (int l = 0; l <= kWhite; ++l) {
      const double y = double(l) / kWhite;
      const double x = y <= 0.0031308 ? y * 12.92 : 1.055 * std::pow(y, 1 / 2.4) - 0.055;
      toLevel[std::size_t(l)] = std::uint8_t(std::lround(std::clamp(x, 0.0, 1.0) * 255));
    }
  }
};

const LightCurves& Curves() {
  static const LightCurves curves;
  return curves;
}

std::size_t IndexOf(int r, int g, int b) { return std::size_t(r) * kStrideR + std::size_t(g) * kStrideG + b; }
}  // namespace

std::vector<TColor32> TColourLookup::Grid() {
  std::vector<TColor32> grid;
  grid.reserve(kGridSize);
  for (int r = 0; r < kNodes; ++r)
    for (int g = 0; g < kNodes; ++g)
      for (int b = 0; b < kNodes; ++b)
        grid.push_back(Color32(std::uint8_t(NodeValue(r)), std::uint8_t(NodeValue(g)), std::uint8_t(NodeValue(b))));
  return grid;
}

TColourLookup::TColourLookup(const std::vector<TColor32>& converted) {
  if (converted.size() != kGridSize) throw std::invalid_argument("A colour lookup needs one colour per grid node.");
  const LightCurves& curves = Curves();
  std::vector<Node> nodes(std::size_t(kSide) * kSide * kSide, Node{0, 0, 0});
  const std::vector<TColor32> grid = Grid();
  for (int r = 0; r < kNodes; ++r)
    for (int g = 0; g < kNodes; ++g)
      for (int b = 0; b < kNodes; ++b) {
        const std::size_t i = (std::size_t(r) * kNodes + g) * kNodes + b;
        const TColor32 in = grid[i], out = converted[i];
        Node& node = nodes[IndexOf(r, g, b)];
        for (int c = 0; c < 3; ++c) {
          const int shift = 16 - 8 * c;
          const int level = int((out >> shift) & 0xFF);
          node[std::size_t(c)] = curves.toLight[std::size_t(level)];
          if (std::abs(int((in >> shift) & 0xFF) - level) > 1) FUnchanged = false;
        }
      }
  Unclip(nodes);
  for (int v = 0; v < 256; ++v) {
    int cell = v * kCells / 255;
    while (cell > 0 && NodeValue(cell) > v) --cell;
    while (cell < kCells && NodeValue(cell + 1) <= v) ++cell;
    const int low = NodeValue(cell), high = NodeValue(std::min(cell + 1, kCells));
    const std::int32_t weight = high == low ? 0 : std::int32_t(((v - low) * 256 + (high - low) / 2) / (high - low));
    FRed.offset[std::size_t(v)] = std::uint32_t(cell) * kStrideR;
    FGreen.offset[std::size_t(v)] = std::uint32_t(cell) * kStrideG;
    FBlue.offset[std::size_t(v)] = std::uint32_t(cell);
    FRed.weight[std::size_t(v)] = FGreen.weight[std::size_t(v)] = FBlue.weight[std::size_t(v)] = weight;
  }
}

// A colour the conversion sends out of the screen's range comes back at its
// edge, black or full: a cell between such a node and one inside the range
// would spread the edge into colours that are well inside. Each clipped
// channel of a node next to unclipped ones is carried on past the edge, as
// its nearest unclipped neighbours continue, the one that goes least far.
void TColourLookup::Unclip(const std::vector<Node>& clipped) {
  FNodes = clipped;
  const auto inside = [](int v) { return v > 0 && v < kWhite; };
  for (int r = 0; r < kNodes; ++r)
    for (int g = 0; g < kNodes; ++g)
      for (int b = 0; b < kNodes; ++b)
        for (std::size_t c = 0; c < 3; ++c) {
          const std::int32_t v = clipped[IndexOf(r, g, b)][c];
          if (inside(v)) continue;
          std::int32_t best = v;
          for (int dr = -1; dr <= 1; ++dr)
            for (int dg = -1; dg <= 1; ++dg)
              for (int db = -1; db <= 1; ++db) {
                const int r2 = r + 2 * dr, g2 = g + 2 * dg, b2 = b + 2 * db;
                if ((dr | dg | db) == 0 || std::min({r2, g2, b2}) < 0 || std::max({r2, g2, b2}) >= kNodes) continue;
                const std::int32_t near = clipped[IndexOf(r + dr, g + dg, b + db)][c],
                                   far = clipped[IndexOf(r2, g2, b2)][c];
                if (!inside(near) || !inside(far)) continue;
                const std::int32_t beyond = 2 * near - far;
                if (v == 0 ? beyond <= 0 && (best == v || beyond > best)
                           : beyond >= kWhite && (best == v || beyond < best))
                  best = beyond;
              }
          FNodes[IndexOf(r, g, b)][c] = best;
        }
}

void TColourLookup::Apply(TColor32* pixels, std::size_t count) const {
  const std::uint8_t* toLevel = Curves().toLevel.data();
  const Node* nodes = FNodes.data();
  TColor32 lastIn = 0xFFFFFFFF, lastOut = 0;  // no colour of 24 bits is the first
  for (std::size_t i = 0; i < count; ++i) {
    const TColor32 c = pixels[i];
    const TColor32 colour = c & 0x00FFFFFF;
    // Photos have runs of one colour, flat patches long ones.
    if (colour != lastIn) {
      const unsigned r = RedComponent(c), g = GreenComponent(c), b = BlueComponent(c);
      const Node* base = nodes + FRed.offset[r] + FGreen.offset[g] + FBlue.offset[b];
      const std::int32_t wr = FRed.weight[r], wg = FGreen.weight[g], wb = FBlue.weight[b];
      // The cell's tetrahedron that holds the colour: from the lower corner
      // along the channels in the order of their weights.
      std::uint32_t first, second;
      std::int32_t w1, w2, w3;
      if (wr >= wg) {
        if (wg >= wb)
          first = kStrideR, second = kStrideR + kStrideG, w1 = wr, w2 = wg, w3 = wb;
        else if (wr >= wb)
          first = kStrideR, second = kStrideR + 1, w1 = wr, w2 = wb, w3 = wg;
        else
          first = 1, second = kStrideR + 1, w1 = wb, w2 = wr, w3 = wg;
      } else {
        if (wr >= wb)
          first = kStrideG, second = kStrideG + kStrideR, w1 = wg, w2 = wr, w3 = wb;
        else if (wg >= wb)
          first = kStrideG, second = kStrideG + 1, w1 = wg, w2 = wb, w3 = wr;
        else
          first = 1, second = kStrideG + 1, w1 = wb, w2 = wg, w3 = wr;
      }
      const Node &n0 = base[0], &n1 = base[first], &n2 = base[second], &n3 = base[kStrideR + kStrideG + 1];
      TColor32 out = 0;
      for (std::size_t k = 0; k < 3; ++k) {
        const std::int32_t light = (n0[k] * (256 - w1) + n1[k] * (w1 - w2) + n2[k] * (w2 - w3) + n3[k] * w3 + 128) >> 8;
        out |= TColor32(toLevel[std::clamp(light, 0, kWhite)]) << (16 - 8 * k);
      }
      lastIn = colour;
      lastOut = out;
    }
    pixels[i] = lastOut | (c & 0xFF000000);
  }
}

void TColourLookup::Apply(TBitmap32& bitmap) const {
  if (!bitmap.Empty()) Apply(bitmap.Bits(), bitmap.PixelCount());
}
