// A primitive tool driven as a user drives it: the command starts the sphere tool, real clicks
// and a key over view 0 give its origin, its radius and one more row, and the user's undo takes
// the sphere away; the scene is read through the test aid's summary and the view from the screen.
#include "app/tests/gui/ProgramHarness.h"

#include <wx/image.h>
#include <wx/init.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace ProgramHarness;

namespace {

struct ObjectSummary {
  std::string kind;
  int points = 0;
  int faces = 0;
  double box[6] = {0, 0, 0, 0, 0, 0};
};

// The last summary line of object 0 in the program's standard error; false without one.
bool lastObject(const std::string& text, ObjectSummary& out) {
  const std::string marker = "Quadrel test: object 0 ";
  const size_t at = text.rfind(marker);
  if (at == std::string::npos) return false;
  char kind[32] = {};
  const int read = std::sscanf(text.c_str() + at + marker.size(), "%31s %d points %d faces box %lf %lf %lf %lf %lf %lf",
                               kind, &out.points, &out.faces, &out.box[0], &out.box[1], &out.box[2], &out.box[3],
                               &out.box[4], &out.box[5]);
  out.kind = kind;
  return read == 9;
}

// The number of objects the last summary counted; -1 without one.
int lastObjectCount(const std::string& text) {
  const size_t at = text.rfind(" objects\n");
  if (at == std::string::npos) return -1;
  const size_t start = text.rfind("Quadrel test: ", at);
  return start == std::string::npos ? -1 : std::atoi(text.c_str() + start + 14);
}

class PrimitiveToolProgramTest : public SingleViewProgramTest {
protected:
  void click(int x, int y) {
    pointTo(x, y);
    display().button(1, true);
    display().button(1, false);
    EXPECT_TRUE(handled()) << m_stderr;
  }
};

}  // namespace

TEST_F(PrimitiveToolProgramTest, TheSphereToolBuildsOneSphereFromRealInputAndTheUndoRemovesIt) {
  wxInitializer toolkit;
  ASSERT_TRUE(display().isOpen()) << "no X display with the test extension at "
                                   << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)");
  ASSERT_TRUE(start("")) << m_stderr;
  const ScreenRect view = viewZero();
  ASSERT_GT(view.width, 100) << m_stderr;
  const int cx = view.x + view.width / 2;
  const int cy = view.y + view.height / 2;
  pointTo(cx, cy);
  const wxImage floor = screen();

  ASSERT_TRUE(command("sphere-tool\n")) << m_stderr;
  click(cx - 40, cy + 30);
  pointTo(cx + 20, cy + 30);
  ASSERT_TRUE(handled()) << m_stderr;
  click(cx + 20, cy + 30);
  display().key("KP_Add", true);
  display().key("KP_Add", false);
  ASSERT_TRUE(handled()) << m_stderr;
  // Elsewhere: a second click on the same spot would be a double click.
  click(cx + 80, cy - 50);

  ASSERT_TRUE(command("test-scene-summary\n")) << m_stderr;
  EXPECT_EQ(lastObjectCount(m_stderr), 1) << m_stderr;
  ObjectSummary sphere;
  ASSERT_TRUE(lastObject(m_stderr, sphere)) << m_stderr;
  EXPECT_EQ(sphere.kind, "face-set");
  // 10 rows on 18 meridians, each pole one point.
  EXPECT_EQ(sphere.points, 146);
  // The box of a sphere: as deep as it is tall (its rings miss the equator by little).
  const double height = sphere.box[4] - sphere.box[1];
  EXPECT_GT(height, 0.0);
  for (int axis : {0, 2}) EXPECT_NEAR(sphere.box[3 + axis] - sphere.box[axis], height, 0.05 * height) << axis;
  const wxImage drawn = screen();
  EXPECT_GT(differingPixels(floor, drawn), 100) << "the sphere is not drawn";

  ASSERT_TRUE(command("undo\ntest-scene-summary\n")) << m_stderr;
  EXPECT_EQ(lastObjectCount(m_stderr), 0) << m_stderr;
  EXPECT_EQ(differingPixels(floor, screen()), 0) << "the undo left the view changed";

  // The document changed: saved, so that quitting asks nothing.
  EXPECT_TRUE(command("workspace-manager 'save-as \"" + (m_root / "sphere.qdl").string() + "\"\n"));
  EXPECT_TRUE(command("framework 'quit\n"));
  EXPECT_EQ(finish(), 0) << m_stderr;
  EXPECT_EQ(m_stderr.find("Sanitizer"), std::string::npos) << m_stderr;
}
