/*
 * Offers the open ends of quad meshes for filling and tells the parent tool when their filled
 * state changes. Closures enter m_closures either from the boundary loops of selected face sets or
 * as meshes handed in directly. A click is stored as the last click, tested against each end's
 * ring of points projected through the current camera, and then flips the filled flag of the end
 * it hit. Filling changes flags only; the mesh points stay as they were offered.
 */
#include "applayer/corvane/VxClosureTools.h"

#include "framework/views/Scheduler.h"
#include "kernel/KCamera.h"
#include "kernel/KCameraServer.h"
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/KTGroup.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/VxScenePick.h"

#include <wx/event.h>

#include <algorithm>
#include <cmath>
#include <limits>

bool VxClosureBaseTool::accessoryCB(const wxString& name) {
  if (!name.IsSameAs("close-all", false)) return false;
  for (int i = 0; i < m_closures.size(); ++i) {
    VxQuadMeshClosure& closure = m_closures[i].getClosure();
    closure.setDownFilled();
    closure.setUpFilled();
  }
  // With no closures the word is still taken, but the master hears nothing.
  if (m_closures.size() > 0) tellMaster("all-closures-done");
  return true;
}

bool VxClosureBaseTool::buttonCB(wxMouseEvent& event) {
  if (!event.LeftDown()) return false;
  // Vector2s holds 16-bit coordinates, so a position beyond them is clamped rather than wrapped:
  // 40000 becomes 32767. The click is stored even when it hits no end, because
  // getClosureIndexPicked reads it later.
  VxGlobals::setLastClick(Vector2s(static_cast<int16_t>(std::clamp(event.GetX(), -32768, 32767)),
                                   static_cast<int16_t>(std::clamp(event.GetY(), -32768, 32767))));
  int end = 0;
  const int index = pickClosureEnd(VxGlobals::getLastClick(), end);
  if (index < 0) return false;
  VxQuadMeshClosure& closure = m_closures[index].getClosure();
  if (end == 0)
    closure.isUpFilled() ? closure.setUpEmpty() : closure.setUpFilled();
  else
    closure.isDownFilled() ? closure.setDownEmpty() : closure.setDownFilled();
  tellMaster("closure-done");
  return true;
}

int VxClosureBaseTool::getClosureIndexPicked() const {
  int end = 0;
  return pickClosureEnd(VxGlobals::getLastClick(), end);
}

// Writes end only when a ring is hit, so a caller must check the returned index before using it.
int VxClosureBaseTool::pickClosureEnd(const Vector2s& pixel, int& end) const {
  const KCamera* camera = KCameraServer::getCurrentCamera();
  if (!camera) return -1;
  int best = -1;
  float bestDepth = std::numeric_limits<float>::infinity();
  for (int i = 0; i < m_closures.size(); ++i) {
    const VxClosureData& data = m_closures[i];
    const VxQuadMeshData& mesh = data.getQuadMesh();
    const VxQuadMeshClosure& flags = data.getClosure();
    const int rows = mesh.m_nbRows;
    const int columns = mesh.m_nbColumns;
    // Three columns are the fewest that enclose an area, and two rows make the up and down ends
    // different rows.
    if (rows < 2 || columns < 3 || !flags.areRowsClosed() || flags.areColumnsClosed()) continue;
    // The points are stored row by row; this keeps the indexing below within the array.
    if (mesh.m_points.size() < rows * columns) continue;
    for (int e = 0; e < 2; ++e) {
      if (e == 0 ? flags.isUpAPole() : flags.isDownAPole()) continue;
      // With 4 rows and 10 columns the down end is row 3, points 30 to 39.
      const int row = e == 0 ? 0 : rows - 1;
      QsArray<Vector2s> ring;
      float depth = 0.0f;
      bool visible = true;
      for (int c = 0; c < columns && visible; ++c) {
        Vector3f p;
        data.getPlacement().multRightVec3f(p, mesh.m_points[row * columns + c]);
        float z = 0.0f;
        ring.push_back(camera->world2window(p, z));
        // One point outside the depth range -1 to 1 drops the whole ring, and the partial depth
        // sum goes unused.
        visible = z >= -1.0f && z <= 1.0f;
        depth += z;
      }
      if (!visible || !VxScenePick::insidePolygon(ring, pixel.x(), pixel.y())) continue;
      depth /= float(columns);
      // The mean depth of the ring decides. The comparison is strict, so at equal depth the
      // earlier closure wins, and its up end before its down end.
      if (depth < bestDepth) {
        bestDepth = depth;
        best = i;
        end = e;
      }
    }
  }
  return best;
}

bool VxClosureBaseTool::addAccessoryCloseAll(Scheduler& scheduler, int step) {
  return scheduler.addAccessory("close-all", "close-all-help", step, "close-all", "");
}

VxClosureData* VxClosureBaseTool::getClosure(int index) {
  return index >= 0 && index < m_closures.size() ? &m_closures[index] : nullptr;
}

int VxClosureBaseTool::refillFromSelection(const VxSelection* selection) {
  m_closures.clear();
  const VxSelection* sel = selection ? selection : VxGlobals::getCurrentSelection();
  if (!sel) return 0;
  for (int i = 0; i < sel->getNumItems(); ++i) {
    const VxPath& path = sel->getSelectionItem(i)->getPath();
    VxShape* shape = nullptr;
    VxFaceSetGeom* geom = nullptr;
    MatAff4f world;
    if (!path.isValid() || !VxSDK::getTailAsFaces(path, shape, geom, world) || !geom) continue;
    const VxFaceSetData& data = geom->getFaceSetData();
    // Every face is marked, so the loops bound the whole mesh, whatever faces the selection marks.
    QsBoolArray all;
    all.resize(data.getNumFaces(), true);
    KTGroup<int> loops;
    if (!VxGroupConnectedAlgo::buildPolylinesByBoundary(loops, all, &geom->getEdges(), &geom->getEdge2Faces(),
                                                        data.getNumPoints()))
      continue;
    for (int g = 0; g < loops.getNumGroups(); ++g) {
      const int n = loops.getGroupSize(g);
      if (n < 3) continue;
      VxQuadMeshData band;
      band.m_nbRows = 2;
      band.m_nbColumns = n;
      band.m_points.resize(2 * n);
      const int* loop = loops.getGroupStart(g);
      // Both rows get the same points: with n = 4, loop[1] fills points 1 and 5, which are column
      // 1 of each row.
      for (int k = 0; k < n; ++k) band.m_points[k] = band.m_points[n + k] = data.getPoint(loop[k]);
      band.m_closure.closeRows();
      band.m_closure.setDownIsAPole();
      VxClosureData closure(band, world);
      // The constructor takes only the mesh and the placement; the flags that pickClosureEnd reads
      // are a separate member and must be copied too.
      closure.getClosure() = band.m_closure;
      m_closures.push_back(closure);
    }
  }
  return m_closures.size();
}

void VxClosureBaseTool::tellMaster(const wxString& message) {
  if (Tool* master = parent()) master->accessoryCB(message);
}

bool VxClosureQuadMeshTool::addQuadMesh(const VxQuadMeshData& mesh, int, const MatAff4f* placement, void*) {
  VxClosureData closure(mesh, placement ? *placement : MatAff4f::identity());
  closure.getClosure() = mesh.m_closure;
  m_closures.push_back(closure);
  return true;
}
