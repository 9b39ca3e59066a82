// A test plug-in that registers a tool under a name another plug-in took already.
#include "plugins/common/ToolRegistration.h"

extern ToolPluginInfo g_twinTool;

namespace {

class TwinTool : public RegisteredTool<Tool, g_twinTool> {};

}  // namespace

ToolPluginInfo g_twinTool = {"plug-test-tool",
                             "twin",
                             "internal",
                             1,
                             8,
                             false,
                             createToolInstance<TwinTool>,
                             nullptr,
                             runToolCommand<g_twinTool>};

extern "C" __attribute__((visibility("default"))) bool dllInit() {
  return registerTool(g_twinTool);
}
