// A test plug-in with one tool, "plug-test-tool", registered the way every plug-in does.
#include "framework/views/Scheduler.h"
#include "plugins/common/ToolRegistration.h"

// Declared first because the class below takes it as a template argument, and its definition needs
// that class.
extern ToolPluginInfo g_plugTestTool;

namespace {

class PlugTestTool : public RegisteredTool<Tool, g_plugTestTool> {};

bool buildScheduler(Scheduler& scheduler) {
  scheduler.addStep(0, "plug-test-step");
  scheduler.addOption("count", Param::e_int, "Count", 0);
  return true;
}

}  // namespace

ToolPluginInfo g_plugTestTool = {"plug-test-tool", "test credit", "primitives", 11, 65535, true,
                                 createToolInstance<PlugTestTool>, buildScheduler,
                                 runToolCommand<g_plugTestTool>};

// C linkage keeps the exported name unmangled so it can be looked up by text; the result passes a
// failed registration on to the caller.
extern "C" __attribute__((visibility("default"))) bool dllInit() {
  return registerTool(g_plugTestTool);
}
