// The module's entry: registers the sphere tool.
#include "plugins/SpherePlug/VxSphereTool.h"

extern "C" __attribute__((visibility("default"))) bool dllInit() { return registerTool(g_sphereTool); }
