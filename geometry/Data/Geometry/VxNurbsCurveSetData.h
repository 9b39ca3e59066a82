#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsData.h"
#include "kernel/DirIndex.h"

// A set of NURBS curves, held by value in order.
class VxNurbsCurveSetData : public VxNurbsData {
  VX_DATA_TYPE_DECLARATIONS

  VxNurbsCurveSetData() = default;
  VxNurbsCurveSetData(const VxNurbsCurveSetData&) = default;
  VxNurbsCurveSetData& operator=(const VxNurbsCurveSetData&) = default;

  void swapData(VxNurbsCurveSetData& other) { m_curves.swap(other.m_curves); }

  // Joins the curves that meet end to end (first and last control points; a curve flagged closed
  // ends where it starts) into one curve per chain: ends within 1e-5 per coordinate of their
  // neighbour in lexicographic order are one point, so runs of such ends merge. Each chain
  // becomes one curve (concatNurbs with joinOption, pieces reversed where they run against the
  // chain); new curve g is made of pieces blocks[g] ... blocks[g + 1] - 1, each an input curve
  // and its direction. With keepFirst, the first chain runs curve 0 forward and, when it closes,
  // starts with it. Where three or more ends meet, each connected part is reduced by itself
  // with joinOption 0, so that the part holding the branch keeps its curves as they are. A
  // curve without control points has no ends and stays by itself; a chain the join refuses
  // keeps its curves unjoined.
  void reduce(QsArray<int>& blocks, QsArray<DirIndex>& pieces, bool keepFirst, int joinOption);
  // The same with each piece's curve index alone.
  void reduce(QsArray<int>& blocks, QsArray<int>& curveIndices, bool keepFirst, int joinOption);
  void reduce(bool keepFirst, int joinOption);

  QsArray<VxNurbsCurveData> m_curves;

private:
  // The reduced curves and their mapping become the set's, the curves without control points
  // (lone) appended after them.
  void adopt(QsArray<VxNurbsCurveData>& joined, QsArray<int>& newBlocks, QsArray<DirIndex>& newPieces,
             const QsArray<int>& lone, QsArray<int>& blocks, QsArray<DirIndex>& pieces);
};
