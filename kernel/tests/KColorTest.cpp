/*
 * Checks an RGBA colour with integer channels: how setters clamp, what counts as equal, and how
 * values convert to and from HSL and floating-point colours.
 */
#include "kernel/KColor.h"

#include <gtest/gtest.h>

TEST(KColorTest, ChannelSettersClampAndKeepUndefinedMarker) {
  KColor c;
  // In a colour channel -1 is a marker and is stored as is, while -2 clamps to 0; alpha has no
  // such marker.
  c.setRed(-1);
  EXPECT_EQ(c.getRed(), -1);
  c.setRed(-2);
  EXPECT_EQ(c.getRed(), 0);
  c.setRed(300);
  EXPECT_EQ(c.getRed(), 255);
  c.setAlpha(-1);
  EXPECT_EQ(c.getAlpha(), 0);
  c.setAlpha(400);
  EXPECT_EQ(c.getAlpha(), 255);
}

TEST(KColorTest, NamedConstants) {
  EXPECT_EQ(KColor(), KColor::BLACK);
  EXPECT_EQ(KColor::GRAY, KColor(122, 122, 122, 255));
  EXPECT_EQ(KColor::ORANGE, KColor::BLACK);
  EXPECT_EQ(KColor::NULL_COLOR.getRed(), -1);
  EXPECT_EQ(KColor::NULL_COLOR.getAlpha(), 255);
  EXPECT_NE(KColor(0, 0, 0, 254), KColor::BLACK);
}

TEST(KColorTest, GetHSL) {
  struct Case {
    KColor color;
    float h, s, l;
  };
  const Case cases[] = {
      {KColor(255, 0, 0, 255), 0.0f, 100.0f, 50.0f},
      {KColor(0, 0, 255, 255), 240.0f, 100.0f, 50.0f},
      {KColor(0, 255, 0, 255), 120.0f, 100.0f, 50.0f},
      {KColor(255, 0, 255, 255), 300.0f, 100.0f, 50.0f},
      {KColor::GRAY, 0.0f, 0.0f, 47.843136f},
  };
  // Hue is in degrees, saturation and lightness in percent: GRAY has a lightness of 122 / 255 =
  // 47.843136 %, and without saturation its hue reads 0.
  for (const Case& c : cases) {
    float h, s, l;
    c.color.getHSL(h, s, l);
    EXPECT_NEAR(h, c.h, 1e-4f);
    EXPECT_NEAR(s, c.s, 1e-4f);
    EXPECT_NEAR(l, c.l, 1e-4f);
  }
}

TEST(KColorTest, HSLtoRGB) {
  EXPECT_EQ(KColor::HSLtoRGB(0, 100, 50), KColor(255, 0, 0, 255));
  EXPECT_EQ(KColor::HSLtoRGB(120, 100, 50), KColor(0, 255, 0, 255));
  EXPECT_EQ(KColor::HSLtoRGB(240, 100, 50), KColor(0, 0, 255, 255));
  // Without saturation the hue has no effect; 50 % of 255 is 127.5, which truncates to 127.
  for (float h : {0.0f, 90.0f, 359.0f}) EXPECT_EQ(KColor::HSLtoRGB(h, 0, 50), KColor(127, 127, 127, 255));
}

TEST(KColorTest, FloatColourConversion) {
  KColor c(1, 2, 3, 40);
  c.setColor(Color(1.0f, 0.5f, 0.0f, 0.25f));
  // Only red, green and blue are taken: alpha keeps its 40 and the incoming 0.25 is dropped.
  EXPECT_EQ(c, KColor(255, 127, 0, 40));
  const Color back = KColor(255, 0, 51, 255).getColor();
  EXPECT_FLOAT_EQ(back.getColor3f().x(), 1.0f);
  EXPECT_FLOAT_EQ(back.getColor3f().z(), 0.2f);
  EXPECT_FLOAT_EQ(back.getAlpha(), 1.0f);
}
