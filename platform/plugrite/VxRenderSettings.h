#pragma once

#include "core/Color.h"

// The view settings the drawers read. Process-wide, set by the preferences.
class VxRenderSettings {
public:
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
