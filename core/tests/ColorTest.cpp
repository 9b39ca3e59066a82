/*
 * Checks colour construction, weighted mixing, alpha scaling and conversion between RGB and HSL.
 * Hue is a fraction of a full turn, so green is 1/3 and blue 2/3. The conversions are tested one
 * way each, then as a round trip, and last through the scaling of saturation and lightness that
 * relies on both. Results are not clamped to 0..1 or wrapped, so callers must bring them into
 * range themselves.
 */
#include <gtest/gtest.h>

#include "core/Color.h"

namespace {

void expectColor(const Color& c, float r, float g, float b, float a) {
  EXPECT_FLOAT_EQ(c.getColor3f().x(), r);
  EXPECT_FLOAT_EQ(c.getColor3f().y(), g);
  EXPECT_FLOAT_EQ(c.getColor3f().z(), b);
  EXPECT_FLOAT_EQ(c.getAlpha(), a);
}

}  // namespace

TEST(ColorTest, ConstructionAndConstants) {
  expectColor(Color(), 1, 1, 1, 1);
  expectColor(Color::NULL_COLOR, -1, -1, -1, -1);
  expectColor(Color(Color::MAGENTA, 0.25f), 1, 0, 1, 0.25f);
  expectColor(Color(Color::GRAY, 1), 0.5f, 0.5f, 0.5f, 1);
  const Vector4f rgba = Color(0.1f, 0.2f, 0.3f, 0.4f).getColor4f();
  EXPECT_EQ(rgba.x(), 0.1f);
  EXPECT_EQ(rgba.w(), 0.4f);
  EXPECT_TRUE(Color(-1, -1, -1, -1) == Color::NULL_COLOR);
  EXPECT_FALSE(Color(Color::BLACK, 1) == Color(Color::BLACK, 0.5f));
}

TEST(ColorTest, MixAndTransparency) {
  // Alpha is weighted like the other channels: 1 * 0.5 + 0 * 0.5 = 0.5.
  expectColor(Color::getMixedColor(Color(Color::RED, 1), Color(Color::BLUE, 0), 0.5f, 0.5f), 0.5f,
              0, 0.5f, 0.5f);
  // Weights are not normalized.
  expectColor(Color::getMixedColor(Color(Color::GRAY, 1), Color(Color::WHITE, 1), 2, 1), 2, 2, 2,
              3);
  expectColor(Color::getScaledTranspaColor(Color(Color::CYAN, 0.8f), 0.5f), 0, 1, 1, 0.4f);
}

TEST(ColorTest, RGBtoHSL) {
  struct Case {
    float rgb[3];
    float hsl[3];
  };
  // For (1, 0, 0.5) red dominates and the hue is (0 - 0.5) / 1 / 6 = -1/12. The dark sample (0.2,
  // 0.1, 0.1) divides by the sum instead: s = 0.1 / 0.3 = 1/3. Grey has no spread, so hue and
  // saturation are set to 0.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0.5f}},
      {{0.5f, 0.5f, 0.5f}, {0, 0, 0.5f}},
      {{1, 0, 0.5f}, {-1.0f / 12, 1, 0.5f}},  // not wrapped
      {{0, 1, 0}, {1.0f / 3, 1, 0.5f}},
      {{0, 0, 1}, {2.0f / 3, 1, 0.5f}},
      {{0.75f, 1, 0.75f}, {1.0f / 3, 1, 0.875f}},  // light: s = d / (2 - max - min)
      {{0.2f, 0.1f, 0.1f}, {0, 1.0f / 3, 0.15f}},
  };
  for (const Case& c : cases) {
    float hsl[3];
    Color::RGBtoHSL(hsl, c.rgb);
    EXPECT_FLOAT_EQ(hsl[0], c.hsl[0]) << c.rgb[0] << " " << c.rgb[1] << " " << c.rgb[2];
    EXPECT_FLOAT_EQ(hsl[1], c.hsl[1]) << c.rgb[0] << " " << c.rgb[1] << " " << c.rgb[2];
    EXPECT_FLOAT_EQ(hsl[2], c.hsl[2]) << c.rgb[0] << " " << c.rgb[1] << " " << c.rgb[2];
  }
}

TEST(ColorTest, HSLtoRGB) {
  float rgb[3];
  const float red[3] = {0, 1, 0.5f};
  Color::HSLtoRGB(rgb, red);
  EXPECT_EQ(rgb[0], 1.0f);
  EXPECT_EQ(rgb[1], 0.0f);
  // The single-precision thirds do not cancel: a few 1e-7 of blue remain.
  EXPECT_NE(rgb[2], 0.0f);
  EXPECT_NEAR(rgb[2], 0.0f, 1e-6f);

  // Without saturation the hue 0.7 has no effect, and each channel is exactly the lightness.
  const float grey[3] = {0.7f, 0, 0.3f};
  Color::HSLtoRGB(rgb, grey);
  EXPECT_EQ(rgb[0], 0.3f);
  EXPECT_EQ(rgb[1], 0.3f);
  EXPECT_EQ(rgb[2], 0.3f);

  // Round trips, the negative hue of a red-dominant colour included.
  const float samples[][3] = {
      {1, 0, 0.5f}, {0.2f, 0.4f, 0.6f}, {0.9f, 0.8f, 0.1f}, {0.3f, 0.9f, 0.6f}};
  for (const auto& s : samples) {
    float hsl[3];
    Color::RGBtoHSL(hsl, s);
    Color::HSLtoRGB(rgb, hsl);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(rgb[k], s[k], 1e-6f) << k;
  }
}

TEST(ColorTest, ScaledSL) {
  // Pure red at half saturation: lightness 0.5, m2 = 0.75, m1 = 0.25.
  const Color c = Color::getScaledSL(Color(Color::RED, 0.3f), 0.5f, 1);
  EXPECT_FLOAT_EQ(c.getColor3f().x(), 0.75f);
  EXPECT_FLOAT_EQ(c.getColor3f().y(), 0.25f);
  EXPECT_NEAR(c.getColor3f().z(), 0.25f, 1e-6f);
  EXPECT_EQ(c.getAlpha(), 0.3f);
  // Nothing clamps: twice the lightness of mid grey is 1, three times is beyond white.
  const Color bright = Color::getScaledSL(Color(Color::GRAY, 1), 1, 3);
  EXPECT_FLOAT_EQ(bright.getColor3f().x(), 1.5f);
}
