#pragma once

#include "plugins/common/ToolRegistration.h"
#include "plugins/common/VxUnitSphereTool.h"

#include <cstdint>

class Param;
class Scheduler;
class VxFaceSetData;

extern ToolPluginInfo g_sculptSphereTool;

// The sculpt sphere tool: a unit sphere of 64 × 64 grid points placed by its matrix (origin in
// step 0, radius in step 1 from the point-entry sub-tool's ruler, confirmation in step 2), whose
// points get texture coordinates laid out on that grid when the tool ends.
class VxSculptSphereTool : public VxUnitSphereTool {
public:
  static constexpr int kDivisions = 64;

  VxSculptSphereTool();

  wxString getId() const override { return g_sculptSphereTool.name; }
  Scheduler* getScheduler() const override { return g_sculptSphereTool.scheduler; }
  void paramChangeCB(Param* param) override;
  bool build(int32_t flags) override;

  // The sculpt texture coordinates: one per slot, point k at ((w mod 64) / 63, (w div 64) / 63)
  // with w = k + 63, mapping type 2.
  static void setSculptUVs(VxFaceSetData& data);
  static bool buildScheduler(Scheduler& scheduler);

protected:
  ~VxSculptSphereTool() override = default;
  void startInTool(Tool* master) override;
  // The texture coordinates, once the placement is in the points.
  void afterTransform() override;
};
