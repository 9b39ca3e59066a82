// Kit faces, surfaces and b-reps as the C records of the PHIGS-style tessellators, in their
// plain and crack-free forms, and the release of what was allocated for them. The two forms
// differ only in the trimming-curve record; one template fills both.

#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"

#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxSolidaneLog.h"
#include "geometry/Operation/Tessellation/VxPhigsCrackFreeTess.h"
#include "geometry/Operation/Tessellation/VxPhigsRecords.h"
#include "geometry/Operation/Tessellation/VxTessDriver.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>

namespace {

using PcfTess = VxPhigsCrackFreeTess;

// Gives zero-filled memory, at least one element even for a count of 0. The fill code counts on
// the zeros: curve counts start at 0, unset fields read as 0 and unset pointers are null on the
// usual platforms. The memory comes from calloc, so it has to go back through std::free, as the
// release functions below do.
template <class T>
T* phigsAlloc(size_t count) {
  return static_cast<T*>(std::calloc(count ? count : 1, sizeof(T)));
}

// The full knot vector of distinct values and multiplicities, as floats.
float* expandedKnots(const IwTA<double>& knots, const IwTA<uint32_t>& multiplicities, int count) {
  // Knots 0 and 1 with multiplicities 4 and 4 and a count of 8 give 0 0 0 0 1 1 1 1. The bound on
  // k keeps the writes inside the array when the multiplicities add up to more than count; if they
  // add up to less, the tail stays 0.
  float* out = phigsAlloc<float>(size_t(count));
  int k = 0;
  for (uint32_t i = 0; i < knots.GetSize(); ++i)
    for (uint32_t m = 0; m < multiplicities[i] && k < count; ++m) out[k++] = float(knots[i]);
  return out;
}

// The surface fields of either face record.
template <class Nubss>
int fillPhigsSurface(Nubss* record, const IwBSplineSurface& surface) {
  // The trimming field is left untouched, so a caller that wants a face record must have cleared
  // it beforehand.
  if (!record) return 1001;
  uint32_t uDegree = 0, vDegree = 0;
  IwTA<IwVector3d> points;
  int32_t form = 0, knotType = 0;
  IwTA<uint32_t> uMults, vMults;
  IwTA<double> uKnots, vKnots, weights;
  if (surface.GetCanonical(uDegree, vDegree, points, form, uMults, vMults, uKnots, vKnots, knotType, weights) != 1000)
    return 1001;
  const int nU = int(surface.GetNumberControlPoints(IW_SP_U)), nV = int(surface.GetNumberControlPoints(IW_SP_V));
  record->uOrder = int(uDegree) + 1;
  record->vOrder = int(vDegree) + 1;
  record->uPointCount = nU;
  record->vPointCount = nV;
  // A surface counts as rational only when there is exactly one weight per control point.
  // Rationality 0 then means four floats a point, and 1 means three floats without a weight.
  const bool rational = weights.GetSize() == uint32_t(nU * nV);
  record->rationality = rational ? 0 : 1;
  const int stride = rational ? 4 : 3;
  record->points = phigsAlloc<float>(size_t(nU * nV * stride));
  // Kit point i·nV + j goes to position i + j·nU.
  for (int i = 0; i < nU; ++i)
    for (int j = 0; j < nV; ++j) {
      // With nU = 4 and nV = 3, the point i = 1, j = 2 is read at 1·3 + 2 = 5 and written at 1 +
      // 2·4 = 9, so u runs fastest in the record.
      const IwVector3d& p = points[uint32_t(i * nV + j)];
      float* out = record->points + (i + j * nU) * stride;
      // Rational points are stored premultiplied: (2, 4, 6) with weight 0.5 becomes 1, 2, 3, 0.5.
      const double w = rational ? weights[uint32_t(i * nV + j)] : 1.0;
      out[0] = float(w * p.x());
      out[1] = float(w * p.y());
      out[2] = float(w * p.z());
      if (rational) out[3] = float(w);
    }
  record->uKnotCount = int(surface.GetNumberNaturalKnots(IW_SP_U));
  record->vKnotCount = int(surface.GetNumberNaturalKnots(IW_SP_V));
  record->uKnots = expandedKnots(uKnots, uMults, record->uKnotCount);
  record->vKnots = expandedKnots(vKnots, vMults, record->vKnotCount);
  // Success is 1 here, unlike the 1000 of the face and b-rep conversions. The surface overloads
  // hand this value on, and fillPhigsFace tests for it.
  return 1;
}

// Must run after fillTrimCurve, because type 2 derives its count from the knot count set there.
// Types 3 to 11 take the driver's value as it is; for other types the value keeps the zero of the
// allocation.
template <class Curve>
void setApproximation(Curve& c, const VxTessDriver& driver) {
  c.first = 1;
  c.fourth = 1;
  c.approxType = driver.m_trimApproxType;
  if (c.approxType == 2)
    c.approxValue.count = driver.computeUVCurveTessCount(c.knotCount);
  else if (c.approxType >= 3 && c.approxType <= 11)
    c.approxValue.value = driver.m_trimApproxValue;
}

// One trimming record from a UV curve (already turned to run with its edge use).
template <class Curve>
void fillTrimCurve(Curve& c, const IwBSplineCurve& uv) {
  c.order = int(uv.GetDegree()) + 1;
  IwTA<double> knots;
  IwTA<uint32_t> multiplicities;
  uv.GetKnots(knots, &multiplicities);
  c.knotCount = int(uv.GetNumberNaturalKnots());
  c.knots = expandedKnots(knots, multiplicities, c.knotCount);
  int32_t dimension = 0, form = 0, knotType = 0;
  uint32_t degree = 0;
  IwTA<IwVector3d> points;
  IwTA<uint32_t> mults;
  IwTA<double> values, weights;
  uv.GetCanonical(dimension, degree, points, form, mults, values, knotType, weights);
  // Same convention as for surfaces, in two dimensions: x and y, multiplied by the weight and
  // followed by it when the curve is rational. The z of the kit point is dropped.
  const bool rational = weights.GetSize() == points.GetSize();
  c.rationality = rational ? 0 : 1;
  c.pointCount = int(points.GetSize());
  const int stride = rational ? 3 : 2;
  c.points = phigsAlloc<float>(size_t(c.pointCount * stride));
  for (int i = 0; i < c.pointCount; ++i) {
    const IwVector3d& p = points[uint32_t(i)];
    const double w = rational ? weights[uint32_t(i)] : 1.0;
    c.points[i * stride] = float(w * p.x());
    c.points[i * stride + 1] = float(w * p.y());
    if (rational) c.points[i * stride + 2] = float(w);
  }
}

// The two-point segment that bridges a gap from a to b.
template <class Curve>
void fillBridge(Curve& c, const IwVector3d& a, const IwVector3d& b) {
  c.first = 1;
  c.fourth = 1;
  c.approxType = 2;
  c.approxValue.count = 1;
  // A straight line as a B-spline of order 2: two points and the knots 0 0 1 1. Only the last two
  // knots are written, since the allocation already zeroed the first two.
  c.order = 2;
  c.knotCount = 4;
  c.knots = phigsAlloc<float>(4);
  c.knots[2] = c.knots[3] = 1.0f;
  c.tmin = 0.0f;
  c.tmax = 1.0f;
  c.rationality = 1;
  c.pointCount = 2;
  c.points = phigsAlloc<float>(4);
  c.points[0] = float(a.x());
  c.points[1] = float(a.y());
  c.points[2] = float(b.x());
  c.points[3] = float(b.y());
}

// The face record of either form. Plain form: edges receives the kit edge of each record.
// Crack-free form: brep (when given) receives an edge record per bridge.
template <class Nubss, class Loops, class Loop, class Curve>
int fillPhigsFace(Nubss* record, QsArray<IwEdge*>* edges, PcfTess::Pbrep* brep, const IwFace& face,
                  const VxTessDriver& driver, bool skipNaturallyTrimmed) {
  // Chosen at compile time, so that each form's branch can name fields the other form's curve
  // record need not have.
  constexpr bool crackFree = std::is_same_v<Curve, PcfTess::Ptrim_curve>;
  if (!record) return 1001;
  // Pointers already in the record are overwritten, not freed, so a record that is filled again
  // must be released first. The clearing also leaves trimming null, which freeNubss relies on when
  // a return below comes before any loops are made.
  std::memset(static_cast<void*>(record), 0, sizeof(Nubss));
  const IwSurface* surface = face.GetSurface();
  if (!surface || !surface->IsKindOf(IW_KIND_BSPLINE_SURFACE)) return 1001;
  if (fillPhigsSurface(record, *static_cast<const IwBSplineSurface*>(surface)) != 1) return 1001;
  // The surface is complete at this point and trimming stays null, so the caller gets an untrimmed
  // record with a success status.
  if (skipNaturallyTrimmed && face.IsNaturallyTrimmed()) return 1000;
  double box[4] = {}, tolerances[2] = {};
  const int status = face.CreateTrimCurves(1, box, tolerances);
  // The surface arrays already belong to the record here, so it needs releasing even after a
  // failure status.
  if (status != 1000) return status;
  IwTA<IwLoopuse*> loopuses;
  face.GetUpwardLoopuses(loopuses);
  if (loopuses.GetSize() == 0) return 1000;
  auto* loops = phigsAlloc<Loops>(1);
  // The count is set before the loops are filled. That is sound because the loops are allocated
  // zeroed, each with a curve count of 0.
  loops->loopCount = int(loopuses.GetSize());
  loops->loops = phigsAlloc<Loop>(loopuses.GetSize());
  record->trimming = loops;
  for (uint32_t l = 0; l < loopuses.GetSize(); ++l) {
    IwTA<IwEdgeuse*> uses;
    loopuses[l]->GetEdgeuses(uses);
    Loop& loop = loops->loops[l];
    // Room for the worst case: a bridge after every edge use.
    loop.curves = phigsAlloc<Curve>(2 * size_t(uses.GetSize()));
    const uint32_t n = uses.GetSize();
    for (uint32_t k = 0; k < n; ++k) {
      const IwEdgeuse* use = uses[k];
      const IwBSplineCurve* uv = use->GetUVTrimCurve();
      if (!uv) continue;
      IwEdge* edge = use->GetEdge();
      if constexpr (!crackFree) {
        // One entry goes in per curve record, in the same running order across the loops, with
        // null for a bridge. Edge uses skipped above for lack of a UV curve add neither, so the
        // two sequences stay in step.
        if (edges) edges->push_back(edge);
      }
      const int32_t orientation = use->GetOrientation();
      if (orientation == 0) VxSolidaneLog::out("orientation : UNKNOWN");
      std::unique_ptr<IwBSplineCurve> reversed;
      // Orientation 2 means that the use runs against its edge. A copy is reversed over its own
      // interval, leaving the curve held by the edge use as it was; the copy must outlive the gap
      // test below, which still reads uv.
      if (orientation == 2) {
        IwCurve* copy = nullptr;
        if (uv->Copy(VxSolidaneGlobals::getIwContext(), copy) == 1000 && copy) {
          reversed.reset(static_cast<IwBSplineCurve*>(copy));
          const IwExtent1d natural = reversed->GetNaturalInterval();
          reversed->ReverseParameterization(natural, natural);
          uv = reversed.get();
        }
      }
      Curve& c = loop.curves[loop.curveCount++];
      const IwExtent1d& interval = edge->GetInterval();
      // For an edge interval of 2 to 5 and orientation 2, the crack-free form stores 2, 5 and sets
      // reversed to 1, while the plain form shows the direction by storing 5, 2.
      if constexpr (crackFree) {
        c.tmin = float(interval.GetMin());
        c.tmax = float(interval.GetMax());
        c.reversed = orientation == 2 ? 1 : 0;
        // The b-rep overload of IwToPCF writes this index into every edge before it converts any
        // face.
        c.edgeIndex = int(edge->GetUserIndex2());
      } else {
        c.tmin = float(orientation == 2 ? interval.GetMax() : interval.GetMin());
        c.tmax = float(orientation == 2 ? interval.GetMin() : interval.GetMax());
      }
      fillTrimCurve(c, *uv);
      setApproximation(c, driver);
      // The gap to the next edge use that has a UV curve, read where that use starts.
      const IwEdgeuse* next = nullptr;
      // The search wraps round the loop: with n = 3 and k = 2 it tries uses 0, 1 and then 2
      // itself. A lone curve is therefore compared with its own start, which closes a loop of one
      // edge.
      for (uint32_t j = 1; j <= n && !next; ++j)
        if (uses[(k + j) % n]->GetUVTrimCurve()) next = uses[(k + j) % n];
      if (!next) continue;
      IwPoint3d nextStart, nextEnd;
      if (next->GetUVTrimCurve()->GetEnds(nextStart, nextEnd) != 1000) continue;
      // The stored curve of the next use has not been reversed, so a use with orientation 2 starts
      // at that curve's end.
      if (next->GetOrientation() == 2) nextStart = nextEnd;
      IwVector3d last;
      // uv already runs with its use, so its last control point is taken as the place where this
      // use ends.
      if (uv->GetControlPoint(uv->GetNumberControlPoints() - 1, 0, last) != 1000) continue;
      if (last.DistanceBetween(nextStart) < edge->GetTolerance()) continue;
      Curve& bridge = loop.curves[loop.curveCount++];
      fillBridge(bridge, last, nextStart);
      if constexpr (crackFree) {
        bridge.reversed = 0;
        // The size before the append is the index of the record added below: after 12 kit edges
        // the first bridge gets 12, the next 13. Without a b-rep record the index is -1.
        bridge.edgeIndex = brep ? brep->edges.size() : -1;
        if (brep) {
          PcfTess::Pedge added;
          added.flag = 1;
          brep->edges.push_back(added);
        }
      } else {
        if (edges) edges->push_back(nullptr);
      }
    }
  }
  return 1000;
}

// Clears the pointers after freeing, so a second call on the same record does no harm. Trimming is
// not looked at, which suits records filled from a surface alone.
template <class Nubss>
bool freeSurfaceFields(Nubss* record) {
  if (!record) return false;
  if (record->rationality == 0 || record->rationality == 1) std::free(record->points);
  std::free(record->uKnots);
  std::free(record->vKnots);
  record->points = nullptr;
  record->uKnots = record->vKnots = nullptr;
  record->uKnotCount = record->vKnotCount = 0;
  return true;
}

// Frees from the inside out, since the counts and pointers needed for the walk live in the blocks
// freed later. The record itself stays with the caller.
template <class Nubss>
bool freeNubss(Nubss* record) {
  if (!freeSurfaceFields(record)) return false;
  if (record->trimming) {
    for (int l = 0; l < record->trimming->loopCount; ++l) {
      auto& loop = record->trimming->loops[l];
      for (int k = 0; k < loop.curveCount; ++k) {
        std::free(loop.curves[k].points);
        std::free(loop.curves[k].knots);
      }
      std::free(loop.curves);
    }
    std::free(record->trimming->loops);
    std::free(record->trimming);
    record->trimming = nullptr;
  }
  return true;
}

// Appends the edge of every edge use, including uses without a UV curve, and adds nothing for
// bridges. An edge used twice by the face is listed twice, and a null list is accepted as nothing
// to do.
int faceEdges(QsArray<IwEdge*>* edges, const IwFace& face) {
  if (!edges) return 1000;
  IwTA<IwLoopuse*> loopuses;
  face.GetUpwardLoopuses(loopuses);
  for (const IwLoopuse* loopuse : loopuses) {
    IwTA<IwEdgeuse*> uses;
    loopuse->GetEdgeuses(uses);
    for (const IwEdgeuse* use : uses) edges->push_back(use->GetEdge());
  }
  return 1000;
}

}  // namespace

// The untyped pointer must be the plain form's record; IwToPCF below expects the crack-free one.
// Release it with the surface function of the same form, as trimming is not set here.
int VxSMLibDataConvertor::IwToPhigs(void* record, const IwBSplineSurface& surface) {
  return fillPhigsSurface(static_cast<Pid_nubss_data*>(record), surface);
}

int VxSMLibDataConvertor::IwToPCF(void* record, const IwBSplineSurface& surface) {
  return fillPhigsSurface(static_cast<PcfTess::Pid_nubss_data*>(record), surface);
}

int VxSMLibDataConvertor::IwToPhigs(void* record, QsArray<IwEdge*>* edges, const IwFace& face,
                                    const VxTessDriver& driver, bool skipNaturallyTrimmed) {
  return fillPhigsFace<Pid_nubss_data, Ptrim_loops, Ptrim_loop, Ptrim_curve>(
      static_cast<Pid_nubss_data*>(record), edges, nullptr, face, driver, skipNaturallyTrimmed);
}

int VxSMLibDataConvertor::IwToPCF(void* record, void* brepRecord, const IwFace& face, const VxTessDriver& driver,
                                  bool skipNaturallyTrimmed) {
  return fillPhigsFace<PcfTess::Pid_nubss_data, PcfTess::Ptrim_loops, PcfTess::Ptrim_loop, PcfTess::Ptrim_curve>(
      static_cast<PcfTess::Pid_nubss_data*>(record), nullptr, static_cast<PcfTess::Pbrep*>(brepRecord), face, driver,
      skipNaturallyTrimmed);
}

// Edges are numbered before any face is converted, because the face conversion reads those
// numbers. Bridges are appended during the face loop, so the kit edges keep the first places in
// the edge list. Whatever the edges held in user index 2 is overwritten.
int VxSMLibDataConvertor::IwToPCF(void* brepRecord, const IwBrep& brep, const VxTessDriver& driver, bool) {
  auto* record = static_cast<PcfTess::Pbrep*>(brepRecord);
  if (!record) return 1001;
  IwTA<IwFace*> faces;
  IwTA<IwEdge*> edges;
  brep.GetFaces(faces);
  brep.GetEdges(edges);
  record->faces.resize(int(faces.GetSize()));
  record->edges.resize(int(edges.GetSize()));
  for (uint32_t i = 0; i < edges.GetSize(); ++i) {
    // Edge slot 2 names the edge's record for the face converter.
    edges[i]->SetUserIndex2(i);
    PcfTess::Pedge& e = record->edges[int(i)];
    e.addedPoints.clear();
    e.ints.clear();
    e.flag = 0;
  }
  for (uint32_t k = 0; k < faces.GetSize(); ++k) {
    PcfTess::Pid_nubss_data face{};
    IwToPCF(&face, record, *faces[k], driver, false);
    // A plain copy hands the array pointers to the b-rep record. The local record must not be
    // freed as well; freePCFBrep releases the arrays.
    record->faces[int(k)] = face;
  }
  return 1000;
}

int VxSMLibDataConvertor::IwToPhigsEdges(QsArray<IwEdge*>* edges, const IwFace& face, bool) {
  return faceEdges(edges, face);
}

int VxSMLibDataConvertor::IwToPCFEdges(QsArray<IwEdge*>* edges, const IwFace& face, bool) {
  return faceEdges(edges, face);
}

bool VxSMLibDataConvertor::freePhigsSurfGeomSplineData(void* record) {
  return freeSurfaceFields(static_cast<Pid_nubss_data*>(record));
}

bool VxSMLibDataConvertor::freePCFSurfGeomSplineData(void* record) {
  return freeSurfaceFields(static_cast<PcfTess::Pid_nubss_data*>(record));
}

bool VxSMLibDataConvertor::freePhigsNubssData(void* record) { return freeNubss(static_cast<Pid_nubss_data*>(record)); }

bool VxSMLibDataConvertor::freePCFNubssData(void* record) {
  return freeNubss(static_cast<PcfTess::Pid_nubss_data*>(record));
}

// Releases the arrays inside the face records only. The b-rep record and its face and edge lists
// remain, with the faces' pointers cleared.
bool VxSMLibDataConvertor::freePCFBrep(void* brepRecord) {
  auto* record = static_cast<PcfTess::Pbrep*>(brepRecord);
  if (!record) return false;
  for (PcfTess::Pid_nubss_data& face : record->faces) freeNubss(&face);
  return true;
}
