// The program answers camera navigation as a user does it: real input through the window system
// over view 0, and the screen read back without anything else asking the view to draw (no resize,
// no exposure): what the screen shows after each gesture is what the navigation itself drew.
#include "app/tests/gui/ProgramHarness.h"

#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace ProgramHarness;

namespace {

// The typical width of a grid cell on screen: along each row, the distances between the
// centres of successive runs of grid pixels (the lines the row crosses), their median. 0 when
// no row crosses two lines.
double gridSpacing(const wxImage& image) {
  std::vector<double> gaps;
  for (int y = 0; y < image.GetHeight(); ++y) {
    double last = -1.0;
    for (int x = 0; x < image.GetWidth();) {
      if (!isGridColour(image, x, y)) {
        ++x;
        continue;
      }
      const int first = x;
      while (x < image.GetWidth() && isGridColour(image, x, y)) ++x;
      const double centre = (first + x - 1) / 2.0;
      if (last >= 0.0) gaps.push_back(centre - last);
      last = centre;
    }
  }
  if (gaps.empty()) return 0.0;
  std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
  return gaps[gaps.size() / 2];
}

class ViewNavigationTest : public SingleViewProgramTest {};

// One gesture of the camera: the mouse button dragged with the modifier held, or wheel notches.
struct Gesture {
  const char* name;
  int button;
  const char* modifier;
  int dx, dy;
};

}  // namespace

// Each gesture over view 0 moves the camera, and the view shows the new picture at once. A wheel
// notch forward zooms in: the floor's grid cells grow.
TEST_F(ViewNavigationTest, GesturesRedrawViewZero) {
  wxInitializer toolkit;
  ASSERT_TRUE(display().isOpen()) << "no X display with the test extension at "
                                   << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)");
  ASSERT_TRUE(start("")) << m_stderr;
  const ScreenRect view = viewZero();
  ASSERT_GT(view.width, 100) << m_stderr;
  ASSERT_GT(view.height, 100) << m_stderr;
  const int cx = view.x + view.width / 2;
  const int cy = view.y + view.height / 2;
  const int changed = view.width * view.height / 100;
  // The pointer enters the view: it becomes the current view.
  pointTo(cx, cy);
  wxImage before = screen();
  ASSERT_GT(countColour(before, kGridColour[0], kGridColour[1], kGridColour[2]), 200);

  // Wheel: forward, towards the user's screen, is button 4.
  const double spacing = gridSpacing(before);
  wheel(1);
  wxImage after = screen();
  EXPECT_GT(differingPixels(before, after), changed)
      << "the wheel left the picture as it was";
  EXPECT_GT(gridSpacing(after), spacing * 1.05) << "a wheel notch forward zooms in";
  before = after;

  const Gesture gestures[] = {
      {"Alt + left drag rotates", 1, "Alt_L", 60, 0},
      {"Alt + right drag pans", 3, "Alt_L", 40, 30},
      {"middle drag pans", 2, nullptr, -40, -30},
      {"Alt + middle drag zooms", 2, "Alt_L", 0, -40},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.name);
    drag(g.button, g.modifier, cx, cy, g.dx, g.dy);
    after = screen();
    EXPECT_GT(differingPixels(before, after), changed)
        << "the picture did not change";
    before = after;
  }

  EXPECT_TRUE(command("framework 'quit\n"));
  EXPECT_EQ(finish(), 0) << m_stderr;
  EXPECT_EQ(m_stderr.find("Sanitizer"), std::string::npos) << m_stderr;
}
