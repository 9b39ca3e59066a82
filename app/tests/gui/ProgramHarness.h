#pragma once

// Runs the built program as a user would, for the program's own tests: from a fresh folder
// holding its home and XDG folders, with the test aid's script (QUADREL_TEST_SCRIPT, see
// app/QuadrelTestAid.h), either to its end or in the background while the test drives it with
// real input through the window system (XTest) and reads the screen back.
#include <gtest/gtest.h>

#include <wx/image.h>

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Xlib's display connection (Display).
struct _XDisplay;

namespace ProgramHarness {

// The whole content of a file; empty when it cannot be read.
std::string readAll(const std::filesystem::path& path);
void writeAll(const std::filesystem::path& path, const std::string& text);
// How many times what occurs in text.
int count(const std::string& text, const std::string& what);
// A PNG file as an image (the toolkit's image handlers are set up on first use).
bool loadPng(const std::filesystem::path& path, wxImage& image);
// Pixels of an image with exactly the colour.
int countColour(const wxImage& image, unsigned char r, unsigned char g, unsigned char b);
// Pixels whose colour differs between two pictures; -1 when their sizes differ.
int differingPixels(const wxImage& a, const wxImage& b);

// User preferences for reading a view back: no antialiasing, fog or wall grids, auto-save on,
// the background grey kBackground and a floor grid in kGridColour, which nothing else uses.
inline const char* const kPlainFloorPreferences =
    "(quote (renderer-antialias #f))\n"
    "(quote (renderer-fog #f))\n"
    "(quote (left-grid-visible #f))\n"
    "(quote (right-grid-visible #f))\n"
    "(quote (auto-save-pref #t))\n"
    "(quote (view3D-background-colour #3(0.2 0.2 0.2)))\n"
    "(quote (floor-grid-color #3(0.8 0.4 0.6)))\n";
constexpr unsigned char kBackground = 51;  // 0.2
constexpr unsigned char kGridColour[3] = {204, 102, 153};  // (0.8, 0.4, 0.6)
bool isGridColour(const wxImage& image, int x, int y);

// Where the test aid says view 0 lies on the screen ("view 0 lies at x y, w x h").
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Real input and the screen of the X display the program runs on ($DISPLAY), through the
// window system's test extension: the events reach the program as a user's would.
class XDisplay {
public:
  XDisplay();
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  bool isOpen() const { return m_display != nullptr; }
  void moveTo(int x, int y);
  // Mouse button 1 left, 2 middle, 3 right; 4 and 5 are the wheel's notches forward and back.
  void button(int number, bool down);
  // A key by its X name ("Alt_L", "Shift_L", "Control_L", ...).
  void key(const char* name, bool down);
  // The screen's pixels in the rectangle; false when it does not lie whole on the screen.
  bool read(const ScreenRect& rect, wxImage& image);
  // The titles (UTF-8) of the windows shown at the top of the screen's window tree, where the
  // program's frames sit without a window manager.
  std::vector<std::string> topLevelTitles();

private:
  ::_XDisplay* m_display = nullptr;
};

// A fresh folder with the program's home in it; the program's preference file beside the
// executable is put back as it was afterwards, since a run saves into it.
class ProgramTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // The user's preference file, read after the program's own; entries are "(quote (key value))"
  // lines.
  void writeUserPreferences(const std::string& entries);

  // Runs the program with the script and the arguments after its path to its end: its exit
  // code, or -1 when it did not exit normally. Its standard error is in m_stderr.
  int run(const std::string& script, const std::vector<std::string>& arguments = {});

  // Starts the program with the script (and the arguments) and waits until the script has run (view 0 is on screen
  // then); false, with the reason in a test failure, when it did not within the time limit.
  bool start(const std::string& script, const std::vector<std::string>& arguments = {});
  // Hands the running program more commands, once it has handled the input sent before them,
  // and waits until they ran and what they drew is on screen.
  bool command(const std::string& commands);
  // Waits until the running program has handled the input sent so far and what it drew is on
  // screen.
  bool handled() { return command(""); }
  // Waits for the started program to end: its exit code, or -1 (also when it had to be killed).
  int finish();
  // Where the running program's view 0 lies on the screen (from the aid's report).
  ScreenRect viewZero() const { return viewPlace(0); }
  // Where view index lies on the screen; all 0 when the aid did not report it.
  ScreenRect viewPlace(int index) const;

  // Input as a user gives it, each event handled before the next: the program reads the keys
  // and buttons held from the live state, so a held key counts only while it is held.
  XDisplay& display() { return m_display; }
  void pointTo(int x, int y);
  // The button dragged from (x, y) by (dx, dy) in steps, with the modifier key held (none when
  // null).
  void drag(int button, const char* modifier, int x, int y, int dx, int dy, int steps = 6);
  // Wheel notches, forward (positive) or back.
  void wheel(int notches);
  // View 0 as the screen shows it now.
  bool readViewZero(wxImage& image);

  std::filesystem::path m_root;
  std::string m_stderr;

private:
  // The shell command that runs the program with the arguments in the fresh folder.
  std::string commandLine(const std::vector<std::string>& arguments) const;
  // Waits until the program's standard error holds what n times; false on a timeout or when
  // the program ended first.
  bool waitFor(const std::string& what, int n);

  std::filesystem::path m_savedPreferences;
  std::optional<std::string> m_previousPreferences;
  pid_t m_pid = -1;
  int m_commandsSent = 0;
  XDisplay m_display;
};

// The program with one view filling its window over the plain floor: the set-up of the tests
// that drive view 0 with real input and read it back.
class SingleViewProgramTest : public ProgramTest {
protected:
  void SetUp() override;
  // View 0 as the screen shows it once the program has handled the input sent so far.
  wxImage screen();
};

}  // namespace ProgramHarness
