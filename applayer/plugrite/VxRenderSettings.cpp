/*
 * Gives the renderer's display settings, each backed by a named preference when one exists and by
 * a value in memory otherwise. Getters look the preference up at every call, so a change made
 * elsewhere takes effect at the next read. Setters write to the preference if it is there, else to
 * the memory value. declarePreferences creates the missing preferences, starting from the memory
 * values of that moment. The curve-point switch stands apart: it lives only in memory and counts
 * its changes.
 */
#include "applayer/plugrite/VxRenderSettings.h"

#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"

#include <algorithm>
#include <cmath>

bool VxRenderSettings::s_displayCurvePoints = false;
// Goes up by one at each real change of the curve-point switch.
uint32_t VxRenderSettings::s_objectSettingsGeneration = 0;

namespace {

// One setting: its preference key, and the value that stands in for a missing preference (the
// built-in default until a setter changes it).
struct BoolSetting {
  const char* key;
  bool value;
};
struct FloatSetting {
  const char* key;
  float value;
  // The bounds applied to each finite value read, and also given to the preference when it is
  // declared.
  float min, max;
};
struct ColorSetting {
  const char* key;
  Color value;
};

BoolSetting s_showBackfaces{"renderer-show-backfaces", false};
BoolSetting s_fog{"renderer-fog", false};
BoolSetting s_antiAlias{"renderer-antialias", false};
BoolSetting s_twoSidedLighting{"renderer-two-sided-lighting", true};
BoolSetting s_translucencyFast{"renderer-translucency-fast", false};
BoolSetting s_transparentSubSelection{"transparent-if-sub-selection", false};
BoolSetting s_globalSpecular{"renderer-global-specular", false};
FloatSetting s_fogLevel{"renderer-fog-level", 1.0f, 0.01f, 100.0f};
FloatSetting s_dotSize{"renderer-dot-size", 4.0f, 1.0f, 64.0f};
FloatSetting s_selectionDotSize{"renderer-selection-dot-size", 6.0f, 1.0f, 64.0f};
FloatSetting s_specularStrength{"renderer-global-specular-strength", 32.0f, 0.0f, 128.0f};
ColorSetting s_background{"view3D-background-colour", Color(0.3f, 0.3f, 0.33f, 1.0f)};
ColorSetting s_light0{"renderer-light0-colour", Color(1.0f, 1.0f, 1.0f, 1.0f)};
ColorSetting s_light1{"renderer-light1-colour", Color(0.6f, 0.6f, 0.6f, 1.0f)};
ColorSetting s_pointColor{"renderer-point-colour", Color(0.9f, 0.9f, 0.9f, 1.0f)};
ColorSetting s_paramColor{"renderer-param-colour", Color(1.0f, 1.0f, 0.0f, 1.0f)};
ColorSetting s_specularColor{"renderer-global-specular-colour", Color(0.5f, 0.5f, 0.5f, 1.0f)};
ColorSetting s_selectedColor{"renderer-selected-colour", Color(1.0f, 0.0f, 0.0f, 1.0f)};
ColorSetting s_highlightedColor{"renderer-highlighted-colour", Color(1.0f, 1.0f, 0.0f, 1.0f)};
ColorSetting s_bothColor{"renderer-selected-highlighted-colour", Color(1.0f, 0.5f, 0.0f, 1.0f)};
ColorSetting s_symmetryColor{"renderer-symmetry-colour", Color(0.0f, 0.5f, 1.0f, 1.0f)};

// The preference of that key when it exists with that type.
Param* preference(const char* key, Param::Type type) {
  // A preference of the right key but another type counts as missing, so callers never read it
  // through the wrong accessor.
  Param* p = Preferences::find(wxString::FromAscii(key));
  return p && p->getType() == type ? p : nullptr;
}

bool read(const BoolSetting& s) {
  const Param* p = preference(s.key, Param::e_bool);
  return p ? p->getBoolValue() : s.value;
}

// With a preference present the memory value is left alone and remains the fallback should the
// preference be missing later.
void write(BoolSetting& s, bool on) {
  if (Param* p = preference(s.key, Param::e_bool))
    p->setBoolValue(on, nullptr);
  else
    s.value = on;
}

// A value read from a file may be anything: one that is not finite gives the default, the
// others are kept within the setting's range.
float read(const FloatSetting& s) {
  const Param* p = preference(s.key, Param::e_float);
  const float v = p ? p->getFloatValue() : s.value;
  // The finite test must come first, because clamp would hand a NaN back unchanged. For the dot
  // size, 200 gives 64, 0 gives 1 and NaN gives 4.
  return std::isfinite(v) ? std::clamp(v, s.min, s.max) : s.value;
}

// A preference holds three components only, so a colour read from one is always opaque; the memory
// value is returned as it stands, alpha included.
Color read(const ColorSetting& s) {
  const Param* p = preference(s.key, Param::e_v3f);
  if (!p) return s.value;
  const Vector3f v = p->getV3fValue();
  // One bad component rejects the whole colour, rather than mixing stored and default components.
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(v[i])) return s.value;
  // Each component is limited by itself: (1.5, -0.2, 0.5) becomes (1, 0, 0.5).
  return Color(Vector3f(std::clamp(v.x(), 0.0f, 1.0f), std::clamp(v.y(), 0.0f, 1.0f),
                        std::clamp(v.z(), 0.0f, 1.0f)),
               1.0f);
}

// Stores the colour without limiting it; the range is applied when a preference is read back.
void write(ColorSetting& s, const Color& c) {
  if (Param* p = preference(s.key, Param::e_v3f))
    p->setV3fValue(c.getColor3f(), nullptr);
  else
    s.value = c;
}

// A new preference of that key, or null when some preference of that key exists already.
Param* newPreference(const char* key, Param::Type type) {
  // The type is not looked at here: a key already taken by a preference of another type gets no
  // second one, and the setting goes on using its memory value.
  if (Preferences::find(wxString::FromAscii(key))) return nullptr;
  return new Param(wxString::FromAscii(key), type, wxString::FromAscii(key) + "-help", 0);
}

// Returns what to add to the caller's count. When the preference is refused it is deleted here, so
// the caller must not use the pointer after this call.
int registerPreference(Param* p, const char* group) {
  if (Preferences::add(p, wxString::FromAscii(group))) return 1;
  delete p;
  return 0;
}

}  // namespace

bool VxRenderSettings::getShowBackfaces() { return read(s_showBackfaces); }
void VxRenderSettings::setShowBackfaces(bool on) { write(s_showBackfaces, on); }
Color VxRenderSettings::getParamColor() { return read(s_paramColor); }
void VxRenderSettings::setParamColor(const Color& c) { write(s_paramColor, c); }
Color VxRenderSettings::get3DViewBackgroundColor() { return read(s_background); }
Color VxRenderSettings::getGlobalLight0Color() { return read(s_light0); }
Color VxRenderSettings::getGlobalLight1Color() { return read(s_light1); }
bool VxRenderSettings::getFog() { return read(s_fog); }
float VxRenderSettings::getFogLevel() { return read(s_fogLevel); }
bool VxRenderSettings::getAntiAlias() { return read(s_antiAlias); }
void VxRenderSettings::setAntiAlias(bool on) { write(s_antiAlias, on); }
bool VxRenderSettings::getTwoSidedLighting() { return read(s_twoSidedLighting); }
bool VxRenderSettings::getTranslucencyFast() { return read(s_translucencyFast); }
bool VxRenderSettings::getTransparentSubSelection() { return read(s_transparentSubSelection); }
void VxRenderSettings::setTransparentSubSelection(bool on) { write(s_transparentSubSelection, on); }
float VxRenderSettings::getDotSize() { return read(s_dotSize); }
float VxRenderSettings::getSelectionDotSize() { return read(s_selectionDotSize); }
Color VxRenderSettings::getPointColor() { return read(s_pointColor); }
Color VxRenderSettings::getSelectedEntityColor() { return read(s_selectedColor); }
void VxRenderSettings::setSelectedEntityColor(const Color& c) { write(s_selectedColor, c); }
Color VxRenderSettings::getHighlightedColor() { return read(s_highlightedColor); }
void VxRenderSettings::setHighlightedColor(const Color& c) { write(s_highlightedColor, c); }
Color VxRenderSettings::getSelectedHighlightedEntityColor() { return read(s_bothColor); }
void VxRenderSettings::setSelectedHighlightedEntityColor(const Color& c) { write(s_bothColor, c); }
Color VxRenderSettings::getSymmetryColor() { return read(s_symmetryColor); }
void VxRenderSettings::setSymmetryColor(const Color& c) { write(s_symmetryColor, c); }
bool VxRenderSettings::getGlobalSpecular() { return read(s_globalSpecular); }
Color VxRenderSettings::getGlobalSpecularColor() { return read(s_specularColor); }
float VxRenderSettings::getGlobalSpecularStrength() { return read(s_specularStrength); }

// Setting the same value again returns early and leaves the generation alone: on, on, off from the
// initial state counts two changes, not three.
void VxRenderSettings::setDisplayCurvePoints(bool on) {
  if (on == s_displayCurvePoints) return;
  s_displayCurvePoints = on;
  ++s_objectSettingsGeneration;
}

// A setter called before this changes the default the preference starts with, since the memory
// value is what gets configured. Keys that already exist are skipped and keep their values, so
// repeated calls do not reset anything.
int VxRenderSettings::declarePreferences(const char* group) {
  int added = 0;
  // The three lists are written out by hand: a new setting must be added to its list as well, or
  // it gets no preference here and lives only in memory.
  for (const BoolSetting* s : {&s_showBackfaces, &s_fog, &s_antiAlias, &s_twoSidedLighting,
                               &s_translucencyFast, &s_transparentSubSelection, &s_globalSpecular}) {
    if (Param* p = newPreference(s->key, Param::e_bool)) {
      p->boolSetConfig(s->value, 2);
      added += registerPreference(p, group);
    }
  }
  for (const FloatSetting* s : {&s_fogLevel, &s_dotSize, &s_selectionDotSize, &s_specularStrength}) {
    if (Param* p = newPreference(s->key, Param::e_float)) {
      // The last argument is the setting's minimum where that is positive, such as 0.01 for the
      // fog level, and 1 where the minimum is 0, as for the specular strength; it is therefore
      // never zero.
      p->floatSetConfig(s->value, 2, true, s->min, s->max, s->min > 0.0f ? s->min : 1.0f);
      added += registerPreference(p, group);
    }
  }
  for (const ColorSetting* s :
       {&s_background, &s_light0, &s_light1, &s_pointColor, &s_paramColor, &s_specularColor,
        &s_selectedColor, &s_highlightedColor, &s_bothColor, &s_symmetryColor}) {
    if (Param* p = newPreference(s->key, Param::e_v3f)) {
      // The limits of 0 and 1 per component match the range that reading a colour enforces.
      p->v3fSetConfig(s->value.getColor3f(), 2, "r", "g", "b", true, Vector3f(0.0f, 0.0f, 0.0f),
                      Vector3f(1.0f, 1.0f, 1.0f), Vector3f(0.01f, 0.01f, 0.01f));
      added += registerPreference(p, group);
    }
  }
  // Counts only the preferences accepted by this call: 21 when none of the keys existed and none
  // was refused, and 0 when all of them existed.
  return added;
}
