#pragma once

#include "core/MatAff4f.h"
#include "core/QsArray.h"
#include "core/Vector2s.h"
#include "framework/views/Tool.h"
#include "geometry/Data/Geometry/VxQuadMeshClosure.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"

class Scheduler;
class VxSelection;

// One open end, or set of ends, that a closure sub-tool offers to fill: the quad mesh it belongs
// to (placed), which of its ends are filled, and whether the closure is selected.
class VxClosureData {
public:
  VxClosureData() = default;
  VxClosureData(const VxQuadMeshData& mesh, const MatAff4f& placement) : m_mesh(mesh), m_placement(placement) {}

  const VxQuadMeshData& getQuadMesh() const { return m_mesh; }
  const MatAff4f& getPlacement() const { return m_placement; }
  const VxQuadMeshClosure& getClosure() const { return m_closure; }
  VxQuadMeshClosure& getClosure() { return m_closure; }
  void setSelected(bool selected) { m_selected = selected; }
  bool isSelected() const { return m_selected; }

private:
  VxQuadMeshData m_mesh;
  MatAff4f m_placement = MatAff4f::identity();
  VxQuadMeshClosure m_closure;
  bool m_selected = false;
};

// The closure sub-tools: they hold the closures offered to the user and tell the master tool
// (accessoryCB of their parent) "closure-done" when one closure changed and "all-closures-done"
// when all did. A left click in a view on an open end (inside the projection of its ring of
// points) fills it, or empties it when filled; the accessory "close-all" (and the master's keys
// that send it) fills every end.
class VxClosureBaseTool : public Tool {
public:
  VxClosureBaseTool() = default;

  wxString getId() const override { return "closure-base-tool"; }
  // "close-all" fills every closure and answers true; anything else false.
  bool accessoryCB(const wxString& name) override;
  // A left click on an end toggles its fill and tells the master "closure-done" (true); any
  // other click is not taken (false).
  bool buttonCB(wxMouseEvent& event) override;

  // Adds the accessory "close-all" to step of scheduler.
  static bool addAccessoryCloseAll(Scheduler& scheduler, int step);

  void clear() { m_closures.clear(); }
  int getNumClosures() const { return m_closures.size(); }
  // Null out of range.
  VxClosureData* getClosure(int index);
  // The closures of the selected objects (the current selection when null), in place of the
  // present ones: one per open boundary loop of each selected face set (its faces' boundary,
  // as the faces run it), placed at the object's world transform. Each offers its loop as the
  // up end of a band of two equal rows whose down end is a pole (not offered). Returns the
  // count.
  virtual int refillFromSelection(const VxSelection* selection);
  // The closure whose end lies under the last click (VxGlobals::getLastClick), through the
  // kernel's current camera, or -1; pickClosureEnd also gives the end (0 up, the first row; 1
  // down, the last row). Ends exist where the rows close into rings and the mesh is open across
  // them; the nearest ring wins where several contain the position.
  int getClosureIndexPicked() const;
  int pickClosureEnd(const Vector2s& pixel, int& end) const;

protected:
  // Tells the master tool, when there is one, through its accessory call-back.
  void tellMaster(const wxString& message);

  QsArray<VxClosureData> m_closures;
};

// The closure sub-tool over quad meshes: each mesh offers its up and down ends.
class VxClosureQuadMeshTool : public VxClosureBaseTool {
public:
  wxString getId() const override { return "closure-quad-mesh-tool"; }
  // Offers the ends of mesh (flags and data are kept for callers); placement null is the
  // identity. The mesh's own closure is where the filled state starts.
  bool addQuadMesh(const VxQuadMeshData& mesh, int flags, const MatAff4f* placement, void* data);
};
