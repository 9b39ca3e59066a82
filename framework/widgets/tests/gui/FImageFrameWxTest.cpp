/*
 * Shows picture frames, the splash screen and the about box among them, and checks their
 * placement, text and ways of closing. The fixture installs an image source with one blue picture,
 * so a frame finds its image by id and white text can be told from it by the red channel alone. A
 * frame is made, built and started; after events are pumped, its state is queried or its pixels
 * are read back from the screen. Timer, mouse click and Escape each have to hide it.
 */
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FTimer.h"
#include "framework/testing/EventPump.h"
#include "framework/widgets/FAbout.h"
#include "framework/widgets/FSplashScreen.h"
#include "framework/widgets/WidgetImages.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <climits>

namespace {

// One blue picture of 200 x 100 under the id "splash"; its record draws the same picture.
class SplashImageSource : public WidgetImageSource {
public:
  SplashImageSource() : m_image(200, 100) { m_image.SetRGB(wxRect(0, 0, 200, 100), 0, 0, 255); }
  wxImage* getImage(const wxString& id) const override {
    return id == "splash" ? const_cast<wxImage*>(&m_image) : nullptr;
  }
  BitmapInfo* getBitmapInfo(const wxString& id) const override {
    // The record is the image pointer under another type, and getRecordImage() casts it back. It
    // must not be read as a BitmapInfo.
    return id == "splash" ? reinterpret_cast<BitmapInfo*>(const_cast<wxImage*>(&m_image)) : nullptr;
  }
  wxImage* getRecordImage(BitmapInfo* record) const override { return reinterpret_cast<wxImage*>(record); }

private:
  wxImage m_image;
};

// What the window shows, read back from the screen.
wxImage readBack(wxWindow* window) {
  // Copies from the window's client area, so the window must be shown and painted before the call.
  const wxSize size = window->GetClientSize();
  wxClientDC dc(window);
  wxBitmap bitmap(size.x, size.y);
  {
    // The inner block ends the memory context, which releases the bitmap before it is converted.
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, size.x, size.y, &dc, 0, 0);
  }
  return bitmap.ConvertToImage();
}

class FImageFrameWxTest : public ::testing::Test {
protected:
  // install() returns the source it replaces, and TearDown puts that one back before m_source
  // dies. Frames local to a test body are gone by then.
  void SetUp() override { m_previous = WidgetImageSource::install(&m_source); }
  void TearDown() override { WidgetImageSource::install(m_previous); }

  SplashImageSource m_source;
  const WidgetImageSource* m_previous = nullptr;
};

// Owns one reference to the frame from construction on. Copying is deleted because two holders
// would release the same reference twice.
template <class F>
class HeldFrame {
public:
  HeldFrame(const wxString& id, int delay) : m_frame(new F(id, delay)) { m_frame->ref(); }
  ~HeldFrame() { reset(); }
  HeldFrame(const HeldFrame&) = delete;
  HeldFrame& operator=(const HeldFrame&) = delete;
  F* operator->() const { return m_frame; }
  F* get() const { return m_frame; }
  // Clears the pointer, so the destructor after an early reset() releases nothing. The frame must
  // not be reached through the holder afterwards.
  void reset() {
    if (m_frame) m_frame->unref();
    m_frame = nullptr;
  }

private:
  F* m_frame;
};

}  // namespace

TEST_F(FImageFrameWxTest, AParentlessFrameOnTopWithItsDefaults) {
  HeldFrame<FImageFrame> frame("splash", 5000);
  frame->build();
  wxWindow* peer = frame->getWxWindow();
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(peer->GetWindowStyleFlag(), 0x00208006);
  EXPECT_EQ(peer->GetParent(), nullptr);
  EXPECT_EQ(frame->getHorizontalTextPosition(), POSITION_RIGHT);
  EXPECT_EQ(frame->getVerticalTextPosition(), POSITION_BOTTOM);
  EXPECT_EQ(frame->getDelay(), 5000);
  EXPECT_FALSE(frame->getTimer()->isRepeats());
  EXPECT_TRUE(frame->isFocusable());
  EXPECT_TRUE(frame->isBorderPainted(FWindow::BORDER_RECT));
  int w = 0, h = 0;
  EXPECT_TRUE(frame->computePreferredSize(w, h));
  // The preferred size is exactly the picture's; the painted border adds nothing to it.
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 100);
}

TEST_F(FImageFrameWxTest, TextPositionsInTheFrame) {
  // Text keeps 30 pixels from the left, 5 from the right and 10 from top and bottom: right gives
  // 200 - 40 - 5 = 155, bottom 100 - 12 - 10 = 78, centre (200 - 40) / 2 = 80. In the last case
  // each position belongs to the other axis and yields 0.
  struct Case {
    Position horizontal, vertical;
    int x, y;
  };
  // Frame 200 x 100, text 40 x 12.
  const Case cases[] = {
      {POSITION_CENTER, POSITION_BOTTOM, 80, 78}, {POSITION_LEFT, POSITION_CENTER, 30, 44},
      {POSITION_RIGHT, POSITION_TOP, 155, 10},    {POSITION_TOP, POSITION_LEFT, 0, 0},
  };
  HeldFrame<FImageFrame> frame("splash", 100);
  for (const Case& c : cases) {
    frame->setHorizontalTextPosition(c.horizontal);
    frame->setVerticalTextPosition(c.vertical);
    int x = -1, y = -1;
    frame->textPosition(200, 100, 40, 12, x, y);
    EXPECT_EQ(x, c.x) << c.horizontal;
    EXPECT_EQ(y, c.y) << c.vertical;
  }
}

TEST_F(FImageFrameWxTest, WithoutItsImageTheFrameStaysHiddenAndGrabsNothing) {
  HeldFrame<FSplashScreen> frame("no-such-image", 100);
  frame->build();
  // start() with an unknown image must leave the frame as build() made it: hidden, without mouse
  // capture and without a running timer.
  frame->start(true);
  pumpEvents(100);
  EXPECT_FALSE(frame->getWxWindow()->IsShown());
  EXPECT_FALSE(frame->isMouseCaptured());
  EXPECT_FALSE(frame->getTimer()->isRunning());
}

TEST_F(FImageFrameWxTest, TheSplashTextStandsAtItsPlaceAndAClickHidesIt) {
  // The delay is far longer than the test, so the click and not the timer has to hide the frame.
  HeldFrame<FSplashScreen> splash("splash", 60000);
  EXPECT_EQ(FSplashScreen::getSplashScreen(), splash.get());
  splash->build();
  splash->setText("1.0");
  splash->setForegroundColor(Color(1, 1, 1, 1));
  splash->setHorizontalTextPosition(POSITION_LEFT);
  splash->setVerticalTextPosition(POSITION_BOTTOM);
  splash->start(true);
  pumpEvents(300);
  wxWindow* peer = splash->getWxWindow();
  ASSERT_TRUE(peer->IsShown());
  EXPECT_TRUE(splash->isMouseCaptured());
  EXPECT_TRUE(splash->getTimer()->isRunning());
  splash->repaint();
  pumpEvents(200);
  const wxImage shown = readBack(peer);
  ASSERT_EQ(shown.GetWidth(), 200);
  // With no text pixel found, left stays INT_MAX and bottom stays -1, and the range checks below
  // fail.
  int left = INT_MAX, bottom = -1;
  for (int y = 0; y < shown.GetHeight(); ++y)
    for (int x = 0; x < shown.GetWidth(); ++x)
      if (shown.GetRed(x, y) > 128) {
        left = std::min(left, x);
        bottom = std::max(bottom, y);
      }
  // Ink starts at x 30 (a glyph may bear a pixel in) and stays above the bottom 10 rows.
  EXPECT_GE(left, 30);
  EXPECT_LE(left, 32);
  EXPECT_LT(bottom, 100 - 10);
  // The lowest ink may lie in rows 84 to 89, which leaves up to 6 rows for the blank space under
  // the digits.
  EXPECT_GE(bottom, 100 - 10 - 6);
  EXPECT_EQ(shown.GetBlue(5, 5), 255);  // the picture, no drawn rectangle

  int sx = 100, sy = 50;
  splash->windowToScreen(sx, sy);
  wxUIActionSimulator sim;
  sim.MouseMove(sx, sy);
  pumpEvents(100);
  sim.MouseClick();
  pumpEvents(200, [&] { return !peer->IsShown(); });
  EXPECT_FALSE(peer->IsShown());
  EXPECT_FALSE(splash->isMouseCaptured());
  EXPECT_FALSE(splash->getTimer()->isRunning());
  // Ends the splash screen before the test does, so that the static pointer can be checked. The
  // peer pointer is not used past this point.
  splash.reset();
  EXPECT_EQ(FSplashScreen::getSplashScreen(), nullptr);
}

TEST_F(FImageFrameWxTest, TheTimerAndEscapeStopTheFrame) {
  HeldFrame<FAbout> about("splash", 150);
  EXPECT_EQ(FAbout::getAbout(), about.get());
  about->build();
  about->start(true);
  EXPECT_TRUE(about->getWxWindow()->IsShown());  // shown at once, before the timer can run
  pumpEvents(1000, [&] { return !about->getWxWindow()->IsShown(); });
  EXPECT_FALSE(about->getWxWindow()->IsShown());

  // The same frame starts again after its timer stopped it. Pumping for 100 stays under the delay
  // of 150, so it is still up when Escape arrives.
  about->start(false);
  pumpEvents(100);
  ASSERT_TRUE(about->getWxWindow()->IsShown());
  FKeyEvent escape(about.get());
  escape.setKeyEvent(1);
  escape.setKeyCode(27);
  // The key goes directly to the frame, which has to hide before the call returns.
  about->processKeyEvent(escape);
  EXPECT_FALSE(about->getWxWindow()->IsShown());
  about.reset();
  EXPECT_EQ(FAbout::getAbout(), nullptr);
}

TEST_F(FImageFrameWxTest, TheAboutTextIsDrawnAtTheTopCentreAtOnce) {
  HeldFrame<FAbout> about("splash", 60000);
  about->build();
  about->setForegroundColor(Color(1, 1, 1, 1));
  about->start(false);
  pumpEvents(200);
  // paint() draws without waiting for a paint event: the pixels are read back with no pump in
  // between. It also stores the text and sets both positions.
  about->paint(wxString("About"));
  EXPECT_EQ(about->getText(), "About");
  EXPECT_EQ(about->getHorizontalTextPosition(), POSITION_CENTER);
  EXPECT_EQ(about->getVerticalTextPosition(), POSITION_TOP);
  const wxImage shown = readBack(about->getWxWindow());
  int top = INT_MAX, left = INT_MAX, right = -1;
  // The two outer pixels on each side are left out, so a border drawn there is not taken for text.
  for (int y = 2; y < shown.GetHeight() - 2; ++y)
    for (int x = 2; x < shown.GetWidth() - 2; ++x)
      if (shown.GetRed(x, y) > 128) {
        top = std::min(top, y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GE(top, 10);
  EXPECT_LE(top, 16);
  // The ink's middle may be off by 3 from column 100, half the picture's width, since glyphs
  // rarely fill their cells evenly.
  EXPECT_LE(std::abs((left + right) / 2 - 100), 3);
  about->stop();
}
