// B-rep edits of our own: removing faces, merging b-reps, orienting faces and planar faces
// bounded by curves.

#include "platform/kit/IwBrep.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

IwStatus IwBrep::RemoveFaces(const IwTA<IwFace*>& faces) {
  std::unordered_set<IwFace*> doomed;
  // All faces are checked before anything changes, so a null or foreign face fails with the b-rep
  // intact. The set makes duplicates in the list harmless.
  for (IwFace* face : faces) {
    uint32_t at = 0;
    if (!face || !m_faces.FindElement(face, at)) return IW_FAILURE;
    doomed.insert(face);
  }
  if (doomed.empty()) return IW_SUCCESS;
  std::unordered_set<IwEdge*> touched;
  for (IwFace* face : doomed) {
    IwTA<IwEdgeuse*> uses;
    // AddLoop registers uses of both sides with the edge, so both must be taken out before the
    // faces are deleted. Otherwise the edge would keep pointers to uses of a face that is gone.
    for (int side = 0; side < 2; ++side) {
      face->GetFaceuse(side)->GetEdgeuses(uses);
      for (IwEdgeuse* use : uses) {
        IwEdge* edge = use->GetEdge();
        touched.insert(edge);
        uint32_t at = 0;
        if (edge->m_uses.FindElement(use, at)) edge->m_uses.RemoveAt(at);
      }
    }
    IwShell* shell = face->GetFaceuse(0)->GetShell();
    uint32_t at = 0;
    if (shell && shell->m_faceuses.FindElement(face->GetFaceuse(0), at)) shell->m_faceuses.RemoveAt(at);
  }
  deleteWhere(m_faces, [&doomed](IwFace* face) { return doomed.count(face) > 0; });
  // Edges no face uses any more go, then vertices no edge ends at.
  deleteWhere(m_edges, [&touched](IwEdge* edge) { return touched.count(edge) && edge->m_uses.GetSize() == 0; });
  std::unordered_set<const IwVertex*> used;
  for (const IwEdge* edge : m_edges) {
    used.insert(edge->GetStartVertex());
    used.insert(edge->GetEndVertex());
  }
  // Unlike the edge pass, this looks at all vertices, so one that was already without an edge goes
  // as well.
  deleteWhere(m_vertices, [&used](const IwVertex* vertex) { return used.count(vertex) == 0; });
  // Surviving uses may still be linked to uses of the removed faces, and an edge that drops from
  // three sheets to two is paired by a different rule.
  LinkRadials();
  return IW_SUCCESS;
}

// The other b-rep is copied first, so it stays unchanged and TakeOver empties only the copy.
// Coincident edges and vertices are not joined: the pieces simply lie side by side in one b-rep.
IwStatus IwBrep::MergeBrep(const IwBrep& other, int32_t) {
  IwBrep copy(other);
  TakeOver(copy);
  LinkRadials();
  return IW_SUCCESS;
}


// A flood fill from each unvisited face: the seed keeps its orientation and its neighbours are
// turned to agree with it. Only edges with exactly two primary uses are crossed, so parts that
// meet only along other edges are oriented independently.
IwStatus IwBrep::OrientTrimmedSurfaces(int32_t, int32_t& flipped, int32_t) {
  flipped = 0;
  std::unordered_set<const IwFace*> visited;
  for (IwFace* seed : m_faces) {
    if (visited.count(seed)) continue;
    visited.insert(seed);
    std::vector<IwFace*> stack{seed};
    while (!stack.empty()) {
      IwFace* face = stack.back();
      stack.pop_back();
      IwTA<IwEdgeuse*> uses;
      face->GetFaceuse(0)->GetEdgeuses(uses);
      for (const IwEdgeuse* use : uses) {
        IwTA<IwEdgeuse*> primary;
        use->GetEdge()->GetPrimaryEdgeuses(primary);
        if (primary.GetSize() != 2) continue;
        const IwEdgeuse* other = primary[0] == use ? primary[1] : primary[0];
        IwFace* neighbour = other->GetFace();
        // A neighbour equal to the face means a seam. Visited faces are not reconsidered, so each
        // face is turned at most once in this pass and the walk ends even where no consistent
        // orientation exists.
        if (neighbour == face || visited.count(neighbour)) continue;
        // Faces that agree run their shared edge in opposite senses.
        if (other->GetSenseAlongNormal() == use->GetSenseAlongNormal()) {
          neighbour->swapOrientations();
          ++flipped;
        }
        visited.insert(neighbour);
        stack.push_back(neighbour);
      }
    }
  }
  if (IsManifoldSolid() == 1) {
    IwMassPropertyBehaviour behaviour;
    double results[2] = {};
    IwTA<IwVector3d> moments;
    if (ComputePreciseProperties(1e-6, IwPoint3d(), behaviour, results, moments) == IW_SUCCESS && results[1] < 0.0) {
      for (IwFace* face : m_faces) face->swapOrientations();
      // Turning everything undoes the earlier flips and flips the rest. With 6 faces of which 2
      // were turned before, 4 now differ from their initial state.
      flipped = int32_t(m_faces.GetSize()) - flipped;
    }
  }
  LinkRadials();
  return IW_SUCCESS;
}

// The curves must already be in loop order, each ending within tol of the next one's start. They
// are copied, so the caller keeps its own. Nothing is added to the b-rep until all checks have
// passed and the plane exists.
IwStatus IwBrep::CreatePlanarFaceWith3DCurves(IwRegion*, const IwTA<IwCurve*>& curves, double tol, IwFace*& face) {
  const uint32_t count = curves.GetSize();
  if (count < 2 || !(tol >= 0.0)) return IW_FAILURE;
  std::vector<IwPoint3d> starts(count), ends(count);
  for (uint32_t k = 0; k < count; ++k) {
    const IwCurve* c = curves[k];
    if (!c || !c->IsKindOf(IW_KIND_BSPLINE_CURVE)) return IW_FAILURE;
    const IwExtent1d interval = c->GetNaturalInterval();
    if (c->EvaluatePoint(interval.GetMin(), starts[k]) != IW_SUCCESS ||
        c->EvaluatePoint(interval.GetMax(), ends[k]) != IW_SUCCESS)
      return IW_FAILURE;
  }
  for (uint32_t k = 0; k < count; ++k)
    if (ends[k].DistanceBetween(starts[(k + 1) % count]) > tol) return IW_FAILURE;
  // The loop's right-hand normal (Newell) and a frame in its plane.
  std::vector<IwPoint3d> polygon;
  for (uint32_t k = 0; k < count; ++k) {
    IwTA<IwVector3d> points;
    static_cast<const IwBSplineCurve*>(curves[k])->GetControlPolygon(points);
    // The last control point is left out because the next curve's first point stands in for it.
    for (uint32_t i = 0; i + 1 < points.GetSize(); ++i) polygon.push_back(points[i]);
  }
  IwVector3d normal;
  // For the unit square (0,0), (1,0), (1,1), (0,1) the z terms are 0, 0, 2 and 0: twice the area,
  // positive for a counter-clockwise loop. Collinear points sum to zero and fail in Unitize.
  for (size_t i = 0; i < polygon.size(); ++i) {
    const IwVector3d& a = polygon[i];
    const IwVector3d& b = polygon[(i + 1) % polygon.size()];
    normal += IwVector3d((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()),
                         (a.x() - b.x()) * (a.y() + b.y()));
  }
  if (normal.Unitize() != IW_SUCCESS) return IW_FAILURE;
  // X along the first curve's chord within the plane (another axis when that chord vanishes).
  IwVector3d X = starts[1] - starts[0];
  X -= normal * X.Dot(normal);
  if (X.Unitize() != IW_SUCCESS) {
    // The 0.9 limit avoids an axis nearly parallel to the normal, whose projection would almost
    // vanish. A normal of (1,0,0) takes the y axis.
    X = std::fabs(normal.x()) < 0.9 ? IwVector3d(1, 0, 0) : IwVector3d(0, 1, 0);
    X -= normal * X.Dot(normal);
    if (X.Unitize() != IW_SUCCESS) return IW_FAILURE;
  }
  const IwVector3d Y = normal.Cross(X);
  const IwPoint3d origin = polygon[0];
  double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
  for (const IwPoint3d& p : polygon) {
    const IwVector3d d = p - origin;
    if (std::fabs(d.Dot(normal)) > std::max(tol, 1e-9)) return IW_FAILURE;
    u0 = std::min(u0, d.Dot(X)), u1 = std::max(u1, d.Dot(X));
    v0 = std::min(v0, d.Dot(Y)), v1 = std::max(v1, d.Dot(Y));
  }
  if (!(u1 > u0) || !(v1 > v0)) return IW_FAILURE;
  const auto at = [&](double u, double v) { return origin + X * u + Y * v; };
  IwTA<IwVector3d> corners;
  // The corners run with v fastest. Since the knots are the same bounds u0, u1, v0 and v1, the
  // parameters of this bilinear patch are distances along X and Y from origin, which is what lets
  // the UV curves below use plain dot products.
  corners.Add(at(u0, v0));
  corners.Add(at(u0, v1));
  corners.Add(at(u1, v0));
  corners.Add(at(u1, v1));
  IwTA<double> knotsU, knotsV;
  IwTA<uint32_t> mults;
  mults.Add(2), mults.Add(2);
  knotsU.Add(u0), knotsU.Add(u1);
  knotsV.Add(v0), knotsV.Add(v1);
  IwBSplineSurface* plane = nullptr;
  if (IwBSplineSurface::CreateCanonical(*m_context, 1, 1, corners, 9, mults, mults, knotsU, knotsV, 1, nullptr,
                                        plane) != IW_SUCCESS)
    return IW_FAILURE;
  // UV curves: the plane's coordinates are affine in space, so mapping the control points maps
  // the curves exactly.
  IwTA<IwEdge*> edges;
  IwTA<int32_t> orientations;
  IwTA<IwBSplineCurve*> uvCurves;
  std::vector<IwVertex*> vertices(count);
  for (uint32_t k = 0; k < count; ++k) vertices[k] = AddVertex(starts[k], m_tolerance);
  for (uint32_t k = 0; k < count; ++k) {
    IwCurve* copy = nullptr;
    curves[k]->Copy(*m_context, copy);
    IwCurve* uvCopy = nullptr;
    curves[k]->Copy(*m_context, uvCopy);
    auto* uv = static_cast<IwBSplineCurve*>(uvCopy);
    curve* record = uv->GetGwNurbPointer();
    for (int32_t i = 0; i <= record->pol->n; ++i) {
      cpoint& P = record->pol->Pw[i];
      const double w = P.w == NLIB_NONRATIONAL ? 1.0 : P.w;
      // Control points are stored multiplied by their weight, so the origin must be scaled too.
      // With w = 2, a point at x = 3 is stored as 6; for an origin at x = 1 that gives 6 - 2 = 4,
      // which divided by w is the expected 2.
      const IwVector3d d = IwVector3d(P.x, P.y, P.z) - origin * w;
      P.x = d.Dot(X), P.y = d.Dot(Y), P.z = 0.0;
    }
    edges.Add(AddEdge(copy, copy->GetNaturalInterval(), vertices[k], vertices[(k + 1) % count], m_tolerance, false));
    orientations.Add(1);
    uvCurves.Add(uv);
  }
  face = AddFace(plane, plane->GetNaturalUVDomain(), m_tolerance, false);
  return AddLoop(face, edges, orientations, uvCurves);
}
