// The entry of the module BridgePlug.pgx: the tool "kvbridge-tool", which sends the selected
// objects to the companion application, and, where other plug-ins build their scheduler, the
// start of the exchange with the companion.
#include "framework/views/Scheduler.h"
#include "plugins/BridgePlug/KvBridge.h"
#include "plugins/common/ToolRegistration.h"

extern ToolPluginInfo g_bridgeTool;

namespace {

// No steps or parameters: starting the tool queues the selection and, when needed, starts the
// companion; the tool then ends.
class KvBridgeTool : public RegisteredTool<Tool, g_bridgeTool> {
public:
  void startInTool(Tool* previous) override {
    if (KvBridge::instance().startInTool()) endInTool(previous, true);
  }
};

bool initBridge(Scheduler&) { return KvBridge::instance().initBridge(); }

}  // namespace

ToolPluginInfo g_bridgeTool = {"kvbridge-tool", "companion application bridge",
                               "advanced",      80,
                               0xFFFF,          false,
                               createToolInstance<KvBridgeTool>, initBridge,
                               runToolCommand<g_bridgeTool>};

extern "C" __attribute__((visibility("default"))) bool dllInit() { return registerTool(g_bridgeTool); }
