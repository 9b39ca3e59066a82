// Paths of kit b-rep edges: the vertices' user index 1 turns every edge end into a position in
// the vertex array, and the slot chaining of findEdgePaths does the rest.

#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveSetData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "platform/kit/IwBrep.h"

namespace {

// The position an edge end carries in its user index 1, or -1 when it names another vertex (an
// end outside the array carries whatever its slot held).
int kitPathVertex(const IwTA<IwVertex*>& vertices, const IwVertex* vertex) {
  if (!vertex) return -1;
  const uint32_t at = vertex->GetUserIndex1();
  return at < vertices.GetSize() && vertices[at] == vertex ? int(at) : -1;
}

// Records at one point that edge leads to other. A point has two slots, so a third edge end there
// returns false and the whole grouping fails: paths cannot branch.
bool kitPathTake(QsArray<VxPointAdj>& first, QsArray<VxPointAdj>& second, int at, int other, DirIndex edge) {
  VxPointAdj* slot = first[at].empty() ? &first[at] : second[at].empty() ? &second[at] : nullptr;
  if (!slot) return false;
  slot->m_point = other;
  slot->m_edge = edge;
  return true;
}

// Each curve set joined into one curve; curves holds one entry per set.
void kitPathJoin(const QsArray<VxNurbsCurveSetData>& sets, QsArray<VxNurbsCurveData>& curves) {
  curves.resize(sets.size());
  for (int p = 0; p < int(sets.size()); ++p)
    VxNurbsCurveAlgo::concatNurbs(curves[p], sets[p].m_curves, 0, 0.0f, 0.0001f, nullptr);
}

}  // namespace

// Borrows user index 1 of the vertices as a lookup from vertex to array position, fills the slots
// from both ends of each edge, then chains them into paths. Once the first index is overwritten
// there must be no early return, because the saved values are put back only at the end; failures
// are therefore carried in ok.
bool VxGroupConnectedAlgo::groupConnectedEdges(const IwTA<IwVertex*>& vertices, const IwTA<IwEdge*>& kitEdges,
                                               QsArray<DirIndex>& pathEdges, QsArray<int>& pathStarts) {
  static QsArray<uint32_t> saved;
  static QsArray<VxPointAdj> firstSlots;
  static QsArray<VxPointAdj> secondSlots;
  const int count = int(vertices.GetSize());
  saved.assign(count, 0u);
  for (int k = 0; k < count; ++k)
    if (vertices[uint32_t(k)]) {
      // For a vertex listed at 2 and 5, saved[2] keeps the caller's value and saved[5] keeps 2.
      // Restoring from the back writes 2 first and the caller's value last.
      saved[k] = vertices[uint32_t(k)]->GetUserIndex1();
      vertices[uint32_t(k)]->SetUserIndex1(uint32_t(k));
    }
  firstSlots.assign(count, VxPointAdj());
  secondSlots.assign(count, VxPointAdj());
  bool ok = true;
  for (uint32_t i = 0; i < kitEdges.GetSize() && ok; ++i) {
    const IwEdge* edge = kitEdges[i];
    // A null edge is skipped without failing, and the edges after it keep their positions in
    // kitEdges.
    if (!edge) continue;
    const int a = kitPathVertex(vertices, edge->GetStartVertex());
    const int b = a < 0 ? -1 : kitPathVertex(vertices, edge->GetOtherVertex(vertices[uint32_t(a)]));
    // Each edge is entered at both ends, with direction 0 where it starts and 1 where it ends. An
    // edge that starts and ends at the same vertex takes both slots of that vertex. The tests on a
    // and b come first because kitPathTake indexes the slots unchecked.
    ok = a >= 0 && b >= 0 && kitPathTake(firstSlots, secondSlots, a, b, DirIndex(int32_t(i), 0)) &&
         kitPathTake(firstSlots, secondSlots, b, a, DirIndex(int32_t(i), 1));
  }
  if (ok) {
    KTGroup<DirIndex> paths;
    findEdgePaths(firstSlots, secondSlots, paths);
    // The outputs are replaced only on success. Path p covers the entries from pathStarts[p] up
    // to, but not including, pathStarts[p + 1].
    paths.swapIndicesAndBlocks(pathEdges, pathStarts);
  }
  // A vertex listed twice gets the value saved first back last.
  for (int k = count; k-- > 0;)
    if (vertices[uint32_t(k)]) vertices[uint32_t(k)]->SetUserIndex1(saved[k]);
  return ok;
}

bool VxGroupConnectedAlgo::groupConnectedEdges(const IwTA<IwVertex*>& vertices, const IwTA<IwEdge*>& kitEdges,
                                               const QsArray<int>& edgeIndices, QsArray<DirIndex>& pathEdges,
                                               QsArray<int>& pathStarts) {
  static IwTA<IwEdge*> listed;
  // Any index out of range fails the call before the vertices are touched.
  for (int index : edgeIndices)
    if (index < 0 || uint32_t(index) >= kitEdges.GetSize()) return false;
  listed.SetSize(uint32_t(edgeIndices.size()));
  for (uint32_t k = 0; k < uint32_t(edgeIndices.size()); ++k) listed[k] = kitEdges[uint32_t(edgeIndices[k])];
  QsArray<DirIndex> entries;
  QsArray<int> starts;
  if (!groupConnectedEdges(vertices, listed, entries, starts)) return false;
  // The entries count positions in listed, so they are translated back to kitEdges: with
  // edgeIndices 7, 3 an entry for position 1 becomes 3.
  for (DirIndex& entry : entries) entry.setIndex(edgeIndices[entry.getIndex()]);
  pathEdges.swap(entries);
  pathStarts.swap(starts);
  return true;
}

bool VxGroupConnectedAlgo::groupConnectedEdges(const VxIwBrepData& brep, const IwTA<IwVertex*>& vertices,
                                               const IwTA<IwEdge*>& kitEdges,
                                               QsArray<VxNurbsCurveSetData>& curveSets,
                                               QsArray<VxNurbsCurveSetData>* emptied) {
  static QsArray<DirIndex> entries;
  static QsArray<int> starts;
  if (!groupConnectedEdges(vertices, kitEdges, entries, starts)) return false;
  // There is one more start than there are paths: starts 0, 3, 5 mean two paths, of three curves
  // and two.
  const int paths = starts.empty() ? 0 : int(starts.size()) - 1;
  curveSets.resize(paths);
  if (emptied) emptied->clear();
  for (int p = 0; p < paths; ++p) {
    QsArray<VxNurbsCurveData>& curves = curveSets[p].m_curves;
    curves.resize(starts[p + 1] - starts[p]);
    for (int j = starts[p]; j < starts[p + 1]; ++j) {
      VxNurbsCurveData& curve = curves[j - starts[p]];
      brep.getEdgeCurve(kitEdges[uint32_t(entries[j].getIndex())], curve, 0.001f, true);
      // Direction 1 means the path runs the edge from its end to its start, so the curve is
      // reversed to run along with the path.
      if (entries[j].getDir() == 1) VxNurbsCurveAlgo::reverseParametrization(curve);
    }
  }
  return true;
}

bool VxGroupConnectedAlgo::groupConnectedEdges(const VxIwBrepData& brep, const IwTA<IwVertex*>& vertices,
                                               const IwTA<IwEdge*>& kitEdges, const QsArray<int>& edgeIndices,
                                               QsArray<VxNurbsCurveSetData>& curveSets,
                                               QsArray<VxNurbsCurveSetData>* emptied) {
  static IwTA<IwEdge*> listed;
  listed.SetSize(uint32_t(edgeIndices.size()));
  for (uint32_t k = 0; k < uint32_t(edgeIndices.size()); ++k) {
    const int index = edgeIndices[k];
    // Unlike the overload that returns entries, a bad index does not fail the call: it becomes a
    // null edge, which the grouping skips. No translation back is needed, as listed itself is
    // passed on as the edge array.
    listed[k] = index >= 0 && uint32_t(index) < kitEdges.GetSize() ? kitEdges[uint32_t(index)] : nullptr;
  }
  return groupConnectedEdges(brep, vertices, listed, curveSets, emptied);
}

// Gives one joined curve per path, in path order. If the grouping fails, curves is left as it was.
bool VxGroupConnectedAlgo::groupConnectedEdges(const VxIwBrepData& brep, const IwTA<IwVertex*>& vertices,
                                               const IwTA<IwEdge*>& kitEdges, QsArray<VxNurbsCurveData>& curves) {
  static QsArray<VxNurbsCurveSetData> sets;
  if (!groupConnectedEdges(brep, vertices, kitEdges, sets, nullptr)) return false;
  kitPathJoin(sets, curves);
  return true;
}

bool VxGroupConnectedAlgo::groupConnectedEdges(const VxIwBrepData& brep, const IwTA<IwVertex*>& vertices,
                                               const IwTA<IwEdge*>& kitEdges, const QsArray<int>& edgeIndices,
                                               QsArray<VxNurbsCurveData>& curves) {
  static QsArray<VxNurbsCurveSetData> sets;
  if (!groupConnectedEdges(brep, vertices, kitEdges, edgeIndices, sets, nullptr)) return false;
  // Cleared only after the grouping has succeeded, so a failure keeps the caller's curves, while a
  // success joins into new entries.
  curves.clear();
  kitPathJoin(sets, curves);
  return true;
}
