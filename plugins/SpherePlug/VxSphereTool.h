#pragma once

#include "plugins/common/ToolRegistration.h"
#include "plugins/common/VxUnitSphereTool.h"

#include <cstdint>

class Param;
class Scheduler;

extern ToolPluginInfo g_sphereTool;

// The sphere tool: the origin (step 0) and the radius (step 1) come from the point-entry
// sub-tool's ruler, step 2 chooses the type, the resolution and the exponents. The geometry is
// always a sphere of radius 1 at the origin; position, size and proportions are the object's
// placement matrix, built from the ruler's frame, the origin, the three radii and the build
// method ("enter-center": the origin is the centre; "enter-basis": a pole on the ruler's
// local Y axis, the radius parameter holding diameters).
class VxSphereTool : public VxUnitSphereTool {
public:
  VxSphereTool();

  // Besides Control in step 1: the keypad's plus (388) and minus (390) step "nb-points" in step 2.
  bool keyboardCB(wxKeyEvent& event) override;
  wxString getId() const override { return g_sphereTool.name; }
  Scheduler* getScheduler() const override { return g_sphereTool.scheduler; }
  void paramChangeCB(Param* param) override;

  bool build(int32_t flags) override { return updateSphere(flags); }
  // Builds or updates the sphere; false when an option or parameter is missing or the builder
  // gave no shape (the last shape stays).
  bool updateSphere(int32_t flags);
  int toPolyCount(int n);
  int toNurbsCount(int n);
  void updatePointCountRange();
  void updateCoefStates();
  void updateNurbsOption();

  // The scheduler's content, given to the registration.
  static bool buildScheduler(Scheduler& scheduler);
  // Plug-in-level state, for tests: the scale factor and the count units.
  static float getScaleFactor();
  static bool getNurbsCountUnits();

protected:
  ~VxSphereTool() override = default;
  void startInTool(Tool* master) override;
  void scheduleExtras(int step) override;

private:
  Param* m_typeOption = nullptr;
  Param* m_count = nullptr;
  Param* m_coef1 = nullptr;
  Param* m_coef2 = nullptr;
  bool m_countEdited = false;
};
