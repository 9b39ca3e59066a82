#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector2f.h"
#include "framework/views/Tool.h"

class FView;
class Param;
class VxNodePath;

// What a transformation tool keeps of one object it moves. For the UV editor: the UV points that
// lie on another UV point's position, and the direction (in UV units) in which each is shown
// spread apart so that they can be told apart.
struct VxTransfoToolObjectData {
  bool active = false;
  // The record is about texture space (UV points), not mesh points.
  bool textureSpace = false;
  // The object (borrowed; the tool holds it while the record is listed).
  VxNodePath* path = nullptr;
  // The shared UV points, and one offset direction for each, in the same order.
  QsArray<int> sameUVs;
  QsArray<Vector2f> offsets;
  // One flag per UV point, set for the shared ones.
  QsBoolArray sameUVFlags;
};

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

  // The records of the running transformation tool (it lists and unlists them; borrowed).
  static QsArray<VxTransfoToolObjectData*>& getTTODs();
  // The switch "draw-same-uvs": shared UV points are shown spread apart (off by default).
  static Param* getDrawSameUVParam();
  // The tool's own marks of a record's shared points in a UV view, beside the spread points the
  // UV renderer draws. It has none of its own yet: nothing is drawn.
  static void drawSameUVs(FView* view, const VxTransfoToolObjectData* record);

protected:
  void startMasterTool(Tool* tool) override;
  void endMasterTool(Tool* tool) override;
};
