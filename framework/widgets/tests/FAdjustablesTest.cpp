#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/widgets/FScrollBar.h"
#include "framework/widgets/FScrollWindow.h"
#include "framework/widgets/FSlider.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <memory>
#include <vector>

namespace {

class CountingAdjustmentListener : public FAdjustmentListener {
public:
  void onAdjustmentValueChanged(FAdjustmentEvent& e) override { values.push_back(e.getValue()); }
  std::vector<int> values;
};

class CountingChangeListener : public FChangeListener {
public:
  void onStateChanged(FChangeEvent&) override { ++changes; }
  int changes = 0;
};

class VerticalBar : public FScrollBar {
public:
  explicit VerticalBar(FWindow* parent) : FScrollBar(parent, VERTICAL) {}
};

TEST(FAdjustableTest, ListenerOnceAndSettersOnlyStore) {
  HeldWindow<VerticalBar> bar;
  CountingAdjustmentListener l;
  bar->addAdjustmentListener(&l);
  bar->addAdjustmentListener(&l);
  bar->addAdjustmentListener(nullptr);
  EXPECT_EQ(bar->getNumberOfAdjustmentListeners(), 1);
  EXPECT_EQ(bar->getAdjustmentListener(1), nullptr);
  bar->setMaximum(10);
  bar->setValue(50);  // no clamping, no event
  EXPECT_EQ(bar->getValue(), 50);
  EXPECT_TRUE(l.values.empty());
  l.setListeningEnabled(false);  // the flag is not consulted
  FAdjustmentEvent e(bar.get(), 0, 7);
  bar->fireAdjustmentValueChanged(e);
  EXPECT_EQ(l.values, std::vector<int>{7});
}

// A scroll window of 100 x 100 with a 10-pixel vertical bar and a content of preferred size
// 50 x 300; no peers, the windows keep their state.
class FScrollWindowTest : public ::testing::Test {
protected:
  FScrollWindowTest() {
    scroll->build();
    content->setPreferredSize(50, 300);
    bar->setPreferredSize(10, 0);
    bar->setUnitIncrement(1);
    scroll->setVerticalScrollBar(bar.get());
    scroll->setScrolledWindow(content.get());
    scroll->setSize(100, 100);
  }
  void wheel(int rotation) {
    FMouseWheelEvent e(scroll.get(), 0, rotation);
    scroll->processMouseWheelEvent(e);
  }

  HeldWindow<FScrollWindow> scroll;
  HeldWindow<> content;
  HeldWindow<VerticalBar> bar{scroll.get()};
};

TEST_F(FScrollWindowTest, LayoutStretchesContentAndSetsBar) {
  FWindow* viewport = scroll->getViewportWindow();
  ASSERT_NE(viewport, nullptr);
  EXPECT_EQ(content->getParent(), viewport);
  EXPECT_EQ(viewport->getWidth(), 90);
  EXPECT_EQ(viewport->getHeight(), 100);
  EXPECT_EQ(content->getWidth(), 90);  // stretched to the viewport
  EXPECT_EQ(content->getHeight(), 300);
  EXPECT_EQ(bar->getXPosition(), 90);
  EXPECT_EQ(bar->getHeight(), 100);
  EXPECT_EQ(bar->getMaximum(), 300);
  EXPECT_EQ(bar->getVisibleAmount(), 100);
  EXPECT_TRUE(bar->isVisible());
}

TEST_F(FScrollWindowTest, SmallContentHidesBarAndStaysAtOrigin) {
  content->setPreferredSize(20, 20);
  scroll->invalidateLayout();
  scroll->layout();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(content->getWidth(), 90);
  EXPECT_EQ(content->getHeight(), 100);
  wheel(-3);
  EXPECT_EQ(content->getYPosition(), 0);
}

TEST_F(FScrollWindowTest, WheelMovesTenPixelsPerUnitWithinContent) {
  wheel(+1);
  EXPECT_EQ(content->getYPosition(), 0);  // never past the top
  wheel(-1);
  EXPECT_EQ(content->getYPosition(), -10);
  wheel(+1);
  EXPECT_EQ(content->getYPosition(), 0);
  wheel(-100);
  EXPECT_EQ(content->getYPosition(), -200);  // never past the bottom: 100 - 300
  // At the bottom the bar's value is the whole track.
  EXPECT_EQ(bar->getValue(), bar->getHeight());
}

TEST_F(FScrollWindowTest, BarAdjustmentAndContentResize) {
  FAdjustmentEvent e(bar.get(), 0, 120);
  bar->fireAdjustmentValueChanged(e);
  EXPECT_EQ(content->getYPosition(), -120);
  content->setSize(90, 400);  // a resize of the content brings it back to the origin
  EXPECT_EQ(content->getYPosition(), 0);
  EXPECT_EQ(scroll->getScrollY(), 0);
}

TEST(FScrollWindowHarmlessTest, WithoutContentOrBar) {
  HeldWindow<FScrollWindow> scroll;
  scroll->setScrolledWindow(nullptr);  // before build, and without a window
  FMouseWheelEvent e(scroll.get(), 0, 1);
  scroll->processMouseWheelEvent(e);
  scroll->build();
  scroll->setSize(50, 50);
  scroll->processMouseWheelEvent(e);
  int w = 0, h = 0;
  EXPECT_TRUE(scroll->computePreferredSize(w, h));
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

// A slider of width 110 with a knob image 10 pixels wide: track from 5 to 105.
class FSliderTest : public ::testing::Test {
protected:
  FSliderTest() {
    // Sliders share their images for the life of the process: so does the test's.
    static wxImage knob(10, 8);
    images.set("sli-bt", &knob);
    slider.reset(new HeldWindow<FSlider>());
    s()->addChangeListener(&listener);
    s()->setSize(110, 20);
  }
  FSlider* s() { return slider->get(); }
  void mouse(int kind, int x, bool motion) {
    FMouseEvent e(s());
    e.setMouseEvent(kind);
    e.setMousePosition(Vector2s(static_cast<int16_t>(x), 10));
    if (motion)
      s()->processMouseMotionEvent(e);
    else
      s()->processMouseEvent(e);
  }

  ImageTable images;
  std::unique_ptr<HeldWindow<FSlider>> slider;
  CountingChangeListener listener;
};

TEST_F(FSliderTest, ValueMapsOntoTrack) {
  EXPECT_EQ(s()->getTrackStart(), 5);
  EXPECT_EQ(s()->getTrackEnd(), 105);
  EXPECT_EQ(s()->getKnobX(), 55);  // value 50 of 0 to 100
  s()->setValue(150);  // stored unclamped, knob past the end, no event
  EXPECT_EQ(s()->getValue(), 150);
  EXPECT_EQ(s()->getKnobX(), 155);
  EXPECT_EQ(listener.changes, 0);
  int w = 0, h = 0;
  EXPECT_TRUE(s()->computePreferredSize(w, h));
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 8);
}

TEST_F(FSliderTest, DragLeftOfTrackStopsAtStartOnce) {
  mouse(6, 57, false);  // grabs the knob 2 pixels right of its centre
  mouse(2, 37, true);
  EXPECT_EQ(s()->getKnobX(), 35);
  EXPECT_DOUBLE_EQ(s()->getValue(), 30);
  EXPECT_EQ(listener.changes, 1);
  mouse(2, -20, true);
  EXPECT_EQ(s()->getKnobX(), 5);
  EXPECT_DOUBLE_EQ(s()->getValue(), 0);
  EXPECT_EQ(listener.changes, 2);
  mouse(2, -40, true);  // already at the start: nothing
  EXPECT_EQ(listener.changes, 2);
  mouse(7, -40, false);
}

TEST_F(FSliderTest, EmptyRangeStaysHarmless) {
  s()->setMinimum(7);
  s()->setMaximum(7);
  s()->setValue(7);
  EXPECT_EQ(s()->getKnobX(), 0);
  mouse(2, 50, true);
  EXPECT_DOUBLE_EQ(s()->getValue(), 7);
}

}  // namespace
