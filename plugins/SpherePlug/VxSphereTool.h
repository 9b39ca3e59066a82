#pragma once

#include "core/MatAff4f.h"
#include "framework/views/Tool.h"
#include "applayer/corvane/VxObject.h"
#include "plugins/common/ToolRegistration.h"

#include <cstdint>

class Param;
class Scheduler;
class VxGetPointTool;
class VxRulerFeed;

extern ToolPluginInfo g_sphereTool;

// The sphere tool: the origin (step 0) and the radius (step 1) come from the point-entry
// sub-tool's ruler, step 2 chooses the type, the resolution and the exponents. The geometry is
// always a sphere of radius 1 at the origin; position, size and proportions are the object's
// placement matrix, built from the ruler's frame, the origin, the three radii and the build
// method ("enter-center": the origin is the centre; "enter-basis": a pole on the ruler's
// local Y axis, the radius parameter holding diameters).
class VxSphereTool : public Tool {
public:
  // Flags of updateSphere.
  enum : int32_t { e_geometry = 1, e_placement = 2 };

  VxSphereTool();

  bool keyboardCB(wxKeyEvent& event) override;
  bool keyboardUpCB(wxKeyEvent& event) override;
  bool buttonCB(wxMouseEvent& event) override;
  bool motionCB(wxMouseEvent& event) override;
  bool accessoryCB(const wxString& name) override;
  wxString getId() const override { return g_sphereTool.name; }
  Scheduler* getScheduler() const override { return g_sphereTool.scheduler; }
  void applyParams() override;
  void cancelParams() override {}
  bool undo() override;
  bool redo() override;
  void paramChangeCB(Param* param) override;

  // Builds or updates the sphere; false when an option or parameter is missing or the builder
  // gave no shape (the last shape stays).
  bool updateSphere(int32_t flags);
  int toPolyCount(int n);
  int toNurbsCount(int n);
  void updatePointCountRange();
  void updateCoefStates();
  void updateNurbsOption();

  // The placement matrix of the current inputs (see the implementation).
  MatAff4f computePlacement();
  const VxObject& getObject() const { return m_object; }
  VxGetPointTool* getPointTool() const { return m_pointTool; }
  int32_t getDirection() const { return m_direction; }

  // The scheduler's content, given to the registration.
  static bool buildScheduler(Scheduler& scheduler);
  // Plug-in-level state, for tests: the scale factor and the count units.
  static float getScaleFactor();
  static bool getNurbsCountUnits();

protected:
  ~VxSphereTool() override;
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
  void buildDefaultShape();

  VxObject m_object{true};
  Param* m_nurbsOption = nullptr;
  Param* m_methodOption = nullptr;
  Param* m_typeOption = nullptr;
  Param* m_origin = nullptr;
  Param* m_radius = nullptr;
  Param* m_count = nullptr;
  Param* m_coef1 = nullptr;
  Param* m_coef2 = nullptr;
  VxGetPointTool* m_pointTool = nullptr;  // one reference
  int32_t m_direction = 1;
  bool m_countEdited = false;
};
