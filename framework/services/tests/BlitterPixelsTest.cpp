#include "framework/services/BlitterServer.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <array>
#include <vector>

namespace {

using Rgb = std::array<unsigned char, 3>;

Rgb pixelOf(const wxImage& image, int x = 0, int y = 0) {
  return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

wxImage onePixel(Rgb colour) {
  wxImage image(1, 1);
  image.SetRGB(0, 0, colour[0], colour[1], colour[2]);
  return image;
}

}  // namespace

TEST(BlitterPixelsTest, HighlightRaisesPixelsOfSumSixtyOrMore) {
  const std::pair<Rgb, Rgb> cases[] = {{{20, 20, 19}, {20, 20, 19}},
                                       {{20, 20, 20}, {60, 60, 60}},
                                       {{214, 215, 0}, {254, 255, 40}},
                                       {{255, 255, 255}, {255, 255, 255}}};
  for (const auto& [in, out] : cases) {
    wxImage image = onePixel(in);
    BlitterServer::highlightPixels(image);
    EXPECT_EQ(pixelOf(image), out) << int(in[0]);
  }
  // The mask colour in use stays.
  wxImage masked = onePixel({100, 100, 100});
  masked.SetMaskColour(100, 100, 100);
  BlitterServer::highlightPixels(masked);
  EXPECT_EQ(pixelOf(masked), (Rgb{100, 100, 100}));
}

TEST(BlitterPixelsTest, DisabledAveragesWithTheBackground) {
  const struct { Rgb in; wxColour back; Rgb out; } cases[] = {
      {{0, 0, 0}, *wxWHITE, {127, 127, 127}},
      {{255, 255, 255}, *wxBLACK, {127, 127, 127}},
      {{10, 20, 30}, wxColour(20, 30, 41), {15, 25, 35}}};
  for (const auto& c : cases) {
    wxImage image = onePixel(c.in);
    BlitterServer::disablePixels(image, c.back);
    EXPECT_EQ(pixelOf(image), c.out);
  }
  wxImage masked = onePixel({0, 0, 0});
  masked.SetMaskColour(0, 0, 0);
  BlitterServer::disablePixels(masked, *wxWHITE);
  EXPECT_EQ(pixelOf(masked), (Rgb{0, 0, 0}));
}

TEST(BlitterPixelsTest, MaskBlendsByTheMaskByte) {
  const std::pair<unsigned char, unsigned char> cases[] = {{0, 255}, {128, 126}, {255, 0}};
  for (auto [mask, out] : cases) {
    Rgb background{255, 255, 255};
    const Rgb black{0, 0, 0};
    BlitterServer::blendMask(background.data(), black.data(), &mask, 1);
    EXPECT_EQ(background, (Rgb{out, out, out})) << int(mask);
  }
}

TEST(BlitterPixelsTest, OpacityRules) {
  const Rgb grey{128, 128, 128};
  const struct { unsigned char alpha; Rgb source; Rgb out; } cases[] = {
      {0, {255, 255, 255}, grey},
      {255, {255, 255, 255}, {255, 255, 255}},  // white is copied
      {255, {255, 0, 255}, grey},               // magenta is left out
      {255, {0, 0, 0}, grey},                   // black is left out
      {255, {10, 0, 10}, grey},                 // green 0 is never copied
      {255, {0, 50, 60}, {0, 50, 60}},
      {128, {0, 0, 0}, {63, 63, 63}}};
  for (const auto& c : cases) {
    Rgb background = grey;
    BlitterServer::blendOpacity(background.data(), c.source.data(), c.alpha, 1);
    EXPECT_EQ(background, c.out) << int(c.alpha) << " " << int(c.source[0]);
  }
}

TEST(BlitterPixelsTest, KeyColourLeavesTheBackground) {
  std::vector<unsigned char> background{1, 2, 3, 4, 5, 6};
  const std::vector<unsigned char> source{16, 16, 16, 16, 16, 17};
  BlitterServer::overlayKeyColour(background.data(), source.data(), 2);
  EXPECT_EQ(background, (std::vector<unsigned char>{1, 2, 3, 16, 16, 17}));
}

TEST(BlitterPixelsTest, SmoothingSparesTheFirstPixelAndUsesSmoothedNeighbours) {
  // One channel shown: a 2 x 1 image, first pixel 0, second 180. The second pixel's
  // neighbours: left (0) twice as an edge, the rest past the end read as the centre (180)
  // except those before the start, which read the first pixel (0).
  std::vector<unsigned char> data{0, 0, 0, 180, 180, 180};
  BlitterServer::smoothPixels(data.data(), 2, 1);
  EXPECT_EQ(data[0], 0);
  // corners: up-left (-6+3-3 < 0 → 0), up-right (-6+3+3=0 → byte 0 = 0), down-left, down-right
  // past the end (180 each); edges: left 0, right past the end 180, up (<0 → 0), down 180.
  EXPECT_EQ(data[3], (0 + 0 + 180 + 180 + 2 * (0 + 180 + 0 + 180) + 6 * 180) / 18);
}
