// A key the user bound in their own shortcut file runs its command when pressed in the running
// program: real key presses through the window system, the command's effect read from the
// program's messages.
#include "app/tests/gui/ProgramHarness.h"

#include <cstdlib>
#include <string>

using namespace ProgramHarness;

namespace {

class ShortCutKeyTest : public ProgramTest {};

}  // namespace

TEST_F(ShortCutKeyTest, AUserBindingStartsTheScriptTool) {
  ASSERT_TRUE(display().isOpen()) << "no X display with the test extension at "
                                   << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)");
  writeUserPreferences("(quote (auto-save-pref #t))\n");
  writeAll(m_root / "home" / ".local/share" / "Brevant 3D" / "Quadrel 2" / "shortCuts.xml",
           "<root>\n<shortCut commandId=\"script-tool\" modifiers=\"CmdShift\" key=\"F5\"/>\n"
           "</root>");
  ASSERT_TRUE(start("")) << m_stderr;
  const ScreenRect view = viewZero();
  pointTo(view.x + view.width / 2, view.y + view.height / 2);
  ASSERT_TRUE(handled()) << m_stderr;
  EXPECT_EQ(count(m_stderr, "script-tool-step-0"), 0) << m_stderr;

  display().key("Control_L", true);
  display().key("Shift_L", true);
  display().key("F5", true);
  display().key("F5", false);
  display().key("Shift_L", false);
  display().key("Control_L", false);
  ASSERT_TRUE(handled()) << m_stderr;
  EXPECT_GE(count(m_stderr, "script-tool-step-0"), 1) << m_stderr;

  EXPECT_TRUE(command("framework 'quit\n"));
  EXPECT_EQ(finish(), 0) << m_stderr;
  EXPECT_EQ(m_stderr.find("Sanitizer"), std::string::npos) << m_stderr;
}
