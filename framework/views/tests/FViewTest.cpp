#include "framework/foundation/Framework.h"
#include "framework/services/CursorServer.h"
#include "framework/services/FResourceServer.h"
#include "framework/services/FViewServer.h"
#include "framework/testing/TemporaryHome.h"
#include "framework/views/FView.h"
#include "framework/views/FWorkspaceViewWindow.h"
#include "framework/views/Scheduler.h"
#include "framework/views/Tool.h"
#include "framework/views/tests/RecordingGraphicDriver.h"
#include "framework/views/tests/WorkspaceTestSupport.h"
#include "gldriver/Renderer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A renderer that counts its drawings and notes its destruction.
class CountingRenderer : public BasicRenderer {
public:
  // The flag belongs to the test, because it is read after the renderer has been deleted.
  explicit CountingRenderer(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
  ~CountingRenderer() override {
    if (m_destroyed) *m_destroyed = true;
  }
  bool drawInteractive() override {
    ++draws;
    return true;
  }
  void setDefaultConfig() override { ++configured; }
  int draws = 0;
  int configured = 0;

private:
  bool* m_destroyed;
};

// A view drawing on a driver the test owns, exposing the machine report.
class DriverView : public FView {
public:
  explicit DriverView(GraphicDriver* driver) : FView(nullptr) {
    ref();
    // The driver lives on the test's stack and is placed straight into the view, past the usual
    // way of creating one.
    m_graphicDriver = driver;
  }
  // Runs before FView's destructor, so the base class finds no driver and leaves the test's one
  // alone.
  ~DriverView() override { m_graphicDriver = nullptr; }
  using FView::displayGraphicDriverInfo;
};

}  // namespace

TEST(FViewTest, DestroyingAViewReleasesItsRendererWithoutDeletingIt) {
  bool destroyed = false;
  auto* renderer = new CountingRenderer(&destroyed);
  renderer->ref();
  auto* view = new FView(nullptr, renderer, nullptr);
  view->ref();
  EXPECT_EQ(renderer->getRefCount(), 2);
  // Setting the renderer the view already has gives it the pointer back to the view and must not
  // add a reference: the count is 1 once the view is gone.
  view->setRenderer(renderer);
  EXPECT_EQ(renderer->getView(), view);
  view->unref();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(renderer->getRefCount(), 1);
  // The renderer outlives the view here, so a pointer left in it would dangle.
  EXPECT_EQ(renderer->getView(), nullptr);
  renderer->unref();
  EXPECT_TRUE(destroyed);
}

TEST(FViewTest, SettingARendererHandsItTheViewAndItsDriver) {
  auto* first = new CountingRenderer;
  auto* view = new FView(nullptr, first, nullptr);
  view->ref();
  auto* second = new CountingRenderer;
  second->ref();
  view->setRenderer(second);
  EXPECT_EQ(second->getView(), view);
  EXPECT_EQ(second->getGraphicDriver(), view->getGraphicDriver());
  EXPECT_EQ(second->configured, 1);
  // One reference is the test's and one the view's; the count falls back to 1 when the view goes.
  EXPECT_EQ(second->getRefCount(), 2);
  view->unref();
  EXPECT_EQ(second->getRefCount(), 1);
  second->unref();
}

TEST(FViewTest, PaintWithoutACameraNeverCallsTheRenderer) {
  auto* renderer = new CountingRenderer;
  auto* view = new FView(nullptr, renderer, nullptr);
  view->ref();
  // The view gets a size, so the missing camera is the one reason left for not drawing.
  view->setSize(200, 100);
  view->paintImmediately();
  EXPECT_EQ(renderer->draws, 0);
  view->unref();
}

TEST(FViewTest, SelectionPaintsTheRenderersBorderOnlyInASplitLayoutOrAFreeView) {
  FViewServer::build(new WindowedViewManager);
  auto* renderer = new CountingRenderer;
  auto* view = new FView(nullptr, renderer, nullptr);
  view->ref();
  // Without the workspace's window, or in split-one, the flag stays as it was.
  view->setSelected(true);
  EXPECT_TRUE(view->isSelected());
  EXPECT_FALSE(renderer->isBorderPainted());
  auto* window = new FWorkspaceViewWindow(nullptr);
  window->ref();
  // The new window has registered itself as the workspace's window, but it starts in split-one, so
  // selection still paints no border.
  view->setSelected(true);
  EXPECT_FALSE(renderer->isBorderPainted());
  window->setSplitMode(FWorkspaceViewWindow::SPLIT_FOUR);
  view->setSelected(true);
  EXPECT_TRUE(renderer->isBorderPainted());
  view->setSelected(false);
  EXPECT_FALSE(renderer->isBorderPainted());
  window->setSplitMode(FWorkspaceViewWindow::SPLIT_ONE);
  // A free view shows its selection even in split-one, where other views do not.
  view->setFree(true);
  view->setSelected(true);
  EXPECT_TRUE(renderer->isBorderPainted());
  view->unref();
  window->unref();
  FViewServer::destroy();
  // Destroying the window must also clear the static pointer to it.
  EXPECT_EQ(FWorkspaceViewWindow::getWorkspaceViewWindow(), nullptr);
}

TEST(FViewTest, CheckBorderNeedsTheSplitModePreferenceAndTheFocus) {
  auto* view = new FView(nullptr);
  view->ref();
  view->setBorderPainted(FWindow::BORDER_TOP);
  view->checkBorder();
  EXPECT_TRUE(view->isBorderPainted(FWindow::BORDER_TOP));
  {
    // The preference holds until the closing brace. Before it, checkBorder() left the top border
    // alone; with split-four set, an unfocused view loses it.
    ScopedPreference mode("split-mode", "split-four");
    view->checkBorder();  // not focused
    EXPECT_TRUE(view->isBorderPainted(FWindow::BORDER_NONE));
  }
  view->unref();
}

TEST(FViewTest, StateBordersAreGreyOnEveryViewAndWhiteOnTheCurrentOne) {
  ScopedPreference mode("split-mode", "split-one");
  RecordingGraphicDriver driver;
  DriverView* view = new DriverView(&driver);
  FViewServer::build();
  FViewServer::setCurrentView(view);
  view->drawStateBorders();
  // In split-one there is nothing to tell apart, so the driver receives no call at all.
  EXPECT_TRUE(driver.calls.empty());
  mode.set("split-four");
  view->drawStateBorders();
  // rfind(text, 0) == 0 is a test for "starts with", so this counts the recorded calls that begin
  // with "state 64 2".
  auto lineDraws = [&] {
    return std::count_if(driver.calls.begin(), driver.calls.end(),
                         [](const std::string& c) { return c.rfind("state 64 2", 0) == 0; });
  };
  EXPECT_EQ(driver.calls.front(), "push 116");
  EXPECT_EQ(driver.calls.back(), "pop");
  // The current view draws four grey lines and four white ones; one more such call comes from the
  // surrounding frame.
  EXPECT_EQ(lineDraws(), 8 + 1);  // each line switches the light off, and so does the frame
  driver.calls.clear();
  FViewServer::setCurrentView(nullptr);
  view->drawStateBorders();
  // No longer current, the view draws just its four grey lines, plus the frame's call.
  EXPECT_EQ(lineDraws(), 4 + 1);
  FViewServer::destroy();
  view->unref();
}

TEST(FViewTest, TheMachineReportListsTheDriverAndTheScreen) {
  DRIVERINFO info;
  info.version = "2.1";
  info.vendor = "Mesa";
  info.colorBits = 24;
  info.cubeMap = 1;
  const std::vector<std::string> lines = FView::machineReportLines(info, 1, 2, 3, 4, 5);
  // The report has 25 + 22 = 47 lines, so index 45 is the last but one and back() is index 46.
  // Lines are checked by position, so inserting one in the report shifts the indexes below.
  ASSERT_EQ(lines.size(), 25u + 22u);
  EXPECT_EQ(lines.front(), "*** Machine Log ***\n");
  EXPECT_EQ(lines[12], "Internal Version\t: [2.1]\n");
  EXPECT_EQ(lines[13], "Vendor Manufacturer\t: [Mesa]\n");
  EXPECT_EQ(lines[17], "RGBA    bits\t: [24]\n");
  // The swap interval was not set in info, so its default reads as NO, while cubeMap = 1 reads as
  // YES.
  EXPECT_EQ(lines[24], "Swap Interval\t: [NO]\n");
  EXPECT_EQ(lines[45], "CubeMap \t: [YES]\n");
  EXPECT_EQ(lines.back(), "ScreenInfos \t: [X=1 Y=2 W=3 H=4 D=5]\n");
}

TEST(FViewTest, TheMachineReportIsWrittenOnlyInDebugModeForTheUserAlone) {
  TemporaryHome home;
  FResourceServer::setUserDirectory(home.root().string());
  const std::filesystem::path report = home.root() / "machine.txt";
  RecordingGraphicDriver driver;
  DriverView* view = new DriverView(&driver);
  // Debug mode is off here, so the call must not create the file.
  view->displayGraphicDriverInfo();
  EXPECT_FALSE(std::filesystem::exists(report));
  Framework::setDebugModeEnabled(true);
  {
    std::ofstream planted(report);
    planted << "an older report, readable by all";
  }
  // Opening an existing file for writing keeps its permissions. Starting from a file open to
  // everyone shows that the report ends up private even when one was there before.
  std::filesystem::permissions(report, std::filesystem::perms::all);
  view->displayGraphicDriverInfo();
  // Debug mode is shared by the process, so it is switched off right after the call, before an
  // assertion can leave the test.
  Framework::setDebugModeEnabled(false);
  std::ifstream in(report);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("*** Machine Log ***\n", 0), 0u);
  struct stat st {};
  ASSERT_EQ(::stat(report.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  view->unref();
  FResourceServer::setUserDirectory("");
}

TEST(FViewTest, TheBaseToolsFirstStepShowsTheArrowInTheWorkspaceWindow) {
  class StepBaseTool : public BaseTool {
  public:
    // The tool takes its own reference, which tool->unref() gives back at the end.
    explicit StepBaseTool(Scheduler* scheduler) : m_scheduler(scheduler) { ref(); }
    Scheduler* getScheduler() const override { return m_scheduler; }
    void start() { startTool(); }

  private:
    Scheduler* m_scheduler;
  };
  Scheduler scheduler;
  scheduler.addStep(0, "step-0");
  auto* window = new FWorkspaceViewWindow(nullptr);
  window->ref();
  // The wait cursor is set first, so that finding the arrow afterwards proves the step changed it.
  CursorServer::setStandardCursor(CursorServer::CURSOR_WAIT, window);
  auto* tool = new StepBaseTool(&scheduler);
  tool->start();
  EXPECT_EQ(CursorServer::getStandardCursorType(), CursorServer::CURSOR_ARROW);
  tool->unref();
  window->unref();
}

TEST(FViewTest, BecomingCurrentTwicePaintsAtMostOnce) {
  auto* view = new CountingView(nullptr);
  view->ref();
  view->setVisible(true);
  view->setCurrent(true);
  // The view is already current, so this call paints nothing and the count stays at 1.
  view->setCurrent(true);
  EXPECT_EQ(view->paints, 1);
  view->setCurrent(false);
  view->setVisible(false);
  view->setCurrent(true);
  // Losing and regaining the current state paints once more, even though the view has been hidden
  // meanwhile.
  EXPECT_EQ(view->paints, 2);
  view->unref();
}

#include "framework/views/CameraView.h"
#include "kernel/KCameraServer.h"

TEST(FViewCameraTest, ConfigureViewWithoutACameraChangesNothing) {
  auto* view = new FView(nullptr);
  view->ref();
  CameraView::enableSmoothMoving();
  view->configureView(KCamera::e_top);
  EXPECT_EQ(view->getCameraView(), nullptr);
  // The setting is static, so a call that finds no camera must leave it as it was for other views.
  EXPECT_TRUE(CameraView::isSmoothMovingEnabled());
  view->unref();
}

TEST(FViewCameraTest, StandardViewPointsSetModeLockAndViewPoint) {
  CameraView camera;
  auto* view = new FView(nullptr);
  view->ref();
  view->setSize(300, 200);
  view->setCameraView(&camera);
  // Attaching a camera passes it the size the view already has.
  EXPECT_EQ(camera.getViewportSize(), Vector2s(300, 200));
  CameraView::disableSmoothMoving();
  // One row per requested view point. The flat ones give an orthographic camera with rotation
  // locked; the perspective one, and an unknown value such as 42, give a free perspective camera.
  struct Case {
    KCamera::ViewPoint asked;
    KCamera::ViewPoint got;
    KCamera::ViewMode mode;
    bool locked;
  } const cases[] = {
      {KCamera::e_front, KCamera::e_front, KCamera::e_orthographic, true},
      {KCamera::e_left, KCamera::e_left, KCamera::e_orthographic, true},
      {KCamera::e_top, KCamera::e_top, KCamera::e_orthographic, true},
      {KCamera::e_bottom, KCamera::e_bottom, KCamera::e_orthographic, true},
      {KCamera::e_uv, KCamera::e_uv, KCamera::e_orthographic, true},
      {KCamera::e_perspectiveView, KCamera::e_perspectiveView, KCamera::e_perspective, false},
      {KCamera::ViewPoint(42), KCamera::e_perspectiveView, KCamera::e_perspective, false},
  };
  for (const Case& c : cases) {
    // The rows run on one camera, so each call must also undo the mode and lock of the row before.
    view->configureView(c.asked);
    EXPECT_EQ(camera.getViewpoint(), c.got) << int(c.asked);
    EXPECT_EQ(camera.getViewMode(), c.mode) << int(c.asked);
    EXPECT_EQ(camera.getLockRotate(), c.locked) << int(c.asked);
  }
  // The user's choice of smooth moves is kept.
  EXPECT_FALSE(CameraView::isSmoothMovingEnabled());
  // The camera counts as one container listener, and taking it away removes that listener again.
  EXPECT_EQ(view->getNumberOfContainerListeners(), 1);
  view->setCameraView(nullptr);
  EXPECT_EQ(view->getNumberOfContainerListeners(), 0);
  view->unref();
}

TEST(FViewCameraTest, BecomingCurrentMakesTheCameraCurrentAndPaintsOnce) {
  CameraView camera;
  auto* view = new CountingView(nullptr);
  view->ref();
  view->setCameraView(&camera);
  view->setVisible(true);
  view->setCurrent(true);
  view->setCurrent(true);
  EXPECT_EQ(KCameraServer::getCurrentCamera(), &camera);
  EXPECT_EQ(view->paints, 1);
  view->setCurrent(false);
  // The camera is a local of this test, so the server must not keep pointing at it once the view
  // stops being current.
  EXPECT_EQ(KCameraServer::getCurrentCamera(), nullptr);
  view->unref();
}

TEST(FViewCameraTest, PaintWithACameraDrawsThroughTheRendererOnlyWithASize) {
  RecordingGraphicDriver driver;
  DriverView* view = new DriverView(&driver);
  auto* renderer = new CountingRenderer;
  // The test takes no reference on the renderer, so the view's is the one that keeps it alive for
  // the checks below.
  view->setRenderer(renderer);
  EXPECT_EQ(renderer->getGraphicDriver(), &driver);
  CameraView camera;
  view->setCameraView(&camera);
  // There is a camera but no size yet, so the renderer is not called; after setSize() the same
  // call draws once.
  view->paintImmediately();
  EXPECT_EQ(renderer->draws, 0);
  view->setSize(120, 80);
  view->paintImmediately();
  EXPECT_EQ(renderer->draws, 1);
  // Without the camera the size alone is not enough, and the count stays at 1.
  view->setCameraView(nullptr);
  view->paintImmediately();
  EXPECT_EQ(renderer->draws, 1);
  view->unref();
}
