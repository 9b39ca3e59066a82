/*
 * Makes a VxBaseTool and returns it with one reference already taken.
 */
#include "platform/corvane/VxToolDatabase.h"

#include "platform/corvane/VxBaseTool.h"

BaseTool* VxToolDatabase::createBaseTool() {
  BaseTool* tool = new VxBaseTool;
  tool->ref();
  return tool;
}
