// Meshes to and from the kit's polygonal b-reps, planar-face b-reps from meshes, and the small
// kit-backed jobs: Bezier curves, N-sided patches and b-rep tessellation into a mesh.
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"

#include "geometry/Data/Geometry/VxDataInternals.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Tessellation/VxIwPolygonOutputCallback.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwCellTable.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyMerge.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/IwTess.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using VxDataInternals::widen;

namespace {

// The source name the kit's error messages of this converter carry.
const char kPolySource[] = "..\\..\\src\\Data\\Geometry\\VxSMLibDataConvertor";

int reported(int status, int line, const char* text) {
  iwos_ErrorMessage(status, kPolySource, line, text);
  return status;
}

Vector3f narrowedPoint(const IwVector3d& p) {
  return Vector3f(static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z()));
}

// Offsets that describe a mesh over the points: first entries 0, non-decreasing, within their
// arrays; every loop of at least three corners naming existing, finite points; every face with
// a loop. Reads nothing out of range.
bool describesMesh(const QsArray<int>& faces, const QsArray<int>& loops, const QsArray<int>& vertices,
                   const QsArray<Vector3f>& points, const QsArray<Vector3f>* faceNormals) {
  if (faces.front() != 0 || loops.empty() || loops.front() != 0) return false;
  const int faceCount = faces.size() - 1;
  if (faceNormals && faceNormals->size() < faceCount) return false;
  for (int f = 0; f < faceCount; ++f)
    if (faces[f + 1] <= faces[f] || faces[f + 1] >= loops.size()) return false;
  for (int l = 0; l < faces.back(); ++l)
    if (loops[l + 1] - loops[l] < 3 || loops[l + 1] > vertices.size()) return false;
  for (int k = 0; k < loops[faces.back()]; ++k) {
    const int p = vertices[k];
    if (p < 0 || p >= points.size()) return false;
    const Vector3f& q = points[p];
    if (!std::isfinite(q.x()) || !std::isfinite(q.y()) || !std::isfinite(q.z())) return false;
  }
  return true;
}

// The vertices one mesh conversion made, found again by position: a hashed uniform grid whose
// cells are wider than the two tolerances a search spans, so that a search visits at most two
// cells along each axis; each cell chains its vertices, the latest first.
class ConvertorWeldGrid {
public:
  ConvertorWeldGrid(const IwExtent3d& box, double tolerance)
      : m_origin(box.GetMin()), m_tolerance(tolerance), m_tolerance2(tolerance * tolerance) {
    const IwVector3d size = box.GetSize();
    const double cell = std::max(std::max({size.x(), size.y(), size.z()}) / 128.0, 2.5 * tolerance);
    m_inverse = cell > 0.0 ? 1.0 / cell : 1.0;
  }

  // The first vertex made whose point lies within the tolerance of p (distance squared below the
  // tolerance squared), or null. The cells searched reach a little beyond the tolerance, so that
  // no rounding of p ± tolerance leaves such a vertex out.
  IwPolyVertex* FirstNear(const IwPoint3d& p) const {
    int32_t lo[3], hi[3];
    for (int c = 0; c < 3; ++c) {
      const double reach = m_tolerance + (std::fabs(p[c]) + m_tolerance) * 0x1p-40;
      lo[c] = coordinate(p[c] - reach, c);
      hi[c] = coordinate(p[c] + reach, c);
    }
    uint32_t best = IwCellTable::kNone;
    for (int32_t i = lo[0]; i <= hi[0]; ++i)
      for (int32_t j = lo[1]; j <= hi[1]; ++j)
        for (int32_t k = lo[2]; k <= hi[2]; ++k)
          for (uint32_t e = m_cells.Last(IwCellTable::Key(i, j, k)); e != IwCellTable::kNone;
               e = m_entries[e].previous) {
            if (e > best) continue;
            const IwVector3d d = m_entries[e].point - p;
            if (d.Dot(d) < m_tolerance2) best = e;
          }
    return best == IwCellTable::kNone ? nullptr : m_entries[best].vertex;
  }

  void Add(IwPolyVertex* vertex) {
    const IwPoint3d& p = vertex->GetPoint();
    const uint64_t key = IwCellTable::Key(coordinate(p.x(), 0), coordinate(p.y(), 1), coordinate(p.z(), 2));
    const uint32_t entry = static_cast<uint32_t>(m_entries.size());
    m_entries.push_back({p, vertex, m_cells.File(key, entry)});
  }

private:
  struct Entry {
    IwPoint3d point;
    IwPolyVertex* vertex;
    uint32_t previous;  // the entry made before it in the same cell
  };
  static constexpr int32_t kLastCoordinate = (1 << 21) - 1;

  // Non-decreasing in x, clamped to the grid.
  int32_t coordinate(double x, int c) const {
    const double q = std::floor((x - m_origin[c]) * m_inverse);
    return q < 0.0 ? 0 : q > kLastCoordinate ? kLastCoordinate : static_cast<int32_t>(q);
  }

  IwPoint3d m_origin;
  double m_tolerance, m_tolerance2;
  double m_inverse = 1.0;
  IwCellTable m_cells;
  std::vector<Entry> m_entries;
};

}  // namespace

// ---- Mesh to polygonal b-rep ----

int VxSMLibDataConvertor::VxToIw(IwPolyBrep& brep, const QsArray<int>& faceOffsets, const QsArray<int>& loopOffsets,
                                 const QsArray<int>& vertexIndices, const QsArray<Vector3f>& points,
                                 const QsArray<Vector3f>* faceNormals, double tolerance, double relativeTolerance) {
  if (faceOffsets.size() < 2) return 1000;
  if (!describesMesh(faceOffsets, loopOffsets, vertexIndices, points, faceNormals)) return 1001;

  IwExtent3d box;
  for (const Vector3f& p : points) box.AddPoint(widen(p));

  const double t = tolerance > 0.0 ? tolerance
                   : relativeTolerance > 0.0 ? relativeTolerance * box.GetSize().Length()
                                             : 0.001;
  const double t2 = t * t;
  brep.SetTolerance(t);
  if (!std::isfinite(t)) return reported(1001, __LINE__, "tolerance not finite");
  // The grid spans the points the faces use (finite, as checked): points no face uses may lie
  // anywhere or be no number at all.
  IwExtent3d used;
  for (int k = 0; k < loopOffsets[faceOffsets.back()]; ++k) used.AddPoint(widen(points[vertexIndices[k]]));
  ConvertorWeldGrid grid(used, t);

  IwContext& context = VxSolidaneGlobals::getIwContext();
  // A corner welds to the first vertex made (by earlier faces) within t of it. Once a point's
  // corner has a vertex that no later vertex can precede in that search, the point's later
  // corners take it without a search: a vertex found in the tree, or a new one unless a new
  // vertex made before it by the same face lies within t (vertices enter the tree in the order
  // they are made, a face's after the face). Nothing welds when t * t is zero.
  const bool byPoint = t2 > 0.0;
  std::vector<IwPolyVertex*> pointVertex(byPoint ? static_cast<size_t>(points.size()) : 0, nullptr);
  // Vertices of different faces lie at least t apart (each new one had none within t), so only
  // new vertices of one face can be close: without such a pair, and with no vertices before this
  // call, the sewing's merging of close vertices has nothing to do.
  bool closeVertices = brep.PolyVertices().GetSize() > 0;
  std::vector<IwPoint3d> corners;
  std::vector<IwPolyVertex*> vertexSlot;
  std::vector<IwPolyEdge*> edgeSlot;
  std::vector<size_t> made;
  const int faceCount = faceOffsets.size() - 1;
  // One half-edge per corner, at most one vertex per point or corner.
  const uint32_t cornerCount = static_cast<uint32_t>(loopOffsets[faceOffsets.back()]);
  brep.Reserve(brep.PolyFaces().GetSize() + static_cast<uint32_t>(faceCount), brep.PolyEdges().GetSize() + cornerCount,
               brep.PolyVertices().GetSize() + std::min(cornerCount, static_cast<uint32_t>(points.size())));
  for (int v = 0; v < faceCount; ++v) {
    const int first = loopOffsets[faceOffsets[v]];
    const int end = loopOffsets[faceOffsets[v + 1]];
    corners.clear();
    vertexSlot.assign(static_cast<size_t>(end - first), nullptr);
    edgeSlot.assign(static_cast<size_t>(end - first), nullptr);
    // Each corner's vertex: its point's, or the first vertex of earlier faces within t.
    for (int k = first; k < end; ++k) {
      corners.push_back(widen(points[vertexIndices[k]]));
      IwPolyVertex* known = byPoint ? pointVertex[static_cast<size_t>(vertexIndices[k])] : nullptr;
      vertexSlot[corners.size() - 1] = known ? known : grid.FirstNear(corners.back());
    }

    int status = 1000;
    IwPolyFace* face = new (context) IwPolyFace(t, brep, nullptr, nullptr);
    face->SetLongValue(v + 1);
    face->SetUserIndex1(static_cast<uint32_t>(v));
    for (int l = faceOffsets[v]; l < faceOffsets[v + 1]; ++l) {
      if ((status = face->StartEdgeLoop()) != 1000) return reported(status, __LINE__, "loop not started");
      const int a = loopOffsets[l] - first;
      const int b = loopOffsets[l + 1] - first - 1;
      for (int j = a; j <= b; ++j) {
        const int next = j < b ? j + 1 : a;
        status = face->AddEdge(t, corners[j], corners[next], vertexSlot[j], vertexSlot[next], brep, edgeSlot[j]);
        if (status != 1000) return reported(status, __LINE__, "edge not added");
      }
      if ((status = face->FinishEdgeLoop(brep)) != 1000) return reported(status, __LINE__, "loop not finished");
    }
    made.clear();
    for (size_t c = 0; c < corners.size(); ++c) {
      IwPolyVertex** known = byPoint ? &pointVertex[static_cast<size_t>(vertexIndices[first + static_cast<int>(c)])]
                                     : nullptr;
      if (vertexSlot[c]) {
        if (known && !*known) *known = vertexSlot[c];
        continue;
      }
      if (!edgeSlot[c]) return 1001;
      vertexSlot[c] = edgeSlot[c]->GetStartVertex();
      grid.Add(vertexSlot[c]);
      // Pairs among a face's new vertices are compared in full up to a bound; beyond it they
      // count as close.
      constexpr size_t kCompared = 32;
      bool alone = made.size() < kCompared;
      for (size_t m = 0; alone && m < made.size(); ++m) {
        const IwVector3d d = corners[made[m]] - corners[c];
        alone = !(d.Dot(d) < t2);
      }
      made.push_back(c);
      if (!alone) {
        closeVertices = true;
      } else if (known && !*known) {
        *known = vertexSlot[c];
      }
    }
    face->SetMaxDeviation(0.0);
    if (faceNormals) {
      face->SetNormal(widen((*faceNormals)[v]));
    } else {
      face->GetNormal(1, 1, nullptr);
    }
  }

  // Without close vertices the merging is skipped; the marks it leaves are set all the same (a
  // new mark on the vertices of free half-edges, here every vertex).
  const int32_t merge = closeVertices ? 1 : 0;
  if (!merge) {
    const uint32_t mark = brep.NewMark2();
    for (IwPolyVertex* vertex : brep.PolyVertices()) vertex->SetMark2(mark);
  }
  int32_t sewn = 0, free = 0;
  int status = brep.Sew(t, merge, 0, 1, sewn, free, 0);
  if (status != 1000) return reported(status, __LINE__, "sewing failed");
  if (free > 1) {
    if (!merge) brep.NewMark2();  // the merging's mark, which the splitting's replaces
    status = brep.Sew(t, merge, 1, 1, sewn, free, 0);
    if (status != 1000) return reported(status, __LINE__, "sewing with T-junctions failed");
  }
  return 1000;
}

int VxSMLibDataConvertor::VxToIw(IwPolyBrep& brep, const VxFaceSetData& mesh, const QsArray<Vector3f>* faceNormals,
                                 double tolerance, double relativeTolerance) {
  if (mesh.m_faces.size() < 2) return 1000;  // no face (also the all-quad layout's offsets)
  if (!mesh.isValid()) return 1001;
  return VxToIw(brep, mesh.m_faces, mesh.m_loops, mesh.m_vertices, mesh.m_points, faceNormals, tolerance,
                relativeTolerance);
}

// ---- Mesh to planar-face b-rep ----

int VxSMLibDataConvertor::VxToIw(IwBrep*& brep, const VxFaceSetData& mesh, bool sew) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  brep = new (context) IwBrep(context, 0.01);
  brep->SetEditSwitch(1);
  IwRegion* region = brep->GetInfiniteRegion();
  const int faceCount = mesh.getNumFaces();
  for (int f = 0; f < faceCount; ++f) {
    const int c = mesh.getNumVertices(f, 0);
    const int* corners = mesh.getPtrVertices(f, 0);
    if (c < 2) continue;
    IwTA<IwCurve*> segments;
    bool complete = true;
    for (int k = 0; k < c && complete; ++k) {
      const int previous = corners[k == 0 ? c - 1 : k - 1];
      const int current = corners[k];
      if (previous < 0 || current < 0 || previous >= mesh.m_points.size() || current >= mesh.m_points.size()) {
        complete = false;
        break;
      }
      IwBSplineCurve* segment = nullptr;
      if (IwBSplineCurve::CreateLineSegment(context, 3, widen(mesh.m_points[previous]), widen(mesh.m_points[current]),
                                            segment) != 1000 ||
          !segment) {
        complete = false;
        break;
      }
      segments.Add(segment);
    }
    IwFace* face = nullptr;
    if (complete) brep->CreatePlanarFaceWith3DCurves(region, segments, 0.01, face);
    for (IwCurve* segment : segments) delete segment;
  }
  if (sew) brep->SewFaces(0.0001);
  return 1000;
}

// ---- Polygonal faces to mesh ----

int VxSMLibDataConvertor::IwToVx(VxFaceSetData& mesh, const IwPolyFace* face, QsArray<int>*, QsArray<int>*) {
  if (!face) return 1001;
  if (mesh.m_allQuads) mesh.generateFacesLoopsForQuadSet();
  // Every corner a point of its own, appended as it comes (what adding the face's points at
  // its end gives).
  const int before = mesh.m_points.size();
  int loopsTaken = 0;
  for (const IwPolyLoop* loop : face->PolyLoops()) {
    if (!loop) continue;
    int entries = 0;
    for (const IwPolyEdge* edge : loop->PolyEdges()) {
      if (!edge || !edge->GetStartVertex()) continue;
      mesh.m_vertices.push_back(mesh.m_points.size());
      mesh.m_points.push_back(narrowedPoint(edge->GetStartVertex()->GetPoint()));
      ++entries;
    }
    mesh.m_loops.push_back(mesh.m_loops.back() + entries);
    ++loopsTaken;
  }
  mesh.m_faces.push_back(mesh.m_faces.back() + loopsTaken);
  mesh.m_numAddedPoints += mesh.m_points.size() - before;
  return 1000;
}

int VxSMLibDataConvertor::IwToVx(VxFaceSetData& mesh, const IwTA<IwPolyFace*>& faces, QsArray<int>* firstUserIndices,
                                 QsArray<int>* secondUserIndices, QsArray<int>*, QsArray<int>*) {
  mesh.clearData();
  const bool wantIndices = firstUserIndices || secondUserIndices;
  QsArray<int> first, second;
  if (wantIndices) {
    first.reserve(static_cast<int>(faces.GetSize()));
    second.reserve(static_cast<int>(faces.GetSize()));
  }
  // Room for a triangle's worth a face (counting exactly would read every face once more).
  const int estimate = static_cast<int>(faces.GetSize());
  mesh.m_points.reserve(3 * estimate);
  mesh.m_vertices.reserve(3 * estimate);
  mesh.m_loops.reserve(estimate + 1);
  mesh.m_faces.reserve(estimate + 1);
  // The lists come in any order (the merge's in the order of its regions): faces fetched ahead.
  for (uint32_t k = 0; k < faces.GetSize(); ++k) {
    iwPolyFetchAhead(faces.data(), faces.GetSize(), k, 8, [](const IwPolyVertex*) {});
    const IwPolyFace* face = faces[k];
    if (IwToVx(mesh, face, nullptr, nullptr) != 1000 || !wantIndices) continue;
    first.push_back(static_cast<int>(face->GetUserIndex1()));
    second.push_back(static_cast<int>(face->GetUserIndex2()));
  }
  if (firstUserIndices) firstUserIndices->swap(first);
  if (secondUserIndices) secondUserIndices->swap(second);
  return 1000;
}

int VxSMLibDataConvertor::IwToVx(VxFaceSetData& mesh, const IwPolyBrep& brep, QsArray<int>* firstUserIndices,
                                 QsArray<int>* secondUserIndices, QsArray<int>* third, QsArray<int>* fourth) {
  return IwToVx(mesh, brep.PolyFaces(), firstUserIndices, secondUserIndices, third, fourth);
}

int VxSMLibDataConvertor::IwToVxSharingPoints(VxFaceSetData& mesh, const IwPolyBrep& brep) {
  std::vector<uint32_t> corners;
  if (!brep.GetCornerVertexPositions(corners)) return IwToVx(mesh, brep, nullptr, nullptr, nullptr, nullptr);
  mesh.clearData();
  const IwTA<IwPolyVertex*>& vertices = brep.PolyVertices();
  std::vector<int> pointOf(vertices.GetSize(), -1);
  mesh.m_vertices.reserve(static_cast<int>(corners.size()));
  size_t corner = 0;
  for (const IwPolyFace* face : brep.PolyFaces()) {
    for (const IwPolyLoop* loop : face->PolyLoops()) {
      const uint32_t n = loop->PolyEdges().GetSize();
      for (uint32_t k = 0; k < n; ++k) {
        const uint32_t v = corners[corner++];
        int& point = pointOf[v];
        if (point < 0) {
          point = mesh.m_points.size();
          mesh.m_points.push_back(narrowedPoint(vertices[v]->GetPoint()));
        }
        mesh.m_vertices.push_back(point);
      }
      mesh.m_loops.push_back(mesh.m_loops.back() + static_cast<int>(n));
    }
    mesh.m_faces.push_back(mesh.m_faces.back() + static_cast<int>(face->PolyLoops().GetSize()));
  }
  mesh.m_numAddedPoints = mesh.m_points.size();
  return 1000;
}

void VxSMLibDataConvertor::booleanOperation(const char* firstFile, const char* secondFile) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwPolyBrep* first = nullptr;
  IwPolyBrep* second = nullptr;
  if (IwPolyBrep::ReadFromSTLFile(context, firstFile, first, 0, 0, 1) == 1001) return;
  std::unique_ptr<IwPolyBrep> firstOwner(first);
  if (IwPolyBrep::ReadFromSTLFile(context, secondFile, second, 0, 0, 1) == 1001) return;
  const double tolerance = std::max(first->GetTolerance(), second->GetTolerance());
  // 20 degrees in radians, the angle every polygon merge is given.
  IwPolyMerge merge(context, firstOwner.release(), second, tolerance, 0.3490658503988659);
  merge.SetRemoveCoPlanarEdges(true);  // the last (here the only) step cleans the result
  IwPolyBrep* result = nullptr;
  if (merge.ManifoldBoolean(0, result) != 1000) return;
  std::unique_ptr<IwPolyBrep> resultOwner(result);
  result->WriteToSTLFile("booleanResult.stl", 0);
}

// ---- Kit-backed operations ----

void VxSMLibDataConvertor::CreateBezierCurve(const Vector3f* const controlPoints, IwBSplineCurve*& curve) {
  IwTA<IwVector3d> points;
  for (int k = 0; k < 4; ++k) points.Add(widen(controlPoints[k]));
  IwTA<uint32_t> multiplicities;
  multiplicities.Add(4);
  multiplicities.Add(4);
  IwTA<double> knots;
  knots.Add(0.0);
  knots.Add(1.0);
  const IwExtent1d interval(0.0, 1.0);
  IwBSplineCurve::CreateCanonical(VxSolidaneGlobals::getIwContext(), 3, 3, points, 5, multiplicities, knots, 1,
                                  nullptr, &interval, curve);
}

bool VxSMLibDataConvertor::buildNSidedPatch(const QsArray<VxNurbsCurveData>& boundary,
                                            QsArray<VxNurbsSurfaceData>& patches) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  std::vector<std::unique_ptr<IwBSplineCurve>> owned;
  IwTA<IwBSplineCurve*> curves, tangents;
  for (const VxNurbsCurveData& record : boundary) {
    owned.emplace_back(new (context) IwBSplineCurve(3));
    VxToIw(*owned.back(), record, false);
    curves.Add(owned.back().get());
    tangents.Add(nullptr);
  }
  IwTA<IwSurface*> surfaces;
  // The tolerance is the single-precision 0.001 the patch construction has always been given.
  const int status = IwBSplineSurface::CreateNSidedPatch(context, curves, tangents,
                                                         static_cast<double>(0.001f), surfaces, 0, nullptr, nullptr);
  owned.clear();
  if (status == 1001) {
    for (IwSurface* s : surfaces) delete s;
    return false;
  }
  patches.clear();
  patches.resize(static_cast<int>(surfaces.GetSize()));
  for (uint32_t k = 0; k < surfaces.GetSize(); ++k) {
    if (surfaces[k] && surfaces[k]->IsKindOf(IW_KIND_BSPLINE_SURFACE))
      IwToVx(patches[static_cast<int>(k)], *static_cast<const IwBSplineSurface*>(surfaces[k]));
    delete surfaces[k];
  }
  return true;
}

bool VxSMLibDataConvertor::adjustBoundaryCurve(VxNurbsSurfaceData& surface, const VxNurbsCurveData& curve,
                                               bool uDirection, bool kitFlag, float tolerance) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  std::unique_ptr<IwBSplineSurface> kitSurface(new (context) IwBSplineSurface());
  std::unique_ptr<IwBSplineCurve> kitCurve(new (context) IwBSplineCurve(3));
  VxToIw(*kitSurface, surface);
  VxToIw(*kitCurve, curve, false);
  const int status = kitSurface->AdjustBoundaryCurve(kitCurve.get(), uDirection ? IW_SP_U : IW_SP_V,
                                                     kitFlag ? 1 : 0, tolerance);
  if (status == 1001) return false;
  IwToVx(surface, *kitSurface);
  return true;
}

bool VxSMLibDataConvertor::TessIwBrepToTriQuad(VxFaceSetData& mesh, const IwBrep* brep, int count) {
  mesh.clearData();
  if (!brep) return true;
  IwTA<IwFace*> faces;
  brep->GetFaces(faces);
  if (count > 0) {
    const int n = count;
    int surfaceCount = 0;
    for (const IwFace* face : faces) {
      const IwSurface* surface = face ? face->GetSurface() : nullptr;
      if (!surface) continue;
      ++surfaceCount;
      const IwExtent2d domain = surface->GetNaturalUVDomain();
      const int b = mesh.m_points.size();
      mesh.m_points.resize(b + (n + 1) * (n + 1));
      for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
          IwVector3d p;
          surface->EvaluatePoint(domain.Evaluate(double(i) / n, double(j) / n), p);
          mesh.m_points[b + i * (n + 1) + j] = narrowedPoint(p);
        }
      const int v = mesh.m_vertices.size();
      mesh.m_vertices.resize(v + 4 * n * n);
      int* out = mesh.m_vertices.begin() + v;
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          const int p = b + i * (n + 1) + j;
          *out++ = p;
          *out++ = p + (n + 1);
          *out++ = p + (n + 1) + 1;
          *out++ = p + 1;
        }
    }
    const int quads = surfaceCount * n * n;
    assignArithmeticalSuite(mesh.m_loops, quads + 1, 0, 4);
    assignArithmeticalSuite(mesh.m_faces, quads + 1, 0, 1);
    return true;
  }

  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwTess tess(context, IwCurveTessDriver(0, 0.3, 20.0, 0.0, 1e-5, 0),
              IwSurfaceTessDriver(0.3, 20.0, 10.0, 0.0, 0.25, 4.0));
  std::unique_ptr<IwBrep> copy(new (context) IwBrep(*brep));
  IwStatus status = 1000;
  tess.DoTessellation(copy.get(), status);
  VxIwPolygonOutputCallback collector;
  collector.SetOutputType(IW_PO_TRIANGLES);
  collector.SetDoNormals(false);
  tess.OutputPolygons(collector);
  // The collector's own faces, loops and vertices describe its polygons (triangles, and quads
  // should the kit give any): they are taken with the points.
  mesh.m_points.swap(collector.m_points);
  mesh.m_vertices.swap(collector.m_vertices);
  mesh.m_loops.swap(collector.m_loops);
  mesh.m_faces.swap(collector.m_faces);
  return true;
}
