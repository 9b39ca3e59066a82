// The module's entry: registers the cylinder tool.
#include "plugins/CylinderPlug/VxCylinderTool.h"

extern "C" __attribute__((visibility("default"))) bool dllInit() { return registerTool(g_cylinderTool); }
