// The wires of the b-rep's faces: iso-parameter curves clipped to the faces, trimming curves,
// edges, and the edges behind the PHIGS trimming curves.

#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"

#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsCurveSetData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxSolidaneLog.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"
#include "geometry/Operation/Tessellation/VxTessDriver.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/IwSurface.h"

#include <algorithm>
#include <memory>

namespace {

// Iso-curve creation tolerance of the multi-curve builders (the single-precision 0.01) and of
// the single-curve functions.
const double kIsoToleranceMulti = double(0.01f);
const double kIsoToleranceSingle = 0.001;

// Done also covers a curve that misses the face and so yields no stretch. Degenerate is kept apart
// from NoCurve because createIsoParamCurve counts a collapsed curve as success with empty output,
// and only NoCurve as failure.
enum class IsoClip { Done, NoCurve, Degenerate };

// The iso curve of the face's surface at value clipped to the face: piece(curve, w, e) for every
// stretch [w, e] of the curve inside or on the face's loops.
template <class Piece>
IsoClip clipIsoCurve(const IwFace& face, float value, VxNurbsSurfaceAlgo::Vx_PARAM_TYPE type, double tolerance,
                     Piece&& piece) {
  const IwSurface* surface = face.GetSurface();
  if (!surface) return IsoClip::NoCurve;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  const IwExtent2d domain = surface->GetNaturalUVDomain();
  const bool constantU = type == VxNurbsSurfaceAlgo::Vx_PARAM_U;
  IwBSplineCurve* made = nullptr;
  const IwStatus status = surface->CreateIsoParametricCurve(context, constantU ? IW_SP_U : IW_SP_V, double(value),
                                                            tolerance, nullptr, made);
  // Ownership is taken before the status is looked at, so a curve handed back along with a failing
  // status is still freed.
  const std::unique_ptr<IwBSplineCurve> iso(made);
  if (status != IW_SUCCESS || !iso) return IsoClip::NoCurve;
  // A curve collapsed to a point, such as the one at the pole of a sphere, has no length to clip.
  if (iso->IsDegenerate(1e-12)) return IsoClip::Degenerate;

  const IwExtent1d u = domain.GetInterval(0), v = domain.GetInterval(1);
  // The iso curve is drawn as a straight line in the (u, v) plane across the whole domain, since
  // the classification works in parameter space. With U constant at 0.3 and v from 0 to 2, it runs
  // from (0.3, 0) to (0.3, 2). It must run from minimum to maximum, as the iso curve does, or the
  // fractions below would map to the wrong end.
  const IwPoint3d start = constantU ? IwPoint3d(value, v.GetMin(), 0) : IwPoint3d(u.GetMin(), value, 0);
  const IwPoint3d end = constantU ? IwPoint3d(value, v.GetMax(), 0) : IwPoint3d(u.GetMax(), value, 0);
  IwBSplineCurve* lineMade = nullptr;
  // The kit keeps (u, v) curves as space curves with z = 0.
  IwBSplineCurve::CreateLineSegment(context, 3, start, end, lineMade);
  const std::unique_ptr<IwBSplineCurve> line(lineMade);
  if (!line) return IsoClip::NoCurve;

  IwTA<IwFace::CurveInterval> intervals;
  face.CurveOnClassify(*line, line->GetNaturalInterval(), 0.0001, 5, intervals);
  const IwExtent1d range = iso->GetNaturalInterval();
  const double a = range.GetMin(), b = range.GetMax();
  for (const IwFace::CurveInterval& stretch : intervals) {
    // The stretch's ends are fractions of the line, carried over to the iso curve's own range.
    // With a = 2 and b = 6, a stretch from 0.25 to 0.75 becomes [3, 5]. The clamp keeps rounding
    // from pushing a parameter off the curve.
    const double w = std::clamp(a + (b - a) * stretch.start, a, b);
    const double e = std::clamp(a + (b - a) * stretch.end, a, b);
    if (e < w) {
      iwos_ErrorMessage(IW_FAILURE, __FILE__, __LINE__, "iso curve stretch ends before it starts");
      continue;
    }
    // Stretches of 1e-6 or less in the curve's parameter are dropped, which removes mere touches
    // of a loop. The curve passed on is the whole iso curve and is shared by all stretches, so a
    // piece callback must not change it or keep a reference to it.
    if (e - w > 1e-6 && (stretch.code == 102 || stretch.code == 103)) piece(*iso, w, e);
  }
  return IsoClip::Done;
}

// The iso values of the multi-curve builders (see the header).
QsArray<float> isoValues(const IwSurface& surface, int count, bool includeEnds,
                         VxNurbsSurfaceAlgo::Vx_PARAM_TYPE type) {
  QsArray<float> values;
  const bool constantU = type == VxNurbsSurfaceAlgo::Vx_PARAM_U;
  // Two negative counts select knots of a B-spline surface instead of even spacing, and
  // includeEnds has no effect then. Any other kind of surface gives an empty list.
  if (count == -1 || count == -2) {
    const auto* spline = dynamic_cast<const IwBSplineSurface*>(&surface);
    if (!spline) return values;
    const IwSurfParamType direction = constantU ? IW_SP_U : IW_SP_V;
    IwTA<double> knots;
    IwTA<uint32_t> multiplicities;
    if (spline->GetKnots(direction, knots, &multiplicities) != IW_SUCCESS) return values;
    const uint32_t degree = spline->GetDegree(direction);
    // -1 takes the knots with multiplicity below the degree, -2 those at or above it. For degree 3
    // with knots 0, 0.5 and 1 of multiplicities 4, 1 and 4, -1 gives 0.5 and -2 gives 0 and 1.
    for (uint32_t k = 0; k < knots.GetSize() && k < multiplicities.GetSize(); ++k)
      if ((count == -1) == (multiplicities[k] < degree)) values.push_back(float(knots[k]));
    return values;
  }
  if (count <= 0) return values;
  const IwExtent1d range = surface.GetNaturalUVDomain().GetInterval(constantU ? 0 : 1);
  const float r = float(range.GetMax() - range.GetMin()), s = float(range.GetMin());
  // For a range of 0 to 10 and a count of 4, the step is 10/3 with ends, giving 0, 3.33, 6.67 and
  // 10, and 2 without, giving 2, 4, 6 and 8. A count of 1 with ends would divide by zero, so it
  // gets step 0 and yields just the minimum.
  const float step = includeEnds ? (count > 1 ? r / float(count - 1) : 0.0f) : r / float(count + 1);
  float value = includeEnds ? s : s + step;
  for (int k = 0; k < count; ++k) {
    values.push_back(value);
    value += step;
  }
  return values;
}

// Every iso value of the face: piece per stretch; degenerate curves and values the kit makes
// nothing of are skipped.
template <class Piece>
int buildIsoCurves(const IwFace* face, int count, bool includeEnds, VxNurbsSurfaceAlgo::Vx_PARAM_TYPE type,
                   Piece&& piece) {
  // A missing face or surface is the sole failure. An empty value list, or values that all fail to
  // clip, still returns success with nothing added.
  if (!face || !face->GetSurface()) return IW_FAILURE;
  for (float value : isoValues(*face->GetSurface(), count, includeEnds, type))
    clipIsoCurve(*face, value, type, kIsoToleranceMulti, piece);
  return IW_SUCCESS;
}

// Looks a face up by its position in the brep's face list. A null brep, a negative index or one
// past the end gives null, which callers must check.
const IwFace* faceOf(const IwBrep* brep, int index) {
  if (!brep || index < 0) return nullptr;
  IwTA<IwFace*> faces;
  brep->GetFaces(faces);
  return uint32_t(index) < faces.GetSize() ? faces[uint32_t(index)] : nullptr;
}

// The curve at steps + 1 evenly spaced parameters of [w, e], the last one e itself.
QsArray<Vector3f> sampledStretch(const IwCurve& curve, double w, double e, int steps) {
  QsArray<Vector3f> points;
  for (int k = 0; k <= steps; ++k) {
    IwVector3d p;
    // For w = 1, e = 3 and 4 steps the parameters are 1, 1.5, 2, 2.5 and 3. Using e directly at
    // the last step keeps rounding from moving the end point. With 0 steps the single point is the
    // one at e, and nothing is divided.
    curve.EvaluatePoint(k == steps ? e : w + (e - w) * k / steps, p);
    points.push_back(Vector3f(float(p.x()), float(p.y()), float(p.z())));
  }
  return points;
}

// A copy of the iso curve over [w, e]; null when the kit cannot make it.
VxKitCurvePtr isoPieceCopy(const IwBSplineCurve& curve, double w, double e) {
  // The trim is done on a copy because the same iso curve still has to serve the face's later
  // stretches.
  VxKitCurvePtr piece = vxKitCopyOf(curve);
  if (!piece || piece->Trim(IwExtent1d(w, e)) != IW_SUCCESS) return nullptr;
  return piece;
}

}  // namespace

// Takes the count for the direction from the driver, so -1 and -2 select knots here too. Each
// stretch is tessellated by passing its interval along with the untrimmed curve; one that fails is
// left out without changing the returned status.
int VxNurbsSurfaceAlgo::buildIsoParamCurves(VxPolylineSetData& out, const IwFace* face, bool includeEnds,
                                            Vx_PARAM_TYPE type, const VxTessDriver& driver) {
  const int count = type == Vx_PARAM_U ? driver.m_isoCountU : driver.m_isoCountV;
  return buildIsoCurves(face, count, includeEnds, type, [&](const IwBSplineCurve& iso, double w, double e) {
    VxPolylineData polyline;
    if (VxNurbsCurveAlgo::buildCurveWithSMLib(polyline, &iso, IwExtent1d(w, e), driver, 2) == IW_SUCCESS)
      out.addPolyline(polyline);
  });
}

int VxNurbsSurfaceAlgo::buildIsoParamCurves(VxPolylineSetData& out, const IwFace* face, int count, bool includeEnds,
                                            Vx_PARAM_TYPE type, int steps) {
  // At least one step is needed for a stretch to get both of its end points.
  steps = std::max(steps, 1);
  return buildIsoCurves(face, count, includeEnds, type, [&](const IwBSplineCurve& iso, double w, double e) {
    const QsArray<Vector3f> points = sampledStretch(iso, w, e, steps);
    out.addPolyline(points.begin(), points.size(), false);
  });
}

// Adds the curves of both directions for one face to the same set. Only an index without a face
// returns failure; a direction that fails is logged and the other is still tried.
int VxNurbsSurfaceAlgo::buildIsoParamCurves(VxPolylineSetData& out, const IwBrep* brep, int faceIndex, int countU,
                                            int countV, bool includeEnds, int stepsU, int stepsV) {
  const IwFace* face = faceOf(brep, faceIndex);
  if (!face) return IW_FAILURE;
  if (buildIsoParamCurves(out, face, countU, includeEnds, Vx_PARAM_U, stepsU) != IW_SUCCESS)
    VxSolidaneLog::out("Error face %d", faceIndex);
  if (buildIsoParamCurves(out, face, countV, includeEnds, Vx_PARAM_V, stepsV) != IW_SUCCESS)
    VxSolidaneLog::out("Error face %d", faceIndex);
  return IW_SUCCESS;
}

int VxNurbsSurfaceAlgo::buildIsoParamCurves(QsArray<VxPolylineSetData>& out, const IwBrep* brep, int countU,
                                            int countV, bool includeEnds, int stepsU, int stepsV) {
  IwTA<IwFace*> faces;
  if (brep) brep->GetFaces(faces);
  // Entry i of the output belongs to face i, so a null face keeps its slot and the indices stay
  // aligned. A null brep leaves the list empty and still returns success.
  out.resize(int(faces.GetSize()));
  for (int i = 0; i < int(faces.GetSize()); ++i) {
    if (!faces[i]) continue;
    // The test stops at the first failure, so a face that fails in U is not tried in V and is
    // logged once.
    if (buildIsoParamCurves(out[i], faces[i], countU, includeEnds, Vx_PARAM_U, stepsU) != IW_SUCCESS ||
        buildIsoParamCurves(out[i], faces[i], countV, includeEnds, Vx_PARAM_V, stepsV) != IW_SUCCESS)
      VxSolidaneLog::out("Error face %d", i);
  }
  return IW_SUCCESS;
}

// Works like the overload above, with out[i] matching face i, but the counts and the tessellation
// settings come from the driver.
int VxNurbsSurfaceAlgo::buildIsoParamCurves(QsArray<VxPolylineSetData>& out, const IwBrep* brep, bool includeEnds,
                                            const VxTessDriver& driver) {
  IwTA<IwFace*> faces;
  if (brep) brep->GetFaces(faces);
  out.resize(int(faces.GetSize()));
  for (int i = 0; i < int(faces.GetSize()); ++i) {
    if (!faces[i]) continue;
    if (buildIsoParamCurves(out[i], faces[i], includeEnds, Vx_PARAM_U, driver) != IW_SUCCESS ||
        buildIsoParamCurves(out[i], faces[i], includeEnds, Vx_PARAM_V, driver) != IW_SUCCESS)
      VxSolidaneLog::out("Error face %d", i);
  }
  return IW_SUCCESS;
}

bool VxNurbsSurfaceAlgo::createIsoParamCurve(VxPolylineSetData& out, const IwFace* face, float value,
                                             Vx_PARAM_TYPE type, int steps) {
  // Clearing first means a false return leaves an empty set rather than the previous curves. True
  // does not promise output: a degenerate curve, or one that lies wholly outside the face, also
  // returns true with nothing added.
  out.clearData();
  if (!face) return false;
  const IsoClip clip = clipIsoCurve(*face, value, type, kIsoToleranceSingle,
                                    [&](const IwBSplineCurve& iso, double w, double e) {
                                      // The stretch is cut out as a curve of its own because
                                      // buildCurveFromIwCache takes no interval. A piece that
                                      // cannot be cut or tessellated is skipped.
                                      VxKitCurvePtr piece = isoPieceCopy(iso, w, e);
                                      VxPolylineData polyline;
                                      if (piece && VxNurbsCurveAlgo::buildCurveFromIwCache(polyline, piece.get(), steps,
                                                                                           false) == IW_SUCCESS)
                                        out.addPolyline(polyline);
                                    });
  return clip != IsoClip::NoCurve;
}

// Gives the same stretches as the polyline version, but as NURBS records, with the same meaning of
// the return value. Stretches that cannot be cut or converted are left out.
bool VxNurbsSurfaceAlgo::createIsoParamCurve(VxNurbsCurveSetData& out, const IwFace* face, float value,
                                             Vx_PARAM_TYPE type) {
  out.m_curves.clear();
  if (!face) return false;
  const IsoClip clip = clipIsoCurve(*face, value, type, kIsoToleranceSingle,
                                    [&](const IwBSplineCurve& iso, double w, double e) {
                                      VxKitCurvePtr piece = isoPieceCopy(iso, w, e);
                                      VxNurbsCurveData record;
                                      if (piece && VxSMLibDataConvertor::IwToVx(record, *piece, -1.0f, -1.0f) ==
                                                       IW_SUCCESS)
                                        out.m_curves.push_back(record);
                                    });
  return clip != IsoClip::NoCurve;
}

int VxNurbsSurfaceAlgo::buildAllTrimmingCurvesFromCacheFace(QsArray<VxPolylineData>& out, const IwFace* face,
                                                            int steps) {
  if (!face) return IW_FAILURE;
  IwTA<IwLoop*> loops;
  face->GetLoops(loops);
  for (const IwLoop* loop : loops) {
    // Only the first use of a loop is walked, so its edges are not added again for a further use.
    // A loop without one is skipped.
    if (!loop || !loop->GetLoopuse(0)) continue;
    IwTA<IwEdge*> edges;
    loop->GetLoopuse(0)->GetEdges(edges);
    for (const IwEdge* edge : edges) {
      // The entry is added before it is filled. When an edge fails, its entry stays in the list,
      // the remaining edges are not visited and the status goes back to the caller.
      out.push_back(VxPolylineData());
      auto* curve = dynamic_cast<IwBSplineCurve*>(edge->GetCurve());
      const int status = VxNurbsCurveAlgo::buildCurveFromIwCache(out.back(), curve, steps, false);
      if (status != IW_SUCCESS) return status;
    }
  }
  return IW_SUCCESS;
}

int VxNurbsSurfaceAlgo::createNaturalTrimming(bool) {
  // Existing loops are never touched. Once this has added its loop, a second call returns -1 here,
  // so callers may call it repeatedly.
  if (!m_trimmedSurface || m_trimmedSurface->getNumLoops() > 0) return -1;
  float uStart = 0, uEnd = 0, vStart = 0, vEnd = 0;
  m_trimmedSurface->getUStartEnd(uStart, uEnd);
  m_trimmedSurface->getVStartEnd(vStart, vEnd);
  // The fifth corner repeats the first, so side k can run from corner k to k + 1 and the fourth
  // side closes the loop. For u and v both from 0 to 1 the path is (0,0), (0,1), (1,1), (1,0) and
  // back to (0,0).
  const Vector3f corners[5] = {{uStart, vStart, 0}, {uStart, vEnd, 0}, {uEnd, vEnd, 0}, {uEnd, vStart, 0},
                               {uStart, vStart, 0}};
  auto loop = std::make_unique<VxNurbsLoopData>();
  for (int k = 0; k < 4; ++k) {
    VxPolylineData side;
    side.m_points.push_back(corners[k]);
    side.m_points.push_back(corners[k + 1]);
    auto curve = std::make_unique<VxNurbsCurveData>();
    curve->setCanonical(side, 1, true, VxFillKnotsMode::e_clampedUniform);
    // The loop takes over the curve here, as the trimmed surface takes over the loop below; the
    // unique pointers only cover the time before that.
    loop->addCurve(curve.release(), true, true);
  }
  m_trimmedSurface->addLoop(loop.release(), true);
  m_trimmedSurface->m_naturalTrimming = true;
  // The cache is refreshed last, after the loop and the flag are in place.
  updateIwCache();
  return 0;
}

int VxNurbsSurfaceAlgo::buildAllTrimmingCurvesFromCacheFaces(QsArray<VxPolylineData>& out, QsArray<int>& curveFace,
                                                             int steps) {
  // This has to come before the brep is read, since it may refresh the cache. Its result is
  // ignored because -1 only means there was nothing to add.
  createNaturalTrimming(true);
  IwTA<IwFace*> faces;
  if (m_brep) m_brep->GetFaces(faces);
  for (int i = 0; i < int(faces.GetSize()); ++i) {
    if (!faces[i]) continue;
    // Remembers where this face's polylines begin, so that each new one gets a face index. If out
    // holds 3 entries and face 0 adds 4, entries 3 to 6 get four zeros in curveFace. Entries added
    // before a failure are counted too. Both lists must start out aligned for curveFace[k] to name
    // the face of out[k].
    const int before = out.size();
    if (buildAllTrimmingCurvesFromCacheFace(out, faces[i], steps) != IW_SUCCESS) VxSolidaneLog::out("Error face %d", i);
    for (int k = before; k < out.size(); ++k) curveFace.push_back(i);
  }
  return IW_SUCCESS;
}

int VxNurbsSurfaceAlgo::buildEdgesTess(QsArray<VxPolylineData>& out, IwBrep* brep, VxTessDriver& driver) {
  if (!brep) return IW_FAILURE;
  IwTA<IwEdge*> edges;
  brep->GetEdges(edges);
  // Polyline i belongs to edge i. The status of the single edges is not checked, so a failing edge
  // keeps its slot and does not shift the others.
  out.resize(int(edges.GetSize()));
  for (uint32_t i = 0; i < edges.GetSize(); ++i)
    VxNurbsCurveAlgo::buildCurveWithSMLib(out[int(i)], edges[i]->GetCurve(), edges[i]->GetInterval(), driver, 1);
  return IW_SUCCESS;
}

int VxNurbsSurfaceAlgo::buildEdgesTess(QsArray<VxPolylineData>& out, IwBrep* brep, int steps) {
  if (!brep) return IW_FAILURE;
  IwTA<IwEdge*> edges;
  brep->GetEdges(edges);
  out.resize(int(edges.GetSize()));
  for (uint32_t i = 0; i < edges.GetSize(); ++i) {
    VxPolylineData& entry = out[int(i)];
    // Resizing keeps entries from an earlier call, so each is emptied first. An edge whose curve
    // is not a B-spline then ends up as an empty polyline instead of an old one.
    entry.clearData();
    if (auto* curve = dynamic_cast<IwBSplineCurve*>(edges[i]->GetCurve()))
      VxNurbsCurveAlgo::buildCurveFromIwCache(entry, curve, steps, false);
  }
  return IW_SUCCESS;
}

// Gives one edge list per face, in the order of the brep's face list. Since out is cleared before
// it is resized, a null face gets an empty list. The entries are plain pointers to edges and do
// not keep them alive.
void VxNurbsSurfaceAlgo::computePhigsToEdges(QsArray<QsArray<IwEdge*>>& out) {
  out.clear();
  if (!m_brep) return;
  IwTA<IwFace*> faces;
  m_brep->GetFaces(faces);
  out.resize(int(faces.GetSize()));
  for (uint32_t i = 0; i < faces.GetSize(); ++i)
    if (faces[i]) VxSMLibDataConvertor::IwToPhigsEdges(&out[int(i)], *faces[i], true);
}

void VxNurbsSurfaceAlgo::createSilhouette(Vector3f& viewDir, IwBrep* brep, VxFaceSetData&, QsArray<int>&,
                                          TessResultCurves& curves, const VxTessDriver&) {
  // The brep is stored before the checks, so the member changes even when no outlines are asked
  // for, and a null brep resets it.
  m_brep = brep;
  if (!brep || !curves.outlineCurves) return;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  const IwVector3d direction(viewDir.x(), viewDir.y(), viewDir.z());
  IwTA<IwFace*> faces;
  brep->GetFaces(faces);
  for (const IwFace* face : faces) {
    const auto* surface = face ? dynamic_cast<const IwBSplineSurface*>(face->GetSurface()) : nullptr;
    if (!surface) continue;
    IwTA<IwCurve*> spaceCurves, uvCurves;
    // The silhouettes are made over the surface's whole natural domain, regardless of trimming, so
    // each must be clipped to the face afterwards. The space and (u, v) lists are read in
    // parallel: entry k of one matches entry k of the other.
    surface->CreateSilhouetteCurves(context, surface->GetNaturalUVDomain(), direction, 1, 0.1, 0.08722222222222223,
                                    spaceCurves, uvCurves);
    for (uint32_t k = 0; k < spaceCurves.GetSize(); ++k) {
      auto* space = dynamic_cast<IwBSplineCurve*>(spaceCurves[k]);
      if (!space || space->IsDegenerate(1e-12) || k >= uvCurves.GetSize() || !uvCurves[k]) continue;
      IwTA<IwFace::CurveInterval> intervals;
      // The (u, v) curve is what gets classified, while the points are sampled from its partner in
      // space.
      face->CurveOnClassify(*uvCurves[k], uvCurves[k]->GetNaturalInterval(), 0.0001, 5, intervals);
      // Tells whether a stretch was kept. If none was, the whole silhouette curve is added
      // unclipped.
      bool any = false;
      for (const IwFace::CurveInterval& stretch : intervals) {
        if (stretch.end - stretch.start <= 1e-6 || (stretch.code != 102 && stretch.code != 103)) continue;
        // The stretch's fractions serve as parameters: the silhouettes run over [0, 1].
        const QsArray<Vector3f> points = sampledStretch(*space, stretch.start, stretch.end, 40);
        curves.outlineCurves->emplace_back();
        curves.outlineCurves->back().m_points = points;
        any = true;
      }
      if (!any) {
        curves.outlineCurves->emplace_back();
        VxNurbsCurveAlgo::buildCurveFromIwCache(curves.outlineCurves->back(), space, 40, false);
      }
    }
    // The kit's curves belong to this function and are freed once per face, after the loop, so the
    // early continues above leak nothing. The outlines hold sampled points and do not need the
    // curves any more.
    for (IwCurve* curve : spaceCurves) delete curve;
    for (IwCurve* curve : uvCurves) delete curve;
  }
}
