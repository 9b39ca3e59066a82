/*
 * Supplies the application's base tool with one reference already taken.
 */
#include "applayer/corvane/VxToolDatabase.h"

#include "applayer/corvane/VxBaseTool.h"

BaseTool* VxToolDatabase::createBaseTool() {
  BaseTool* tool = new VxBaseTool;
  tool->ref();
  return tool;
}
