#pragma once

#include "geometry/Data/Geometry/VxSolidaneDebugConfig.h"

class IwContext;
class VxFontManager;

// The geometry library's process-wide services: the kit context that every kit call receives,
// the debug configuration and the font manager. The context and the default configuration are
// made when the library loads, before the library's types register.
class VxSolidaneGlobals {
public:
  static IwContext& getIwContext() { return *m_iwContext; }

  // The installed configuration, or the library's default one.
  static VxSolidaneDebugConfig* getDebugConfig() { return m_debugConfig ? m_debugConfig : &m_defaultDebugConfig; }
  // Null restores the default. The configuration is not owned.
  static void setDebugConfig(VxSolidaneDebugConfig* config) { m_debugConfig = config; }

  // Creates the font manager when there is none; false when it cannot be made (it is then tried
  // again at the next call).
  static bool buildFontManager();
  // The font manager, built on first use; null when it cannot be built.
  static VxFontManager* getFontManager();
  // The host calls this at shut-down.
  static void destroyFontManager();

protected:
  static VxSolidaneDebugConfig* m_debugConfig;
  static VxSolidaneDebugConfig m_defaultDebugConfig;
  static VxFontManager* m_fontManager;

private:
  static IwContext* m_iwContext;
};
