// The module's entry: registers the grid tool.
#include "plugins/GridPlug/VxGridTool.h"

extern "C" __attribute__((visibility("default"))) bool dllInit() { return registerTool(g_gridTool); }
