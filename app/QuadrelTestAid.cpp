#include "app/QuadrelTestAid.h"

#include "core/BoundingBox.h"
#include "core/MatAff4f.h"
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/ScriptConversions.h"
#include "framework/services/FViewServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/FView.h"
#include "framework/widgets/FSplashScreen.h"
#include "framework/views/FWorkspaceManager.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "gldriver/Renderer.h"
#include "applayer/corvane/VpMessageManager.h"
#include "applayer/corvane/VxBrepShape.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "platform/wgl/Wgl.h"

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/window.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

const char* kindName(VpMessageManager::Kind kind) {
  switch (kind) {
    case VpMessageManager::e_error:
      return "error";
    case VpMessageManager::e_warning:
      return "warning";
    case VpMessageManager::e_question:
      return "question";
    case VpMessageManager::e_information:
      break;
  }
  return "information";
}

// Writes every message to standard error; a question is answered yes, the default button of
// the program's question dialogs, every other dialog OK.
class StderrMessageManager : public VpMessageManager {
public:
  void displayLog(const wchar_t* text) override { write("log", text); }

protected:
  ~StderrMessageManager() override = default;

  int show(Kind kind, const wchar_t*, const wchar_t* text, bool& removed) override {
    removed = false;
    write(kindName(kind), text);
    return kind == e_question ? 4 : 1;
  }
  void status(Kind kind, const wchar_t* text) override {
    VpMessageManager::status(kind, text);
    write("status", text);
  }

private:
  static void write(const char* kind, const wchar_t* text) {
    std::fprintf(stderr, "Quadrel %s: %ls\n", kind, text ? text : L"");
    std::fflush(stderr);
  }
};

// The view of that index when it can draw: a size, a graphic driver, and a canvas that the
// toolkit shows and the window system has mapped at the view's size. Else null. The toolkit
// lays its windows out on its next frame: until then the window system still has the canvas at
// its first size, and a frame drawn or read then would be cut to it.
FView* drawableView(int index) {
  FView* view = FViewServer::getView(index);
  if (!view || view->getWidth() <= 0 || view->getHeight() <= 0 || !view->getGraphicDriver())
    return nullptr;
  wxWindow* peer = view->getWxWindow();
  int width = 0, height = 0;
  return peer && peer->IsShownOnScreen() && Wgl::isViewable(peer) && Wgl::windowSize(peer, width, height) &&
                 width == view->getWidth() && height == view->getHeight()
             ? view
             : nullptr;
}

// The class of the renderer drawing the view ("none" without one): a test tells by it whether
// the renderer plug-in or the fallback renderer draws.
std::string rendererClass(FView* view) {
  const Renderer* renderer = view->getRenderer();
  if (!renderer) return "none";
  const char* mangled = typeid(*renderer).name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && plain ? plain : mangled;
  std::free(plain);
  return name;
}

// "test-save-view-png" file [index]: the view (0 without an index) as the screen shows it now,
// written as a PNG file; nothing is drawn for it, so the picture is what the program's own
// drawing left on screen. Its size and its renderer's class go to standard error.
scw_object* saveViewPng(int count, scw_object** words) {
  const int index = count == 2 ? scw2int(words[1]) : 0;
  FView* view = count >= 1 ? FViewServer::getView(index) : nullptr;
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  if (!view || !Wgl::readScreen(view->getWxWindow(), w, h, rgb)) return bool2scw(false);
  wxImage image(w, h, false);
  std::copy(rgb.begin(), rgb.end(), image.GetData());
  std::fprintf(stderr, "Quadrel test: view %d is %d x %d\n", index, w, h);
  std::fprintf(stderr, "Quadrel test: view %d is drawn by %s\n", index, rendererClass(view).c_str());
  return bool2scw(image.SaveFile(scw2string(words[0]), wxBITMAP_TYPE_PNG));
}

// "test-document-count": the number of open documents goes to standard error.
scw_object* documentCount(int, scw_object**) {
  FWorkspaceManager* manager = FWorkspaceServer::getCurrentWorkspaceManager();
  std::fprintf(stderr, "Quadrel test: %d documents\n",
               manager ? int(manager->getNumberOfWorkspaceDocuments()) : 0);
  return bool2scw(manager != nullptr);
}

// "test-scene-summary": the current scene's objects to standard error, one line each: "Quadrel
// test: object <i> <kind> <points> points <faces> faces box <min x y z> <max x y z>" (kind
// "b-rep", "face-set" or "node"; the box of the points in world coordinates), after "Quadrel
// test: <n> objects".
scw_object* sceneSummary(int, scw_object**) {
  VxSceneGraph* graph = VxGlobals::getCurrentSceneGraph();
  if (!graph) return bool2scw(false);
  const int objects = graph->getRoot()->getNumChildren();
  std::fprintf(stderr, "Quadrel test: %d objects\n", objects);
  for (int i = 0; i < objects; ++i) {
    VxPath path;
    if (!path.push(i)) continue;
    MatAff4f world;
    path.getTransform(world);
    int count = 0;
    const Vector3f* points = VxSDK::getPoints(path, count);
    BoundingBox box;
    for (int k = 0; points && k < count; ++k) {
      Vector3f p;
      world.multRightVec3f(p, points[k]);
      box.add(p);
    }
    const VxFaceSetData* faces = VxSDK::getFaceSetData(path);
    const char* kind = VxBrepShape::cast(VxSDK::getNode(path)) ? "b-rep" : faces ? "face-set" : "node";
    const Vector3f& lo = box.getMin();
    const Vector3f& hi = box.getMax();
    std::fprintf(stderr, "Quadrel test: object %d %s %d points %d faces box %g %g %g %g %g %g\n", i, kind,
                 points ? count : 0, faces ? faces->getNumFaces() : 0, lo.x(), lo.y(), lo.z(), hi.x(), hi.y(),
                 hi.z());
  }
  return bool2scw(true);
}

// The OpenGL dispatcher unloads its GLX vendor libraries ("libGLX_<vendor>") in its finaliser,
// which runs before the sanitizer's leak check at exit. Memory those libraries keep for the life
// of the process (Mesa caches its client extension string) would then read as leaked from an
// unknown module that no suppression can name. Once a context exists, the vendors loaded are
// marked never to unload, so the check still finds that memory reachable.
int keepVendorLoaded(dl_phdr_info* info, size_t, void*) {
  const char* name = info->dlpi_name;
  if (name && std::strstr(name, "/libGLX_")) {
    // RTLD_NOLOAD takes a reference on the loaded library only; drop it, the flag stays.
    if (void* handle = dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
  }
  return 0;
}

void keepGlxVendorsLoaded() { dl_iterate_phdr(keepVendorLoaded, nullptr); }

void say(const char* text) {
  std::fprintf(stderr, "Quadrel test: %s\n", text);
  std::fflush(stderr);
}

// Where the pointer was, on the screen, when the program last handled a motion of it. The
// toolkit holds a motion back until its next frame (and merges it with the motions after it),
// so having nothing pending does not yet mean that the pointer's last move was handled.
class MotionWatch : public wxEventFilter {
public:
  MotionWatch() : m_handled(wxGetMousePosition()) { wxEvtHandler::AddFilter(this); }
  ~MotionWatch() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    // A filter sees the event just before its handlers run, in the same dispatch.
    if (event.GetEventType() == wxEVT_MOTION)
      if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()))
        m_handled = window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
    return Event_Skip;
  }
  bool pointerHandled() const { return m_handled == wxGetMousePosition(); }

private:
  wxPoint m_handled;
};

std::unique_ptr<MotionWatch> s_motionWatch;

// How long the program waits for a pointer move to reach it; a move outside its windows never
// does.
constexpr int kMotionWaitMs = 3000;

// Lets the program handle what the window system has sent it (a test's simulated input), the
// pointer's last move included, and then waits until what that drew is on screen.
void settle() {
  const wxLongLong end = wxGetLocalTimeMillis() + kMotionWaitMs;
  for (;;) {
    Wgl::syncWithWindowSystem();
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_ALL);
    if (!s_motionWatch || s_motionWatch->pointerHandled() || wxGetLocalTimeMillis() > end) break;
    wxMilliSleep(2);
  }
  Wgl::syncWithWindowSystem();
}

void evalFile(const wxString& name) {
  // One command a line, as typed at the command line.
  wxString text;
  wxFFile file;
  if (file.Open(name, "rb") && file.ReadAll(&text, wxConvUTF8)) CommandManager::eval(text);
}

// Polls until view 0 can draw, has it draw a frame and waits until the frame is on screen, then
// evaluates the script once. After it, a command file that appears (QUADREL_TEST_COMMANDS) is
// evaluated and removed, each time once the input sent before it has been handled.
class ScriptTimer : public wxTimer {
public:
  ScriptTimer(const wxString& script, const wxString& commands)
      : m_script(script), m_commands(commands) {}
  void Notify() override {
    if (m_busy) return;
    m_busy = true;
    if (!s_hasRun)
      runScript();
    else
      runCommands();
    m_busy = false;
  }

  static bool s_hasRun;

private:
  void runScript() {
    FView* view = nullptr;
    if (FViewServer::getViewManager()) {
      view = drawableView(0);
      if (!view) return;
    }
    if (m_commands.empty()) Stop();
    if (view) {
      // A frame drawn now lands in a mapped window: once the window system has carried it out,
      // it is on screen. Every view of the layout that can draw gets one, for tests that read
      // them all.
      for (int i = 0; i < FViewServer::getNumberOfViews(); ++i)
        if (FView* shown = drawableView(i)) shown->paintImmediately();
      settle();
      // View 0 first, then every other view that can draw.
      for (int i = 0; i < FViewServer::getNumberOfViews(); ++i) {
        FView* shown = i == 0 ? view : drawableView(i);
        int x = 0, y = 0;
        if (shown && Wgl::screenPosition(shown->getWxWindow(), x, y))
          std::fprintf(stderr, "Quadrel test: view %d lies at %d %d, %d x %d\n", i, x, y,
                       shown->getWidth(), shown->getHeight());
      }
    }
    keepGlxVendorsLoaded();
    s_hasRun = true;
    evalFile(m_script);
    Wgl::syncWithWindowSystem();
    say("script ran");
  }

  void runCommands() {
    if (!wxFileExists(m_commands)) return;
    settle();
    evalFile(m_commands);
    wxRemoveFile(m_commands);
    Wgl::syncWithWindowSystem();
    say("commands ran");
  }

  wxString m_script;
  wxString m_commands;
  bool m_busy = false;
};

bool ScriptTimer::s_hasRun = false;
std::unique_ptr<ScriptTimer> s_timer;

constexpr int kPollMs = 20;

}  // namespace

namespace QuadrelTestAid {

wxString scriptFromEnvironment() {
  wxString script;
  if (!wxGetEnv("QUADREL_TEST_SCRIPT", &script)) return wxString();
  return script;
}

bool isEnabled() { return !scriptFromEnvironment().empty(); }

void closeSplashScreen() {
  FSplashScreen* splash = FSplashScreen::getSplashScreen();
  if (!splash || !splash->isVisible()) return;
  std::fprintf(stderr, "Quadrel test: splash screen %d x %d closed\n", splash->getWidth(),
               splash->getHeight());
  splash->stop();
  Wgl::syncWithWindowSystem();
}

KMessageManager* createMessageManager() { return new StderrMessageManager; }

void start(const wxString& script) {
  CommandManager::addFunction(saveViewPng, "test-save-view-png", 1, 2);
  CommandManager::addFunction(documentCount, "test-document-count", 0, 0);
  CommandManager::addFunction(sceneSummary, "test-scene-summary", 0, 0);
  wxString commands;
  wxGetEnv("QUADREL_TEST_COMMANDS", &commands);
  s_timer = std::make_unique<ScriptTimer>(script, commands);
  s_timer->Start(kPollMs);
  s_motionWatch = std::make_unique<MotionWatch>();
}

void stop() {
  s_timer.reset();
  s_motionWatch.reset();
}

bool hasRun() { return ScriptTimer::s_hasRun; }

}  // namespace QuadrelTestAid
