/*
 * Checks that text given to print3D(), directly or through the print-3d command, reaches the
 * driver unchanged and in the order clear, print, display. A driver expands the format it receives
 * and records the result, and a view lends that driver to the print code. The view must be made
 * current in FViewServer after the server is built, and is withdrawn before the server is
 * destroyed and the view released.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/services/FViewServer.h"
#include "framework/views/FView.h"
#include "framework/views/FViewManager.h"
#include "framework/views/Print3D.h"
#include "framework/views/tests/RecordingGraphicDriver.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cwchar>

namespace {

class PrintingDriver : public RecordingGraphicDriver {
public:
  void clear(int32_t mode) override { calls.push_back("clear " + std::to_string(mode)); }
  void display(bool swap) override { calls.push_back(swap ? "display swap" : "display"); }
  void print(float x, float y, float angle, float scale, float r, float, float, float a,
             const wchar_t* format, ...) override {
    wchar_t buffer[256];
    va_list args;
    va_start(args, format);
    // Expands the format with its arguments, so text passed as the format itself would have its
    // "%s" interpreted and the verbatim check would fail.
    vswprintf(buffer, 256, format, args);
    va_end(args);
    printed = buffer;
    calls.push_back("print " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " " +
                    std::to_string(int(angle)) + " " + std::to_string(int(scale)) + " " +
                    std::to_string(int(r)) + " " + std::to_string(int(a)));
  }
  // Hides the base's list of the same name. Calls logged by inherited methods go to that other
  // list, so the expected sequences hold only clear, print and display.
  std::vector<std::string> calls;
  std::wstring printed;
};

// A view drawing on a driver the test owns.
class PrintView : public FView {
public:
  explicit PrintView(GraphicDriver* driver) : FView(nullptr) {
    ref();
    m_graphicDriver = driver;
  }
  ~PrintView() override { m_graphicDriver = nullptr; }
};

}  // namespace

TEST(Print3DTest, APercentSignIsPrintedVerbatim) {
  PrintingDriver driver;
  PrintView* view = new PrintView(&driver);
  // With no server built and no current view there is nowhere to print, and the answer is false.
  EXPECT_FALSE(print3D("nothing", 1, 2, 1, 1, 1, 1));
  FViewServer::build();
  FViewServer::setCurrentView(view);
  EXPECT_TRUE(print3D("100% %s %n done", 10, 20, 1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(driver.printed, L"100% %s %n done");
  EXPECT_EQ(driver.calls,
            (std::vector<std::string>{"clear -1", "print 10 20 0 1 1 1", "display swap"}));
  FViewServer::setCurrentView(nullptr);
  FViewServer::destroy();
  view->unref();
}

TEST(Print3DTest, TheBuiltInPrintsIntoTheCurrentView) {
  PrintingDriver driver;
  PrintView* view = new PrintView(&driver);
  CommandManager::build();
  FViewServer::build();
  FViewServer::setCurrentView(view);
  CommandManager::eval("(print-3d \"50% (off)\" 3 4 1 0 0 1)", false);
  EXPECT_EQ(driver.printed, L"50% (off)");
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"clear -1", "print 3 4 0 1 1 1", "display swap"}));
  FViewServer::setCurrentView(nullptr);
  FViewServer::destroy();
  CommandManager::destroy();
  view->unref();
}
