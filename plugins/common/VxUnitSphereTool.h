#pragma once

#include "core/MatAff4f.h"
#include "framework/views/Tool.h"
#include "applayer/corvane/VxObject.h"

#include <cstdint>

class Param;
class VxBrepShape;
class VxGetPointTool;
class VxNode;
class VxRulerFeed;

// What the sphere tools share: a unit sphere at the origin placed by its matrix, the origin
// entered in step 0 and the radius in step 1 with the point-entry sub-tool's ruler, step 2 for
// the derived tool's choices and the confirmation. Two build methods: "enter-center" (the origin
// is the centre) and "enter-basis" (the origin is a pole on the ruler's local Y axis and the
// radius parameter holds diameters). The derived tool builds the object (build) and adds its own
// options, steps' extras and reactions.
class VxUnitSphereTool : public Tool {
public:
  // Flags of build.
  enum : int32_t { e_geometry = 1, e_placement = 2 };

  // Control (308) in step 1 with both ruler axes recomputes the radius.
  bool keyboardCB(wxKeyEvent& event) override;
  bool keyboardUpCB(wxKeyEvent& event) override;
  // A left press in steps 0 to 2 confirms the step.
  bool buttonCB(wxMouseEvent& event) override;
  bool motionCB(wxMouseEvent& event) override;
  bool accessoryCB(const wxString& name) override;
  void applyParams() override;
  void cancelParams() override {}
  bool undo() override;
  bool redo() override;

  // Builds or updates the object; false (the last shape stays) when something it needs is
  // missing or the builder refuses.
  virtual bool build(int32_t flags) = 0;
  // F × Scale(R · factor) × [Translate(0, direction, 0)] × Swap; the factor (0.5 for
  // "enter-basis", else 1) is recomputed only outside step 2.
  MatAff4f computePlacement();
  const VxObject& getObject() const { return m_object; }
  VxGetPointTool* getPointTool() const { return m_pointTool; }
  int32_t getDirection() const { return m_direction; }
  // Empties the plug-in's unit-sphere b-rep (each new tool object builds it again).
  static void dropUnitSphereBrep();

protected:
  // scaleFactor: the plug-in-level factor of the derived tool's class.
  explicit VxUnitSphereTool(float& scaleFactor) : m_scaleFactor(scaleFactor) { dropUnitSphereBrep(); }
  ~VxUnitSphereTool() override;

  bool canStartInTool(Tool*) override { return canStart(1, 1); }
  // Enters the current step: cursor, ruler, radius reset in step 1; then scheduleExtras, then the
  // component manager is told.
  void schedule() override;
  virtual void scheduleExtras(int /*step*/) {}
  // Bakes the placement into the points (afterTransform follows), drops the point tool.
  void endInTool(Tool* masterBelow, bool validate) override;
  virtual void afterTransform() {}
  bool onValidate() override;

  // Start, first part: the options "nurbs-mode" and "build-method", "origin" (not heard) and
  // "radius" (components linked), the point tool pushed and its ruler's world point and sequence
  // axis heard.
  void startPointEntry();
  // Start, last part: the user selection locked, "radius" named; the default shape for the call
  // mode "ee-default-shape", else schedule.
  void finishStart();
  // The reactions every sphere tool has, in order: the build method renames the radius; in step
  // 0 the ruler's point becomes the origin (true: nothing more to do); in step 1 the sequence
  // axis links or unlinks the radius components.
  bool pointEntryParamChange(Param* param);
  // In step 0 the origin is named after the build method; true in step 0.
  bool originRenameInStepZero();

  bool isEnterBasis() const;
  VxRulerFeed* ruler() const;
  // The object's node becomes node: in place of the present one (the path stays), or added to
  // the current scene graph with placement. False, node dropped, when neither is possible.
  bool placeNewNode(VxNode* node, const MatAff4f& placement);
  // A b-rep shape of the unit sphere (the plug-in's cached b-rep, copied), its driver made
  // non-adaptive with fixedCount steps in U and V, or its own counts for fixedCount <= 0.
  static VxBrepShape* makeUnitSphereShape(int fixedCount);
  // Makes the driver of shape non-adaptive with fixedCount steps (its own for <= 0).
  static void setFixedCounts(VxBrepShape* shape, int fixedCount);

  VxObject m_object{true};
  Param* m_nurbsOption = nullptr;
  Param* m_methodOption = nullptr;
  Param* m_origin = nullptr;
  Param* m_radius = nullptr;
  VxGetPointTool* m_pointTool = nullptr;  // one reference
  int32_t m_direction = 1;

private:
  void renameRadius();
  void radiusFromPointer(bool controlVariant);
  void buildDefaultShape();

  float& m_scaleFactor;
};
