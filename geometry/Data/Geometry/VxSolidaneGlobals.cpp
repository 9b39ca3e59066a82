#include "geometry/Data/Geometry/VxSolidaneGlobals.h"

#include "geometry/Data/Geometry/VxEntities.h"
#include "geometry/Data/Geometry/VxSolidaneDataTypes.h"
#include "geometry/Operation/Text/VxFontManager.h"
#include "platform/kit/IwContext.h"

#include <new>

// The library's load-time initialisation, all in this file so that it runs in this order: the
// kit context, the default debug configuration, then every record and cache type. Initialisers
// of other files must not depend on any of them.
IwContext* VxSolidaneGlobals::m_iwContext = new IwContext(1000, 200, 200, 200);
VxSolidaneDebugConfig VxSolidaneGlobals::m_defaultDebugConfig;
VxSolidaneDebugConfig* VxSolidaneGlobals::m_debugConfig = nullptr;
VxFontManager* VxSolidaneGlobals::m_fontManager = nullptr;

namespace {

[[maybe_unused]] const bool s_typesRegistered = (registerSolidaneDataTypes(), true);
// The entity and item descriptions follow the types.
[[maybe_unused]] const bool s_entityInfosRegistered = (registerSolidaneEntityInfos(), true);

}  // namespace

bool VxSolidaneGlobals::buildFontManager() {
  if (m_fontManager) return true;
  auto* manager = new (std::nothrow) VxFontManager;
  if (!manager) return false;
  if (!manager->init()) {
    delete manager;
    return false;
  }
  m_fontManager = manager;
  return true;
}

VxFontManager* VxSolidaneGlobals::getFontManager() {
  if (!buildFontManager()) return nullptr;
  return m_fontManager;
}

void VxSolidaneGlobals::destroyFontManager() {
  delete m_fontManager;
  m_fontManager = nullptr;
}
