// Boundary sides of b-rep faces: which side of its face's surface an edge lies on, the side's
// iso curve, and the closest sides of two patches with the orientations that join them.

#include "geometry/Data/Geometry/VxIwBrepData.h"

#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwBrep.h"

#include <cfloat>
#include <cmath>
#include <memory>

namespace {

// The single-precision 0.001 the sides are compared within, in double.
constexpr double kSideTolerance = double(0.001f);
// "No side fits" once the edge use's UV curve was found.
constexpr int kSideNone = 255;

// The bound is absolute and strict, in parameter units: 0 and 0.0005 are near, 0 and 0.002 are
// not. It is not scaled to the domain, so on a domain narrower than the bound opposite sides
// cannot be told apart.
bool sideNear(double a, double b) { return std::fabs(a - b) < kSideTolerance; }

// What getBoundary and getBoundaryPart both read.
struct SideEdgeOnFace {
  IwExtent1d interval;
  IwExtent2d rectangle;
  // Borrowed from the edge use, as surface below is from the face; neither is freed here.
  const IwBSplineCurve* uv = nullptr;
  const IwBSplineSurface* surface = nullptr;
};

// The UV box of the edge's parameter curve over the edge interval, as (umin, umax, vmin, vmax).
bool sideUvBox(const SideEdgeOnFace& on, double box[4]) {
  IwExtent3d extent;
  // The extent is three-dimensional, but for a UV curve only x and y matter: they hold u and v.
  if (on.uv->CalculateBoundingBox(on.interval, extent) != IW_SUCCESS || extent.IsEmpty()) return false;
  box[0] = extent.GetMin().x(), box[1] = extent.GetMax().x();
  box[2] = extent.GetMin().y(), box[3] = extent.GetMax().y();
  return true;
}

// The common preparation; false when a piece is missing.
bool sidePrepare(const VxIwBrepData& record, int edge, int face, SideEdgeOnFace& on) {
  const IwBrep* brep = record.getIwBrep();
  // Negative indices are stopped here, before the casts to unsigned below.
  if (!brep || edge < 0 || face < 0) return false;
  IwTA<IwEdge*> edges;
  IwTA<IwFace*> faces, atEdge;
  brep->GetEdges(edges);
  brep->GetFaces(faces);
  if (uint32_t(edge) >= edges.GetSize() || uint32_t(face) >= faces.GetSize()) return false;
  const IwEdge* kitEdge = edges[uint32_t(edge)];
  if (!kitEdge->GetCurve() || !kitEdge->GetCurve()->IsKindOf(IW_KIND_BSPLINE_CURVE)) return false;
  // The face must be one of those meeting at the edge, compared by pointer. A valid face index
  // that does not touch the edge fails just like an index past the end.
  kitEdge->GetFaces(atEdge);
  const IwFace* kitFace = nullptr;
  for (const IwFace* candidate : atEdge)
    if (candidate == faces[uint32_t(face)]) kitFace = candidate;
  if (!kitFace || !kitFace->GetSurface() || !kitFace->GetSurface()->IsKindOf(IW_KIND_BSPLINE_SURFACE)) return false;
  on.surface = static_cast<const IwBSplineSurface*>(kitFace->GetSurface());
  on.interval = kitEdge->GetInterval();
  on.rectangle = on.surface->GetNaturalUVDomain();
  // The UV curve belongs to the pair of edge and face: an edge shared by two faces has one on
  // each, so the edge use is looked up with both.
  const IwEdgeuse* use = record.getEdgeuse(kitEdge, kitFace);
  on.uv = use ? use->GetUVTrimCurve() : nullptr;
  return on.uv != nullptr;
}

// The UV curve is parametrised like its edge: its natural interval must be the edge's.
bool sideSameInterval(const SideEdgeOnFace& on) {
  const IwExtent1d natural = on.uv->GetNaturalInterval();
  return sideNear(natural.GetMin(), on.interval.GetMin()) && sideNear(natural.GetMax(), on.interval.GetMax());
}

}  // namespace

namespace {

// The box of the edge's UV curve on the face and the face's rectangle, each as (umin, umax, vmin,
// vmax): 0, -1 when a piece is missing (side -1), 255 when the UV curve does not run over the
// edge's interval. interval receives the edge's interval once the pieces were found.
int sideBoxes(const VxIwBrepData& record, int edge, int face, double box[4], double rect[4], IwExtent1d& interval) {
  SideEdgeOnFace on;
  if (!sidePrepare(record, edge, face, on)) return -1;
  // Handed out before the checks below, so that getBoundaryPart can report the range even when the
  // result is 255.
  interval = on.interval;
  if (!sideSameInterval(on) || !sideUvBox(on, box)) return kSideNone;
  // The two corners are regrouped into the layout of box, so that one index means the same bound
  // in both arrays.
  rect[0] = on.rectangle.GetMin().x(), rect[1] = on.rectangle.GetMax().x();
  rect[2] = on.rectangle.GetMin().y(), rect[3] = on.rectangle.GetMax().y();
  return 0;
}

}  // namespace

// The edge counts only if its box lies on one side and spans it from corner to corner. Sides are 0
// at umin, 1 at vmin, 2 at umax and 3 at vmax. On the rectangle (0, 1, 0, 1) an edge with the box
// (1, 1, 0, 1) fails side 0, because 1 is not near 0, and then fits side 2. When false is
// returned, side holds -1 or 255.
bool VxIwBrepData::getBoundary(int edge, int face, int& side) const {
  double box[4], r[4];
  IwExtent1d interval;
  side = sideBoxes(*this, edge, face, box, r, interval);
  // Zero only says that both boxes are filled, not that side 0 was found; the tests below
  // overwrite it.
  if (side != 0) return false;
  // Sides 0, 2, 1, 3 in this order; the first that fits wins.
  if (sideNear(box[1], r[0]) && sideNear(box[2], r[2]) && sideNear(box[3], r[3]))
    side = 0;
  else if (sideNear(box[0], r[1]) && sideNear(box[2], r[2]) && sideNear(box[3], r[3]))
    side = 2;
  else if (sideNear(box[3], r[2]) && sideNear(box[0], r[0]) && sideNear(box[1], r[1]))
    side = 1;
  else if (sideNear(box[2], r[3]) && sideNear(box[0], r[0]) && sideNear(box[1], r[1]))
    side = 3;
  else {
    side = kSideNone;
    return false;
  }
  return true;
}

// Looser than getBoundary: the edge need only lie on the line of a side, and whole tells whether
// it spans it. On the rectangle (0, 1, 0, 1) the box (1, 1, 0, 0.5) gives side 2 with whole false,
// where getBoundary gives 255.
bool VxIwBrepData::getBoundaryPart(int edge, int face, int& side, bool& whole, double* start, double* end) const {
  double box[4], r[4];
  IwExtent1d interval;
  side = sideBoxes(*this, edge, face, box, r, interval);
  if (side != -1 && start && end) {
    *start = interval.GetMin();
    *end = interval.GetMax();
  }
  // On this return whole keeps the value the caller gave it.
  if (side != 0) return false;
  whole = false;
  // The order of the tests decides for a tiny piece in a corner: at (umin, vmin) it fits sides 0
  // and 1 and is reported as 0.
  if (sideNear(box[1], r[0])) {
    side = 0;
    whole = sideNear(box[2], r[2]) && sideNear(box[3], r[3]);
  } else if (sideNear(box[0], r[1])) {
    side = 2;
    whole = sideNear(box[2], r[2]) && sideNear(box[3], r[3]);
  } else if (sideNear(box[3], r[2])) {
    side = 1;
    whole = sideNear(box[0], r[0]) && sideNear(box[1], r[1]);
  } else if (sideNear(box[2], r[3])) {
    side = 3;
    whole = sideNear(box[0], r[0]) && sideNear(box[1], r[1]);
  } else {
    side = kSideNone;
    return false;
  }
  return true;
}

namespace {

// The iso curve of side of surface (caller owns it), null on failure.
IwBSplineCurve* sideIsoCurve(const IwBSplineSurface& surface, int side) {
  if (side < 0 || side > 3) return nullptr;
  const IwExtent2d rectangle = surface.GetNaturalUVDomain();
  // Sides 0 and 2 hold u fixed, sides 1 and 3 hold v fixed; value below is the matching bound of
  // the domain.
  const IwSurfParamType type = side == 0 || side == 2 ? IW_SP_U : IW_SP_V;
  const double value = side == 0   ? rectangle.GetMin().x()
                       : side == 1 ? rectangle.GetMin().y()
                       : side == 2 ? rectangle.GetMax().x()
                                   : rectangle.GetMax().y();
  IwBSplineCurve* curve = nullptr;
  if (surface.CreateIsoParametricCurve(VxSolidaneGlobals::getIwContext(), type, value, 0.0, nullptr, curve) !=
      IW_SUCCESS)
    return nullptr;
  return curve;
}

// The end control points stand for the curve's ends, which holds for a curve clamped at both ends.
// The test n > 0 has to come first, since n - 1 would wrap around for an unsigned zero.
bool sideEndPoints(const IwBSplineCurve& curve, IwVector3d& first, IwVector3d& last) {
  const uint32_t n = curve.GetNumberControlPoints();
  return n > 0 && curve.GetControlPoint(0, 0, first) == IW_SUCCESS &&
         curve.GetControlPoint(n - 1, 0, last) == IW_SUCCESS;
}

}  // namespace

// The curve is newly made and the caller must delete it. It is not assigned when the indices or
// the surface kind are refused.
bool VxIwBrepData::getBoundaryCurve(int face, int side, IwBSplineCurve*& curve, double* start, double* end) const {
  if (!m_brep || face < 0 || side < 0 || side > 3) return false;
  IwTA<IwFace*> faces;
  m_brep->GetFaces(faces);
  if (uint32_t(face) >= faces.GetSize()) return false;
  const IwSurface* surface = faces[uint32_t(face)]->GetSurface();
  if (!surface || !surface->IsKindOf(IW_KIND_BSPLINE_SURFACE)) return false;
  curve = sideIsoCurve(*static_cast<const IwBSplineSurface*>(surface), side);
  // The limits count only as a pair and are in the iso curve's own parameter.
  if (curve && start && end) curve->Trim(IwExtent1d(*start, *end));
  return true;
}

// Sides are matched by their end points in space, not by UV boxes as in getBoundary, so no edge
// use is needed. An edge that covers only part of a side does not match it.
bool VxIwBrepData::getBoundaries(int edge, QsArray<int>& sides, QsArray<IwBSplineSurface*>& surfaces) const {
  if (!m_brep || edge < 0) return false;
  IwTA<IwEdge*> edges;
  m_brep->GetEdges(edges);
  if (uint32_t(edge) >= edges.GetSize()) return false;
  const IwEdge* kitEdge = edges[uint32_t(edge)];
  if (!kitEdge->GetCurve() || !kitEdge->GetCurve()->IsKindOf(IW_KIND_BSPLINE_CURVE)) return false;
  IwVector3d first, last;
  if (!sideEndPoints(*static_cast<const IwBSplineCurve*>(kitEdge->GetCurve()), first, last)) return false;
  // Cleared only once the edge is accepted, so the failures above leave the caller's arrays as
  // they were.
  sides.clear();
  surfaces.clear();
  IwTA<IwFace*> faces;
  kitEdge->GetFaces(faces);
  for (uint32_t i = 0; i < faces.GetSize(); ++i) {
    IwSurface* surface = faces[i]->GetSurface();
    if (!surface || !surface->IsKindOf(IW_KIND_BSPLINE_SURFACE)) continue;
    auto* bspline = static_cast<IwBSplineSurface*>(surface);
    // Borrowed: the surface still belongs to its face.
    surfaces.push_back(bspline);
    for (int side = 0; side < 4; ++side) {
      const std::unique_ptr<IwBSplineCurve> curve(sideIsoCurve(*bspline, side));
      IwVector3d a, b;
      if (!curve || !sideEndPoints(*curve, a, b)) continue;
      // Both directions are tried, because the iso curve may run against the edge.
      if ((a == first && b == last) || (a == last && b == first)) sides.push_back(side);
    }
    // Exactly one side per face so far.
    if (uint32_t(sides.size()) != i + 1) return false;
  }
  return true;
}

// A pure lookup: the surfaces are not read. It returns direction 1 or 2, or -1 with both codes 0
// for a side outside 0 to 3. For sides 0 and 0 with against set, f is 1 and the entry is {0, 3,
// true, 1}: codeA 0, codeB 3, swap set, direction 1.
int VxIwBrepData::findPatchOrientations(const IwBSplineSurface*, const IwBSplineSurface*, int boundaryA,
                                        int boundaryB, bool against, int& codeA, int& codeB, bool& swap) {
  swap = false;
  if (boundaryA < 0 || boundaryA > 3 || boundaryB < 0 || boundaryB > 3) {
    codeA = codeB = 0;
    return -1;
  }
  // In each entry f enters exactly one of the two codes and raises it by 1 or 2.
  const int f = against ? 1 : 0;
  struct Entry {
    int a, b;
    bool swap;
    int direction;
  };
  const Entry table[4][4] = {
      {{0, 1 + 2 * f, true, 1}, {4, 2 + f, true, 2}, {0, 2 * f, true, 1}, {4, f, true, 2}},
      {{4, 1 + 2 * f, true, 1}, {0, 2 + f, true, 2}, {f, 4, true, 2}, {0, f, true, 2}},
      {{0, 2 * f, false, 1}, {0, 4 + 2 * f, false, 1}, {0, 1 + 2 * f, false, 1}, {0, 5 + 2 * f, false, 1}},
      {{f, 4, false, 2}, {0, f, false, 2}, {f, 6, false, 2}, {0, 2 + f, false, 2}},
  };
  // Rows are A's sides and columns B's. The rows for A's sides 0 and 1 set swap, the other two do
  // not.
  const Entry& e = table[boundaryA][boundaryB];
  codeA = e.a;
  codeB = e.b;
  swap = e.swap;
  return e.direction;
}

namespace {

// The arrays are indexed by side with getBoundary's numbering, so the indices found by the search
// go straight into findPatchOrientations.
struct SidePatch {
  // Each pair runs towards the larger parameter, which lets the directions of two sides be
  // compared.
  IwVector3d corners[4][2];
  IwVector3d midpoints[4];
  bool collapsed[4];
};

bool sidePatchOf(const IwBSplineSurface* s, SidePatch& out) {
  const surface* record = s ? s->GetGwNurbPointer() : nullptr;
  if (!record) return false;
  const auto cartesian = [record](int32_t i, int32_t j) {
    // Control points are homogeneous: (2, 4, 6) with weight 2 is the point (1, 2, 3). The
    // nonrational mark is not a divisor and is replaced by 1.
    const cpoint& P = record->net->Pw[i][j];
    const double w = P.w == NLIB_NONRATIONAL ? 1.0 : P.w;
    return IwVector3d(P.x / w, P.y / w, P.z / w);
  };
  // Both are highest indices, not counts, so Pw[n][m] is the last corner.
  const int32_t n = record->net->n, m = record->net->m;
  const IwVector3d P00 = cartesian(0, 0), P10 = cartesian(n, 0), P11 = cartesian(n, m), P01 = cartesian(0, m);
  const IwVector3d ends[4][2] = {{P00, P01}, {P00, P10}, {P10, P11}, {P01, P11}};
  // The corner each side's midpoint is compared with to find a collapsed side.
  const IwVector3d tested[4] = {P01, P00, P10, P11};
  const IwExtent2d r = s->GetNaturalUVDomain();
  const double u0 = r.GetMin().x(), u1 = r.GetMax().x(), v0 = r.GetMin().y(), v1 = r.GetMax().y();
  const double um = (u0 + u1) / 2, vm = (v0 + v1) / 2;
  const IwVector2d mids[4] = {{u0, vm}, {um, v0}, {u1, vm}, {um, v1}};
  for (int k = 0; k < 4; ++k) {
    out.corners[k][0] = ends[k][0];
    out.corners[k][1] = ends[k][1];
    if (s->EvaluatePoint(mids[k], out.midpoints[k]) != IW_SUCCESS) return false;
    // A midpoint that falls on the side's own corner means the side has shrunk to a point, as at
    // the pole of a sphere.
    out.collapsed[k] = out.midpoints[k] == tested[k];
  }
  return true;
}

}  // namespace

int VxIwBrepData::findClosestBoundary(const IwBSplineSurface* a, const IwBSplineSurface* b, int& orientationA,
                                      int& orientationB, bool& swap) {
  SidePatch sa, sb;
  if (!sidePatchOf(a, sa) || !sidePatchOf(b, sb)) return -1;
  // The search starts from the largest float, as the distances did in single precision.
  double best = double(FLT_MAX);
  int bestA = -1, bestB = -1;
  for (int i = 0; i < 4; ++i) {
    // A collapsed side is a point without a direction, so it cannot take part in a join.
    if (sa.collapsed[i]) continue;
    for (int j = 0; j < 4; ++j) {
      if (sb.collapsed[j]) continue;
      const double d = sa.midpoints[i].DistanceBetween(sb.midpoints[j]);
      // Strictly smaller, so among equal distances the first pair in the order of i, then j, is
      // kept.
      if (d < best) {
        best = d;
        bestA = i;
        bestB = j;
      }
    }
  }
  // No pair was found, for instance because one patch has only collapsed sides; the outputs are
  // not written.
  if (bestA < 0) return -1;
  const IwVector3d& A1 = sa.corners[bestA][0];
  const IwVector3d& A2 = sa.corners[bestA][1];
  const IwVector3d& B1 = sb.corners[bestB][0];
  const IwVector3d& B2 = sb.corners[bestB][1];
  // The pairing of corners with the smaller sum wins, and a tie counts as running along. If A goes
  // from (0, 0, 0) to (1, 0, 0) and B back over the same points, the crossed sum is 0 against 2,
  // so against is true.
  const bool against = A2.DistanceBetween(B1) + A1.DistanceBetween(B2) < A1.DistanceBetween(B1) + A2.DistanceBetween(B2);
  return findPatchOrientations(a, b, bestA, bestB, against, orientationA, orientationB, swap);
}
