// Input beyond the keyboard and the plain mouse in the running program: the wheel goes to the
// view under the pointer whichever view is current, and a six-axis device that is switched on
// but absent (no daemon where the tests run) leaves start-up and shut-down as they are.
#include "app/tests/gui/ProgramHarness.h"

#include <wx/image.h>
#include <wx/init.h>

#include <cstdlib>
#include <string>

using namespace ProgramHarness;

namespace {

class DeviceInputTest : public ProgramTest {};

bool samePicture(const wxImage& a, const wxImage& b) {
  return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
         std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

}  // namespace

// In the default layout of four views, a wheel notch over view 2 zooms view 2: its picture
// changes and the three other views show what they showed.
TEST_F(DeviceInputTest, WheelZoomsOnlyTheViewUnderThePointer) {
  wxInitializer toolkit;
  ASSERT_TRUE(display().isOpen()) << "no X display with the test extension at "
                                   << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)");
  writeUserPreferences(kPlainFloorPreferences);
  ASSERT_TRUE(start("")) << m_stderr;
  ScreenRect views[4];
  for (int i = 0; i < 4; ++i) {
    views[i] = viewPlace(i);
    ASSERT_GT(views[i].width, 50) << "view " << i << "\n" << m_stderr;
  }
  pointTo(views[2].x + views[2].width / 2, views[2].y + views[2].height / 2);
  ASSERT_TRUE(handled()) << m_stderr;
  wxImage before[4];
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(display().read(views[i], before[i])) << i;

  wheel(1);
  ASSERT_TRUE(handled()) << m_stderr;
  for (int i = 0; i < 4; ++i) {
    wxImage after;
    ASSERT_TRUE(display().read(views[i], after)) << i;
    EXPECT_EQ(samePicture(before[i], after), i != 2) << "view " << i;
  }

  EXPECT_TRUE(command("framework 'quit\n"));
  EXPECT_EQ(finish(), 0) << m_stderr;
  EXPECT_EQ(m_stderr.find("Sanitizer"), std::string::npos) << m_stderr;
}

// "use-space-mouse" on and no daemon: no device, the toolkit's own loop, a clean end.
TEST_F(DeviceInputTest, SixAxisDeviceSwitchedOnButAbsentChangesNothing) {
  writeUserPreferences("(quote (auto-save-pref #t))\n(quote (use-space-mouse #t))\n");
  EXPECT_EQ(run("framework 'quit\n"), 0) << m_stderr;
  EXPECT_EQ(m_stderr.find("Sanitizer"), std::string::npos) << m_stderr;
}
