#include "geometry/Data/Geometry/VxNurbsCurveSetData.h"

#include "geometry/Data/Geometry/KTGroup.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxPointOrder.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"

VX_DATA_TYPE_DEFINITIONS(VxNurbsCurveSetData, VxNurbsData, "NurbsCurveSetData")

namespace {

// Curve ends closer than this on every coordinate to their sorted neighbour are one point.
constexpr float kCurveSetEndEps = 0.00001f;
// A first chain whose ends lie closer than this (squared) is a loop.
constexpr float kCurveSetClosedDistance2 = 1e-8f;

// The first or last control point of a curve walked forward or backwards.
const Vector3f& curveSetPoint(const VxNurbsCurveData& c, bool last) {
  const QsArray<Vector3f>& p = c.getCVs()->m_points;
  return last ? p.back() : p[0];
}

}  // namespace

void VxNurbsCurveSetData::reduce(QsArray<int>& blocks, QsArray<DirIndex>& pieces, bool keepFirst, int joinOption) {
  const int n = m_curves.size();
  blocks.assignArithmeticalSuite(n + 1, 0, 1);
  pieces.resize(n);
  for (int i = 0; i < n; ++i) pieces[i] = DirIndex(i, DirIndex::e_forward);
  if (n < 2) return;

  // Curves without control points have no ends: they take no part and stay by themselves.
  QsArray<int> active, lone;
  for (int i = 0; i < n; ++i) (m_curves[i].getCVs()->m_points.empty() ? lone : active).push_back(i);
  const int numActive = active.size();
  if (numActive < 2) return;

  // Ends, the start of active curve a at 2a and its end at 2a + 1; a closed curve ends where it
  // starts.
  QsArray<Vector3f> ends(2 * numActive);
  for (int a = 0; a < numActive; ++a) {
    const VxNurbsCurveData& c = m_curves[active[a]];
    ends[2 * a] = curveSetPoint(c, false);
    ends[2 * a + 1] = c.getCVs()->m_closed ? ends[2 * a] : curveSetPoint(c, true);
  }
  QsArray<int> order;
  indexedSort(order, ends, BasicComparator<Vector3f>());
  QsArray<int> node(2 * numActive);
  int numNodes = 0;
  for (int k = 0; k < order.size(); ++k) {
    // Each end is compared with its sorted neighbour only: runs of close ends merge.
    if (k == 0 || !ends[order[k]].equalsEps(ends[order[k - 1]], kCurveSetEndEps)) ++numNodes;
    node[order[k]] = numNodes - 1;
  }
  // An edge keeps its smaller node first: a path entry's direction is flipped back where that
  // swapped the curve's ends.
  QsArray<VxEdgeData> edges(numActive);
  QsArray<bool> swapped(numActive, false);
  for (int a = 0; a < numActive; ++a) {
    edges[a] = VxEdgeData(node[2 * a], node[2 * a + 1]);
    swapped[a] = node[2 * a] > node[2 * a + 1];
  }

  KTGroup<DirIndex> paths;
  if (VxGroupConnectedAlgo::findEdgePaths(numNodes, edges, paths)) {
    const QsArray<DirIndex>& entries = paths.getIndices();
    const QsArray<int>& pathBlocks = paths.getBlocks();
    QsArray<DirIndex> chained;
    QsArray<int> starts(1, 0);
    for (int p = 0; p + 1 < pathBlocks.size(); ++p) {
      if (pathBlocks[p] == pathBlocks[p + 1]) continue;
      for (int k = pathBlocks[p]; k < pathBlocks[p + 1]; ++k) {
        const int a = entries[k].getIndex();
        chained.push_back(DirIndex(active[a], entries[k].getDir() ^ (swapped[a] ? 1 : 0)));
      }
      starts.push_back(chained.size());
    }
    if (keepFirst && starts.size() > 1) {
      const DirIndex& head = chained[0];
      const DirIndex& tail = chained[starts[1] - 1];
      const Vector3f& from = curveSetPoint(m_curves[head.getIndex()], head.getDir() != 0);
      const Vector3f& to = curveSetPoint(m_curves[tail.getIndex()], tail.getDir() == 0);
      const bool closed = (to - from).norm2() < kCurveSetClosedDistance2;
      VxGroupConnectedAlgo::permuteAndReverseFromFirst(chained.begin(), chained.begin() + starts[1], closed, 0);
    }
    QsArray<VxNurbsCurveData> joined;
    QsArray<DirIndex> newPieces;
    QsArray<int> newBlocks(1, 0);
    QsArray<VxNurbsCurveData> copies;
    for (int p = 0; p + 1 < starts.size(); ++p) {
      copies.clear();
      for (int k = starts[p]; k < starts[p + 1]; ++k) {
        copies.push_back(m_curves[chained[k].getIndex()]);
        if (chained[k].getDir() != 0) VxNurbsCurveAlgo::reverseParametrization(copies.back());
      }
      VxNurbsCurveData result;
      if (VxNurbsCurveAlgo::concatNurbs(result, copies, joinOption, 0.0f, 1e-4f, nullptr)) {
        joined.push_back(result);
        newPieces.insert(newPieces.vend(), chained.vbegin() + starts[p], chained.vbegin() + starts[p + 1]);
        newBlocks.push_back(newPieces.size());
        continue;
      }
      // A chain the join refuses keeps its curves as they were, one result each.
      for (int k = starts[p]; k < starts[p + 1]; ++k) {
        joined.push_back(m_curves[chained[k].getIndex()]);
        newPieces.push_back(DirIndex(chained[k].getIndex(), DirIndex::e_forward));
        newBlocks.push_back(newPieces.size());
      }
    }
    adopt(joined, newBlocks, newPieces, lone, blocks, pieces);
    return;
  }

  // Three or more ends meet somewhere: each connected part is reduced by itself, so that the
  // part holding the branch keeps its curves.
  KTGroup<int> parts;
  VxGroupConnectedAlgo::findEdgePaths(edges, numNodes, parts);
  if (parts.getNumGroups() < 2) return;
  QsArray<VxNurbsCurveData> joined;
  QsArray<DirIndex> newPieces;
  QsArray<int> newBlocks(1, 0);
  QsArray<int> partBlocks;
  QsArray<DirIndex> partPieces;
  for (int g = 0; g < parts.getNumGroups(); ++g) {
    const int* first = parts.getGroupStart(g);
    VxNurbsCurveSetData part;
    for (int k = 0; k < parts.getGroupSize(g); ++k) part.m_curves.push_back(m_curves[active[first[k]]]);
    part.reduce(partBlocks, partPieces, keepFirst, 0);
    for (int j = 0; j + 1 < partBlocks.size(); ++j) {
      for (int k = partBlocks[j]; k < partBlocks[j + 1]; ++k)
        newPieces.push_back(DirIndex(active[first[partPieces[k].getIndex()]], partPieces[k].getDir()));
      newBlocks.push_back(newPieces.size());
    }
    joined.insert(joined.vend(), part.m_curves.vbegin(), part.m_curves.vend());
  }
  adopt(joined, newBlocks, newPieces, lone, blocks, pieces);
}

void VxNurbsCurveSetData::adopt(QsArray<VxNurbsCurveData>& joined, QsArray<int>& newBlocks,
                                QsArray<DirIndex>& newPieces, const QsArray<int>& lone, QsArray<int>& blocks,
                                QsArray<DirIndex>& pieces) {
  // The curves without ends follow, each by itself, as they were.
  for (int i : lone) {
    joined.push_back(m_curves[i]);
    newPieces.push_back(DirIndex(i, DirIndex::e_forward));
    newBlocks.push_back(newPieces.size());
  }
  m_curves.swap(joined);
  blocks.swap(newBlocks);
  pieces.swap(newPieces);
}

void VxNurbsCurveSetData::reduce(QsArray<int>& blocks, QsArray<int>& curveIndices, bool keepFirst, int joinOption) {
  QsArray<DirIndex> pieces;
  reduce(blocks, pieces, keepFirst, joinOption);
  curveIndices.resize(pieces.size());
  for (int k = 0; k < pieces.size(); ++k) curveIndices[k] = pieces[k].getIndex();
}

void VxNurbsCurveSetData::reduce(bool keepFirst, int joinOption) {
  QsArray<int> blocks;
  QsArray<DirIndex> pieces;
  reduce(blocks, pieces, keepFirst, joinOption);
}
