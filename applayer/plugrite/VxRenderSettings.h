#pragma once

#include "core/Color.h"

#include <cstdint>

// The view settings the drawers read. Process-wide, set by the preferences.
class VxRenderSettings {
public:
  // The lighting mode of the views (which light map goes with the shading).
  static int getActualLighting() { return actualLighting(); }
  static void setActualLighting(int mode) { actualLighting() = mode; }
  static int& actualLighting() {
    static int mode = 0;
    return mode;
  }
  // Back faces are drawn (no culling) when true.
  static bool getShowBackfaces();
  static void setShowBackfaces(bool on);
  // Colour of the tools' parameter handles.
  static Color getParamColor();
  static void setParamColor(const Color& c);

  // Each setting below reads its preference (the key beside it) when the preference exists with
  // the right type and a sound value, and its built-in default otherwise. A setter writes the
  // preference when it exists, else the value that stands in for it.

  // Clear colour of the 3-D views ("view3D-background-colour").
  static Color get3DViewBackgroundColor();
  // The two global lights ("renderer-light0-colour", "renderer-light1-colour").
  static Color getGlobalLight0Color();
  static Color getGlobalLight1Color();
  // Linear fog ("renderer-fog") and the factor applied to its far end ("renderer-fog-level",
  // kept within 0.01 ... 100 so that it never divides by zero).
  static bool getFog();
  static float getFogLevel();
  // Smoothed lines ("renderer-antialias"); switched off around the passes that accumulate.
  static bool getAntiAlias();
  static void setAntiAlias(bool on);
  // Lighting of back faces ("renderer-two-sided-lighting").
  static bool getTwoSidedLighting();
  // Translucent faces drawn with a screen-door pattern instead of blending
  // ("renderer-translucency-fast").
  static bool getTranslucencyFast();
  // Selected edges and points shown through objects ("transparent-if-sub-selection").
  static bool getTransparentSubSelection();
  // Point sizes in pixels of the points of curves ("renderer-dot-size") and of selected points
  // ("renderer-selection-dot-size"), kept within 1 ... 64.
  static float getDotSize();
  static float getSelectionDotSize();
  // Colour of the points of curves ("renderer-point-colour").
  static Color getPointColor();
  // Sub-selected elements: the colours of selected, highlighted, and selected and highlighted
  // elements, the alpha of selected faces and the width in pixels of selected edges.
  static Color getSelectedEntityColor() { return Color(1.0f, 0.0f, 0.0f, 1.0f); }
  static Color getHighlightedColor() { return Color(1.0f, 1.0f, 0.0f, 1.0f); }
  static Color getSelectedHighlightedEntityColor() { return Color(1.0f, 0.5f, 0.0f, 1.0f); }
  static float getSubSelectionTransparentCoef() { return 0.5f; }
  static float getSelectionEdgeWidth() { return 3.0f; }
  // One specular colour and shininess for every material ("renderer-global-specular",
  // "renderer-global-specular-colour", "renderer-global-specular-strength" within 0 ... 128).
  static bool getGlobalSpecular();
  static Color getGlobalSpecularColor();
  static float getGlobalSpecularStrength();

  // Whether curves show their points. Not a preference: tools switch it while they run. A change
  // makes every scene graph rebuild its render objects.
  static void setDisplayCurvePoints(bool on);
  static bool getDisplayCurvePoints() { return s_displayCurvePoints; }
  // Grows at each change of a setting that the render objects carry (the curve points).
  static uint32_t getObjectSettingsGeneration() { return s_objectSettingsGeneration; }

  // The views draw with the fixed pipeline only and keep no shader: nothing to release. Safe to
  // call at any time, any number of times.
  static void destroyAllShaders() {}

  // Registers every preference above that does not exist yet, with its built-in default, in the
  // given preference group (the application's preference class calls it while it builds its
  // groups). Returns how many were added.
  static int declarePreferences(const char* group);

private:
  static bool s_displayCurvePoints;
  static uint32_t s_objectSettingsGeneration;
};
