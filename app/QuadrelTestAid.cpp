#include "app/QuadrelTestAid.h"

#include "framework/foundation/CommandManager.h"
#include "framework/foundation/ScriptConversions.h"
#include "framework/services/FViewServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/FView.h"
#include "framework/views/FWorkspaceManager.h"
#include "gldriver/GraphicDriver.h"
#include "gldriver/Renderer.h"
#include "applayer/corvane/VpMessageManager.h"

#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/window.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>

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

// The view of that index when it is on screen with a size and a graphic driver, else null.
FView* shownView(int index) {
  FView* view = FViewServer::getView(index);
  if (!view || view->getWidth() <= 0 || view->getHeight() <= 0 || !view->getGraphicDriver())
    return nullptr;
  const wxWindow* peer = view->getWxWindow();
  return peer && peer->IsShownOnScreen() ? view : nullptr;
}

FView* shownViewZero() { return shownView(0); }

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

// "test-save-view-png" file [index]: the view (0 without an index) draws a frame, which is read
// back from its graphic driver (OpenGL's rows bottom-up) and written as a PNG file. Its size and
// its renderer's class go to standard error.
scw_object* saveViewPng(int count, scw_object** words) {
  const int index = count == 2 ? scw2int(words[1]) : 0;
  FView* view = count >= 1 ? shownView(index) : nullptr;
  if (!view) return bool2scw(false);
  view->paintImmediately();
  const int w = view->getWidth();
  const int h = view->getHeight();
  std::vector<unsigned char> rgba(size_t(w) * size_t(h) * 4);
  void* data = rgba.data();
  uint32_t rect[4] = {0, 0, uint32_t(w), uint32_t(h)};
  GraphicDriver* driver = view->getGraphicDriver();
  // The view's context is current inside the driver's 3-D bracket.
  driver->begin3D();
  driver->lockCoreData(CORE_BACKBUFFER, 0, &data, nullptr, rect);
  driver->unlockCoreData();
  driver->end3D();
  wxImage image(w, h, false);
  unsigned char* rgb = image.GetData();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        rgb[(size_t(y) * w + x) * 3 + c] = rgba[(size_t(h - 1 - y) * w + x) * 4 + c];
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

// Polls until view 0 can draw, has it draw, then evaluates the script once.
class ScriptTimer : public wxTimer {
public:
  explicit ScriptTimer(const wxString& script) : m_script(script) {}
  void Notify() override {
    FView* view = nullptr;
    if (FViewServer::getViewManager()) {
      view = shownViewZero();
      if (!view) return;
    }
    Stop();
    if (view) view->paintImmediately();
    keepGlxVendorsLoaded();
    s_hasRun = true;
    // One command a line, as typed at the command line.
    wxString text;
    wxFFile file;
    if (file.Open(m_script, "rb") && file.ReadAll(&text, wxConvUTF8)) CommandManager::eval(text);
  }

  static bool s_hasRun;

private:
  wxString m_script;
};

bool ScriptTimer::s_hasRun = false;
std::unique_ptr<ScriptTimer> s_timer;

constexpr int kPollMs = 50;

}  // namespace

namespace QuadrelTestAid {

wxString scriptFromEnvironment() {
  wxString script;
  if (!wxGetEnv("QUADREL_TEST_SCRIPT", &script)) return wxString();
  return script;
}

bool isEnabled() { return !scriptFromEnvironment().empty(); }

KMessageManager* createMessageManager() { return new StderrMessageManager; }

void start(const wxString& script) {
  CommandManager::addFunction(saveViewPng, "test-save-view-png", 1, 2);
  CommandManager::addFunction(documentCount, "test-document-count", 0, 0);
  s_timer = std::make_unique<ScriptTimer>(script);
  s_timer->Start(kPollMs);
}

void stop() { s_timer.reset(); }

bool hasRun() { return ScriptTimer::s_hasRun; }

}  // namespace QuadrelTestAid
