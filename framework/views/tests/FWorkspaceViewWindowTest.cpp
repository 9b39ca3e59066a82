/*
 * Checks how the workspace window arranges views in its split modes and follows the split mode
 * preference. The views are listed by the view server, while the window and its two inner split
 * windows only show some of them, so a mode change shows, hides or moves existing views and has
 * new ones made only when there are too few. Tests change the mode, then compare the server's list
 * with the panes. The server must be built before the window, and a preference meant for the
 * constructor must be set before makeWindow.
 */
#include "framework/services/FViewServer.h"
#include "framework/views/FView.h"
#include "framework/views/FViewWindow.h"
#include "framework/views/FWorkspaceViewWindow.h"
#include "framework/widgets/FSplitWindowItem.h"
#include "framework/views/tests/WorkspaceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class FWorkspaceViewWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    manager = new WindowedViewManager;
    // The server gets a manager that records which views it creates and updates, and the tests
    // read those records.
    FViewServer::build(manager);
  }
  void TearDown() override {
    // The window is let go before the server whose views it shows is destroyed.
    if (window) window->unref();
    FViewServer::destroy();
  }

  // Making the window is kept apart from SetUp and from build, because the constructor already
  // reads the split mode. A test can so set the preference first and check the mode before any
  // view exists.
  FWorkspaceViewWindow* makeWindow() {
    window = new FWorkspaceViewWindow(nullptr);
    window->ref();
    return window;
  }
  std::vector<FView*> serverViews() const {
    std::vector<FView*> views;
    for (int i = 0; i < FViewServer::getNumberOfViews(); ++i) views.push_back(FViewServer::getView(i));
    return views;
  }
  // Lists only the views placed directly in this split window. An inner split window is not a view
  // window, so the cast gives null and it is skipped.
  static std::vector<FView*> panes(const FSplitWindow* split) {
    std::vector<FView*> views;
    for (int i = 0; i < split->getNumberOfWindows(); ++i)
      if (auto* w = dynamic_cast<FViewWindow*>(split->getWindow(i))) views.push_back(w->getView());
    return views;
  }

  WindowedViewManager* manager = nullptr;
  FWorkspaceViewWindow* window = nullptr;
};

}  // namespace

TEST_F(FWorkspaceViewWindowTest, BuildingInSplitOneMakesOnePerspectiveViewCurrentAndSelected) {
  makeWindow()->build();
  ASSERT_EQ(FViewServer::getNumberOfViews(), 1);
  FView* view = FViewServer::getView(0);
  EXPECT_EQ(FViewServer::getCurrentView(), view);
  EXPECT_EQ(FViewServer::getSelectedView(), view);
  EXPECT_EQ(window->getNumberOfWindows(), 1);
  // A single view takes the whole window, hence 100 percent.
  EXPECT_EQ(window->getSplitWindowItem(view->getViewWindow())->getWindowPercentage(), 100.0f);
  // Naming the base class calls its own version, whatever a derived class may override.
  EXPECT_TRUE(view->FContainer::isVisible());
  EXPECT_EQ(FWorkspaceViewWindow::getWorkspaceViewWindow(), window);
}

TEST_F(FWorkspaceViewWindowTest, SplitFourToOneShowsTheSelectedViewAndBackRestoresTheFour) {
  makeWindow()->build();
  window->setSplitMode(FWorkspaceViewWindow::SPLIT_FOUR);
  const std::vector<FView*> four = serverViews();
  ASSERT_EQ(four.size(), 4u);
  const std::vector<FView*> first = panes(window->getFirstInnerWindow());
  const std::vector<FView*> second = panes(window->getSecondInnerWindow());
  // The four views fill the first inner window and then the second, in the order of the server's
  // list.
  EXPECT_EQ(first, (std::vector<FView*>{four[0], four[1]}));
  EXPECT_EQ(second, (std::vector<FView*>{four[2], four[3]}));

  // The selected view is the one that stays when the window falls back to one pane, so a view
  // other than the first is chosen to tell the two apart.
  FViewServer::setSelectedView(four[2]);
  window->setSplitMode(FWorkspaceViewWindow::SPLIT_ONE);
  EXPECT_EQ(panes(window), std::vector<FView*>{four[2]});
  // The three other views are hidden, not removed, and the server's list keeps its order. That is
  // what lets the four return to their old places.
  EXPECT_EQ(serverViews(), four);
  for (FView* view : four) EXPECT_EQ(view->FContainer::isVisible(), view == four[2]);
  EXPECT_FALSE(window->getFirstInnerWindow()->FContainer::isVisible());

  window->setSplitMode(FWorkspaceViewWindow::SPLIT_FOUR);
  EXPECT_EQ(serverViews(), four);
  EXPECT_EQ(panes(window->getFirstInnerWindow()), first);
  EXPECT_EQ(panes(window->getSecondInnerWindow()), second);
  for (FView* view : four) EXPECT_TRUE(view->FContainer::isVisible());
  // Four creations in all: going to one view and back made no new ones.
  EXPECT_EQ(manager->created.size(), 4u);
}

TEST_F(FWorkspaceViewWindowTest, ThreeViewModesPlaceTheSelectedViewOnceAndMakeOnlyMissingViews) {
  makeWindow()->build();
  window->setSplitMode(FWorkspaceViewWindow::SPLIT_THREE_BOTTOM);
  const std::vector<FView*> three = serverViews();
  ASSERT_EQ(three.size(), 3u);
  // The first view sits directly in the window, and the other two share the second inner window.
  EXPECT_EQ(panes(window), std::vector<FView*>{three[0]});
  EXPECT_EQ(panes(window->getSecondInnerWindow()), (std::vector<FView*>{three[1], three[2]}));
  // The selected view takes the "chosen" place unless it is already shown.
  FViewServer::setSelectedView(three[2]);
  window->setSplitMode(FWorkspaceViewWindow::SPLIT_THREE_LEFT);
  EXPECT_EQ(panes(window->getFirstInnerWindow()), (std::vector<FView*>{three[0], three[2]}));
  EXPECT_EQ(panes(window), std::vector<FView*>{three[2]});
  // The second arrangement of three reuses the views of the first, so the number of creations
  // stays at three.
  EXPECT_EQ(manager->created.size(), 3u);
}

TEST_F(FWorkspaceViewWindowTest, SplitTwoVerticalTurnsTheSecondViewIntoAUVView) {
  makeWindow()->build();
  // The second view is made here as an ordinary one, so the next mode has to convert it and not
  // create it.
  window->setSplitMode(FWorkspaceViewWindow::SPLIT_TWO_HORIZONTAL);
  FView* second = FViewServer::getView(1);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->isUV());
  window->setSplitMode(FWorkspaceViewWindow::SPLIT_TWO_VERTICAL);
  EXPECT_TRUE(second->isUV());
  EXPECT_TRUE(second->getViewWindow()->isUV());
  // A single update shows that only the vertical mode converted a view; the horizontal mode asked
  // for none.
  ASSERT_EQ(manager->updated.size(), 1u);
  EXPECT_EQ(manager->updated[0], std::make_pair(second, 1));
  EXPECT_EQ(panes(window), (std::vector<FView*>{FViewServer::getView(0), second}));
}

TEST_F(FWorkspaceViewWindowTest, ANewSecondViewInSplitTwoVerticalIsMadeAsAUVView) {
  makeWindow()->build();
  window->setSplitMode(FWorkspaceViewWindow::SPLIT_TWO_VERTICAL);
  // Both creations are recorded: 0 for the first, ordinary view and 1 for the second, made as a UV
  // view from the start.
  EXPECT_EQ(manager->created, (std::vector<int>{0, 1}));
  EXPECT_TRUE(FViewServer::getView(1)->isUV());
}

TEST_F(FWorkspaceViewWindowTest, TheXMLDescriptionNamesTheOrientationAndNoViews) {
  makeWindow()->build();
  const char* expected[] = {"horizontal", "vertical"};
  int i = 0;
  for (auto mode : {FWorkspaceViewWindow::SPLIT_TWO_HORIZONTAL, FWorkspaceViewWindow::SPLIT_TWO_VERTICAL}) {
    window->setSplitMode(mode);
    // The macro evaluates its arguments once, so i moves on by one for each mode. Two views are
    // shown in both modes, yet the text has no entry for them.
    EXPECT_EQ(window->getXMLDescription(),
              wxString("<split-window id=\"workspace-view-window\" orientation=\"") + expected[i++] +
                  "\">\n</split-window>\n");
  }
}

TEST_F(FWorkspaceViewWindowTest, AViewOutsideTheSplitWindowHasAnEmptyPercentage) {
  makeWindow()->build();
  window->setSplitMode(FWorkspaceViewWindow::SPLIT_THREE_BOTTOM);
  FView* top = FViewServer::getView(0);
  FView* inner = FViewServer::getView(1);
  // The top view is a direct pane of the window and takes half of it. The inner view belongs to an
  // inner split window, so this window has no percentage for it and the attribute is left empty.
  EXPECT_TRUE(window->getViewXMLDescription(top, window).Contains("percentage=\"50.000000\""));
  EXPECT_TRUE(window->getViewXMLDescription(inner, window).EndsWith("percentage=\"\"/>\n"));
  EXPECT_TRUE(window->getViewXMLDescription(inner, window).StartsWith("<view view-point=\""));
  // A missing view or a missing window gives an empty text.
  EXPECT_EQ(window->getViewXMLDescription(nullptr, window), "");
  EXPECT_EQ(window->getViewXMLDescription(top, nullptr), "");
}

TEST_F(FWorkspaceViewWindowTest, OlderWordsCountOnlyWhenThePreferenceChanges) {
  ScopedPreference mode("split-mode", "split-left");
  makeWindow();
  // The constructor does not accept the older word and keeps the single view.
  EXPECT_EQ(window->getSplitMode(), FWorkspaceViewWindow::SPLIT_ONE);
  window->build();
  // The preference already holds the older word, so it takes another value first; setting the word
  // again is then a real change. The window follows without being called.
  mode.set("split-four");
  EXPECT_EQ(window->getSplitMode(), FWorkspaceViewWindow::SPLIT_FOUR);
  mode.set("split-left");
  EXPECT_EQ(window->getSplitMode(), FWorkspaceViewWindow::SPLIT_THREE_LEFT);
  mode.set("nonsense");
  // An unknown word leaves the mode as it was, and the preference keeps the word and is not set
  // back.
  EXPECT_EQ(window->getSplitMode(), FWorkspaceViewWindow::SPLIT_THREE_LEFT);
  EXPECT_EQ(mode.get()->getStringValue(), "nonsense");
}

TEST_F(FWorkspaceViewWindowTest, TheEightWordsSetTheModeAtConstruction) {
  ScopedPreference mode("split-mode", "split-three-right");
  EXPECT_EQ(makeWindow()->getSplitMode(), FWorkspaceViewWindow::SPLIT_THREE_RIGHT);
  const char* words[] = {"split-one",        "split-two-horizontal", "split-two-vertical",
                         "split-three-bottom", "split-three-left",   "split-three-right",
                         "split-three-top",    "split-four"};
  // The position in the array is the expected value of the mode, so the words must stay in the
  // order of the modes.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(FWorkspaceViewWindow::splitModeFromWord(words[i], false), i);
  // The second argument admits the older words: "split-vertical" then gives 2, the same as
  // "split-two-vertical", and -1 without it. Upper case is refused either way.
  EXPECT_EQ(FWorkspaceViewWindow::splitModeFromWord("split-vertical", true), 2);
  EXPECT_EQ(FWorkspaceViewWindow::splitModeFromWord("split-vertical", false), -1);
  EXPECT_EQ(FWorkspaceViewWindow::splitModeFromWord("SPLIT-FOUR", true), -1);
}

TEST_F(FWorkspaceViewWindowTest, APreferenceRemovedFromTheRegistryIsNoLongerFollowed) {
  {
    // The preference lives only in this block. The window reads it when constructed and outlasts
    // it.
    ScopedPreference mode("split-mode", "split-four");
    makeWindow();
  }
  window->build();
  // With the preference gone there is nothing to read, so the mode taken at construction stays.
  window->updateSplitModeFromPreference();
  EXPECT_EQ(window->getSplitMode(), FWorkspaceViewWindow::SPLIT_FOUR);
}

TEST_F(FWorkspaceViewWindowTest, NewViewsTakeTheirLayoutsViewPointsAndSplitTwoVerticalMakesAUVView) {
  makeWindow()->build();
  window->setSplitMode(FWorkspaceViewWindow::SPLIT_FOUR);
  const char* words[] = {"perspective", "top", "front", "right"};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(FWorkspaceViewWindow::getViewPointDescription(FViewServer::getView(i)), words[i]);
  FView* second = FViewServer::getView(1);
  // The second view is moved away from its top view point first, so the UV view point below can
  // only come from the change of mode.
  second->configureView(KCamera::e_perspectiveView);
  window->setSplitMode(FWorkspaceViewWindow::SPLIT_TWO_VERTICAL);
  EXPECT_EQ(second->getCameraView()->getViewpoint(), KCamera::e_uv);
  EXPECT_TRUE(second->isUV());
  EXPECT_EQ(window->getViewXMLDescription(second, window),
            "<view view-point=\"uv\" percentage=\"50.000000\"/>\n");
  // Without a view the description is empty.
  EXPECT_EQ(FWorkspaceViewWindow::getViewPointDescription(nullptr), "");
}
