#pragma once

#include "framework/views/Tool.h"
#include "applayer/corvane/VxObject.h"
#include "plugins/common/ToolRegistration.h"

class Param;
class Scheduler;
class VxGetPointTool;
class VxRulerFeed;

extern ToolPluginInfo g_gridTool;

// The grid tool: a flat lattice of U × V cells of width W and height H in the plane of the
// ruler's local X and Y axes, its first corner at the origin. The origin (step 0), one cell
// (step 1) and the whole grid (step 2) are dragged with a point-entry sub-tool, made afresh for
// each step and held by the sub-tool stack only.
class VxGridTool : public Tool {
public:
  VxGridTool() = default;

  bool keyboardCB(wxKeyEvent&) override { return false; }
  bool buttonCB(wxMouseEvent& event) override;
  bool motionCB(wxMouseEvent& event) override;
  bool accessoryCB(const wxString& name) override;
  wxString getId() const override { return g_gridTool.name; }
  Scheduler* getScheduler() const override { return g_gridTool.scheduler; }
  void applyParams() override;
  void cancelParams() override {}
  bool undo() override;
  bool redo() override { return undo(); }
  void paramChangeCB(Param* param) override;

  // Builds or rebuilds the grid; false (nothing changed) without the sub-tool, its ruler or a
  // parameter, or when the builder refuses.
  bool buildGrid();
  const VxObject& getObject() const { return m_object; }
  // The point-entry sub-tool of the current step, or null when it is not the current sub-tool.
  VxGetPointTool* getPointTool() const;

  static bool buildScheduler(Scheduler& scheduler);

protected:
  ~VxGridTool() override = default;
  bool canStartInTool(Tool*) override { return canStart(1, 1); }
  void startInTool(Tool* master) override;
  void endInTool(Tool* masterBelow, bool validate) override;
  void schedule() override;
  bool onAbort() override;
  bool onValidate() override;

private:
  VxRulerFeed* ruler() const;
  void buildDefaultShape();
  void dropPointTool();

  VxObject m_object{true};
  Param* m_origin = nullptr;
  Param* m_width = nullptr;
  Param* m_height = nullptr;
  Param* m_cellsU = nullptr;
  Param* m_cellsV = nullptr;
  Param* m_nurbsOption = nullptr;
  VxGetPointTool* m_pointTool = nullptr;  // not held: the sub-tool stack holds it
};
