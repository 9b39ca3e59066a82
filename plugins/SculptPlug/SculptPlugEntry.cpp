// The module's entry: registers the sculpt sphere tool.
#include "plugins/SculptPlug/VxSculptSphereTool.h"

extern "C" __attribute__((visibility("default"))) bool dllInit() { return registerTool(g_sculptSphereTool); }
