/*
 * Tests how a frame ties its placement to stored preferences, how it arranges menu bar and
 * content, and what it does without a native window. A named frame writes its position, size and
 * visibility to parameters whose keys start with its id, and reads them back only through the
 * update methods. Frames with the same id share those parameters, and the registry outlives a
 * single test, so the fixture removes them afterwards.
 */
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/widgets/FBorderLayout.h"
#include "framework/widgets/FDockableFrame.h"
#include "framework/widgets/FFrame.h"
#include "framework/widgets/FMenu.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A frame whose window-system calls are recorded (frames are the main frame of the program,
// whose operations stay virtual for it).
class RecordingFrame : public FFrame {
public:
  explicit RecordingFrame(FWindow* parent, const wxString& id = "test-frame") : FFrame(parent, id) {}
  // Records the call and then passes it on, so the frame's stored state still changes as it would
  // without the recording.
  void setExtendedState(ExtendedState state) override {
    states.push_back(state);
    FFrame::setExtendedState(state);
  }
  void setFullScreen(bool on) override {
    fullScreens.push_back(on);
    FFrame::setFullScreen(on);
  }
  std::vector<int> states;
  std::vector<bool> fullScreens;
};

class FixedLeaf : public FContainer {
public:
  // The size is set as the user's preferred size, so it is what the surrounding layouts see when
  // the frame is fitted.
  FixedLeaf(int w, int h) { setPreferredSize(w, h); }
};

Vector3f vectorOf(const Param* p) { return p->getV3fValue(); }
Vector3f defaultOf(Param* p) { return p->getDefaultValue().getV3fValue(); }

void expectVector(const Vector3f& v, float x, float y) {
  EXPECT_FLOAT_EQ(v.x(), x);
  EXPECT_FLOAT_EQ(v.y(), y);
  EXPECT_FLOAT_EQ(v.z(), 0);
}

class FFrameTest : public ::testing::Test {
protected:
  // Runs after the test body's locals are gone, so the frames have been released before their
  // parameters are deleted. Leftover parameters would carry values and defaults into the next test
  // that uses the same id.
  void TearDown() override {
    FWorkspaceServer::setMainFrame(nullptr);
    for (const char* key : {"test-frame-position", "test-frame-size", "test-frame-visible"})
      if (Param* p = Preferences::find(key)) {
        // The entry leaves the registry before the object is deleted, so a lookup cannot return a
        // dangling pointer.
        Preferences::remove(key);
        delete p;
      }
  }
};

}  // namespace

TEST_F(FFrameTest, ANamedFrameRegistersThreeHiddenPreferencesThatFramesOfItsIdShare) {
  HeldWindow<RecordingFrame> first;
  Param* position = Preferences::find("test-frame-position");
  Param* size = Preferences::find("test-frame-size");
  Param* visible = Preferences::find("test-frame-visible");
  ASSERT_NE(position, nullptr);
  ASSERT_NE(size, nullptr);
  ASSERT_NE(visible, nullptr);
  EXPECT_EQ(first->getPositionPreference(), position);
  EXPECT_EQ(first->getSizePreference(), size);
  EXPECT_EQ(first->getVisiblePreference(), visible);
  for (Param* p : {position, size, visible}) {
    EXPECT_EQ(p->getGroup(), "hidden-group");
    EXPECT_EQ(p->getHelp(), "params-no-help");
    EXPECT_EQ(p->getState(), 2);
  }
  EXPECT_EQ(position->getType(), Param::e_v3f);
  EXPECT_EQ(visible->getType(), Param::e_bool);
  // The same id finds the registered parameters instead of creating new ones, so both frames write
  // to one set.
  HeldWindow<RecordingFrame> second;
  EXPECT_EQ(second->getPositionPreference(), position);
  EXPECT_EQ(second->getSizePreference(), size);
  EXPECT_EQ(Preferences::find("test-frame-position"), position);
}

TEST_F(FFrameTest, AnUnnamedFrameHasNoPreferences) {
  const int before = Preferences::getNumOfPreferences();
  // The empty id means no parameters are made, and the placement calls below must then work with
  // null preferences. The frame is built directly, so its reference is taken here and given back
  // by hand at the end.
  auto* unnamed = new FFrame(nullptr, wxString());
  unnamed->ref();
  EXPECT_EQ(unnamed->getPositionPreference(), nullptr);
  unnamed->setPosition(5, 6);
  unnamed->setVisible(true);
  unnamed->updatePositionFromPreference();
  EXPECT_EQ(unnamed->getXPosition(), 5);
  EXPECT_EQ(Preferences::getNumOfPreferences(), before);
  unnamed->unref();
}

TEST_F(FFrameTest, TheFirstPlacementAlsoSetsTheDefault) {
  HeldWindow<RecordingFrame> frame;
  Param* position = frame->getPositionPreference();
  // The first placement fills both the value and the default; the later move to 250 changes the
  // value alone, so the default stays at 200.
  frame->setPosition(200, 100);
  expectVector(vectorOf(position), 200, 100);
  expectVector(defaultOf(position), 200, 100);
  frame->setPosition(250, 100);
  expectVector(vectorOf(position), 250, 100);
  expectVector(defaultOf(position), 200, 100);
  frame->setSize(640, 480);
  expectVector(vectorOf(frame->getSizePreference()), 640, 480);
  expectVector(defaultOf(frame->getSizePreference()), 640, 480);
  frame->setVisible(true);
  EXPECT_TRUE(frame->getVisiblePreference()->getBoolValue());
  frame->setVisible(false);
  EXPECT_FALSE(frame->getVisiblePreference()->getBoolValue());
}

TEST_F(FFrameTest, TheFrameNeverReadsItsPreferencesItself) {
  HeldWindow<RecordingFrame> frame;
  // Writing to the parameters from outside does not move the frame, as the zero position below
  // shows; that takes the explicit update calls.
  frame->getPositionPreference()->setV3fValue(Vector3f(30.9f, -12.7f, 4), nullptr);
  frame->getSizePreference()->setV3fValue(Vector3f(300, 200, 0), nullptr);
  frame->getVisiblePreference()->setBoolValue(true, nullptr);
  EXPECT_EQ(frame->getXPosition(), 0);
  frame->updatePositionFromPreference();
  frame->updateSizeFromPreference();
  frame->updateVisibleFromPreference();
  // Fractions are cut toward zero, so 30.9 gives 30 and -12.7 gives -12, where rounding down would
  // give -13.
  EXPECT_EQ(frame->getXPosition(), 30);
  EXPECT_EQ(frame->getYPosition(), -12);
  EXPECT_EQ(frame->getWidth(), 300);
  EXPECT_EQ(frame->getHeight(), 200);
  // The qualified call bypasses any override and reads the flag kept by the container itself.
  EXPECT_TRUE(frame->FContainer::isVisible());
  // The window-level operations ran: nothing was written back.
  expectVector(defaultOf(frame->getPositionPreference()), 0, 0);
}

TEST_F(FFrameTest, APreferenceThatIsNotAnIntLeavesTheFrameInPlace) {
  // None of these fits an int, and converting such a float is undefined in C++. The last is 2^31,
  // one above the largest 32-bit int; that largest value has no exact float and rounds to 2^31, so
  // an upper bound test must exclude equality.
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), 3.0e9f, -3.0e9f, 2147483648.0f};
  for (float value : bad) {
    HeldWindow<RecordingFrame> frame;
    // The passes share one set of parameters, since cleanup waits for the end of the test. Placing
    // the frame first overwrites what the previous pass stored.
    frame->setPosition(10, 20);
    frame->setSize(30, 40);
    // One bad component rejects the whole vector: y stays 20 although 5 is valid, and the width
    // stays 30 although 50 is valid.
    frame->getPositionPreference()->setV3fValue(Vector3f(value, 5, 0), nullptr);
    frame->getSizePreference()->setV3fValue(Vector3f(50, value, 0), nullptr);
    frame->updatePositionFromPreference();
    frame->updateSizeFromPreference();
    EXPECT_EQ(frame->getXPosition(), 10) << value;
    EXPECT_EQ(frame->getYPosition(), 20) << value;
    EXPECT_EQ(frame->getWidth(), 30) << value;
    EXPECT_EQ(frame->getHeight(), 40) << value;
  }
  HeldWindow<RecordingFrame> frame;
  frame->setSize(30, 40);
  // A negative size fits an int but is refused as well.
  frame->getSizePreference()->setV3fValue(Vector3f(-5, 10, 0), nullptr);
  frame->updateSizeFromPreference();
  EXPECT_EQ(frame->getWidth(), 30);
}

TEST_F(FFrameTest, TheContentLayoutSitsUnderTheMenuBar) {
  HeldWindow<RecordingFrame> frame;
  FBorderLayout* root = dynamic_cast<FBorderLayout*>(frame->getLayout2());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getContainer(FBorderLayout::BORDER_NORTH), frame->getMenuBarLayout());
  EXPECT_EQ(root->getContainer(FBorderLayout::BORDER_CENTER), frame->getContentLayout());
  HeldWindow<FMenuBar> bar(frame.get());
  // One empty title of 100 x 20.
  auto* menu = new FMenu(bar.get());
  // With no title text the margins alone make the size: 50 + 50 wide and 10 + 10 high.
  menu->setMargin(10, 50, 10, 50);
  bar->addMenu(menu, -1);
  frame->setMenuBar(bar.get());
  EXPECT_EQ(frame->getMenuBarLayout()->getContainer(FBorderLayout::BORDER_SOUTH), bar.get());
  // Clearing the menu bar resets the getter but leaves the bar in its layout cell, so it still
  // takes up room when the frame is fitted below.
  frame->setMenuBar(nullptr);
  EXPECT_EQ(frame->getMenuBar(), nullptr);
  EXPECT_EQ(frame->getMenuBarLayout()->getContainer(FBorderLayout::BORDER_SOUTH), bar.get());
  auto* content = new FixedLeaf(300, 200);
  frame->getContentLayout()->addContainer(content, FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
  frame->fit();
  // The width is the larger of content and bar, 300 against 100; the height is their sum, 200 +
  // 20, which puts the content at y = 20.
  EXPECT_EQ(frame->getWidth(), 300);
  EXPECT_EQ(frame->getHeight(), 220);
  EXPECT_EQ(content->getYPosition(), 20);
  EXPECT_EQ(content->getHeight(), 200);
}

TEST_F(FFrameTest, WithoutAPeerTheStateIsOnlyStored) {
  HeldWindow<RecordingFrame> frame;
  // Negative values that no real size could produce show whether getSize wrote to its arguments.
  int w = -3;
  int h = -4;
  frame->setSize(50, 60);
  frame->getSize(w, h);  // no peer: untouched
  EXPECT_EQ(w, -3);
  EXPECT_EQ(h, -4);
  frame->setExtendedState(FFrame::MAXIMIZED);
  EXPECT_EQ(frame->getExtendedState(), FFrame::MAXIMIZED);
  frame->setFullScreen(true);
  EXPECT_TRUE(frame->isFullScreen());
  frame->setTitle("Title");
  EXPECT_EQ(frame->getTitle(), "Title");
  EXPECT_EQ(frame->getDefaultCloseOperation(), FFrame::EXIT_ON_CLOSE);
  EXPECT_TRUE(frame->isDecorated());
  EXPECT_TRUE(frame->isResizable());
}

TEST_F(FFrameTest, TheIconizeBuiltInGivesTheMainFrameStateOne) {
  // With no main frame registered, both built-ins report false instead of failing.
  EXPECT_FALSE(FFrame::iconizeMainFrame());
  EXPECT_FALSE(FFrame::setMainFrameFullScreen(true));
  HeldWindow<RecordingFrame> frame;
  FWorkspaceServer::setMainFrame(frame.get());
  EXPECT_TRUE(FFrame::iconizeMainFrame());
  // The static call reaches the recording override because it goes through the virtual method of
  // the registered frame.
  EXPECT_EQ(frame->states, (std::vector<int>{1}));
  EXPECT_TRUE(FFrame::setMainFrameFullScreen(true));
  EXPECT_TRUE(FFrame::setMainFrameFullScreen(false));
  EXPECT_EQ(frame->fullScreens, (std::vector<bool>{true, false}));
}

TEST_F(FFrameTest, KeyPressesReachTheFramesListeners) {
  HeldWindow<RecordingFrame> frame;
  RecordingWindowListener listener;
  frame->addKeyListener(&listener);
  FKeyEvent key(frame.get());
  key.setKeyEvent(1);
  frame->processKeyEvent(key);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"keyPressed"}));
}

// The frame here has an empty id and so registers no parameters, which is why the cleanup fixture
// is not needed.
TEST(FDockableFrameTest, TheDockableWindowFillsTheContent) {
  struct Dockable : FDockableFrame {
    explicit Dockable(FWindow* parent) : FDockableFrame(parent, wxString()) {}
  };
  HeldWindow<Dockable> frame;
  HeldWindow<> window;
  // Setting the window both makes the frame its parent and places it in the centre of the content
  // layout.
  frame->setDockableWindow(window.get());
  EXPECT_EQ(frame->getDockableWindow(), window.get());
  EXPECT_EQ(window->getParent(), frame.get());
  EXPECT_EQ(frame->getContentLayout()->getContainer(FBorderLayout::BORDER_CENTER), window.get());
  frame->setDockableWindow(nullptr);
  EXPECT_EQ(frame->getDockableWindow(), nullptr);
}
