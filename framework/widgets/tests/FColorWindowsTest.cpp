/*
 * Drives the hue-saturation field and the lightness strip with hand-built mouse events and with
 * their setters, then checks that the stored values and the cursor or marker position agree.
 * Coordinates count a one-pixel border, so a field of 182 x 102 has x from 1 to 180 and y from 1
 * to 100 inside it. The field pulls an outside press to its nearest edge, while the strip ignores
 * one.
 */
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/testing/HeldReference.h"
#include "framework/widgets/FHueSaturationWindow.h"
#include "framework/widgets/FLightnessWindow.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Kind 2 enters through the motion handler and the other kinds through the plain mouse handler.
// Coordinates are narrowed to 16 bits, so callers must stay within that range.
void pressAt(FWindow* window, int x, int y, int kind = 6) {
  FMouseEvent e(window);
  e.setMouseEvent(kind);
  e.setMouseButton(1);
  e.setMousePosition(Vector2s(static_cast<int16_t>(x), static_cast<int16_t>(y)));
  if (kind == 2)
    window->processMouseMotionEvent(e);
  else
    window->processMouseEvent(e);
}

// Reads the hue-saturation window back when told of a press.
class HueReader : public FMouseListener {
public:
  explicit HueReader(FHueSaturationWindow* window) : m_window(window) {}
  void onMousePressed(FMouseEvent&) override { hue = m_window->getHue(); }
  float hue = -1;

private:
  FHueSaturationWindow* m_window;
};

}  // namespace

// Field 182 x 102: 180 x 100 pixels inside the border.
TEST(FColorWindowsTest, APressChoosesHueAndSaturationInsideTheField) {
  struct Case {
    int x, y;
    int cursorX, cursorY;
    float hue, saturation;
  };
  // Hue is x * 360 / 180, so x = 45 gives 90. Saturation falls with y, so y = 51 gives 100 - 51 =
  // 49, but the top row counts as full: y = 1 gives 100, not 99.
  const Case cases[] = {
      {0, 0, 1, 1, 0, 100},          {-5, 200, 1, 100, 0, 0},       {500, 51, 180, 51, 360, 49},
      {90, 1, 90, 1, 180, 100},      {45, 100, 45, 100, 90, 0},
  };
  HeldWindow<FHueSaturationWindow> window;
  window->setSize(182, 102);
  Held<HueReader> reader(window.get());
  window->addMouseListener(reader.get());
  for (const Case& c : cases) {
    pressAt(window.get(), c.x, c.y);
    EXPECT_EQ(window->getCursorX(), c.cursorX) << c.x;
    EXPECT_EQ(window->getCursorY(), c.cursorY) << c.y;
    EXPECT_FLOAT_EQ(window->getHue(), c.hue) << c.x;
    EXPECT_FLOAT_EQ(window->getSaturation(), c.saturation) << c.y;
    EXPECT_FLOAT_EQ(reader->hue, c.hue);  // the listener already reads the new value
  }
  pressAt(window.get(), 30, 30, 2);  // a drag moves it too
  EXPECT_EQ(window->getCursorX(), 30);
}

TEST(FColorWindowsTest, TheCursorFollowsStoredValues) {
  HeldWindow<FHueSaturationWindow> window;
  window->setSize(182, 102);
  window->setHSL(180, 100, 70);
  EXPECT_EQ(window->getCursorX(), 90);
  EXPECT_EQ(window->getCursorY(), 1);  // the formula gives 0
  // Hue 0 would put the cursor at x = 0, on the border, so it is raised to 1; saturation 25 gives
  // y = 100 - 25 = 75.
  window->setHSL(0, 25, 70);
  EXPECT_EQ(window->getCursorX(), 1);
  EXPECT_EQ(window->getCursorY(), 75);
  float h = 0, s = 0, l = 0;
  window->getHSL(h, s, l);
  EXPECT_FLOAT_EQ(l, 70);
  window->setHue(400);
  window->setSaturation(-3);
  EXPECT_FLOAT_EQ(window->getHue(), 360);
  EXPECT_FLOAT_EQ(window->getSaturation(), 0);
  EXPECT_EQ(window->getCursorX(), 1);  // the setters leave the cursor
  // Values far outside, or not numbers, keep the cursor defined.
  window->setHSL(std::numeric_limits<float>::quiet_NaN(), 1e30f, 0);
  EXPECT_EQ(window->getCursorX(), 1);
}

TEST(FColorWindowsTest, ANarrowFieldKeepsItsValues) {
  // At size 2 the borders leave no pixels between them, so a press has no extent to scale by and
  // must leave the values alone.
  for (int size : {0, 1, 2}) {
    HeldWindow<FHueSaturationWindow> window;
    window->setSize(size, size);
    window->setHSL(120, 40, 50);
    pressAt(window.get(), 1, 1);
    if (size == 2) {
      EXPECT_FLOAT_EQ(window->getHue(), 120);
      EXPECT_FLOAT_EQ(window->getSaturation(), 40);
    }
    // A NaN fails both comparisons, so these also catch a result of dividing zero by zero.
    EXPECT_GE(window->getHue(), 0);
    EXPECT_LE(window->getHue(), 360);
  }
}

TEST(FColorWindowsTest, TheLightnessStripTakesOnlyPositionsInsideIt) {
  HeldWindow<FLightnessWindow> strip;
  int w = 0, h = 0;
  EXPECT_TRUE(strip->computePreferredSize(w, h));
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 100);
  strip->setSize(30, 102);
  strip->setLightness(100);
  EXPECT_EQ(strip->getMarkerY(), 0);
  strip->setLightness(0);
  EXPECT_EQ(strip->getMarkerY(), 100);
  strip->setHSL(10, 20, 50);
  EXPECT_EQ(strip->getMarkerY(), 50);
  // Rows 0 and 101 are the border of a strip 102 high, so both presses leave the lightness at 50.
  pressAt(strip.get(), 5, 0);
  pressAt(strip.get(), 5, 101);
  EXPECT_FLOAT_EQ(strip->getLightness(), 50);
  pressAt(strip.get(), 5, 1);
  EXPECT_FLOAT_EQ(strip->getLightness(), 99);  // (H - 3) x 100 / (H - 2), not 100
  EXPECT_EQ(strip->getMarkerY(), 1);
  pressAt(strip.get(), 5, 75, 7);
  EXPECT_FLOAT_EQ(strip->getLightness(), 25);
  pressAt(strip.get(), 5, 26, 2);
  EXPECT_FLOAT_EQ(strip->getLightness(), 74);
  strip->setLightness(std::numeric_limits<float>::infinity());
  // Hue and saturation still hold what setHSL stored: presses and setLightness replace the
  // lightness alone.
  float hue = 0, s = 0, l = 0;
  strip->getHSL(hue, s, l);
  EXPECT_FLOAT_EQ(hue, 10);
  EXPECT_FLOAT_EQ(s, 20);
}
