/*
 * Copies points, boxes, NURBS curves and surfaces, trimmed faces and loops between the library's
 * float records and the kit's double-precision objects. The point-list converters at the top serve
 * nearly all the rest: curves bound for the kit pass through prepareCurve, whether an existing kit
 * curve is filled or a new one created, and a face is read by the surface reader followed by the
 * curve reader for each trimming curve. The curve and surface readers fetch the kit's data into
 * local arrays and write the record only once the kit has answered 1000. Kit objects made here are
 * allocated in the context from VxSolidaneGlobals, and unique_ptr or explicit deletes cover the
 * ones a failing step would leave behind.
 */
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"

#include "core/BoundingBox.h"
#include "geometry/Data/Geometry/VxDataInternals.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxPolylineGeometry.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxSolidaneLog.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Data/Geometry/VxTrimmingCurveData.h"
#include "geometry/Data/Geometry/VxTrimmingLoopData.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwCrvOnSurf.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/IwSurface.h"

#include <memory>

using VxDataInternals::widen;

namespace {

// The source named in the kit's error reports of the curve reader.
constexpr const char* kSourceFile = "..\\..\\src\\Data\\Geometry\\VxSMLibDataConvertor";

// Casts each component from double to float. A coordinate that came from a float through widen
// returns unchanged, while one computed by the kit may be rounded.
Vector3f narrow(const IwVector3d& p) {
  return {static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z())};
}

// What the kit's canonical form of a curve needs, prepared from the record.
struct CurveInput {
  IwTA<IwVector3d> points;
  IwTA<double> weights;
  // Decides whether weights reaches the kit at all; when false the callers pass null in its place.
  bool rational = false;
  IwTA<double> knots;
  // Runs parallel to knots: entry i tells how often knots[i] counts. Knots 0 and 1 with
  // multiplicities 4 and 4 stand for the eight knots of a cubic Bezier curve.
  IwTA<uint32_t> multiplicities;
  IwExtent1d interval;
  // False: the record's interval runs backwards and the kit takes the knots' natural one.
  bool hasInterval = true;
};

// 1001 for a record without control points or, with normalize, knots whose ends are equal.
int prepareCurve(const VxNurbsCurveData& data, bool normalize, CurveInput& in) {
  const VxPolylineData& cvs = *data.getCVs();
  if (cvs.getNumPoints() == 0) return 1001;
  const QsArray<float>& knots = *data.getKnots();
  float first = 0.0f, last = 0.0f;
  if (normalize) {
    if (knots.size() < 2) return 1001;
    first = knots.front();
    last = knots.back();
    // Equal ends would make span zero, and the mapping below divides by it.
    if (!(last != first)) return 1001;
  }
  // The control points go over as stored, even for a closed polygon. An appended point would break
  // the B-spline rule that the knots, counted with multiplicity, number control points + degree +
  // 1.
  VxSMLibDataConvertor::VxToIw(in.points, VxPolylineDataPtr(cvs), false);
  const QsArray<float>& weights = *data.getWeights();
  // The mere presence of weights makes the curve rational; their number is not compared with the
  // number of points here.
  in.rational = !weights.empty();
  in.weights.SetSize(weights.usize());
  for (unsigned i = 0; i < weights.usize(); ++i) in.weights[i] = weights[i];
  in.knots.SetSize(knots.usize());
  // Taken in double so that the difference of the two floats is not rounded to float first. Knots
  // 2, 3, 6 give a span of 4 and become 0, 0.25 and 1.
  const double span = double(last) - double(first);
  for (unsigned i = 0; i < knots.usize(); ++i)
    in.knots[i] = normalize ? (double(knots[i]) - first) / span : double(knots[i]);
  if (normalize) {
    // The ends exactly, whatever the rounding of the division.
    in.knots[0] = 0.0;
    in.knots[knots.usize() - 1] = 1.0;
  }
  const QsArray<int>& mults = *data.getKnotsMult();
  in.multiplicities.SetSize(mults.usize());
  // A negative multiplicity turns into a huge count, which the kit refuses.
  for (unsigned i = 0; i < mults.usize(); ++i) in.multiplicities[i] = static_cast<uint32_t>(mults[i]);
  if (normalize) {
    // The record's own start and end are not consulted in this mode: the interval is the whole
    // normalized range.
    in.interval.SetMinMax(0.0, 1.0);
  } else {
    float start = 0.0f, end = 0.0f;
    data.getStartEnd(start, end);
    in.interval.SetMinMax(start, end);
    // A backward interval is reported but does not fail the preparation: the status stays 1000 and
    // the callers pass a null interval. Equal start and end are handed on as they are.
    if (end < start) {
      iwos_ErrorMessage(1001, nullptr, 0, nullptr);
      in.hasInterval = false;
    }
  }
  return 1000;
}

}  // namespace

// ---- Points and boxes ----

int VxSMLibDataConvertor::VxToIw(IwTA<IwVector3d>& out, const Vector3f* first, const Vector3f* last,
                                 bool appendFirst) {
  if (!first) return 1001;
  // A last at or before first counts as no points. With appendFirst, *first is still read, so a
  // caller with an empty range must not ask for it; the two overloads below see to that.
  const uint32_t n = last > first ? static_cast<uint32_t>(last - first) : 0;
  out.SetSize(n + (appendFirst ? 1 : 0));
  for (uint32_t i = 0; i < n; ++i) out[i] = widen(first[i]);
  if (appendFirst) out[n] = widen(*first);
  return 1000;
}

int VxSMLibDataConvertor::VxToIw(IwTA<IwVector3d>& out, const QsArray<Vector3f>& points, bool appendFirst) {
  // An empty array stops here, before appendFirst could read a first point that does not exist;
  // out keeps its previous contents.
  if (points.empty()) return 1001;
  return VxToIw(out, points.begin(), points.end(), appendFirst);
}

int VxSMLibDataConvertor::VxToIw(IwTA<IwVector3d>& out, const VxPolylineDataPtr& polyline, bool closeLoop) {
  if (!polyline.m_begin) {
    // An empty view still gives an empty list.
    out.RemoveAll();
    return 1000;
  }
  // Three conditions guard the extra point: the caller's wish, the closed flag and at least one
  // point to repeat. A closed triangle A, B, C becomes A, B, C, A.
  return VxToIw(out, polyline.m_begin, polyline.m_end, closeLoop && polyline.m_closed && polyline.size() > 0);
}

int VxSMLibDataConvertor::IwToVx(QsArray<Vector3f>& out, const IwTA<IwVector3d>& points) {
  out.resize(points.GetSize());
  for (uint32_t i = 0; i < points.GetSize(); ++i) out[i] = narrow(points[i]);
  return 1000;
}

int VxSMLibDataConvertor::IwToVx(VxPolylineData& out, const IwTA<IwVector3d>& points, bool detectClosure) {
  IwToVx(out.m_points, points);
  if (detectClosure) cleanClosure(out);
  // Has to follow the closure step, which may drop a point: A, B, C, A with detection leaves three
  // points, and the count must be 3, not 4.
  out.m_numAddedPoints = out.getNumPoints();
  return 1000;
}

void VxSMLibDataConvertor::VxToIw(IwExtent3d& out, const BoundingBox& box) {
  out.SetMinMax(widen(box.getMin()), widen(box.getMax()));
}

void VxSMLibDataConvertor::IwToVx(BoundingBox& out, const IwExtent3d& extent) {
  // Clearing before the test is what makes an empty extent give an empty box instead of leaving
  // the old bounds in place.
  out.clear();
  if (extent.IsEmpty()) return;
  // The minimum corner starts the box and the maximum corner then extends it, so set has to come
  // first.
  out.set(narrow(extent.GetMin()));
  out.addInitialized(narrow(extent.GetMax()));
}

// ---- Curves ----

int VxSMLibDataConvertor::VxToIw(IwBSplineCurve& curve, const VxNurbsCurveData& data, bool normalize) {
  CurveInput in;
  const int status = prepareCurve(data, normalize, in);
  if (status != 1000) return status;
  return curve.SetCanonical(3, static_cast<uint32_t>(data.getDegree()), in.points, 5, in.multiplicities, in.knots, 1,
                            in.rational ? &in.weights : nullptr, in.hasInterval ? &in.interval : nullptr);
}

int VxSMLibDataConvertor::createIwFromVx(IwBSplineCurve*& curve, const VxNurbsCurveData& data,
                                         bool approximateRational, bool normalize) {
  CurveInput in;
  int status = prepareCurve(data, normalize, in);
  if (status != 1000) return status;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  status = IwBSplineCurve::CreateCanonical(context, 3, static_cast<uint32_t>(data.getDegree()), in.points, 5,
                                           in.multiplicities, in.knots, 1, in.rational ? &in.weights : nullptr,
                                           in.hasInterval ? &in.interval : nullptr, curve);
  // A polynomial curve is returned as created, even when an approximation was requested.
  if (status != 1000 || !approximateRational || !curve->IsRational()) return status;
  IwBSplineCurve* approximation = nullptr;
  status = curve->ApproximateRationalCurve(context, 0.001, approximation);
  // The status of the knot clean-up replaces that of the approximation, so the caller sees the
  // result of the last step that ran.
  if (approximation) status = approximation->FixupKnotVector(1e-5f);
  // The rational original goes whether or not an approximation came back, so the caller ends up
  // owning one curve or none.
  delete curve;
  curve = approximation;
  return status;
}

int VxSMLibDataConvertor::createIwFromVx(IwBSplineCurve*& curve, const VxPolylineData& polyline) {
  IwTA<IwVector3d> points;
  VxToIw(points, VxPolylineDataPtr(polyline), true);
  const uint32_t n = points.GetSize();
  // Also keeps the division by n - 1 below from dividing by zero. An empty polyline ends here as
  // well, with n = 0.
  if (n < 2) return 1001;
  IwTA<double> knots;
  IwTA<uint32_t> multiplicities;
  knots.SetSize(n);
  multiplicities.SetSize(n);
  for (uint32_t i = 0; i < n; ++i) {
    // Spacing is by point number, not by length: a closed square has n = 5 after closing and gets
    // the knots 0, 0.25, 0.5, 0.75 and 1, however long its sides are.
    knots[i] = double(i) / double(n - 1);
    multiplicities[i] = 1;
  }
  knots[n - 1] = 1.0;
  // Degree 1 needs n + 2 knots counted with multiplicity, and doubling the ends supplies them
  // while making the curve start and end on its end points. For n = 5 the counts 2, 1, 1, 1, 2 add
  // up to 7.
  multiplicities[0] = multiplicities[n - 1] = 2;
  return IwBSplineCurve::CreateCanonical(VxSolidaneGlobals::getIwContext(), 3, 1, points, 5, multiplicities, knots, 1,
                                         nullptr, nullptr, curve);
}

int VxSMLibDataConvertor::IwToVx(VxNurbsCurveData& data, const IwBSplineCurve& curve, float start, float end) {
  if (!curve.GetGwNurbPointer()) return 1001;
  int32_t dimension = 0, form = 0, knotType = 0;
  uint32_t degree = 0;
  IwTA<IwVector3d> points;
  IwTA<uint32_t> multiplicities;
  IwTA<double> knots, weights;
  const int status = curve.GetCanonical(dimension, degree, points, form, multiplicities, knots, knotType, weights);
  if (status != 1000) {
    iwos_ErrorMessage(status, kSourceFile, __LINE__, nullptr);
    return status;
  }
  IwExtent1d interval(start, end);
  // As -1 in either argument asks for the natural interval, a range that really starts or ends at
  // -1 cannot be requested.
  if (start == -1.0f || end == -1.0f) interval = curve.GetNaturalInterval();
  data.setDegree(static_cast<int>(degree));
  VxPolylineData& cvs = *data.getCVs();
  // Closure detection stays off because it would drop a repeated last control point, and the knots
  // copied below count on that point. Only the flag is set, from a comparison of the kit's points
  // before they are narrowed.
  IwToVx(cvs, points, false);
  cvs.setClosure(points.GetSize() > 0 && points[0] == points[points.GetSize() - 1]);
  QsArray<float>& ownWeights = *data.getWeights();
  // When the kit returns no weights the record's list becomes empty, which prepareCurve later
  // reads as a non-rational curve.
  ownWeights.resize(weights.GetSize());
  for (uint32_t i = 0; i < weights.GetSize(); ++i) ownWeights[i] = static_cast<float>(weights[i]);
  QsArray<float>& ownKnots = *data.getKnots();
  QsArray<int>& ownMults = *data.getKnotsMult();
  ownKnots.resize(knots.GetSize());
  ownMults.resize(multiplicities.GetSize());
  for (uint32_t i = 0; i < knots.GetSize(); ++i) ownKnots[i] = static_cast<float>(knots[i]);
  for (uint32_t i = 0; i < multiplicities.GetSize(); ++i) ownMults[i] = static_cast<int>(multiplicities[i]);
  data.setStartEnd(static_cast<float>(interval.GetMin()), static_cast<float>(interval.GetMax()));
  return 1000;
}

// ---- Surfaces ----

int VxSMLibDataConvertor::VxToIw(IwBSplineSurface& surface, const VxNurbsSurfaceData& data) {
  const VxQuadMeshData& grid = *data.getCVs();
  const int nU = grid.m_nbColumns, nV = grid.m_nbRows;
  const int count = grid.getNumPoints();
  // The product is formed in 64 bits because it could overflow an int: 65536 by 65536 would wrap
  // to 0 in 32 bits and could then match an empty grid.
  if (nU < 1 || nV < 1 || int64_t(nU) * nV != count) return 1001;
  const QsArray<float>& ownWeights = *data.getWeights();
  // Any other number of weights makes the surface polynomial and is not an error. An empty list
  // can never match, since count is at least 1 here.
  const bool rational = ownWeights.size() == count;
  IwTA<IwVector3d> points;
  IwTA<double> weights;
  points.SetSize(uint32_t(count));
  if (rational) weights.SetSize(uint32_t(count));
  const Vector3f* own = grid.getPoints();
  for (int j = 0; j < nV; ++j)
    for (int i = 0; i < nU; ++i) {
      // Transposes from u fastest to v fastest. With nU = 3 and nV = 2, point (1, 1) is read from
      // 1 + 1 * 3 = 4 and written to 1 * 2 + 1 = 3. Weights must move with their points.
      const int from = i + j * nU;
      const uint32_t to = uint32_t(i * nV + j);
      points[to] = widen(own[from]);
      if (rational) weights[to] = ownWeights[from];
    }
  IwTA<double> uKnots, vKnots;
  IwTA<uint32_t> uMults, vMults;
  for (float k : *data.getUKnots()) uKnots.Add(k);
  for (float k : *data.getVKnots()) vKnots.Add(k);
  for (int k : *data.getUKnotsMult()) uMults.Add(static_cast<uint32_t>(k));
  for (int k : *data.getVKnotsMult()) vMults.Add(static_cast<uint32_t>(k));
  return surface.SetCanonical(static_cast<uint32_t>(data.getUDegree()), static_cast<uint32_t>(data.getVDegree()),
                              points, 9, uMults, vMults, uKnots, vKnots, 1, rational ? &weights : nullptr);
}

int VxSMLibDataConvertor::IwToVx(VxNurbsSurfaceData& data, const IwBSplineSurface& surface) {
  uint32_t uDegree = 0, vDegree = 0;
  int32_t form = 0, knotType = 0;
  IwTA<IwVector3d> points;
  IwTA<uint32_t> uMults, vMults;
  IwTA<double> uKnots, vKnots, weights;
  // The test for data comes first, so GetCanonical is not called on a surface without any. Unlike
  // the curve reader, every kit failure is turned into 1001 and nothing is reported.
  if (!surface.GetGwNurbPointer() ||
      surface.GetCanonical(uDegree, vDegree, points, form, uMults, vMults, uKnots, vKnots, knotType, weights) != 1000)
    return 1001;
  data.setUDegree(static_cast<int>(uDegree));
  data.setVDegree(static_cast<int>(vDegree));
  const int nU = static_cast<int>(surface.GetNumberControlPoints(IW_SP_U));
  const int nV = static_cast<int>(surface.GetNumberControlPoints(IW_SP_V));
  VxQuadMeshData& grid = *data.getCVs();
  grid.m_points.resize(points.GetSize());
  QsArray<float>& ownWeights = *data.getWeights();
  ownWeights.resize(weights.GetSize());
  const bool rational = weights.GetSize() == points.GetSize();
  for (int i = 0; i < nU; ++i)
    for (int j = 0; j < nV; ++j) {
      // The inverse of the transposition in VxToIw: in a 3 by 2 grid, kit index 3 goes back to own
      // index 4.
      const uint32_t from = uint32_t(i * nV + j);
      const int to = i + j * nU;
      grid.m_points[to] = narrow(points[from]);
      if (rational) ownWeights[to] = static_cast<float>(weights[from]);
    }
  grid.m_nbColumns = nU;
  grid.m_nbRows = nV;
  auto narrowKnots = [](QsArray<float>& out, const IwTA<double>& in) {
    out.resize(in.GetSize());
    for (uint32_t i = 0; i < in.GetSize(); ++i) out[i] = static_cast<float>(in[i]);
  };
  auto copyMults = [](QsArray<int>& out, const IwTA<uint32_t>& in) {
    out.resize(in.GetSize());
    for (uint32_t i = 0; i < in.GetSize(); ++i) out[i] = static_cast<int>(in[i]);
  };
  narrowKnots(*data.getUKnots(), uKnots);
  narrowKnots(*data.getVKnots(), vKnots);
  copyMults(*data.getUKnotsMult(), uMults);
  copyMults(*data.getVKnotsMult(), vMults);
  // The x component of the domain is the u range and y the v range.
  const IwExtent2d domain = surface.GetNaturalUVDomain();
  data.setUStartEnd(static_cast<float>(domain.GetMin().x()), static_cast<float>(domain.GetMax().x()));
  data.setVStartEnd(static_cast<float>(domain.GetMin().y()), static_cast<float>(domain.GetMax().y()));
  return 1000;
}

// ---- Trimmed surfaces and b-reps ----

int VxSMLibDataConvertor::IwToVx(VxTrimmedSurfaceData& data, const IwFace& face) {
  // Clearing comes before the surface is examined, so a face on another kind of surface leaves an
  // empty record, not the previous face's data.
  data.clearData();
  const IwSurface* surface = face.GetSurface();
  // The kind test is what makes the static_cast below valid.
  if (!surface || !surface->IsKindOf(IW_KIND_BSPLINE_SURFACE)) return 1000;
  // The trimmed record is passed as a surface record here, so this call picks the surface overload
  // and fills the untrimmed part before any loop is added.
  const int status = IwToVx(data, *static_cast<const IwBSplineSurface*>(surface));
  if (status != 1000) return status;
  IwTA<IwLoopuse*> loopuses;
  face.GetUpwardLoopuses(loopuses);
  for (const IwLoopuse* loopuse : loopuses) {
    auto loop = std::make_unique<VxNurbsLoopData>();
    IwTA<IwEdgeuse*> uses;
    loopuse->GetEdgeuses(uses);
    for (const IwEdgeuse* use : uses) {
      const IwBSplineCurve* uv = use->GetUVTrimCurve();
      // An edge use without a UV curve is logged and skipped, so a loop can end up with fewer
      // curves than edge uses, or even none, and is still added.
      if (!uv) {
        VxSolidaneLog::out("SMLibDataConvertor: Edgeuse with null UVCurve");
        continue;
      }
      auto curve = std::make_unique<VxNurbsCurveData>();
      const int curveStatus = IwToVx(*curve, *uv, -1.0f, -1.0f);
      // The loops added so far stay; the unfinished one is freed with its curves.
      if (curveStatus != 1000) return curveStatus;
      // The UV curve is stored in the kit's own direction; how the loop runs along it goes
      // separately as the last argument, true for orientation 1.
      loop->addCurve(curve.release(), true, use->GetOrientation() == 1);
    }
    data.addLoop(loop.release(), true, nullptr);
  }
  return 1000;
}

int VxSMLibDataConvertor::IwToVx(VxTrimmedSurfaceData& data, const IwBrep& brep) {
  IwTA<IwFace*> faces;
  brep.GetFaces(faces);
  // The face reader, which clears the record, is not reached for a b-rep without faces.
  if (faces.GetSize() == 0) return 1000;
  return IwToVx(data, *faces[0]);
}

int VxSMLibDataConvertor::IwToVx(QsArray<VxTrimmedSurfaceData*>& out, const IwBrep& brep) {
  IwTA<IwFace*> faces;
  brep.GetFaces(faces);
  // Pointers already in out are overwritten or cut off without being deleted, so the caller must
  // have dealt with them beforehand.
  out.resize(static_cast<int>(faces.GetSize()));
  for (uint32_t k = 0; k < faces.GetSize(); ++k) {
    auto record = std::make_unique<VxTrimmedSurfaceData>();
    // A failed face keeps its slot as null, so entry k still belongs to face k. A face that is not
    // on a B-spline surface counts as converted and gives a non-null, empty record.
    out[k] = IwToVx(*record, *faces[k]) == 1000 ? record.release() : nullptr;
  }
  return 1000;
}

int VxSMLibDataConvertor::VxToIw(IwBrep& brep, const VxTrimmedSurfaceData& data) {
  return VxIwBrepData::fillWithOneNURBS(brep, data, false, nullptr);
}

int VxSMLibDataConvertor::VxToIw(IwBrep& brep, const VxNurbsSurfaceData& data) {
  return VxIwBrepData::fillWithOneNURBS(brep, data, false, nullptr);
}

int VxSMLibDataConvertor::VxToIw(IwBrep& brep, const QsArray<VxTrimmedSurfaceData*>& surfaces) {
  // Every entry goes into the same b-rep, and a failing one does not stop those after it.
  for (const VxTrimmedSurfaceData* s : surfaces)
    if (s) VxToIw(brep, *s);
  return 1000;
}

int VxSMLibDataConvertor::createIwFromVx(IwCrvOnSurf*& curve, const VxTrimmingCurveData& data) {
  if (!data.getUVCurve() || !data.getSurface()) return 1001;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  std::unique_ptr<IwBSplineCurve> uv(new (context) IwBSplineCurve(3));
  // Normalizing stays off so that the UV curve keeps the record's own knots and interval.
  int status = VxToIw(*uv, *data.getUVCurve(), false);
  if (status != 1000) return status;
  // Each trimming curve gets a surface of its own.
  std::unique_ptr<IwBSplineSurface> surface(new (context) IwBSplineSurface);
  status = VxToIw(*surface, *data.getSurface());
  if (status != 1000) return status;
  // Must be read before the next statement, where release leaves the surface pointer null.
  const IwExtent2d domain = surface->GetNaturalUVDomain();
  // Once released, neither object is freed here any more; both are in the hands of the new curve.
  curve = new (context) IwCrvOnSurf(uv.release(), surface.release(), &domain, 3);
  return 1000;
}

int VxSMLibDataConvertor::createIwFromVx(IwCompositeCurve*& curve, const VxTrimmingLoopData& data) {
  if (!data.m_UVCurves) return 1001;
  // One record serves the whole loop: the surface is set once and only the UV curve changes from
  // turn to turn.
  VxTrimmingCurveData one;
  one.setSurface(data.m_surface);
  IwTA<IwCurve*> curves;
  for (VxNurbsCurveData* uv : *data.m_UVCurves) {
    one.setUVCurve(uv);
    IwCrvOnSurf* made = nullptr;
    const int status = createIwFromVx(made, one);
    if (status != 1000) {
      // Undoes the partial work: the failing call created nothing, so deleting the curves
      // collected so far is enough, and the caller's pointer has not been touched yet.
      for (IwCurve* c : curves) delete c;
      return status;
    }
    curves.Add(made);
  }
  curve = new (VxSolidaneGlobals::getIwContext()) IwCompositeCurve(3, curves, 0, nullptr, nullptr);
  return 1000;
}

int VxSMLibDataConvertor::IwToVx(VxNurbsLoopData&, const IwCompositeCurve&) { return 1000; }
int VxSMLibDataConvertor::IwToVx(VxTrimmingLoopData&, const IwCompositeCurve&) { return 1000; }
int VxSMLibDataConvertor::IwToVx(VxTrimmingCurveData&, const IwCrvOnSurf&) { return 1000; }
