#pragma once

#include "framework/views/Tool.h"

// The tool at the bottom of the tool stack: on every mouse move it picks under the cursor into
// the scene graph's highlight (getLastHilight); a left click selects there, the add mode coming
// from the modifiers (VxSelectionServer::getSelectionAddMode), in an undo step of its own. It
// also tells the undo history when a master tool starts above it and when it ends.
class VxBaseTool : public BaseTool {
public:
  VxBaseTool() = default;

  wxString getId() const override { return "base-tool"; }
  bool motionCB(wxMouseEvent& event) override;
  bool buttonCB(wxMouseEvent& event) override;

protected:
  void startMasterTool(Tool* tool) override;
  void endMasterTool(Tool* tool) override;
};
