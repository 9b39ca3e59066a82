/*
 * Starts a program under test through a shell line, steers it with files and synthetic X input,
 * and judges it by its standard error and the pixels on screen. SetUp makes the folder that the
 * script, the command file and stderr.txt live in, so it comes before everything else. run()
 * blocks until the program ends; start() leaves it in the background, where command() hands over
 * work and waitFor() polls stderr.txt for the answering line. m_stderr holds the text last read
 * there, and viewPlace() searches that copy. m_pid is above 0 only while a started process has yet
 * to be reaped.
 */
#include "app/tests/gui/ProgramHarness.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace ProgramHarness {

namespace {

// The program may take this long to show view 0 or to end under the sanitizers on a busy machine.
constexpr auto kWaitLimit = std::chrono::seconds(100);
constexpr auto kPoll = std::chrono::milliseconds(20);

// Written through a stream: g++ 12 at -O3 warns falsely (-Wrestrict) on a literal + std::string.
std::string shellQuoted(const fs::path& path) {
  std::ostringstream text;
  text << '\'' << path.string() << '\'';
  return text.str();
}

fs::path commandFile(const fs::path& root) { return root / "commands.txt"; }

// A process ended by a signal has no exit code and gives -1, which no normal exit (0 to 255) can
// be mistaken for.
int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Scales one colour channel of a pixel to 0..255, whatever its width in bits. With mask 0xf800 the
// shift is 11 and the largest value 31, so a channel value of 16 becomes 16 * 255 / 31 = 131 and
// 31 becomes 255.
uint8_t channel(unsigned long pixel, unsigned long mask) {
  // An empty mask has no set bit for the loop below to stop at.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  return uint8_t(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

}  // namespace

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeAll(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  // Moving on by one character counts overlapping matches too: "aa" occurs twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

bool loadPng(const fs::path& path, wxImage& image) {
  // wxImage takes ownership of the handler; the lookup keeps a second call from registering
  // another.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  return image.LoadFile(path.string(), wxBITMAP_TYPE_PNG);
}

bool isGridColour(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) == kGridColour[0] && image.GetGreen(x, y) == kGridColour[1] &&
         image.GetBlue(x, y) == kGridColour[2];
}

int countColour(const wxImage& image, unsigned char r, unsigned char g, unsigned char b) {
  int n = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b) ++n;
  return n;
}

int differingPixels(const wxImage& a, const wxImage& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return -1;
  int n = 0;
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x)
      if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
          a.GetBlue(x, y) != b.GetBlue(x, y))
        ++n;
  return n;
}

// ---- The program -----------------------------------------------------------------------------

void ProgramTest::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "quadrel-start-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern is the real folder name afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  m_root = pattern;
  m_savedPreferences = fs::path(QUADREL_PROGRAM).parent_path() / "quadrel.preferences";
  // Left without a value when there was no file, which tells TearDown to remove the one a run
  // created instead of restoring it.
  if (fs::exists(m_savedPreferences)) m_previousPreferences = readAll(m_savedPreferences);
}

void ProgramTest::TearDown() {
  // A test that stopped early may leave its program running; it is waited for first, as it could
  // still save over the preferences restored below.
  if (m_pid > 0) finish();
  if (m_previousPreferences)
    writeAll(m_savedPreferences, *m_previousPreferences);
  else
    fs::remove(m_savedPreferences);
  std::error_code ignored;
  fs::remove_all(m_root, ignored);
}

void ProgramTest::writeUserPreferences(const std::string& entries) {
  writeAll(m_root / "home" / "Brevant 3D" / "Quadrel" / "user.scm",
           ";; Pref File\n\n(custom-set-variables \n" + entries + ")\n");
}

// The cd makes relative file arguments resolve in the fresh folder. Through exec, env and then
// timeout take over the shell's process, so the status seen by run() and finish() is that of
// timeout: the program's own exit code, or 124 once 120 seconds have passed. Those seconds span
// the whole life of the program, while kWaitLimit applies to each single wait.
std::string ProgramTest::commandLine(const std::vector<std::string>& given) const {
  const fs::path home = m_root / "home";
  std::string arguments;
  for (const std::string& argument : given) arguments.append(" ").append(shellQuoted(argument));
  return std::string("cd ").append(shellQuoted(m_root)) + " && exec env HOME=" + shellQuoted(home) +
         " XDG_DATA_HOME=" + shellQuoted(home / ".local/share") +
         " XDG_CONFIG_HOME=" + shellQuoted(home / ".config") +
         " XDG_CACHE_HOME=" + shellQuoted(home / ".cache") +
         " XDG_STATE_HOME=" + shellQuoted(home / ".local/state") +
         " QUADREL_TEST_SCRIPT=" + shellQuoted(m_root / "script.txt") +
         " QUADREL_TEST_COMMANDS=" + shellQuoted(commandFile(m_root)) + " timeout 120 " +
         shellQuoted(QUADREL_PROGRAM) + arguments + " 2> " + shellQuoted(m_root / "stderr.txt");
}

int ProgramTest::run(const std::string& script, const std::vector<std::string>& arguments) {
  writeAll(m_root / "script.txt", script);
  const int status = std::system(commandLine(arguments).c_str());
  m_stderr = readAll(m_root / "stderr.txt");
  return exitCode(status);
}

bool ProgramTest::start(const std::string& script, const std::vector<std::string>& arguments) {
  writeAll(m_root / "script.txt", script);
  // A run before this one left its report: gone before the new program starts, so that nothing
  // waited for is found in the old one.
  fs::remove(m_root / "stderr.txt");
  // The count goes with stderr.txt, which starts empty again for the new program.
  m_commandsSent = 0;
  const std::string command = commandLine(arguments);
  m_pid = fork();
  if (m_pid == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit leaves without running the test process's exit handlers
    // or flushing its copied buffers a second time.
    _exit(127);
  }
  if (m_pid < 0) {
    ADD_FAILURE() << "the program could not be started";
    return false;
  }
  return waitFor("Quadrel test: script ran\n", 1);
}

bool ProgramTest::command(const std::string& commands) {
  // In the same folder as the final name, because a rename cannot cross file systems.
  const fs::path next = m_root / "commands.new";
  writeAll(next, commands);
  // Renamed into place: the program never reads a half-written file.
  fs::rename(next, commandFile(m_root));
  // The program's lines add up in stderr.txt, so the third call since start() waits for three of
  // them; an older line cannot satisfy a newer call. An empty command therefore serves as a
  // barrier, which is how handled() uses it.
  return waitFor("Quadrel test: commands ran\n", ++m_commandsSent);
}

bool ProgramTest::waitFor(const std::string& what, int n) {
  const auto end = std::chrono::steady_clock::now() + kWaitLimit;
  while (std::chrono::steady_clock::now() < end) {
    m_stderr = readAll(m_root / "stderr.txt");
    // Looked at before the process is, so a program that answers and then quits still counts as
    // having answered.
    if (count(m_stderr, what) >= n) return true;
    int status = 0;
    if (m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == m_pid) {
      // waitpid has reaped the process: its number may be reused and must not be waited for or
      // killed again. A later finish() returns -1.
      m_pid = -1;
      m_stderr = readAll(m_root / "stderr.txt");
      ADD_FAILURE() << "the program ended (" << exitCode(status) << ") before \"" << what
                    << "\"\n" << m_stderr;
      return false;
    }
    std::this_thread::sleep_for(kPoll);
  }
  ADD_FAILURE() << "no \"" << what << "\" in time\n" << m_stderr;
  return false;
}

int ProgramTest::finish() {
  if (m_pid <= 0) return -1;
  const auto end = std::chrono::steady_clock::now() + kWaitLimit;
  int status = 0;
  pid_t ended = 0;
  // With WNOHANG, waitpid returns 0 as long as the process runs.
  while ((ended = waitpid(m_pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(kPoll);
  if (ended == 0) {
    kill(m_pid, SIGKILL);
    // Reaps the killed process so that no zombie stays behind; the -1 then marks the forced end
    // for the return below.
    waitpid(m_pid, &status, 0);
    status = -1;
  }
  m_pid = -1;
  m_stderr = readAll(m_root / "stderr.txt");
  return status == -1 ? -1 : exitCode(status);
}

void ProgramTest::pointTo(int x, int y) {
  m_display.moveTo(x, y);
  handled();
}

void ProgramTest::drag(int button, const char* modifier, int x, int y, int dx, int dy,
                       int steps) {
  pointTo(x, y);
  if (modifier) {
    m_display.key(modifier, true);
    handled();
  }
  m_display.button(button, true);
  handled();
  // Multiplying before dividing makes the last step land exactly on the target: dx = 40 in 6 steps
  // gives 6, 13, 20, 26, 33, 40, where adding 40 / 6 each time would stop at 36.
  for (int i = 1; i <= steps; ++i) pointTo(x + dx * i / steps, y + dy * i / steps);
  m_display.button(button, false);
  handled();
  if (modifier) {
    m_display.key(modifier, false);
    handled();
  }
}

// X reports each wheel notch as a press and release of a button, so the pair is sent whole before
// waiting. Zero notches send nothing.
void ProgramTest::wheel(int notches) {
  const int button = notches > 0 ? 4 : 5;
  for (int i = 0; i < std::abs(notches); ++i) {
    m_display.button(button, true);
    m_display.button(button, false);
    handled();
  }
}

bool ProgramTest::readViewZero(wxImage& image) { return m_display.read(viewZero(), image); }

void SingleViewProgramTest::SetUp() {
  // Comes first, since the preferences are written below the m_root it creates.
  ProgramTest::SetUp();
  writeUserPreferences(std::string("(quote (split-mode \"split-one\"))\n") + kPlainFloorPreferences);
}

wxImage SingleViewProgramTest::screen() {
  wxImage image;
  // Waits before reading, so the picture includes the effect of the last input. EXPECT is used
  // because ASSERT cannot return from a function with a result; on failure the image may come back
  // empty.
  EXPECT_TRUE(handled()) << m_stderr;
  EXPECT_TRUE(readViewZero(image));
  return image;
}

ScreenRect ProgramTest::viewPlace(int index) const {
  ScreenRect r;
  // The words after the number keep view 1 from matching a report about view 10.
  const std::string report = "Quadrel test: view " + std::to_string(index) + " lies at ";
  const size_t at = m_stderr.find(report);
  if (at != std::string::npos)
    std::sscanf(m_stderr.c_str() + at + report.size(), "%d %d, %d x %d", &r.x, &r.y, &r.width,
                &r.height);
  return r;
}

// ---- The display -----------------------------------------------------------------------------

XDisplay::XDisplay() {
  m_display = XOpenDisplay(nullptr);
  int event = 0, error = 0, major = 0, minor = 0;
  // A display without the test extension is closed again, so isOpen() answers for both conditions.
  if (m_display && !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
    XCloseDisplay(m_display);
    m_display = nullptr;
  }
}

XDisplay::~XDisplay() {
  if (m_display) XCloseDisplay(m_display);
}

// Takes screen coordinates; -1 means the screen the pointer is on. Like button(), key() and
// read(), it needs an open display.
void XDisplay::moveTo(int x, int y) {
  XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
  // Waits until the server has processed the event; without it the request could still sit in
  // Xlib's buffer when the next command file is handed over.
  XSync(m_display, False);
}

void XDisplay::button(int number, bool down) {
  XTestFakeButtonEvent(m_display, unsigned(number), down ? True : False, CurrentTime);
  XSync(m_display, False);
}

void XDisplay::key(const char* name, bool down) {
  const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(name));
  XTestFakeKeyEvent(m_display, code, down ? True : False, CurrentTime);
  XSync(m_display, False);
}

std::vector<std::string> XDisplay::topLevelTitles() {
  std::vector<std::string> titles;
  if (!m_display) return titles;
  const Atom netName = XInternAtom(m_display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
    return titles;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable)
      continue;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* name = nullptr;
    // The length counts 32-bit units, so up to 4096 bytes of a title are read.
    if (XGetWindowProperty(m_display, children[i], netName, 0, 1024, False, utf8, &type, &format,
                           &items, &after, &name) == Success &&
        name) {
      // The call also succeeds when the property is absent or of another type, and then delivers
      // no text, hence the check of type and format.
      if (type == utf8 && format == 8) titles.emplace_back(reinterpret_cast<char*>(name), items);
      XFree(name);
    }
  }
  if (children) XFree(children);
  return titles;
}

bool XDisplay::read(const ScreenRect& rect, wxImage& image) {
  const int screen = DefaultScreen(m_display);
  // XGetImage on an area reaching off the screen raises an X error, which by default ends the test
  // process. A view that was never reported has width 0 and is turned away here too.
  if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
      rect.x + rect.width > DisplayWidth(m_display, screen) ||
      rect.y + rect.height > DisplayHeight(m_display, screen))
    return false;
  XImage* shot = XGetImage(m_display, DefaultRootWindow(m_display), rect.x, rect.y,
                           unsigned(rect.width), unsigned(rect.height), AllPlanes, ZPixmap);
  if (!shot) return false;
  // The pixels need no clearing, as the loops set each one.
  image.Create(rect.width, rect.height, false);
  for (int y = 0; y < rect.height; ++y)
    for (int x = 0; x < rect.width; ++x) {
      const unsigned long pixel = XGetPixel(shot, x, y);
      image.SetRGB(x, y, channel(pixel, shot->red_mask), channel(pixel, shot->green_mask),
                   channel(pixel, shot->blue_mask));
    }
  XDestroyImage(shot);
  return true;
}

}  // namespace ProgramHarness
