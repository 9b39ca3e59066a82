#pragma once

#include "framework/views/ToolDatabase.h"

// The application's tool database: its base tool is a VxBaseTool.
class VxToolDatabase : public ToolDatabase {
public:
  // A new VxBaseTool holding the creation reference.
  BaseTool* createBaseTool() override;
};
