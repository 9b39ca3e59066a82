// B-rep assembly (the pieces the kit's builders put together), radial pairing and the topology
// queries that walk uses: edge uses of faces, faces at vertices, binormals and UV boxes.

#include "platform/kit/IwBrep.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// ---- Queries ----

void IwVertex::GetEdges(IwTA<IwEdge*>& edges) const {
  edges.RemoveAll();
  IwTA<IwEdge*> all;
  m_brep->GetEdges(all);
  // The test is one condition on each edge, so a closed edge that both starts and ends here is
  // added once.
  for (IwEdge* edge : all)
    if (edge->GetStartVertex() == this || edge->GetEndVertex() == this) edges.Add(edge);
}

void IwVertex::GetFaces(IwTA<IwFace*>& faces) const {
  faces.RemoveAll();
  IwTA<IwEdge*> edges;
  GetEdges(edges);
  IwTA<IwFace*> all, atEdge;
  m_brep->GetFaces(all);
  // In the b-rep's face order, whatever order the edges meet them in.
  std::vector<bool> used(all.GetSize(), false);
  // Marking positions instead of adding faces directly keeps a face that meets several of these
  // edges from being listed more than once.
  for (IwEdge* edge : edges) {
    edge->GetFaces(atEdge);
    for (IwFace* face : atEdge) {
      uint32_t at = 0;
      if (all.FindElement(face, at)) used[at] = true;
    }
  }
  for (uint32_t i = 0; i < all.GetSize(); ++i)
    if (used[i]) faces.Add(all[i]);
}

// AddLoop gives an edge two uses for each pass of a face, one on each side, so matching the face
// alone would be ambiguous. Only the use on the upward side is returned, and where a face runs
// along the edge twice it is the first one in the edge's list. A null face or a face that does not
// use the edge gives null.
IwEdgeuse* IwEdge::GetEdgeuseOfFace(const IwFace* face) const {
  if (!face) return nullptr;
  for (IwEdgeuse* use : m_uses) {
    const IwFaceuse* faceuse = use->GetOwningLoopuse()->GetFaceuse();
    if (faceuse->GetFace() == face && faceuse == face->GetUpwardFaceuse()) return use;
  }
  return nullptr;
}

IwFace* IwEdgeuse::GetFace() const { return m_loopuse->GetFaceuse()->GetFace(); }

// Senses are coded 1 and 2, so 3 minus a sense gives the opposite one. A use of sense 1 on a
// faceuse of orientation 2 yields 2. OrientTrimmedSurfaces compares these values across an edge.
int32_t IwEdgeuse::GetSenseAlongNormal() const {
  return m_loopuse->GetFaceuse()->GetOrientation() == 1 ? m_orientation : 3 - m_orientation;
}

// The same t is evaluated on the edge curve and on the UV curve, so the two must share their
// parameterization. The integer argument is ignored. Outputs are written only once everything has
// succeeded, so a failure leaves the caller's values alone.
IwStatus IwEdgeuse::EvaluateBinormal(double t, int32_t, IwPoint3d& point, IwVector3d& binormal,
                                     IwVector3d* normal) const {
  const IwCurve* curve3d = m_edge->GetCurve();
  const IwBSplineCurve* uv = GetUVTrimCurve();
  const IwFaceuse* faceuse = m_loopuse->GetFaceuse();
  const IwSurface* surface = faceuse->GetFace()->GetSurface();
  if (!curve3d || !uv || !surface || !std::isfinite(t)) return IW_FAILURE;
  IwVector3d c[2], q;
  if (curve3d->Evaluate(t, 1, 1, c) != IW_SUCCESS || uv->EvaluatePoint(t, q) != IW_SUCCESS) return IW_FAILURE;
  IwVector3d n;
  if (surface->EvaluateNormal(IwVector2d(q.x(), q.y()), 1, 1, n) != IW_SUCCESS) return IW_FAILURE;
  if (faceuse->GetOrientation() == 2) n = -n;
  // With normal (0,0,1) and tangent (1,0,0) the product below is (0,1,0), to the left of travel.
  // Reversing both the normal and the tangent leaves it unchanged. It vanishes where the curve has
  // no tangent, and Unitize then reports the failure.
  IwVector3d tangent = m_orientation == 2 ? -c[1] : c[1];
  // Looking down the normal, the face lies left of its loops: normal × tangent points inside.
  IwVector3d b = n.Cross(tangent);
  if (b.Unitize() != IW_SUCCESS) return IW_FAILURE;
  point = c[0];
  binormal = b;
  if (normal) *normal = n;
  return IW_SUCCESS;
}

IwStatus IwEdgeuse::EvaluateBinormalStepOff(double t, double step, IwPoint3d& point, IwVector3d& binormal,
                                            IwVector3d* normal) const {
  if (!std::isfinite(step)) return IW_FAILURE;
  const IwStatus status = EvaluateBinormal(t, 0, point, binormal, normal);
  // The binormal has unit length, so step is a distance in model space: positive goes into the
  // face, negative away from it. The move is straight along the tangent plane, so on a curved
  // surface the new point need not lie on the surface.
  if (status == IW_SUCCESS) point = point + binormal * step;
  return status;
}

IwShell* IwEdgeuse::GetShell() const { return m_loopuse->GetFaceuse()->GetShell(); }

IwStatus IwFace::CalculateUVDomainFromTrimCurves(IwExtent2d& domain) const {
  if (m_loops.GetSize() == 0) return IW_FAILURE;
  // The box starts from the extent passed in and only grows, so a caller that wants the bounds of
  // the loops alone must pass an empty extent. Working on a copy leaves domain as it was when a
  // curve is missing or fails.
  IwExtent2d box = domain;
  for (const IwLoop* loop : m_loops) {
    IwTA<IwEdgeuse*> uses;
    loop->GetLoopuse(0)->GetEdgeuses(uses);
    for (const IwEdgeuse* use : uses) {
      const IwBSplineCurve* uv = use->GetUVTrimCurve();
      if (!uv) return IW_FAILURE;
      IwExtent3d part;
      if (uv->CalculateBoundingBox(use->GetEdge()->GetInterval(), part) != IW_SUCCESS) return IW_FAILURE;
      box.AddPoint(IwVector2d(part.GetMin().x(), part.GetMin().y()));
      box.AddPoint(IwVector2d(part.GetMax().x(), part.GetMax().y()));
    }
  }
  domain = box;
  return IW_SUCCESS;
}

// The box is extended, not reset, and it bounds control points, so it can be larger than the curve
// itself. With a natural interval of [0,1], asking for [0.25,2] trims to [0.25,1]. Asking for
// [2,3] gives t0 = 2 and t1 = 1, which skips the trim and takes the whole control polygon.
IwStatus IwBSplineCurve::CalculateBoundingBox(const IwExtent1d& interval, IwExtent3d& box) const {
  if (!m_record) return IW_FAILURE;
  const IwExtent1d natural = GetNaturalInterval();
  const double t0 = std::max(interval.GetMin(), natural.GetMin());
  const double t1 = std::min(interval.GetMax(), natural.GetMax());
  IwTA<IwVector3d> points;
  if (t0 < t1 && (t0 > natural.GetMin() || t1 < natural.GetMax())) {
    // The hull of the piece over [t0, t1], so that the box does not reach beyond it.
    IwContext local;
    IwCurve* copy = nullptr;
    if (Copy(local, copy) != IW_SUCCESS) return IW_FAILURE;
    // Trim changes the curve in place, hence the copy. The context is declared before this owner,
    // so it is destroyed after the curve that was made in it.
    std::unique_ptr<IwCurve> owned(copy);
    auto* piece = static_cast<IwBSplineCurve*>(copy);
    if (piece->Trim(IwExtent1d(t0, t1)) != IW_SUCCESS || piece->GetControlPolygon(points) != IW_SUCCESS)
      return IW_FAILURE;
  } else if (GetControlPolygon(points) != IW_SUCCESS) {
    return IW_FAILURE;
  }
  for (const IwVector3d& p : points) box.AddPoint(p);
  return IW_SUCCESS;
}

// Nothing is converted here: the call succeeds only if the geometry is already in B-spline form.
// Degenerate edges are exempt and may have no curve.
IwStatus IwBrep::TurnToNURBS() {
  for (const IwFace* face : m_faces)
    if (!face->GetSurface() || !face->GetSurface()->IsKindOf(IW_KIND_BSPLINE_SURFACE)) return IW_FAILURE;
  for (const IwEdge* edge : m_edges)
    if (!edge->IsDegenerate() && (!edge->GetCurve() || !edge->GetCurve()->IsKindOf(IW_KIND_BSPLINE_CURVE)))
      return IW_FAILURE;
  return IW_SUCCESS;
}

// ---- Assembly ----

void IwBrep::addToShell(IwFace* face) {
  // All faces go into the first shell of the infinite region, which is created on first need. Only
  // the faceuse at index 0 is listed and given the shell, and RemoveFaces relies on that when it
  // takes a face out again.
  if (GetInfiniteRegion()->m_shells.GetSize() == 0) GetInfiniteRegion()->m_shells.Add(new IwShell(GetInfiniteRegion()));
  IwShell* shell = GetInfiniteRegion()->m_shells[0];
  shell->m_faceuses.Add(face->m_uses[0]);
  face->m_uses[0]->m_shell = shell;
}

IwVertex* IwBrep::AddVertex(const IwPoint3d& point, double tolerance) {
  IwVertex* vertex = newVertex(point);
  vertex->SetTolerance(tolerance);
  return vertex;
}

IwEdge* IwBrep::AddEdge(IwCurve* curve, const IwExtent1d& interval, IwVertex* start, IwVertex* end, double tolerance,
                        bool degenerate) {
  IwEdge* edge = newEdge(curve, interval, start, end);
  edge->m_tolerance = tolerance;
  edge->m_degenerate = degenerate;
  return edge;
}

IwFace* IwBrep::AddFace(IwSurface* surface, const IwExtent2d& domain, double tolerance, bool reversed) {
  auto* face = new IwFace(this, surface, tolerance);
  face->m_domain = domain;
  if (reversed) face->swapOrientations();
  m_faces.Add(face);
  addToShell(face);
  return face;
}

// The three arrays run in parallel, in the order the loop is travelled. The UV curves belong to
// this call from the start, so they are deleted when the sizes do not match. Radial links are not
// set here: LinkRadials has to run once the loops are in place.
IwStatus IwBrep::AddLoop(IwFace* face, const IwTA<IwEdge*>& edges, const IwTA<int32_t>& orientations,
                         const IwTA<IwBSplineCurve*>& uvCurves) {
  const uint32_t count = edges.GetSize();
  if (!face || count == 0 || orientations.GetSize() != count || uvCurves.GetSize() != count) {
    for (IwBSplineCurve* uv : uvCurves) delete uv;
    return IW_FAILURE;
  }
  auto* loop = new IwLoop(face);
  face->m_loops.Add(loop);
  auto* upward = new IwLoopuse(face->m_uses[0], loop);
  auto* downward = new IwLoopuse(face->m_uses[1], loop);
  loop->m_uses[0] = upward;
  loop->m_uses[1] = downward;
  upward->m_mate = downward;
  downward->m_mate = upward;
  face->m_uses[0]->m_loopuses.Add(upward);
  face->m_uses[1]->m_loopuses.Add(downward);
  for (uint32_t k = 0; k < count; ++k) {
    // Any orientation other than 2 is stored as 1, which keeps the 3 minus orientation rule valid
    // for the mates below.
    auto* use = new IwEdgeuse(edges[k], upward, orientations[k] == 2 ? 2 : 1);
    use->m_uv = uvCurves[k];
    upward->m_uses.Add(use);
    edges[k]->m_uses.Add(use);
  }
  // Seen from the other side the loop runs backwards, so the mates are made in reverse order with
  // opposite senses. Upward uses e0(1), e1(2), e2(1) give downward uses e2(2), e1(1), e0(2). The
  // UV curve is stored on the upward use only.
  for (uint32_t k = count; k-- > 0;) {
    IwEdgeuse* mate = upward->m_uses[k];
    auto* use = new IwEdgeuse(edges[k], downward, 3 - mate->m_orientation);
    use->m_mate = mate;
    mate->m_mate = use;
    downward->m_uses.Add(use);
    edges[k]->m_uses.Add(use);
  }
  return IW_SUCCESS;
}

void IwBrep::LinkRadials() {
  for (IwEdge* edge : m_edges) linkRadials(edge);
}

void IwBrep::linkRadials(IwEdge* edge) {
  const auto pair = [](IwEdgeuse* a, IwEdgeuse* b) {
    a->m_radial = b;
    b->m_radial = a;
  };
  // Clearing first means that each early return below leaves null links, not stale ones. An edge
  // with a single sheet ends up that way.
  for (IwEdgeuse* use : edge->m_uses) use->m_radial = nullptr;
  IwTA<IwEdgeuse*> primary;
  edge->GetPrimaryEdgeuses(primary);
  const uint32_t count = primary.GetSize();
  if (count < 2) return;
  if (count == 2) {
    IwEdgeuse* a = primary[0];
    IwEdgeuse* b = primary[1];
    // The uses bounding one wedge run the edge in opposite senses.
    IwEdgeuse* partner = a->m_orientation != b->m_orientation ? b : b->m_mate;
    pair(a, partner);
    pair(a->m_mate, partner->m_mate);
    return;
  }
  // Three or more sheets: order them by the angle of their binormals around the edge tangent.
  const IwExtent1d& interval = edge->GetInterval();
  const double t = interval.GetMid();
  IwVector3d c[2];
  if (!edge->GetCurve() || edge->GetCurve()->Evaluate(t, 1, 1, c) != IW_SUCCESS) return;
  IwVector3d axis = c[1];
  if (axis.Unitize() != IW_SUCCESS) return;
  struct Sheet {
    IwEdgeuse* use;
    double angle;
    bool primaryFacesNext;
  };
  std::vector<Sheet> sheets;
  IwVector3d reference;
  bool ok = true;
  for (IwEdgeuse* use : primary) {
    IwPoint3d p;
    IwVector3d b, n;
    if (use->EvaluateBinormal(t, 0, p, b, &n) != IW_SUCCESS) {
      ok = false;
      break;
    }
    // The first sheet's binormal is the zero direction for the angles. A later sheet whose angle
    // cannot be computed is also placed at zero, and the stable sort keeps such ties in list
    // order.
    if (sheets.empty()) reference = b;
    double angle = 0.0;
    if (!sheets.empty() && reference.CCWAngleBetween(b, axis, angle) != IW_SUCCESS) angle = 0.0;
    // Rising angle at b runs along axis × b; the use whose normal points that way faces the
    // next sheet.
    sheets.push_back({use, angle, n.Dot(axis.Cross(b)) > 0.0});
  }
  if (!ok) return;
  std::stable_sort(sheets.begin(), sheets.end(), [](const Sheet& x, const Sheet& y) { return x.angle < y.angle; });
  // Each sheet gives the side facing its successor as from and its other side as to, so every use
  // is paired exactly once. The modulo closes the ring: with three sheets the last wedge lies
  // between sheet 2 and sheet 0.
  for (size_t i = 0; i < sheets.size(); ++i) {
    const Sheet& here = sheets[i];
    const Sheet& next = sheets[(i + 1) % sheets.size()];
    IwEdgeuse* from = here.primaryFacesNext ? here.use : here.use->m_mate;
    IwEdgeuse* to = next.primaryFacesNext ? next.use->m_mate : next.use;
    pair(from, to);
  }
}

// Entities are moved, not copied, so pointers to them stay valid. Taking over itself would append
// to the lists being walked, hence the early return. Radial links are left as they are.
void IwBrep::TakeOver(IwBrep& other) {
  if (&other == this) return;
  for (IwVertex* vertex : other.m_vertices) {
    vertex->m_brep = this;
    m_vertices.Add(vertex);
  }
  for (IwEdge* edge : other.m_edges) {
    edge->m_brep = this;
    m_edges.Add(edge);
  }
  for (IwFace* face : other.m_faces) {
    face->m_brep = this;
    m_faces.Add(face);
    addToShell(face);
  }
  other.m_vertices.RemoveAll();
  other.m_edges.RemoveAll();
  other.m_faces.RemoveAll();
  IwTA<IwShell*> shells;
  other.GetInfiniteRegion()->GetShells(shells);
  // The moved faceuses are now listed in this b-rep's shell, so the old shells must let go of
  // them.
  for (IwShell* s : shells) s->m_faceuses.RemoveAll();
}
