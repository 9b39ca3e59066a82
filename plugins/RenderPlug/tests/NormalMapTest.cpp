/*
 * Checks how image colours or heights turn into a normal map of four bytes per texel, for whole
 * images and for regions. Each test fills an image, builds the map and compares texels with values
 * worked out by hand. The expected bytes follow from n = normalise(-2dx, -2dy, 4), where dx and dy
 * are height differences across two pixels, and each component is stored as (n + 1) * 127, cut to
 * an integer. Alpha tells the two builders apart: 0 from the whole-image one, 255 from the region
 * one. The built maps belong to the caller, so the tests hold them in unique_ptr.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "applayer/plugrite/VxImage.h"
#include "plugins/RenderPlug/VxNormalMap.h"

namespace {

using Texel = std::array<int, 4>;

// An image owned by the test (the kernel's reference count deletes it at the end).
struct Image {
  VxImage* image = new VxImage;
  Image() { image->ref(); }
  ~Image() { image->unref(); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
};

// An 8-bit RGB image whose first byte at (x, y) is value(x, y).
template <class F>
void fillRGB(VxImage* image, int width, int height, F value) {
  // The second and third bytes of each pixel stay 0, so the grey level is 0.59 times the value: 10
  // gives 5.9.
  std::vector<uint8_t> bytes(size_t(width) * size_t(height) * 3, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bytes[(size_t(y) * size_t(width) + size_t(x)) * 3] = value(x, y);
  ASSERT_TRUE(image->setBitmap(bytes.data(), bytes.size(), width, height, VxSdkImage::RGB));
}

// Reads four bytes, so the map must have four channels. As ints, the components show up as numbers
// rather than characters when a comparison fails.
Texel texel(VxPixelBuffer& map, int x, int y) {
  const uint8_t* t = map.pixel(x, y);
  return {t[0], t[1], t[2], t[3]};
}

TEST(NormalMap, GreyLevelWeightsTheFirstByteMost) {
  // The weights are 0.59, 0.30 and 0.11 and add up to 1, so a grey pixel keeps its level.
  EXPECT_FLOAT_EQ(grayLevel(100, 0, 0), 59.0f);
  EXPECT_FLOAT_EQ(grayLevel(0, 100, 0), 30.0f);
  EXPECT_FLOAT_EQ(grayLevel(0, 0, 100), 11.0f);
}

TEST(NormalMap, UniformImageIsFlatWithAlphaZero) {
  Image img;
  fillRGB(img.image, 8, 8, [](int, int) { return uint8_t(90); });
  std::unique_ptr<VxPixelBuffer> map(buildNormalMap(img.image));
  ASSERT_TRUE(map);
  ASSERT_EQ(map->rows, 8);
  ASSERT_EQ(map->columns, 8);
  ASSERT_EQ(map->channels, 4);
  // No slope gives n = (0, 0, 1): (0 + 1) * 127 = 127 twice, then (1 + 1) * 127 = 254.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(texel(*map, x, y), (Texel{127, 127, 254, 0}));
}

TEST(NormalMap, RampOfColourGivesTiltedNormalsAndRepeatedBorders) {
  Image img;
  // Neighbours two pixels apart differ by 20 * 0.59 = 11.8, so n = normalise(-23.6, 0, 4) =
  // (-0.986, 0, 0.167), stored as 1, 127, 148. Border texels lack a neighbour on one side and
  // repeat the inner result, hence one expected value everywhere.
  fillRGB(img.image, 4, 4, [](int x, int) { return uint8_t(10 * x); });
  std::unique_ptr<VxPixelBuffer> map(buildNormalMap(img.image));
  ASSERT_TRUE(map);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(texel(*map, x, y), (Texel{1, 127, 148, 0})) << x << "," << y;
}

TEST(NormalMap, SixteenBitHeightsCountOneTwoHundredFiftySixth) {
  Image img;
  std::vector<uint16_t> heights(16);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) heights[size_t(4 * y + x)] = uint16_t(512 * x);
  // 16 heights of two bytes make 32. A step of 512 counts as 2 after the division by 256, so dx is
  // 4 and n = normalise(-8, 0, 4), stored as 13, 127, 183.
  ASSERT_TRUE(img.image->setBitmap(reinterpret_cast<const uint8_t*>(heights.data()), 32, 4, 4,
                                   VxSdkImage::HEIGHT16));
  std::unique_ptr<VxPixelBuffer> map(buildNormalMap(img.image));
  ASSERT_TRUE(map);
  EXPECT_EQ(texel(*map, 1, 1), (Texel{13, 127, 183, 0}));
  EXPECT_EQ(texel(*map, 0, 3), (Texel{13, 127, 183, 0}));
}

TEST(NormalMap, ThirtyTwoBitHeightsAreUnscaled) {
  Image img;
  std::vector<uint32_t> heights(9);
  heights[5] = 2;  // (2, 1): dx at (1, 1) is 2
  ASSERT_TRUE(img.image->setBitmap(reinterpret_cast<const uint8_t*>(heights.data()), 36, 3, 3,
                                   VxSdkImage::HEIGHT32));
  std::unique_ptr<VxPixelBuffer> map(buildNormalMap(img.image));
  ASSERT_TRUE(map);
  // n = normalise(-4, 0, 4)
  EXPECT_EQ(texel(*map, 1, 1), (Texel{37, 127, 216, 0}));
}

// Non-square images scale the component along their longer side.
TEST(NormalMap, AspectRatioScalesTheLongerAxis) {
  struct Case {
    int width, height;
    bool alongX;
    Texel expected;
  };
  // Height difference 11.8 over two pixels; doubled component: normalise(-47.2, 0, 4).
  for (const Case& c : {Case{200, 100, true, {0, 127, 137, 0}},
                        Case{100, 200, false, {127, 0, 137, 0}}}) {
    Image img;
    fillRGB(img.image, c.width, c.height,
            [&](int x, int y) { return uint8_t(10 * ((c.alongX ? x : y) % 20)); });
    std::unique_ptr<VxPixelBuffer> map(buildNormalMap(img.image));
    ASSERT_TRUE(map);
    EXPECT_EQ(texel(*map, 5, 5), c.expected) << c.width << "x" << c.height;
  }
}

TEST(NormalMap, RegionOfWholeImageHasAlpha255AndBorders) {
  Image img;
  fillRGB(img.image, 4, 4, [](int x, int) { return uint8_t(10 * x); });
  // The bounds are first and end column, then first and end row, with the ends excluded.
  std::unique_ptr<VxPixelBuffer> map(buildNormalMapRegion(img.image, 0, 4, 0, 4));
  ASSERT_TRUE(map);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(texel(*map, x, y), (Texel{1, 127, 148, 255}));
}

TEST(NormalMap, InnerRegionMapsItsOwnTexels) {
  Image img;
  // The largest value is 3 * 19 + 7 * 19 = 190, so no byte wraps round and breaks the slope.
  fillRGB(img.image, 20, 20, [](int x, int y) { return uint8_t(3 * x + 7 * y); });
  std::unique_ptr<VxPixelBuffer> full(buildNormalMap(img.image));
  std::unique_ptr<VxPixelBuffer> region(buildNormalMapRegion(img.image, 10, 12, 5, 9));
  // Columns 10 to 11 and rows 5 to 8, so the map is 2 wide and 4 high, and its texel (c, r)
  // corresponds to (10 + c, 5 + r) of the full map.
  ASSERT_TRUE(full && region);
  ASSERT_EQ(region->columns, 2);
  ASSERT_EQ(region->rows, 4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c) {
      Texel expected = texel(*full, 10 + c, 5 + r);
      expected[3] = 255;
      EXPECT_EQ(texel(*region, c, r), expected);
    }
}

TEST(NormalMap, RefusesRegionsOutsideTheImageAndOtherPackings) {
  Image img;
  fillRGB(img.image, 8, 8, [](int, int) { return uint8_t(0); });
  // In turn: an end past the width, a negative start, an end past the height, and a range that
  // runs backwards. Each is refused with null rather than clipped.
  EXPECT_EQ(buildNormalMapRegion(img.image, 0, 9, 0, 8), nullptr);
  EXPECT_EQ(buildNormalMapRegion(img.image, -1, 4, 0, 8), nullptr);
  EXPECT_EQ(buildNormalMapRegion(img.image, 0, 4, 0, 9), nullptr);
  EXPECT_EQ(buildNormalMapRegion(img.image, 4, 2, 0, 8), nullptr);
  Image grey;
  ASSERT_TRUE(grey.image->create(4, 4, VxSdkImage::GREY));
  EXPECT_EQ(buildNormalMap(grey.image), nullptr);
  EXPECT_EQ(buildNormalMapRegion(grey.image, 0, 4, 0, 4), nullptr);
  // An image that was never given a bitmap is refused in the same way as a null pointer.
  Image empty;
  EXPECT_EQ(buildNormalMap(empty.image), nullptr);
  EXPECT_EQ(buildNormalMap(nullptr), nullptr);
}

// Maps one pixel wide or high have no interior pixels: they are flat, and nothing outside the
// image is read (the sanitizer checks the reads).
TEST(NormalMap, ThinImagesAreFlat) {
  for (auto [width, height] : {std::pair{1, 1}, std::pair{1, 7}, std::pair{7, 1}, std::pair{2, 2},
                               std::pair{2, 9}}) {
    Image img;
    // At 2 x 9 the last value, 280, wraps to 24. This is harmless here, since no slope is taken
    // without an interior pixel.
    fillRGB(img.image, width, height, [](int x, int y) { return uint8_t(40 * x + 30 * y); });
    std::unique_ptr<VxPixelBuffer> map(buildNormalMap(img.image));
    ASSERT_TRUE(map);
    std::unique_ptr<VxPixelBuffer> region(buildNormalMapRegion(img.image, 0, width, 0, height));
    ASSERT_TRUE(region);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        EXPECT_EQ(texel(*map, x, y), (Texel{127, 127, 254, 0})) << width << "x" << height;
        EXPECT_EQ(texel(*region, x, y), (Texel{127, 127, 254, 255})) << width << "x" << height;
      }
  }
}

TEST(PixelBuffer, OwnsOrBorrowsItsBytes) {
  // The arguments are rows, columns and channels. With no rows, no bytes are allocated.
  VxPixelBuffer empty(0, 5, 4);
  EXPECT_EQ(empty.data, nullptr);
  VxPixelBuffer buffer(2, 3, 4);
  ASSERT_NE(buffer.data, nullptr);
  // Pixel (2, 1) comes after one row of 3 and two more pixels: (1 * 3 + 2) * 4 = 20.
  EXPECT_EQ(buffer.pixel(2, 1) - buffer.data, 20);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(buffer.data[i], 0);
  uint8_t outside[8] = {};
  // From here on the buffer points at a stack array, which clear() may only forget and must not
  // free.
  buffer.attach(outside, 1, 2, 4);
  EXPECT_TRUE(buffer.borrowed);
  buffer.clear();
  EXPECT_EQ(buffer.data, nullptr);
  EXPECT_EQ(buffer.rows, 0);
}

}  // namespace
