// Binormal curves, offset curves and strips beside b-rep edges: the direction in which a face
// leaves its border edge, as a curve of vectors, as the edge curve moved along it, and as a strip
// surface.

#include "geometry/Data/Geometry/VxIwBrepData.h"

#include "core/MatAff4f.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxIwTangentField.h"
#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneDebugConfig.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/NLibStrip.h"

#include <memory>
#include <vector>

namespace {

// The binormal tangent field's angular tolerance, 20 degrees as the single-precision value.
constexpr double kFieldAngle = 0.3490658588512815;
// The curve kit's side codes and the cross-boundary derivative's arguments, by side.
constexpr int kSideCode[4] = {1, 3, 2, 4};
// Read with the minimum flags, the table numbers the sides 0 for u minimum, 1 for v minimum, 2 for
// u maximum and 3 for v maximum. Code below relies on sides 2 and 3 being the maximum ones.
constexpr IwSurfParamType kSideType[4] = {IW_SP_U, IW_SP_V, IW_SP_U, IW_SP_V};
constexpr bool kSideAtMinimum[4] = {true, true, false, false};

// Picks how offsets and strips are built away from a surface side. Offsets fit sampled points for
// 1, bend the edge curve for 2, and add a binormal curve for 0 and 3; strips treat 0 separately
// and skin ten segments.
int binormalMethod() { return VxSolidaneGlobals::getDebugConfig()->m_binormalMethod; }
IwContext& binormalContext() { return VxSolidaneGlobals::getIwContext(); }

Vector3f binormalNarrow(const IwVector3d& v) { return Vector3f(float(v.x()), float(v.y()), float(v.z())); }

// A copy of curve in the library's kit context, trimmed to interval when given.
IwBSplineCurve* binormalCopy(const IwBSplineCurve& curve, const IwExtent1d* interval) {
  IwCurve* copy = nullptr;
  if (curve.Copy(binormalContext(), copy) != IW_SUCCESS) return nullptr;
  // The cast holds because the source is a B-spline curve and a copy keeps its kind. The caller
  // owns the result.
  auto* result = static_cast<IwBSplineCurve*>(copy);
  if (interval && result->Trim(*interval) != IW_SUCCESS) {
    delete result;
    return nullptr;
  }
  return result;
}

// Gives null for a missing edge, an edge without a curve and a curve of another kind, so callers
// need a single null test.
const IwBSplineCurve* bsplineEdgeCurve(const IwEdge* edge) {
  const IwCurve* c = edge ? edge->GetCurve() : nullptr;
  return c && c->IsKindOf(IW_KIND_BSPLINE_CURVE) ? static_cast<const IwBSplineCurve*>(c) : nullptr;
}

// Multiplies a curve of vectors by s, weights kept.
void binormalScale(IwBSplineCurve& kitCurve, double s) {
  auto* record = kitCurve.GetGwNurbPointer();
  if (!record) return;
  // The kit stores n as the highest index, not the count, hence the inclusive bound.
  for (int32_t i = 0; i <= record->pol->n; ++i) {
    cpoint& P = record->pol->Pw[i];
    // The coordinates are stored multiplied by the weight, so scaling them alone scales the
    // vector. Stored (2, 0, 0) with weight 2 is the vector (1, 0, 0); with s = 3 it becomes (6, 0,
    // 0) with weight 2, the vector (3, 0, 0).
    P.x *= s, P.y *= s, P.z *= s;
  }
}

// A library curve over the kit curve's natural interval; the kit curve is deleted.
void binormalHandOut(IwBSplineCurve* made, VxNurbsCurveData& curve) {
  // A null curve leaves the output as it was, so callers that need a result must look for control
  // points in it.
  if (!made) return;
  VxSMLibDataConvertor::IwToVx(curve, *made, -1.0f, -1.0f);
  delete made;
}

// A surface's canonical form, to rebuild it with u and v exchanged or reversed in one direction.
struct BinormalCanonical {
  // Filled by read and consumed by write. Between the two, a caller may edit the knots and
  // multiplicities or set swapUV; the points themselves are rearranged only through the index
  // mapping given to write.
  uint32_t ud = 0, vd = 0, nU = 0, nV = 0;
  bool swapUV = false;
  IwTA<IwVector3d> points;
  int32_t form = 0, type = 0;
  IwTA<uint32_t> um, vm;
  IwTA<double> uk, vk, w;

  bool read(const IwBSplineSurface& s) {
    // The canonical form delivers the points as one flat list, so the counts per direction are
    // kept to compute positions in it.
    nU = s.GetNumberControlPoints(IW_SP_U);
    nV = s.GetNumberControlPoints(IW_SP_V);
    return s.GetCanonical(ud, vd, points, form, um, vm, uk, vk, type, w) == IW_SUCCESS;
  }
  // The point (i, j) of the new net, v fastest, from the old position from(i, j).
  template <class From>
  bool write(IwBSplineSurface& s, uint32_t newU, uint32_t newV, const From& from) const {
    IwTA<IwVector3d> moved;
    IwTA<double> movedWeights;
    for (uint32_t i = 0; i < newU; ++i)
      for (uint32_t j = 0; j < newV; ++j) {
        moved.Add(points[from(i, j)]);
        // Weights go through the same mapping as the points, so each stays with its point. A
        // surface without weights has an empty list here, and a null pointer is passed on below.
        if (w.GetSize()) movedWeights.Add(w[from(i, j)]);
      }
    const bool swapped = swapUV;
    // With swapUV set, the degrees, multiplicities and knots trade places here, while the point
    // order must already match through the mapping; doing one without the other would give an
    // inconsistent surface.
    return s.SetCanonical(swapped ? vd : ud, swapped ? ud : vd, moved, form, swapped ? vm : um, swapped ? um : vm,
                          swapped ? vk : uk, swapped ? uk : vk, type, w.GetSize() ? &movedWeights : nullptr) ==
           IW_SUCCESS;
  }
};

bool binormalSwapUV(IwBSplineSurface& s) {
  BinormalCanonical c;
  if (!c.read(s)) return false;
  c.swapUV = true;
  const uint32_t nV = c.nV;
  // New point (i, j) is old point (j, i). With three old points along v, new (2, 1) is read from 1
  // * 3 + 2 = 5, the old point at u index 1 and v index 2. The new u count is the old v count.
  return c.write(s, c.nV, c.nU, [nV](uint32_t i, uint32_t j) { return j * nV + i; });
}

bool binormalReverse(IwBSplineSurface& s, IwSurfParamType direction) {
  BinormalCanonical c;
  if (!c.read(s)) return false;
  IwTA<double>& knots = direction == IW_SP_U ? c.uk : c.vk;
  IwTA<uint32_t>& mults = direction == IW_SP_U ? c.um : c.vm;
  const uint32_t n = knots.GetSize();
  const double a = knots[0], b = knots[n - 1];
  IwTA<double> k2;
  IwTA<uint32_t> m2;
  for (uint32_t i = n; i-- > 0;) {
    // Mirroring within [a, b] keeps the parameter range, and walking backwards keeps the knots
    // ascending: 0, 1, 4 becomes 0, 3, 4. Each multiplicity travels with its knot.
    k2.Add(a + b - knots[i]);
    m2.Add(mults[i]);
  }
  knots = k2;
  mults = m2;
  const uint32_t nU = c.nU, nV = c.nV;
  // Only the index along the reversed direction is mirrored. For a net of 4 by 3, reversing u
  // reads new (0, 2) from 3 * 3 + 2 = 11, and reversing v reads new (1, 0) from 1 * 3 + 2 = 5.
  return c.write(s, nU, nV, [=](uint32_t i, uint32_t j) {
    return direction == IW_SP_U ? (nU - 1 - i) * nV + j : i * nV + (nV - 1 - j);
  });
}

// Where the edge sits on the face: its use there, and the side it covers with the face's surface
// (side -1 when it covers none). False for indices outside the lists and for a side of a face
// without a B-spline surface.
bool binormalPlace(const VxIwBrepData& record, int edge, int face, int& side, const IwEdgeuse*& use,
                   const IwBSplineSurface*& surface) {
  // Set before the first exit, so the caller never sees a stale side when the edge use is not
  // found.
  side = -1;
  use = record.getEdgeuse(edge, face);
  if (!use) return false;
  int found = -1;
  // Covering no side is a normal outcome: the result is true, side stays -1 and surface is not
  // written. Callers then work from the edge use instead.
  if (!record.getBoundary(edge, face, found)) return true;
  side = found;
  return record.getSurface(face, surface);
}

// The edge curve bent through P + width * B at each of its knots, P and B the edge use's point and
// binormal there; the curve is copied, trimmed to the edge and cleared of extra knots first.
bool binormalConstrainedOffset(const IwEdgeuse& edgeuse, const IwBSplineCurve* edgeCurve, const IwExtent1d& interval,
                               float width, Vector3f* start, Vector3f* binormal, IwBSplineCurve*& result) {
  if (!edgeCurve) return false;
  // The smart pointer frees the copy on the failure exits below; release passes it to the caller
  // only after the curve has been bent.
  std::unique_ptr<IwBSplineCurve> copy(binormalCopy(*edgeCurve, &interval));
  if (!copy) return false;
  // Must come before the knots are read, because each remaining distinct knot becomes one
  // constraint on the curve.
  copy->RemoveExtraKnots(0.001);
  IwTA<double> knots;
  IwTA<uint32_t> multiplicities;
  if (copy->GetKnots(knots, &multiplicities) != IW_SUCCESS) return false;
  QsArray<VxNurbsCurveAlgo::ModifConstraint> constraints;
  for (uint32_t k = 0; k < knots.GetSize(); ++k) {
    IwPoint3d P;
    IwVector3d B;
    if (edgeuse.EvaluateBinormal(knots[k], 1, P, B) != IW_SUCCESS) return false;
    // Both outputs are written or neither. The start is the point on the edge itself, before the
    // offset.
    if (k == 0 && start && binormal) {
      // Only the reported binormal is brought to unit length. The offset below uses the vector as
      // evaluated, times width.
      IwVector3d unit = B;
      unit.Unitize();
      *start = binormalNarrow(P);
      *binormal = binormalNarrow(unit);
    }
    // The target for this knot: with P = (1, 0, 0), B = (0, 1, 0) and width 2 the curve is asked
    // to pass through (1, 2, 0).
    constraints.push_back(VxNurbsCurveAlgo::ModifConstraint(0, knots[k], binormalNarrow(P + B * double(width))));
  }
  if (VxNurbsCurveAlgo::constraintBasedCurveModif(copy.get(), constraints, false, false) != IW_SUCCESS) return false;
  result = copy.release();
  return true;
}

// Moves every control point of a kit surface by the transform, weights kept.
void binormalTransform(IwBSplineSurface& s, const MatAff4f& m) {
  surface* record = s.GetGwNurbPointer();
  if (!record || !record->net) return;
  for (int32_t i = 0; i <= record->net->n; ++i)
    for (int32_t j = 0; j <= record->net->m; ++j) {
      cpoint& P = record->net->Pw[i][j];
      // A point marked non-rational holds plain coordinates, so it is treated as having weight 1.
      const double w = P.w == NLIB_NONRATIONAL ? 1.0 : P.w;
      // A transform with a translation must act on the real point, not on the weighted
      // coordinates. Stored (4, 0, 0) with weight 2 is the point (2, 0, 0); moved by (1, 0, 0) it
      // is (3, 0, 0) and goes back as (6, 0, 0).
      const Vector3f q = m * Vector3f(float(P.x / w), float(P.y / w), float(P.z / w));
      P.x = double(q[0]) * w, P.y = double(q[1]) * w, P.z = double(q[2]) * w;
    }
}

// The ends of a path entry's curve in path order: first and last control point, swapped when the
// path runs the edge backwards.
Vector3f binormalPathEnd(const VxNurbsCurveData& curve, const DirIndex& entry, bool last) {
  const QsArray<Vector3f>& points = curve.getCVs()->m_points;
  // Direction 1 marks a backward run. Its path start is therefore the last control point and its
  // path end the first; for any other direction it is the other way round.
  return (entry.getDir() == 1) != last ? points.back() : points.front();
}

// The curves of a path's entries, each running in path order, joined with the given options.
bool binormalJoinPath(VxNurbsCurveData& joined, const QsArray<VxNurbsCurveData>& curves,
                      const QsArray<DirIndex>& entries, int from, int to, int options) {
  QsArray<VxNurbsCurveData> pieces;
  for (int j = from; j < to; ++j) {
    // Each piece is a copy, so reversing it below leaves the caller's curves untouched. The
    // entry's index must be a position in curves.
    pieces.push_back(curves[entries[j].getIndex()]);
    if (entries[j].getDir() == 1) VxNurbsCurveAlgo::reverseParametrization(pieces.back());
  }
  return VxNurbsCurveAlgo::concatNurbs(joined, pieces, options, 0.0f, 0.0001f, nullptr);
}

}  // namespace

bool VxIwBrepData::getBinormalCurve(const IwEdgeuse* edgeuse, IwBSplineCurve*& curve, float scale) const {
  const int method = binormalMethod();
  // Methods 1 and 2 build their offsets without a binormal curve, so a request under them fails
  // here and the output stays unset.
  if ((method != 0 && method != 3) || !edgeuse) return false;
  const IwSurface* surface = edgeuse->GetFace() ? edgeuse->GetFace()->GetSurface() : nullptr;
  const IwBSplineCurve* uv = edgeuse->GetUVTrimCurve();
  const IwBSplineCurve* edgeCurve = bsplineEdgeCurve(edgeuse->GetEdge());
  if (!surface || !uv || !edgeCurve) return false;
  const IwExtent1d interval = edgeuse->GetEdge()->GetInterval();
  IwPoint3d point;
  IwVector3d startVector, endVector;
  // The vectors at both ends of the edge are evaluated first because the tangent field takes them
  // as its end values.
  if (edgeuse->EvaluateBinormal(interval.GetMin(), 1, point, startVector) != IW_SUCCESS ||
      edgeuse->EvaluateBinormal(interval.GetMax(), 1, point, endVector) != IW_SUCCESS)
    return false;
  // The trim curve and the edge curve are cut to the same interval, so the code counts on both
  // sharing one parametrization.
  const std::unique_ptr<IwBSplineCurve> fieldCurve(binormalCopy(*uv, &interval));
  const std::unique_ptr<IwBSplineCurve> trimmed(binormalCopy(*edgeCurve, &interval));
  if (!fieldCurve || !trimmed) return false;
  const VxIwTangentField field(*fieldCurve, *surface, edgeuse, startVector, endVector, nullptr);
  IwTA<double> knots;
  // The knots of the trimmed edge curve, not those of the trim curve, are handed to the
  // approximation.
  trimmed->GetKnots(knots, nullptr);
  IwBSplineCurve* made = nullptr;
  if (field.ApproximateCurve(binormalContext(), knots, kFieldAngle, made) != IW_SUCCESS || !made) return false;
  // Any width but 1 scales, 0 included: an offset of width 0 stays on the edge.
  if (scale != 1.0f) binormalScale(*made, scale);
  // Done after scaling, so the tolerance applies to vectors of the final length. Ownership then
  // passes to the caller.
  made->RemoveKnots(0.001, 0, 0);
  curve = made;
  return true;
}

bool VxIwBrepData::getBinormalCurve(int side, const IwBSplineSurface* surface, IwBSplineCurve*& curve, bool orient) {
  // The side indexes the tables above, so anything outside 0 to 3 is refused before they are read.
  if (!surface || side < 0 || side > 3) return false;
  IwBSplineCurve* made = nullptr;
  if (surface->CalculateCrossBoundaryDerivative(binormalContext(), kSideType[side], kSideAtMinimum[side], made) !=
          IW_SUCCESS ||
      !made)
    return false;
  // A derivative taken towards growing parameters points into the surface at a minimum side and
  // out of it at a maximum side. Negating it for sides 2 and 3 makes the vectors point inwards on
  // all four sides.
  if (orient && side >= 2) {
    auto* record = made->GetGwNurbPointer();
    for (int32_t i = 0; i <= record->pol->n; ++i) {
      cpoint& P = record->pol->Pw[i];
      P.x = -P.x, P.y = -P.y, P.z = -P.z;
    }
  }
  curve = made;
  return true;
}

// Chooses between the surface side and the edge use by what the placement finds. True means that
// the edge was placed; if no curve could be made, the output is left as it was.
bool VxIwBrepData::getBinormalCurve(int edge, int face, int& side, VxNurbsCurveData& curve) const {
  const IwEdgeuse* use = nullptr;
  const IwBSplineSurface* surface = nullptr;
  if (!binormalPlace(*this, edge, face, side, use, surface)) return false;
  IwBSplineCurve* made = nullptr;
  if (side >= 0) {
    getBinormalCurve(side, surface, made, true);
  } else {
    getBinormalCurve(use, made, 1.0f);
  }
  binormalHandOut(made, curve);
  return true;
}

bool VxIwBrepData::getBinormalOffsetCurve(int side, const IwBSplineCurve* curve, const IwBSplineSurface* surface,
                                          IwBSplineCurve*& result, float width, Vector3f* start, Vector3f* binormal,
                                          bool orient) {
  if (!curve || !surface) return false;
  IwBSplineCurve* derivative = nullptr;
  if (!getBinormalCurve(side, surface, derivative, orient)) return false;
  const std::unique_ptr<IwBSplineCurve> owned(derivative);
  VxNurbsCurveData moved, along;
  // The converter reports success as 1000, so other values, zero included, count as failure.
  if (VxSMLibDataConvertor::IwToVx(moved, *curve, -1.0f, -1.0f) != 1000 ||
      VxSMLibDataConvertor::IwToVx(along, *derivative, -1.0f, -1.0f) != 1000)
    return false;
  QsArray<Vector3f>& points = moved.getCVs()->m_points;
  const QsArray<Vector3f>& directions = along.getCVs()->m_points;
  if (points.empty() || directions.empty()) return false;
  // Taken before the loop below moves the points, so the start lies on the side and not on the
  // offset. The direction is passed on at the derivative's own length.
  if (start) *start = points.front();
  if (binormal) *binormal = directions.front();
  // Equal counts pair each control point with its own direction. Otherwise, say 4 points and 6
  // directions, the first direction moves all points and the curve is simply translated.
  const bool paired = points.size() == directions.size();
  for (int i = 0; i < int(points.size()); ++i) points[i] += directions[paired ? i : 0] * width;
  IwBSplineCurve* made = nullptr;
  if (VxSMLibDataConvertor::createIwFromVx(made, moved, false, false) != 1000 || !made) return false;
  result = made;
  return true;
}

bool VxIwBrepData::getBinormalOffsetCurve(const IwEdgeuse* edgeuse, IwBSplineCurve*& result, float width,
                                          Vector3f* start, Vector3f* binormal) const {
  if (!edgeuse) return false;
  const IwBSplineCurve* edgeCurve = bsplineEdgeCurve(edgeuse->GetEdge());
  const IwExtent1d interval = edgeuse->GetEdge()->GetInterval();
  const int method = binormalMethod();
  // Samples as many points as the edge curve has control points and fits a curve of the same
  // degree to them.
  if (method == 1) {
    if (!edgeCurve) return false;
    const int32_t n = int32_t(edgeCurve->GetNumberControlPoints()) - 1;
    // At least two points are needed, since n divides the interval in the loop below.
    if (n < 1) return false;
    std::vector<point> points(size_t(n) + 1);
    for (int32_t k = 0; k <= n; ++k) {
      // Even steps including both ends: five control points give n = 4, and on the interval 0 to 2
      // the parameters are 0, 0.5, 1, 1.5 and 2.
      const double t = interval.GetMin() + k * (interval.GetMax() - interval.GetMin()) / n;
      IwPoint3d P;
      IwVector3d B;
      if (edgeuse->EvaluateBinormal(t, 1, P, B) != IW_SUCCESS) return false;
      if (k == 0 && start && binormal) {
        *start = binormalNarrow(P);
        *binormal = binormalNarrow(B);
      }
      const IwVector3d Q = P + B * double(width);
      points[size_t(k)] = {Q.x(), Q.y(), Q.z()};
    }
    VxNLibStack stack;
    curve record;
    U_inicur(&record);
    if (N_fitgci(points.data(), n, short(edgeCurve->GetDegree()), 2, &record, stack.getStack()) != 0) return false;
    result = new (binormalContext()) IwBSplineCurve(3, &record);
    return true;
  }
  if (method == 2) return binormalConstrainedOffset(*edgeuse, edgeCurve, interval, width, start, binormal, result);
  if (method != 0 && method != 3) return false;
  if (!edgeCurve) return false;
  const std::unique_ptr<IwBSplineCurve> trimmed(binormalCopy(*edgeCurve, &interval));
  IwBSplineCurve* binormalCurve = nullptr;
  // Width goes in as the scale, so the binormal curve already has the offset's length and can be
  // added to the edge curve with factor 1.
  if (!trimmed || !getBinormalCurve(edgeuse, binormalCurve, width)) return false;
  const std::unique_ptr<IwBSplineCurve> ownedBinormal(binormalCurve);
  VxNLibStack stack;
  curve base, sum;
  U_inicur(&base);
  U_inicur(&sum);
  if (U_curcop(trimmed->GetGwNurbPointer(), &base, stack.getStack()) != 0 ||
      N_toocra(&base, 0.001, &base, stack.getStack()) != 0)
    return false;
  if (start && binormal) {
    // The first control point stands for the start of the trimmed edge; dividing by its weight
    // gives the real point.
    const cpoint& P = base.pol->Pw[0];
    const double w = P.w == NLIB_NONRATIONAL ? 1.0 : P.w;
    *start = binormalNarrow(IwVector3d(P.x / w, P.y / w, P.z / w));
    IwVector3d B;
    binormalCurve->GetControlPoint(0, 0, B);
    // The vector carries the width from the scaling above, so it is brought to unit length before
    // being reported.
    B.Unitize();
    *binormal = binormalNarrow(B);
  }
  // Adds the two curves as functions of the shared edge parameter, instead of sampling offset
  // points as method 1 does.
  if (N_symscc(&base, binormalCurve->GetGwNurbPointer(), 1, &sum, stack.getStack()) != 0) return false;
  result = new (binormalContext()) IwBSplineCurve(3, &sum);
  return true;
}

bool VxIwBrepData::getBinormalOffsetCurve(int edge, int face, int& side, VxNurbsCurveData& curve, float width,
                                          Vector3f* start, Vector3f* binormal) const {
  const IwEdgeuse* use = nullptr;
  const IwBSplineSurface* surface = nullptr;
  if (!binormalPlace(*this, edge, face, side, use, surface)) return false;
  IwBSplineCurve* made = nullptr;
  if (side >= 0) {
    IwBSplineCurve* sideCurve = nullptr;
    getBoundaryCurve(face, side, sideCurve, nullptr, nullptr);
    // Takes ownership before the offset is computed. If no boundary curve was made, the call below
    // refuses the null and made stays null.
    const std::unique_ptr<IwBSplineCurve> owned(sideCurve);
    getBinormalOffsetCurve(side, sideCurve, surface, made, 1.0f, start, binormal, true);
  } else {
    getBinormalOffsetCurve(use, made, width, start, binormal);
  }
  binormalHandOut(made, curve);
  return true;
}

bool VxIwBrepData::getBinormalStrip(int side, const IwBSplineSurface* kitSurface, IwBSplineSurface*& strip, float,
                                    bool orient, int sideCode) {
  if (!kitSurface || !kitSurface->GetGwNurbPointer() || side < 0 || side > 3) return false;
  VxNLibStack stack;
  surface record;
  U_inisur(&record);
  if (N_ascdfs(kitSurface->GetGwNurbPointer(), kSideCode[side], &record, stack.getStack()) != 0) return false;
  std::unique_ptr<IwBSplineSurface> made(new (binormalContext()) IwBSplineSurface(static_cast<const void*>(&record)));
  // Sides 1 and 3 run along u already, while 0 and 2 run along v and need the swap, so that the
  // edge direction of the strip is u. Reversing v then turns the strip across the edge. A sideCode
  // other than 1 or 3 leaves the strip as built.
  if (orient) {
    bool ok = true;
    if (sideCode == 1) {
      if (side == 3) ok = binormalReverse(*made, IW_SP_V);
      if (side == 0) ok = binormalSwapUV(*made);
      // The swap has to come first, because v here means the direction across the edge, which is v
      // only after the swap. If the swap fails, the reversal is skipped.
      if (side == 2) ok = binormalSwapUV(*made) && binormalReverse(*made, IW_SP_V);
    } else if (sideCode == 3) {
      if (side == 1) ok = binormalReverse(*made, IW_SP_V);
      if (side == 2) ok = binormalSwapUV(*made);
      if (side == 0) ok = binormalSwapUV(*made) && binormalReverse(*made, IW_SP_V);
    }
    if (!ok) return false;
  }
  strip = made.release();
  return true;
}

bool VxIwBrepData::getBinormalStrip(int edge, int face, int& side, IwBSplineSurface*& strip, bool flip, float width,
                                    int sideCode) const {
  const IwEdgeuse* use = nullptr;
  const IwBSplineSurface* surface = nullptr;
  if (!binormalPlace(*this, edge, face, side, use, surface)) return false;
  if (side >= 0) {
    // The result is not passed on: true is returned even when no strip was made, and strip then
    // keeps its value. Callers should set it to null beforehand.
    getBinormalStrip(side, surface, strip, 1.0f, true, sideCode);
    return true;
  }
  const IwBSplineCurve* edgeCurve = bsplineEdgeCurve(use->GetEdge());
  const IwExtent1d interval = use->GetEdge()->GetInterval();
  const int method = binormalMethod();
  if (method == 0) {
    if (!edgeCurve) return false;
    IwTA<IwBSplineCurve*> sections;
    IwTA<double> parameters;
    bool ok = true;
    for (int k = 0; k < 10 && ok; ++k) {
      // Ten sections span nine steps, so the first lies on the start of the edge and the last on
      // its end. On the interval 0 to 9 they fall at 0, 1, 2 and so on up to 9.
      const double t = interval.GetMin() + k * (interval.GetMax() - interval.GetMin()) / 9;
      IwPoint3d P;
      IwVector3d B;
      ok = use->EvaluateBinormal(t, 1, P, B) == IW_SUCCESS;
      if (!ok) break;
      // Flip places the far end of the segment on the opposite side of the edge.
      const IwVector3d Q = flip ? P - B * double(width) : P + B * double(width);
      IwTA<IwVector3d> ends;
      ends.Add(P);
      ends.Add(Q);
      IwTA<uint32_t> mults;
      // A straight segment of degree 1 with two control points needs four knots, here 0, 0, 1, 1,
      // given as two values of multiplicity 2.
      mults.Add(2), mults.Add(2);
      IwTA<double> knots;
      knots.Add(0), knots.Add(1);
      IwBSplineCurve* segment = nullptr;
      ok = IwBSplineCurve::CreateCanonical(binormalContext(), 3, 1, ends, 5, mults, knots, 1, nullptr, nullptr,
                                           segment) == IW_SUCCESS;
      if (ok) sections.Add(segment);
      // The edge parameter of each section is recorded so that the skinned surface can follow the
      // edge's own parametrization.
      parameters.Add(t);
    }
    IwBSplineSurface* made = nullptr;
    const bool built = ok && IwBSplineSurface::CreateSkinnedSurface(binormalContext(), sections, 0, IW_SP_U, 0.001,
                                                                    edgeCurve, nullptr, 0, &parameters, 3,
                                                                    made) == IW_SUCCESS;
    // The segments belong to this method and are freed before the result is tested, so neither a
    // failed evaluation nor a failed skinning leaks them.
    for (IwBSplineCurve* section : sections) delete section;
    if (!built) return false;
    strip = made;
    return true;
  }
  // An unknown method is no error: true is returned and strip is not touched.
  if (method < 1 || method > 3) return true;
  IwBSplineCurve* offset = nullptr;
  if (!edgeCurve || !getBinormalOffsetCurve(use, offset, width, nullptr, nullptr)) return false;
  const std::unique_ptr<IwBSplineCurve> ownedOffset(offset);
  const std::unique_ptr<IwBSplineCurve> trimmed(binormalCopy(*edgeCurve, &interval));
  if (!trimmed) return false;
  trimmed->RemoveKnots(0.001, 0, 0);
  IwTA<IwBSplineCurve*> sections;
  // The order decides which v border carries the edge: it comes first, unless sideCode is 3, when
  // the offset comes first.
  sections.Add(sideCode == 3 ? offset : trimmed.get());
  sections.Add(sideCode == 3 ? trimmed.get() : offset);
  IwBSplineSurface* made = nullptr;
  if (IwBSplineSurface::CreateSkinnedSurface(binormalContext(), sections, 0, IW_SP_V, double(0.001f), nullptr, nullptr,
                                             0, nullptr, 1, made) != IW_SUCCESS)
    return false;
  strip = made;
  return true;
}

bool VxIwBrepData::getBoundaryAndStrip(VxNurbsCurveData& boundary, IwBSplineSurface** strip, const QsArray<int>& edges,
                                       const QsArray<int>& faces, bool reverse, const MatAff4f* transform,
                                       int sideCode) {
  // The two lists are parallel: faces[k] is the face on whose side edges[k] is offset.
  if (!m_brep || edges.size() != faces.size()) return false;
  // Counts the edges asked for, not those kept. Two edges of which one is skipped still take the
  // route through offset curves.
  const bool single = edges.size() == 1;
  IwTA<IwEdge*> allEdges;
  m_brep->GetEdges(allEdges);
  const int edgeCount = int(allEdges.GetSize()), faceCount = getNumFaces();
  IwTA<IwEdge*> kept;
  QsArray<VxNurbsCurveData> curves, offsets;
  std::unique_ptr<IwBSplineSurface> made;
  for (int k = 0; k < int(edges.size()); ++k) {
    const int e = edges[k], f = faces[k];
    // A bad index fails the whole call, whereas an edge without a usable curve or a face without a
    // B-spline surface is merely skipped below.
    if (e < 0 || e >= edgeCount || f < 0 || f >= faceCount) return false;
    const IwBSplineSurface* surface = nullptr;
    VxNurbsCurveData curve;
    if (!getSurface(f, surface) || !getEdgeCurve(e, curve, 0.001f, true) || curve.getCVs()->m_points.empty())
      continue;
    // Kept, curves and offsets grow in step, and path entries later index these lists, not edges.
    // If the second of edges 4, 7, 9 is skipped, index 1 means edge 9.
    kept.Add(allEdges[uint32_t(e)]);
    if (transform) curve.transform(*transform);
    curves.push_back(curve);
    if (!strip) continue;
    int side = -1;
    if (!single) {
      VxNurbsCurveData offset;
      // An offset curve left empty (a binormal method that makes none) cannot border a strip.
      if (!getBinormalOffsetCurve(e, f, side, offset, 1.0f, nullptr, nullptr) || offset.getCVs()->m_points.empty())
        return false;
      if (transform) offset.transform(*transform);
      offsets.push_back(offset);
    } else {
      IwBSplineSurface* one = nullptr;
      // The pointer starts as null because the call can succeed without making a strip; the
      // transform below is then skipped.
      if (!getBinormalStrip(e, f, side, one, true, 1.0f, sideCode)) return false;
      made.reset(one);
      if (made && transform) binormalTransform(*made, *transform);
    }
  }
  if (curves.empty()) return false;
  IwTA<IwVertex*> vertices;
  m_brep->GetVertices(vertices);
  QsArray<DirIndex> entries;
  QsArray<int> starts;
  // Path k spans the entries from starts[k] up to starts[k + 1], so two values are the least that
  // describe one path.
  if (!VxGroupConnectedAlgo::groupConnectedEdges(vertices, kept, entries, starts) || starts.size() < 2) return false;
  // The first path from its first entry, turned to run forward; closed when its ends meet.
  const Vector3f first = binormalPathEnd(curves[entries[0].getIndex()], entries[0], false);
  const Vector3f last = binormalPathEnd(curves[entries[starts[1] - 1].getIndex()], entries[starts[1] - 1], true);
  // The squared distance is compared, so ends closer than 0.0001 count as meeting.
  const bool closed = (first - last).norm2() < 1e-8f;
  VxGroupConnectedAlgo::permuteAndReverseFromFirst(entries.data(), entries.data() + starts[1], closed,
                                                   entries[0].getIndex());
  VxNurbsCurveData joined;
  if (!binormalJoinPath(joined, curves, entries, 0, starts[1], 64)) return false;
  boundary = joined;
  if (strip && !single) {
    VxNurbsCurveData joinedOffset;
    IwBSplineCurve* sides[2] = {};
    // A failed join or conversion leaves made empty. The call still succeeds with the boundary and
    // hands back a null strip.
    if (binormalJoinPath(joinedOffset, offsets, entries, 0, starts.back(), 96) &&
        VxSMLibDataConvertor::createIwFromVx(sides[0], boundary, false, false) == 1000 &&
        VxSMLibDataConvertor::createIwFromVx(sides[1], joinedOffset, false, false) == 1000) {
      IwTA<IwBSplineCurve*> sections;
      sections.Add(sideCode == 3 ? sides[1] : sides[0]);
      sections.Add(sideCode == 3 ? sides[0] : sides[1]);
      IwBSplineSurface* ruled = nullptr;
      if (IwBSplineSurface::CreateSkinnedSurface(binormalContext(), sections, 0, IW_SP_V, 0.001, nullptr, nullptr, 0,
                                                 nullptr, 1, ruled) == IW_SUCCESS)
        made.reset(ruled);
    }
    // The section curves are released whether or not skinning worked; deleting one that was never
    // created does nothing.
    delete sides[0];
    delete sides[1];
  }
  if (reverse) {
    VxNurbsCurveAlgo::reverseParametrization(boundary);
    // The strip runs along the boundary in u, so it must turn with it. If that fails the strip is
    // dropped, rather than returned running against the boundary.
    if (made && !binormalReverse(*made, IW_SP_U)) made.reset();
  }
  // The caller takes ownership and must accept null together with a true result.
  if (strip) *strip = made.release();
  return true;
}
