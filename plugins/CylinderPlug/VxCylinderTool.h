#pragma once

#include "core/Vector3f.h"
#include "framework/views/Tool.h"
#include "geometry/Data/Geometry/VxQuadMeshClosure.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "applayer/corvane/VxObject.h"
#include "plugins/common/ToolRegistration.h"

#include <cstdint>
#include <vector>

class Param;
class Scheduler;
class VxClosureBaseTool;
class VxClosureQuadMeshTool;
class VxGetPointTool;
class VxRulerFeed;

extern ToolPluginInfo g_cylinderTool;

// The cylinder tool: the centre of the base (step 0), the radius (step 1) and the height (step 2)
// from the point-entry sub-tool's rulers, then the caps (step 3, through the quad-mesh closure
// sub-tool). The object is rebuilt live while the mouse moves; its axis runs along the ruler's
// local Y axis from the base centred on the ruler origin. The tool keeps its own undo history of
// the five parameter values.
class VxCylinderTool : public Tool {
public:
  // The values one undo or redo restores.
  struct Snapshot {
    Vector3f centre;
    float radius = 0;
    float height = 0;
    int32_t basisPoints = 0;
    int32_t heightPoints = 0;
  };

  VxCylinderTool();

  bool keyboardCB(wxKeyEvent& event) override;
  bool buttonCB(wxMouseEvent& event) override;
  bool motionCB(wxMouseEvent& event) override;
  bool accessoryCB(const wxString& name) override;
  wxString getId() const override { return g_cylinderTool.name; }
  Scheduler* getScheduler() const override { return g_cylinderTool.scheduler; }
  void applyParams() override;
  void cancelParams() override {}
  bool undo() override;
  bool redo() override;
  void paramChangeCB(Param* param) override;

  // Builds or rebuilds the cylinder from the parameters; false (the last shape stays) when a
  // parameter is missing or the builder refuses.
  bool buildCylinder();
  const VxObject& getObject() const { return m_object; }
  VxGetPointTool* getPointTool() const { return m_pointTool; }
  VxClosureQuadMeshTool* getClosureTool() const { return m_closureTool; }
  const VxQuadMeshClosure& getClosureState() const { return m_closure; }
  // The radius and height the last build used (after the clamps).
  float getBuiltRadius() const { return m_builtRadius; }
  float getBuiltHeight() const { return m_builtHeight; }

  static bool buildScheduler(Scheduler& scheduler);

protected:
  ~VxCylinderTool() override;
  bool canStartInTool(Tool*) override { return canStart(1, 1); }
  void startInTool(Tool* master) override;
  void endInTool(Tool* masterBelow, bool validate) override;
  void schedule() override;
  bool onAbort() override { return true; }
  bool onValidate() override;

private:
  VxRulerFeed* ruler() const;
  void takeNurbsCounts();
  void closureEditing();
  void buildDefaultShape();
  Snapshot snapshot() const;
  void restore(const Snapshot& values);
  // One step of the tool's own history: from one list onto the other, then the step moves by delta.
  void travel(std::vector<Snapshot>& from, std::vector<Snapshot>& to, int delta);

  VxObject m_object{true};
  Vector3f m_worldCentre;
  Param* m_nurbsOption = nullptr;
  Param* m_center = nullptr;
  Param* m_radius = nullptr;
  Param* m_height = nullptr;
  Param* m_basisPoints = nullptr;
  Param* m_heightPoints = nullptr;
  VxGetPointTool* m_pointTool = nullptr;           // one reference
  VxClosureQuadMeshTool* m_closureTool = nullptr;  // one reference
  VxClosureBaseTool* m_closureList = nullptr;      // one reference
  bool m_closureSetUp = false;
  VxQuadMeshClosure m_closure;
  std::vector<Snapshot> m_undo;
  std::vector<Snapshot> m_redo;
  VxQuadMeshData m_localMesh;
  VxQuadMeshData m_placedMesh;
  float m_builtRadius = 0;
  float m_builtHeight = 0;
};
