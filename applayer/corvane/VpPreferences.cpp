/*
 * Fills the preference registry with the application's groups, keys, defaults, limits and
 * call-backs. The typed helpers each build a Param, pass it to declare for registration, and then
 * set its value and call-back. buildGroups adds its sub-groups and calls these helpers group by
 * group. A key that is registered already is skipped, so the order of declaration decides whose
 * default counts.
 */
#include "applayer/corvane/VpPreferences.h"

#include "core/Vector3f.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "applayer/plugrite/VxRenderSettings.h"

#include <initializer_list>

namespace {

constexpr Param::State kShown = 2;
constexpr Param::State kHidden = 0;

// Registers p in the group; a key that exists already keeps its first definition.
Param* declare(Param* p, const char* group) {
  // p belongs to this function until add succeeds. A duplicate key or a refused add deletes it and
  // gives null, so callers must test the result before they configure it.
  if (Preferences::find(p->getName()) || !Preferences::add(p, group)) {
    delete p;
    return nullptr;
  }
  return p;
}

// The pattern the other helpers share: register first, then set the value, then attach the
// call-back. As the call-back comes last, setting the default here can't trigger it. The help
// text's key is derived from the name: "fullscreen" gives "fullscreen-help".
Param* boolPref(const wxString& key, bool value, const char* group, Param::Callback callback = nullptr) {
  Param* p = declare(new Param(key, Param::e_bool, key + "-help", 0), group);
  if (!p) return nullptr;
  p->boolSetConfig(value, kShown);
  if (callback) p->setCallback(callback, nullptr);
  return p;
}

Param* intPref(const wxString& key, int value, int minimum, int maximum, const char* group,
               Param::Callback callback = nullptr) {
  Param* p = declare(new Param(key, Param::e_int, key + "-help", 0), group);
  if (!p) return nullptr;
  // Whole numbers move in steps of 1 between the two limits; floor-x, for instance, starts at 20
  // within 1 to 1000.
  p->intSetConfig(value, kShown, true, minimum, maximum, 1);
  if (callback) p->setCallback(callback, nullptr);
  return p;
}

Param* floatPref(const wxString& key, float value, float minimum, float maximum, float step,
                 const char* group, Param::Callback callback = nullptr) {
  Param* p = declare(new Param(key, Param::e_float, key + "-help", 0), group);
  if (!p) return nullptr;
  p->floatSetConfig(value, kShown, true, minimum, maximum, step);
  if (callback) p->setCallback(callback, nullptr);
  return p;
}

Param* stringPref(const wxString& key, const wxString& value, std::initializer_list<const char*> choices,
                  const char* group, Param::Callback callback = nullptr) {
  Param* p = declare(new Param(key, Param::e_string, key + "-help", 0), group);
  if (!p) return nullptr;
  // The choices go in before the value, so that a default such as "locale-english" is set when its
  // entry is already listed. An empty list, as for user-file, adds no choices.
  for (const char* choice : choices) p->addString(choice, -1);
  p->stringSetConfig(value, kShown);
  if (callback) p->setCallback(callback, nullptr);
  return p;
}

Param* vectorPref(const wxString& key, const Vector3f& value, const char* group,
                  Param::Callback callback = nullptr, Param::State state = kShown) {
  Param* p = declare(new Param(key, Param::e_v3f, key + "-help", 0), group);
  if (!p) return nullptr;
  // Both limit vectors are zero and go with false, unlike in colourPref, which passes true with 0
  // and 1. Defaults may lie outside them, as 300, 50, 1.5 does for draw-keys-pos-size.
  p->v3fSetConfig(value, state, "x", "y", "z", false, Vector3f(), Vector3f(), Vector3f(0.1f, 0.1f, 0.1f));
  if (callback) p->setCallback(callback, nullptr);
  return p;
}

// Colours are vectors of red, green and blue from 0 to 1.
Param* colourPref(const wxString& key, const Vector3f& value, const char* group,
                  Param::Callback callback = nullptr) {
  Param* p = declare(new Param(key, Param::e_v3f, key + "-help", 0), group);
  if (!p) return nullptr;
  p->v3fSetConfig(value, kShown, "r", "g", "b", true, Vector3f(0, 0, 0), Vector3f(1, 1, 1),
                  Vector3f(0.01f, 0.01f, 0.01f));
  if (callback) p->setCallback(callback, nullptr);
  return p;
}

}  // namespace

// The name is appended without a separator, so the home path has to end with one: "/home/u/" gives
// "/home/u/user.scm".
wxString VpPreferences::defaultUserFile() { return Framework::getCurrentUserHome() + "user.scm"; }

void VpPreferences::buildCommonGroups() {
  // Before the common groups: some of them sit under it.
  addTopGroup("group-ergonomics");
  Preferences::buildCommonGroups();
}

void VpPreferences::buildGroups() {
  // Groups are added ahead of the preferences that name them; the UV group further down keeps the
  // same order.
  addSubGroup("group-ergonomics-general", "group-ergonomics-general-help", "group-ergonomics", "",
              true);
  addSubGroup("group-3d-view", "group-3d-view-help", "group-3d", "", true);
  addSubGroup("group-3d-floor", "group-3d-floor-help", "group-3d", "", true);

  // The program and its files.
  const char* general = "group-ergonomics-general";
  boolPref("auto-save-pref", true, general);
  // The language of the texts, by the display language ids of the framework's locales; read at
  // start-up.
  stringPref("lang", "locale-english",
             {"locale-english", "locale-french", "locale-german", "locale-italian", "locale-spanish",
              "locale-japanese", "locale-chinese"},
             general);
  boolPref("tooltips-enabled", true, general, changeTooltipsCB);
  boolPref("fullscreen", false, general, changeFullscreenCB);
  boolPref("debug-window", false, "group-debug-general");
  boolPref("pref-right-handed", true, general);
  boolPref("use-regular-screen-width", false, general);
  // stringPref sets the shown state, so hiding has to come afterwards. The result is null when the
  // key was registered before, and that earlier definition then keeps its own state.
  if (Param* user = stringPref("user-file", defaultUserFile(), {}, "hidden-group"))
    user->setState(kHidden);
  // vectorPref takes the state as an argument, so no second step is needed to hide this one.
  vectorPref("screen-resolution", Vector3f(), "hidden-group", nullptr, kHidden);

  // Views and their drawing.
  const char* view = "group-3d-view";
  // The default must be spelled exactly like one of the choices, here the last one.
  stringPref("split-mode", "split-four",
             {"split-one", "split-two-horizontal", "split-two-vertical", "split-three-bottom",
              "split-three-left", "split-three-right", "split-three-top", "split-four"},
             view);
  stringPref("update-method", "all", {"current", "all"}, view);
  boolPref("orthographic-mode", false, view);
  colourPref("view3D-border-colour", Vector3f(1.0f, 0.6f, 0.0f), view);
  boolPref("renderer-antialias", true, "group-3d-advanced");
  intPref("renderer-accum-bits", 32, 0, 64, "group-3d-advanced");
  intPref("renderer-alpha-bits", 8, 0, 16, "group-3d-advanced");
  intPref("renderer-depth-bits", 24, 16, 32, "group-3d-advanced");

  // Camera navigation.
  boolPref("invert-mouse", false, view);
  floatPref("rotation-speed", 1.0f, 0.1f, 10.0f, 0.1f, view);
  floatPref("translation-speed", 1.0f, 0.1f, 10.0f, 0.1f, view);
  boolPref("rotate-around-selection", true, view);
  boolPref("camera-zoom-on-mouse", true, view);
  // Both smoothing preferences share one call-back, so a change to the switch or to the time
  // reaches the camera code the same way.
  boolPref("smooth-camera", true, view, changeCameraModeCB);
  floatPref("smooth-camera-maxtime", 0.3f, 0.0f, 5.0f, 0.1f, view, changeCameraModeCB);
  boolPref("camera-free-nearfar", false, view);
  // Near and far are limited separately. Their ranges overlap from 1 to 1000, so these limits
  // alone don't put near below far.
  floatPref("camera-free-near", 0.1f, 0.0001f, 1000.0f, 0.1f, view);
  floatPref("camera-free-far", 1000.0f, 1.0f, 1000000.0f, 10.0f, view);

  // The floor, its walls, backdrops and trihedrals.
  const char* floor = "group-3d-floor";
  // Entries that pass change3DFloor share that one call-back. The trihedral, origin and draw-keys
  // entries below pass none, so changing them doesn't call it.
  boolPref("floor-visible", true, floor, change3DFloor);
  boolPref("left-grid-visible", false, floor, change3DFloor);
  boolPref("right-grid-visible", false, floor, change3DFloor);
  intPref("floor-x", 20, 1, 1000, floor, change3DFloor);
  intPref("floor-y", 20, 1, 1000, floor, change3DFloor);
  intPref("floor-z", 20, 1, 1000, floor, change3DFloor);
  intPref("floor-width", 1, 1, 1000, floor, change3DFloor);
  colourPref("floor-grid-color", Vector3f(0.5f, 0.5f, 0.5f), floor, change3DFloor);
  colourPref("floor-axis-color", Vector3f(0.25f, 0.25f, 0.25f), floor, change3DFloor);
  colourPref("floor-plane-color", Vector3f(1.0f, 1.0f, 1.0f), floor, change3DFloor);
  boolPref("floor-checker", false, floor, change3DFloor);
  boolPref("floor-checker-transparent", false, floor, change3DFloor);
  // Each plane gives two keys, a switch and a file name: "backdrop-xy" and "backdrop-xy-file". A
  // plane added to this list gets both.
  for (const char* plane : {"backdrop-xy", "backdrop-xz", "backdrop-yz"}) {
    boolPref(plane, false, floor, change3DFloor);
    stringPref(wxString(plane) + "-file", "", {}, floor, change3DFloor);
  }
  boolPref("grid-backdrop-antialias", true, floor, change3DFloor);
  boolPref("world-space-trihedral", true, floor);
  floatPref("world-space-trihedral-size", 1.0f, 0.01f, 1000.0f, 0.1f, floor);
  boolPref("screen-space-trihedral", true, floor);
  vectorPref("user-global-origin", Vector3f(), floor);
  boolPref("draw-keys", false, floor);
  vectorPref("draw-keys-pos-size", Vector3f(300.0f, 50.0f, 1.5f), floor);

  // The renderer's settings, with the renderer's own defaults.
  VxRenderSettings::declarePreferences("group-3d-lighting");

  // The UV editor: grid and texture behind the layouts, tiles of the texture per direction (an
  // odd count keeps the unit square in the middle tile), grid divisions per UV unit, the colour
  // of the layouts and the grey level the texture is dimmed by.
  addSubGroup("group-3d-uv", "group-3d-uv-help", "group-3d", "", true);
  const char* uv = "group-3d-uv";
  boolPref("uv-display-grid", true, uv);
  boolPref("uv-display-texture", true, uv);
  // intPref steps by 1, so even counts such as 2 are accepted as well; the unit square then has no
  // middle tile to sit in.
  intPref("uv-repeat-space", 1, 1, 21, uv);
  intPref("uv-grid-num-step", 10, 1, 100, uv);
  colourPref("uv-mesh-color", Vector3f(1.0f, 1.0f, 1.0f), uv);
  // A fraction from 0 to 1 that moves in steps of 0.05, so the default of 0.5 is ten steps from
  // either end.
  floatPref("uv-texture-attenuation", 0.5f, 0.0f, 1.0f, 0.05f, uv);

  // Snapping and guides, switched by the built-in commands.
  boolPref("snap-feed", false, "group-ergonomics-ruler");
  boolPref("guided-align-onoff", false, "group-ergonomics-ruler");
  boolPref("transparent-if-sub-selection", false, "group-3d-selection");
}
