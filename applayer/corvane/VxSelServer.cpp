/*
 * Answers which faces, edges or points of one object are marked or highlighted, and carries marks
 * on mesh elements over to texture space. The queries go from a node path to a selection item and
 * hand out the mark array held by that item's object, so writing to it edits the selection itself.
 * The conversions walk the face set slot by slot: one table names the mesh element of a slot,
 * another its UV element, so both must have the same length.
 */
#include "applayer/corvane/VxSelServer.h"

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceAsEdgesCacheData.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"

namespace {

enum class Kind { e_points, e_edges, e_faces };

// The default branch serves e_faces; a new kind needs its own case or it would read the face
// marks.
QsBoolArray& marksOf(VxSelectionContext& context, Kind kind) {
  switch (kind) {
    case Kind::e_points: return context.getSelectedPoints();
    case Kind::e_edges: return context.getSelectedEdges();
    default: return context.getSelectedFaces();
  }
}

// Searches the selection of the path's own scene graph, not the current one, and returns the
// selected item's marks, which need not be those of the object passed in.
QsBoolArray* selectedMarks(const VxNodePath* path, Kind kind) {
  if (!path) return nullptr;
  VxSceneGraph* graph = path->getPath().getSceneGraph();
  VxSelection* selection = graph ? graph->getVxSelection() : nullptr;
  if (!selection) return nullptr;
  // For an unselected path findItem gives -1, which getSelectionItem turns into null.
  VxSelectionItem* item = selection->getSelectionItem(selection->findItem(path->getPath()));
  if (!item || !item->getObject()) return nullptr;
  QsBoolArray& marks = marksOf(item->getObject()->getSelectionContext(), kind);
  return marks.findFirst(true, 0) >= 0 ? &marks : nullptr;
}

// Items without a mark of this kind are passed over: if the first item has no marked face and the
// second has faces 3 and 7, the result is 3 with the second item's object.
int highlighted(VxNodePath*& out, Kind kind) {
  out = nullptr;
  VxSceneGraph* graph = VxSceneGraph::getCurrentSceneGraph();
  VxSelection* highlight = graph ? graph->getLastHilight() : nullptr;
  for (int i = 0; highlight && i < highlight->getNumItems(); ++i) {
    VxNodePath* object = highlight->getSelectionItem(i)->getObject();
    const int first = object ? marksOf(object->getSelectionContext(), kind).findFirst(true, 0) : -1;
    if (first >= 0) {
      out = object;
      return first;
    }
  }
  return -1;
}

// The face set of path when each of its slots has a UV index (the slot tables of both spaces
// then run in step), else null.
const VxFaceSetGeom* faceSetWithUVs(const VxNodePath* path) {
  const VxFaceSetGeom* geom = path && path->isValid() ? VxFaceSetGeom::cast(path->getGeom()) : nullptr;
  if (!geom) return nullptr;
  const VxFaceSetData& data = geom->getFaceSetData();
  // getNumVertices counts slots, not points. convertPointsSelToUVsSel depends on this equality
  // when it reads m_vertices at a position of the UV index table.
  return data.getTexCoords().m_indices.size() == data.getNumVertices() ? geom : nullptr;
}

// Without clearFirst the array only grows, so earlier marks survive.
void prepare(QsBoolArray& uv, int count, bool clearFirst) {
  if (clearFirst) uv.assign(count, false);
  else if (uv.size() < count) uv.resize(count, false);
}

}  // namespace

QsBoolArray* VxSelServer::getSelectedFacesPoly(const VxNodePath* path, bool) {
  return selectedMarks(path, Kind::e_faces);
}

QsBoolArray* VxSelServer::getSelectedEdgesPoly(const VxNodePath* path, bool) {
  return selectedMarks(path, Kind::e_edges);
}

QsBoolArray* VxSelServer::getSelectedVerticesPoly(const VxNodePath* path, bool) {
  return selectedMarks(path, Kind::e_points);
}

int VxSelServer::getHighlightedFace(VxNodePath*& out) { return highlighted(out, Kind::e_faces); }

int VxSelServer::getHighlightedEdge(VxNodePath*& out) { return highlighted(out, Kind::e_edges); }

// If slots 2 and 9 both hold mesh edge 5 while the UV table holds edges 6 and 8 there, marking
// edge 5 sets UV edges 6 and 8.
bool VxSelServer::convertEdgesSelToUVEdgesSel(const VxNodePath* path, const QsBoolArray& edges, QsBoolArray& uv,
                                              bool clearFirst) {
  const VxFaceSetGeom* geom = faceSetWithUVs(path);
  if (!geom) return false;
  const int numUVEdges = geom->getEdges(1).size();
  const QsArray<DirIndex>& uvSlots = geom->getUVFaceAsEdges().m_entries;
  const QsArray<DirIndex>& meshSlots = geom->getFaceAsEdges().m_entries;
  // Texture space without edges (a UV index out of range) has nothing to convert to.
  if (numUVEdges == 0 || uvSlots.size() != meshSlots.size()) return false;
  prepare(uv, numUVEdges, clearFirst);
  for (int s = 0; s < meshSlots.size(); ++s) {
    const int m = meshSlots[s].getIndex();
    if (m >= 0 && edges.get(m)) {
      // The UV index is tested on its own, since a valid mesh edge does not vouch for the entry at
      // the same slot of the other table.
      const int e = uvSlots[s].getIndex();
      if (e >= 0 && e < numUVEdges) uv.set(e);
    }
  }
  return true;
}

bool VxSelServer::convertPointsSelToUVsSel(const VxNodePath* path, const QsBoolArray& points, QsBoolArray& uv,
                                           bool clearFirst) {
  const VxFaceSetGeom* geom = faceSetWithUVs(path);
  if (!geom) return false;
  const VxFaceSetData& data = geom->getFaceSetData();
  const QsArray<int>& indices = data.getTexCoords().m_indices;
  const int numUV = data.getTexCoords().m_uv.size();
  prepare(uv, numUV, clearFirst);
  // Point and UV index are read at the same slot; several slots may name one point with different
  // UV indices, and each of those gets marked.
  for (int s = 0; s < indices.size(); ++s) {
    const int p = data.m_vertices[s];
    const int t = indices[s];
    if (p >= 0 && points.get(p) && t >= 0 && t < numUV) uv.set(t);
  }
  return true;
}
