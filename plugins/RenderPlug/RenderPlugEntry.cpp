// The entry of the module RenderPlug.pgx: one internal tool, "Ren-OGL", registered so that the
// plug-in enters the tool database like every other, and the renderer factory that the
// application library asks for the renderer of every 3-D view and of the UV editor.
#include "framework/foundation/MessageFunctions.h"
#include "framework/views/Scheduler.h"
#include "applayer/corvane/VfWorkspaceView.h"
#include "applayer/corvane/VxViewManager.h"
#include "plugins/RenderPlug/VxRenderOGL15.h"
#include "plugins/RenderPlug/VxUVRenderOGL.h"
#include "plugins/common/ToolRegistration.h"

#include <new>

extern ToolPluginInfo g_renderTool;

namespace {

// The tool exists only for the database: no steps, parameters or options, and it changes
// nothing; every other operation keeps the framework's behaviour.
class VxRenderOGL15Tool : public RegisteredTool<Tool, g_renderTool> {};

void reportBadCompatibilityVersion() {
  printInfo(L"version problem : RenderPlug = %ls  Application_version = %ls", L"0", L"0");
}

// The renderer of a 3-D view (false) or of the UV editor (true), the caller's; null when it
// cannot be made.
Renderer* createRenderer(bool forUV) {
  if (forUV) return new (std::nothrow) VxUVRenderOGL;
  return new (std::nothrow) VxRenderOGL15;
}

// Takes the place of the scheduler content of other plug-ins (the scheduler stays empty): from
// here on the application library makes every view's renderer through createRenderer.
bool installRendererFactory(Scheduler&) {
  VfWorkspaceView::setCreateRendererCB(createRenderer);
  VxViewManager::setCreateRendererCB(createRenderer);
  return true;
}

bool registerTool() {
  // The plug-in reports an incompatible framework in its own words, before the common steps.
  if (!checkPluginCompatibility()) {
    reportBadCompatibilityVersion();
    return false;
  }
  return registerTool(g_renderTool);
}

}  // namespace

ToolPluginInfo g_renderTool = {"Ren-OGL",  "OpenGL 1.5 real-time renderer",
                               "internal", 1,
                               0xFFFF,     false,
                               createToolInstance<VxRenderOGL15Tool>, installRendererFactory,
                               runToolCommand<g_renderTool>};

extern "C" __attribute__((visibility("default"))) bool dllInit() { return registerTool(); }
