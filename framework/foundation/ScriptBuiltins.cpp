// The built-in functions of the command language, registered by Framework::buildGlue. Each
// receives the words after its name: a keyword (compared exactly) and its arguments. A keyword
// it does not know, a word count outside its range or a missing argument does nothing. The
// keywords that act on a view, its camera or driver, a tool or its option, the ruler or the
// magic menu do nothing while there is no such object.
#include "framework/foundation/ScriptBuiltins.h"

#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/MessageFunctions.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/foundation/ScriptConversions.h"
#include "framework/services/ComponentManager.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/services/FMagicMenuManager.h"
#include "framework/services/FViewServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/FToolManager.h"
#include "framework/views/Print3D.h"
#include "framework/views/RulerFeed.h"
#include "framework/views/Scheduler.h"
#include "framework/views/Tool.h"
#include "framework/widgets/FFrame.h"

#include <wx/utils.h>

#include <algorithm>
#include <cmath>

namespace {

// ---- Launching addresses --------------------------------------------------------------------

bool openInBrowser(const wxString& url, const wxString&) { return wxLaunchDefaultBrowser(url); }

// The function that launchHTML hands an accepted address to; setUrlLauncher can replace it.
UrlLauncher s_launcher = openInBrowser;

// ---- Words ----------------------------------------------------------------------------------

// The keyword and arguments of one call, with the count checks every built-in makes.
class Words {
 public:
  // The words are borrowed, not copied: a Words object must not outlive the call that received
  // them.
  Words(int count, scw_object** words) : m_count(count), m_words(words) {}

  bool countIn(int minimum, int maximum) const { return m_count >= minimum && m_count <= maximum; }
  int count() const { return m_count; }
  // False for a call without words, so a built-in may test a keyword without checking the count
  // first.
  bool is(const char* keyword) const { return m_count > 0 && m_words[0]->text == keyword; }
  // The index is not checked. Each built-in tests the count before it reads an argument.
  const scw_object* operator[](int index) const { return m_words[index]; }
  const wxString& text(int index) const { return m_words[index]->text; }

 private:
  int m_count;
  scw_object** m_words;
};

void reportNotFound(const wxString& key) {
  printError(L"%ls : Preference not found", key.wc_str());
}

// The preference of that key, reported when missing.
Param* preferenceOrReport(const wxString& key) {
  Param* p = Preferences::find(key);
  if (!p) reportNotFound(key);
  return p;
}

// Inverts a boolean preference, when it exists and is one.
void toggleBoolPreference(const wxString& key) {
  Param* p = Preferences::find(key);
  if (p && p->getType() == Param::e_bool) p->setBoolValue(!p->getBoolValue(), nullptr);
}

// ---- The built-ins --------------------------------------------------------------------------

scw_object* preferenceManager(int count, scw_object** given) {
  const Words w(count, given);
  if (!w.countIn(1, 3)) return nullptr;
  // The empty name selects the default preference file.
  if (w.is("save")) return bool2scw(Preferences::saveIntoFile(wxString()));
  if (w.is("transparent-if-sub-selection")) {
    toggleBoolPreference("transparent-if-sub-selection");
  } else if (w.is("toggle") && w.count() == 2) {
    toggleBoolPreference(w.text(1));
  } else if (w.count() >= 2 && (w.is("get-help") || w.is("get-value") || w.is("get-default"))) {
    const Param* p = preferenceOrReport(w.text(1));
    if (!p) return nullptr;
    // The preference stores the key of its help text, which is looked up here in the localised
    // texts.
    if (w.is("get-help")) return string2scw(FLocalizationServer::getText(p->getHelp()));
    return param2scw(p, w.is("get-default") ? 1 : 0);
  } else if (w.count() == 3 && w.is("set-value")) {
    // A key that exists is converted to the preference's own type and the outcome is returned. A
    // key that does not exist yet becomes a hidden preference instead, with nothing returned; note
    // that the value is passed before the key.
    if (Param* p = Preferences::find(w.text(1))) return bool2scw(scw2param(p, w[2]));
    createHiddenPreference(w.text(2), w.text(1), false);
  } else if (w.count() == 3 && w.is("set-default-value")) {
    if (Param* p = Preferences::find(w.text(1))) {
      // The default and the current value are both set, so an earlier value of the preference does
      // not survive this command.
      setDefaultFromScw(p, w[2]);
      scw2param(p, w[2]);
    } else {
      createHiddenPreference(w.text(2), w.text(1), true);
    }
  }
  return nullptr;
}

// The option of that name (any case) of the tool's scheduler; null when either is missing.
Param* toolOption(const Tool* tool, const wxString& name) {
  // Accepts a null tool, so callers can pass the result of findTool or getCurrentMasterTool
  // straight in.
  const Scheduler* scheduler = tool ? tool->getScheduler() : nullptr;
  return scheduler ? scheduler->getOption(name) : nullptr;
}

// Acts on the current tool manager and its tools; nothing without them. Its keywords take up
// to four words: the evaluator does not hold a call to the registered range.
scw_object* toolManager(int count, scw_object** given) {
  const Words w(count, given);
  FToolManager* manager = Framework::getCurrentToolManager();
  if (!w.countIn(1, 4) || !manager) return nullptr;
  if (w.is("abort")) {
    manager->abortTool(wxString());
  } else if (w.is("validate")) {
    manager->validateTool(wxString());
  } else if (w.is("next-step")) {
    if (Tool* master = manager->getCurrentMasterTool()) master->applyParams();
  } else if (w.is("set-option-value") && w.count() == 4) {
    if (Param* option = toolOption(manager->findTool(w.text(1)), w.text(2)))
      return bool2scw(scw2param(option, w[3]));
  } else if (w.is("set-option-value-current-tool") && w.count() == 3) {
    if (Param* option = toolOption(manager->getCurrentMasterTool(), w.text(1)))
      return bool2scw(scw2param(option, w[2]));
  } else if (w.is("cycle-option-current-tool") && w.count() == 2) {
    if (Param* option = toolOption(manager->getCurrentMasterTool(), w.text(1))) {
      // A boolean option flips and a string option moves on by cycleStringValue; options of other
      // types stay as they are.
      if (option->getType() == Param::e_bool)
        option->toggleBoolValue(nullptr);
      else if (option->getType() == Param::e_string)
        option->cycleStringValue(false);
    }
  } else if (w.is("accessoryCB-current-tool") && w.count() == 2) {
    if (Tool* tool = Framework::getCurrentTool(true)) tool->accessoryCB(w.text(1));
  } else if (w.is("set-call-mode") && w.count() == 2) {
    manager->setCallMode(w.text(1));
  }
  return nullptr;
}

// Moves the camera of the selected view. Numbers that are not finite move nothing.
scw_object* cameraManager(int count, scw_object** given) {
  const Words w(count, given);
  if (!w.countIn(1, 3)) return nullptr;
  FView* view = FViewServer::getSelectedView();
  CameraView* camera = view ? view->getCameraView() : nullptr;
  if (!camera) return nullptr;
  // The three keywords handled first change a preference or a ruler parameter, not the camera
  // itself. They return before the arguments are read as numbers, because the argument of
  // "working-plane" is a text.
  if (w.is("projection")) {
    toggleBoolPreference("orthographic-mode");
    return nullptr;
  }
  if (w.is("camera-plane")) {
    if (Param* plane = RulerFeed::getCameraPlaneParam()) plane->toggleBoolValue(nullptr);
    return nullptr;
  }
  if (w.is("working-plane")) {
    Param* plane = RulerFeed::getWorkingPlaneParam();
    if (plane && w.count() == 2) plane->setStringValue(w.text(1), nullptr);
    return nullptr;
  }
  // A missing argument takes the fallback, so "pan-xy" with one number moves only horizontally.
  auto number = [&](int index, float fallback) {
    return w.count() > index ? scw2float(w[index]) : fallback;
  };
  const float speed = camera->getSpeed();
  const float dx = number(1, 0.0f);
  const float dy = number(2, 0.0f);
  // This check covers the numbers of "zoom-in" and "zoom-out" below as well, since they read the
  // same first argument.
  if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(speed)) return nullptr;
  // The order must match KCamera::ViewPoint, because the position found in this table is converted
  // to that type below.
  static const char* const kViews[] = {"front-view", "rear-view",  "right-view",
                                       "left-view",  "top-view",   "bottom-view"};
  bool paintNow = true;
  if (w.is("pan-xy")) {
    // With a speed of 0.5, "pan-xy 4 -2" strafes 2 horizontally and -1 vertically.
    camera->hStrafeCamera(speed * dx);
    camera->vStrafeCamera(speed * dy);
  } else if (w.is("rotate-xy")) {
    camera->hRotateCamera(speed * dx, false);
    camera->vRotateCamera(speed * dy, false);
  } else if (w.is("rotate-quadrant-xy")) {
    // With movement along one axis, that axis alone is turned, with the flag set to true. Both
    // values non-zero, or both zero, go to rotateCameraWithQuadrant.
    if (dx == 0.0f && dy != 0.0f)
      camera->vRotateCamera(speed * dy, true);
    else if (dx != 0.0f && dy == 0.0f)
      camera->hRotateCamera(speed * dx, true);
    else
      camera->rotateCameraWithQuadrant(speed * dx, speed * dy);
  } else if (w.is("zoom-in")) {
    // A number given by the caller is used with its own sign and without the speed factor; the two
    // zoom keywords differ just in their default.
    camera->zoomCamera(number(1, 0.1f), nullptr);
  } else if (w.is("zoom-out")) {
    camera->zoomCamera(number(1, -0.1f), nullptr);
  } else if (w.is("slide-in")) {
    camera->slideCamera(0.1f, nullptr);
  } else if (w.is("slide-out")) {
    camera->slideCamera(-0.1f, nullptr);
  } else if (w.is("fov-decrease")) {
    // The angle moves in steps of 1 and is held between 1 and 179: from 1.4 a decrease gives 1,
    // not 0.4.
    camera->setCameraFov(std::max(1.0f, camera->getCameraFov() - 1.0f));
    paintNow = false;
  } else if (w.is("fov-increase")) {
    camera->setCameraFov(std::min(179.0f, camera->getCameraFov() + 1.0f));
    paintNow = false;
  } else if (w.is("fov-reset")) {
    camera->resetCameraFov();
    paintNow = false;
  } else {
    int index = 0;
    while (index < 6 && !w.is(kViews[index])) ++index;
    // An unknown keyword leaves here, before any painting.
    if (index == 6) return nullptr;
    // The two flags count only when both are given; with a single one, setViewPoint receives false
    // twice.
    const bool flags = w.count() == 3;
    camera->setViewPoint(KCamera::ViewPoint(index), flags && scw2bool(w[1]),
                         flags && scw2bool(w[2]));
  }
  // Moves of the camera are painted at once, while changes of the field of view request a repaint.
  if (paintNow)
    view->paintImmediately();
  else
    view->repaint();
  return nullptr;
}

scw_object* framework(int count, scw_object** given) {
  const Words w(count, given);
  if (!w.countIn(1, 2)) return nullptr;
  if (w.is("quit")) {
    Framework::exit(false);
  } else if (w.is("iconize")) {
    FFrame::iconizeMainFrame();
  } else if (w.is("toggle-fullscreen")) {
    // The preference is flipped, not the frame. The frame follows through changeFullscreenCB where
    // that is installed as the call-back.
    if (Param* p = Preferences::find("fullscreen")) p->toggleBoolValue(nullptr);
  } else if (w.is("launch-url") && w.count() == 2) {
    wxString url = w.text(1);
    // The spaces restored here pass the character check in launchHTML, which refuses codes below
    // 0x20 and 0x7F.
    url.Replace("%20", " ");
    launchHTML(url, wxString());
  }
  return nullptr;
}

scw_object* resourceManager(int count, scw_object** given) {
  const Words w(count, given);
  if (w.countIn(2, 2) && w.is("get-text"))
    return string2scw(FLocalizationServer::getText(w.text(1)));
  return nullptr;
}

scw_object* roomManager(int count, scw_object** given) {
  const Words w(count, given);
  if (w.countIn(2, 2) && w.is("switch"))
    if (ComponentManager* manager = Framework::getComponentManager())
      manager->switchToRoom(w.text(1));
  return nullptr;
}

scw_object* componentManager(int count, scw_object** given) {
  const Words w(count, given);
  if (w.countIn(2, 2) && w.is("refresh")) ComponentManager::refresh(w.text(1));
  return nullptr;
}

// "popup" shows the magic menu through the installed manager, which the application brings.
scw_object* magicMenuManager(int count, scw_object** given) {
  const Words w(count, given);
  if (w.is("popup")) FMagicMenuManager::showMagicMenu(wxString());
  return nullptr;
}

scw_object* rulerFeed(int count, scw_object** given) {
  const Words w(count, given);
  if (!w.countIn(1, 2)) return nullptr;
  if (w.is("snap"))
    toggleBoolPreference("snap-feed");
  else if (w.is("guided-align"))
    toggleBoolPreference("guided-align-onoff");
  // The sequence axes of the current ruler feed.
  static const char* const kAxes[3] = {"horizontal", "vertical", "2-axis"};
  // Axes are numbered from 1, so "vertical" at index 1 of the table sets axis 2. The "snap" and
  // "guided-align" keywords match no entry and pass through the loop without effect.
  for (int axis = 1; axis <= 3; ++axis) {
    if (!w.is(kAxes[axis - 1])) continue;
    if (RulerFeed* ruler = Framework::getCurrentRulerFeed()) {
      ruler->setSequenceAxis(axis);
      Framework::redrawViews(true);
    }
  }
  return nullptr;
}

// Text, x, y, r, g, b, a: printed verbatim into the current view, when there is one.
scw_object* print3d(int count, scw_object** given) {
  // The first word is the text to print, not a keyword, so the words are read directly. The exact
  // count makes all seven indexes below valid.
  if (count != 7) return nullptr;
  print3D(scw2string(given[0]), scw2int(given[1]), scw2int(given[2]), scw2float(given[3]),
          scw2float(given[4]), scw2float(given[5]), scw2float(given[6]));
  return nullptr;
}

// Shortcut files evaluate "shortcut-manager 'add" commands: they have no effect.
scw_object* shortcutManager(int, scw_object**) { return nullptr; }

}  // namespace

UrlLauncher setUrlLauncher(UrlLauncher launcher) {
  const UrlLauncher previous = s_launcher;
  // Null brings the default browser back. The former launcher is returned so that the caller can
  // restore it later.
  s_launcher = launcher ? launcher : openInBrowser;
  return previous;
}

bool launchHTML(const wxString& url, const wxString& folder) {
  const wxString lower = url.Lower();
  if (!lower.StartsWith("http://") && !lower.StartsWith("https://")) return false;
  // A control character anywhere, such as a line feed, refuses the whole address.
  for (wxUniChar c : url)
    if (c.GetValue() < 0x20 || c.GetValue() == 0x7F) return false;
  // The default launcher ignores the folder; it matters just to a launcher installed through
  // setUrlLauncher.
  return s_launcher(url, folder);
}

bool Framework::buildGlue() {
  struct Entry {
    scw_callback callback;
    const char* name;
    int16_t minimum;
    int16_t maximum;
  };
  // Each entry gives the call-back, its name in the command language and the word range registered
  // for it. The built-ins check their counts themselves, so a change to a range here does not
  // change what a function accepts.
  static const Entry entries[] = {{cameraManager, "camera-manager", 1, 4},
                                  {componentManager, "component-manager", 1, 2},
                                  {framework, "framework", 1, 2},
                                  {magicMenuManager, "magicmenu-manager", 1, 1},
                                  {preferenceManager, "preference-manager", 1, 3},
                                  {print3d, "print-3d", 7, 7},
                                  {resourceManager, "resource-manager", 1, 2},
                                  {roomManager, "room-manager", 1, 2},
                                  {rulerFeed, "ruler-feed", 1, 2},
                                  {shortcutManager, "shortcut-manager", 3, 4},
                                  {toolManager, "tool-manager", 1, 3}};
  for (const Entry& e : entries)
    CommandManager::addFunction(e.callback, e.name, e.minimum, e.maximum);
  return true;
}
