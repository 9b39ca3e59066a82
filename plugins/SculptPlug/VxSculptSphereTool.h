#pragma once

#include "core/MatAff4f.h"
#include "framework/views/Tool.h"
#include "applayer/corvane/VxObject.h"
#include "plugins/common/ToolRegistration.h"

#include <cstdint>

class Param;
class Scheduler;
class VxFaceSetData;
class VxGetPointTool;
class VxRulerFeed;

extern ToolPluginInfo g_sculptSphereTool;

// The sculpt sphere tool: a unit sphere of 64 × 64 grid points placed by its matrix (origin in
// step 0, radius in step 1 from the point-entry sub-tool's ruler, confirmation in step 2), whose
// points get texture coordinates laid out on that grid when the tool ends.
class VxSculptSphereTool : public Tool {
public:
  enum : int32_t { e_geometry = 1, e_placement = 2 };
  static constexpr int kDivisions = 64;

  VxSculptSphereTool() = default;

  bool keyboardCB(wxKeyEvent& event) override;
  bool keyboardUpCB(wxKeyEvent& event) override;
  bool buttonCB(wxMouseEvent& event) override;
  bool motionCB(wxMouseEvent& event) override;
  bool accessoryCB(const wxString& name) override;
  wxString getId() const override { return g_sculptSphereTool.name; }
  Scheduler* getScheduler() const override { return g_sculptSphereTool.scheduler; }
  void applyParams() override;
  void cancelParams() override {}
  bool undo() override;
  bool redo() override;
  void paramChangeCB(Param* param) override;

  bool buildSphere(int32_t flags);
  MatAff4f computePlacement();
  const VxObject& getObject() const { return m_object; }
  VxGetPointTool* getPointTool() const { return m_pointTool; }

  // The sculpt texture coordinates: one per slot, point k at ((w mod 64) / 63, (w div 64) / 63)
  // with w = k + 63, mapping type 2.
  static void setSculptUVs(VxFaceSetData& data);
  static bool buildScheduler(Scheduler& scheduler);

protected:
  ~VxSculptSphereTool() override;
  bool canStartInTool(Tool*) override { return canStart(1, 1); }
  void startInTool(Tool* master) override;
  void endInTool(Tool* masterBelow, bool validate) override;
  void schedule() override;
  bool onValidate() override;

private:
  bool isEnterBasis() const;
  void renameRadius();
  void radiusFromPointer(bool controlVariant);
  VxRulerFeed* ruler() const;

  VxObject m_object{true};
  Param* m_nurbsOption = nullptr;
  Param* m_methodOption = nullptr;
  Param* m_origin = nullptr;
  Param* m_radius = nullptr;
  VxGetPointTool* m_pointTool = nullptr;  // one reference
  int32_t m_direction = 1;
};
