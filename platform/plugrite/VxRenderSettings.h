#pragma once

#include "core/Color.h"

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
  static bool getShowBackfaces() { return s_showBackfaces; }
  static void setShowBackfaces(bool on) { s_showBackfaces = on; }
  // Colour of the tools' parameter handles.
  static const Color& getParamColor() { return s_paramColor; }
  static void setParamColor(const Color& c) { s_paramColor = c; }

private:
  static bool s_showBackfaces;
  static Color s_paramColor;
};
