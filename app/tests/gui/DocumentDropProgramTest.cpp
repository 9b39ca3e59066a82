// A document file dragged from another program and dropped on view 0 opens as the current
// document. The test is that other program: an X client speaking the drag-and-drop protocol of
// the X desktop (XDND, version 5) as a file manager's drag source does, through the same X
// server as the program, so the drop reaches the program as a user's would.
#include "app/tests/gui/ProgramHarness.h"

#include <wx/init.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

using namespace ProgramHarness;

namespace {

// The drag source: a window of its own owning the XDND selection, which hands the dropped
// file's URI to whoever asks for it as "text/uri-list".
class XdndSource {
public:
  explicit XdndSource(const std::string& uri) : m_uri(uri) {
    m_display = XOpenDisplay(nullptr);
    if (!m_display) return;
    m_root = DefaultRootWindow(m_display);
    m_window = XCreateSimpleWindow(m_display, m_root, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(m_display, m_window, PropertyChangeMask);
    const struct {
      Atom* atom;
      const char* name;
    } names[] = {{&m_aware, "XdndAware"},         {&m_enter, "XdndEnter"},      {&m_position, "XdndPosition"},
                 {&m_status, "XdndStatus"},       {&m_drop, "XdndDrop"},        {&m_finished, "XdndFinished"},
                 {&m_selection, "XdndSelection"}, {&m_copy, "XdndActionCopy"},  {&m_uriList, "text/uri-list"},
                 {&m_targets, "TARGETS"},         {&m_stamp, "QUADREL_TEST_STAMP"}};
    for (const auto& n : names) *n.atom = XInternAtom(m_display, n.name, False);
  }
  ~XdndSource() {
    if (!m_display) return;
    XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
  }
  XdndSource(const XdndSource&) = delete;
  XdndSource& operator=(const XdndSource&) = delete;

  bool isOpen() const { return m_display != nullptr; }

  // Drags the file over the point (screen coordinates) and drops it there. False, with the
  // step that failed in why, when the window under the point takes no drops, refuses this one
  // or does not finish it within the time limit.
  bool dropAt(int x, int y, std::string& why) {
    const Window target = awareWindowAt(x, y);
    if (target == None) return why = "no window taking drops under the point", false;
    const Time time = serverTime();
    XSetSelectionOwner(m_display, m_selection, m_window, time);
    if (XGetSelectionOwner(m_display, m_selection) != m_window) return why = "the drag selection was not ours", false;
    // Version 5, at most three types, all in the message.
    send(target, m_enter, long(5) << 24, long(m_uriList), None, None);
    send(target, m_position, 0, long(x) << 16 | long(y), long(time), long(m_copy));
    XEvent status{};
    if (!waitFor([&](const XEvent& e) { return isMessage(e, m_status); }, status))
      return why = "no status answered the position", false;
    if (!(status.xclient.data.l[1] & 1)) return why = "the window refused the drop", false;
    send(target, m_drop, 0, long(time), None, None);
    XEvent finished{};
    if (!waitFor([&](const XEvent& e) { return isMessage(e, m_finished); }, finished))
      return why = "the drop was not finished", false;
    if (!m_asked) return why = "the file's name was never asked for", false;
    return true;
  }

private:
  static bool hasProperty(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    return type != None;
  }

  // The top-most window under the point, from the root down, that says it takes drops.
  Window awareWindowAt(int x, int y) {
    Window at = m_root;
    for (;;) {
      Window child = None;
      int cx = 0, cy = 0;
      if (!XTranslateCoordinates(m_display, m_root, at, x, y, &cx, &cy, &child) || child == None) return None;
      if (hasProperty(m_display, child, m_aware)) return child;
      at = child;
    }
  }

  // A timestamp of the server's: the time of a change to a property of our own window.
  Time serverTime() {
    XChangeProperty(m_display, m_window, m_stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e{};
    waitFor([&](const XEvent& event) { return event.type == PropertyNotify && event.xproperty.atom == m_stamp; }, e);
    return e.xproperty.time;
  }

  void send(Window to, Atom type, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = m_display;
    e.xclient.window = to;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(m_window);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(m_display, to, False, NoEventMask, &e);
    XFlush(m_display);
  }

  static bool isMessage(const XEvent& e, Atom type) {
    return e.type == ClientMessage && e.xclient.message_type == type;
  }

  // Hands the URI (or the list of types it comes in) to a window asking for the selection.
  void answer(const XSelectionRequestEvent& request) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = m_display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    const Atom property = request.property != None ? request.property : request.target;
    if (request.target == m_uriList) {
      XChangeProperty(m_display, request.requestor, property, m_uriList, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(m_uri.data()), int(m_uri.size()));
      reply.xselection.property = property;
      m_asked = true;
    } else if (request.target == m_targets) {
      const Atom types[2] = {m_targets, m_uriList};
      XChangeProperty(m_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(types), 2);
      reply.xselection.property = property;
    }
    XSendEvent(m_display, request.requestor, False, NoEventMask, &reply);
    XFlush(m_display);
  }

  // The next event for which wanted answers true, answering selection requests meanwhile; false
  // after the time limit (the program under the sanitizers is slow to start a drop).
  bool waitFor(const std::function<bool(const XEvent&)>& wanted, XEvent& out) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
      while (XPending(m_display) > 0) {
        XNextEvent(m_display, &out);
        if (out.type == SelectionRequest) answer(out.xselectionrequest);
        if (wanted(out)) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  std::string m_uri;
  Display* m_display = nullptr;
  Window m_root = None;
  Window m_window = None;
  Atom m_aware = None, m_enter = None, m_position = None, m_status = None, m_drop = None, m_finished = None;
  Atom m_selection = None, m_copy = None, m_uriList = None, m_targets = None, m_stamp = None;
  bool m_asked = false;
};

class DocumentDropProgramTest : public SingleViewProgramTest {};

}  // namespace

TEST_F(DocumentDropProgramTest, DocumentDroppedOnViewZeroOpensAsCurrent) {
  wxInitializer toolkit;
  ASSERT_TRUE(display().isOpen()) << "no X display with the test extension at "
                                   << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)");
  // A document holding one b-rep shape: the b-rep seed of the document files' fuzz target.
  const std::filesystem::path source = std::filesystem::path(QUADREL_FACTORY_DATA).parent_path().parent_path() /
                                       "applayer/corvane/tests/fuzz/corpus/brep.qdl";
  const std::filesystem::path file = m_root / "dropped.qdl";
  std::filesystem::copy_file(source, file);

  ASSERT_TRUE(start("")) << m_stderr;
  const ScreenRect view = viewZero();
  ASSERT_GT(view.width, 100) << m_stderr;
  const int x = view.x + view.width / 2, y = view.y + view.height / 2;
  pointTo(x, y);
  XdndSource drag("file://" + file.string() + "\r\n");
  ASSERT_TRUE(drag.isOpen());
  std::string why;
  EXPECT_TRUE(drag.dropAt(x, y, why)) << why << "\n" << m_stderr;
  ASSERT_TRUE(command("test-document-count\ntest-scene-summary\n")) << m_stderr;
  EXPECT_NE(m_stderr.find("Quadrel test: 2 documents"), std::string::npos) << m_stderr;
  EXPECT_NE(m_stderr.find("Quadrel test: 1 objects"), std::string::npos) << m_stderr;
  EXPECT_NE(m_stderr.find(" b-rep "), std::string::npos) << m_stderr;
  EXPECT_TRUE(command("framework 'quit\n"));
  EXPECT_EQ(finish(), 0) << m_stderr;
  EXPECT_EQ(m_stderr.find("Sanitizer"), std::string::npos) << m_stderr;
}
