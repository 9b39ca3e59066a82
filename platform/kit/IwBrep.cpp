/*
 * Builds, copies, queries and moves a boundary representation in which each face has two opposite
 * face uses, whose loop uses and edge uses tie it to shared edges and vertices. Ownership runs
 * downwards: the brep deletes faces, edges, vertices and regions, a face deletes its surface,
 * loops and face uses, and the uses delete what hangs below them. Edge uses only refer to their
 * edge, and an edge lists the uses made of it, which is what the manifold queries count.
 * CreateFaceFromSurface turns a surface rectangle into a face with a four-sided loop, while
 * Transform and Mirror both reduce to an affine map applied to the geometry, leaving the topology
 * in place.
 */
#include "platform/kit/IwBrep.h"

#include "platform/kit/NLib.h"
#include "platform/kit/occ_topo.h"

#include <cmath>
#include <memory>
#include <unordered_map>

// ---- Topology objects ----

IwEdge::~IwEdge() { delete m_curve; }

// Both sides of a face put uses on the edge, so only those under face use 0 are kept. Each passage
// of a face's loop along the edge then counts once, and a seam counts twice for its one face.
// Every use must already hang from a loop use and a face use, as the chain is followed without
// null checks.
void IwEdge::GetPrimaryEdgeuses(IwTA<IwEdgeuse*>& uses) const {
  uses.RemoveAll();
  for (IwEdgeuse* use : m_uses) {
    const IwFaceuse* faceuse = use->GetOwningLoopuse()->GetFaceuse();
    if (faceuse == faceuse->GetFace()->GetFaceuse(0)) uses.Add(use);
  }
}

// A face normally turns up at least twice in m_uses, once for each of its sides, so repeats are
// filtered out.
void IwEdge::GetFaces(IwTA<IwFace*>& faces) const {
  faces.RemoveAll();
  for (IwEdgeuse* use : m_uses) {
    IwFace* face = use->GetOwningLoopuse()->GetFaceuse()->GetFace();
    uint32_t at = 0;
    if (!faces.FindElement(face, at)) faces.Add(face);
  }
}

// Passages are counted, not faces: a seam, where one face meets itself, has two primary uses and
// is manifold too.
bool IwEdge::IsManifold() const {
  IwTA<IwEdgeuse*> uses;
  GetPrimaryEdgeuses(uses);
  return uses.GetSize() == 2;
}

bool IwEdge::IsLamina() const {
  IwTA<IwEdgeuse*> uses;
  GetPrimaryEdgeuses(uses);
  return uses.GetSize() == 1;
}

IwEdgeuse::~IwEdgeuse() { delete m_uv; }

// One curve can serve both mates: it is stored on one edge use and found from the other through
// m_mate. The result is null when neither holds one, and the caller does not own it.
IwBSplineCurve* IwEdgeuse::GetUVTrimCurve() const {
  if (m_uv) return m_uv;
  return m_mate ? m_mate->m_uv : nullptr;
}

// Takes ownership of the curve. The early return matters, because setting the curve already held
// would otherwise delete it and keep a dangling pointer.
void IwEdgeuse::SetUVTrimCurve(IwBSplineCurve* curve) {
  if (curve == m_uv) return;
  delete m_uv;
  m_uv = curve;
}

IwLoopuse::~IwLoopuse() {
  for (IwEdgeuse* use : m_uses) delete use;
}

// Keeps loop order and repeats, so a seam edge appears twice here, unlike in IwFace::GetEdges.
void IwLoopuse::GetEdges(IwTA<IwEdge*>& edges) const {
  edges.RemoveAll();
  for (IwEdgeuse* use : m_uses) edges.Add(use->GetEdge());
}

IwFaceuse::~IwFaceuse() {
  for (IwLoopuse* use : m_loopuses) delete use;
}

void IwFaceuse::GetEdgeuses(IwTA<IwEdgeuse*>& uses) const {
  uses.RemoveAll();
  for (IwLoopuse* loopuse : m_loopuses) {
    IwTA<IwEdgeuse*> part;
    loopuse->GetEdgeuses(part);
    for (IwEdgeuse* use : part) uses.Add(use);
  }
}

IwFace::IwFace(IwBrep* brep, IwSurface* surface, double tolerance)
    : m_brep(brep), m_surface(surface), m_tolerance(tolerance) {
  // The face starts with use 0 at orientation 1 and use 1 at orientation 2. swapOrientations may
  // exchange these values later, so the index of a use does not tell its orientation.
  m_uses[0] = new IwFaceuse(this, 1);
  m_uses[1] = new IwFaceuse(this, 2);
  m_uses[0]->m_mate = m_uses[1];
  m_uses[1]->m_mate = m_uses[0];
}

IwFace::~IwFace() {
  // Deleting a face use also deletes its loop uses, their edge uses and the UV curves those own.
  // The edges themselves stay with the brep.
  delete m_uses[0];
  delete m_uses[1];
  for (IwLoop* loop : m_loops) delete loop;
  delete m_surface;
}

void IwFace::GetFaceuses(IwTA<IwFaceuse*>& uses) const {
  uses.RemoveAll();
  uses.Add(m_uses[0]);
  uses.Add(m_uses[1]);
}

void IwFace::GetUpwardLoopuses(IwTA<IwLoopuse*>& uses) const { GetUpwardFaceuse()->GetLoopuses(uses); }

void IwFace::GetEdges(IwTA<IwEdge*>& edges) const {
  edges.RemoveAll();
  IwTA<IwEdgeuse*> uses;
  // One side is enough, since the mate side runs along the same edges backwards; the search then
  // drops the second use of a seam.
  m_uses[0]->GetEdgeuses(uses);
  for (IwEdgeuse* use : uses) {
    uint32_t at = 0;
    if (!edges.FindElement(use->GetEdge(), at)) edges.Add(use->GetEdge());
  }
}

// The loops keep their sense in UV and their edge uses their sense along the edges: only which
// side lies along Su × Sv changes.
void IwFace::swapOrientations() { std::swap(m_uses[0]->m_orientation, m_uses[1]->m_orientation); }

IwRegion::~IwRegion() {
  for (IwShell* shell : m_shells) delete shell;
}

// ---- The b-rep ----

IwBrep::IwBrep(IwContext& context, double tolerance) : m_context(&context), m_tolerance(tolerance) {
  m_regions.Add(new IwRegion(this, true));
}

IwBrep::~IwBrep() {
  occ_freeShapeCache(m_shapeCache);
  for (IwFace* face : m_faces) delete face;
  for (IwEdge* edge : m_edges) delete edge;
  for (IwVertex* vertex : m_vertices) delete vertex;
  for (IwRegion* region : m_regions) delete region;
}

namespace {

template <class T>
void copySlots(const T& from, T& to) {
  to.SetUserIndex1(from.GetUserIndex1());
  to.SetUserIndex2(from.GetUserIndex2());
  to.SetMark2(from.GetMark2());
}

}  // namespace

IwBrep::IwBrep(const IwBrep& other)
    : IwObject(other), m_context(other.m_context), m_tolerance(other.m_tolerance),
      m_editSwitch(other.m_editSwitch), m_mark2(other.m_mark2) {
  // Regions and shells are not cloned from the other brep: the copy starts with this one region,
  // and addToShell places each copied face.
  m_regions.Add(new IwRegion(this, true));
  // These maps lead from each original object to its copy. Vertices come first because edges look
  // them up, then edges because edge uses do; links between edge uses wait until all of those
  // exist.
  std::unordered_map<const IwVertex*, IwVertex*> vertices;
  std::unordered_map<const IwEdge*, IwEdge*> edges;
  std::unordered_map<const IwEdgeuse*, IwEdgeuse*> uses;
  for (const IwVertex* vertex : other.m_vertices) {
    IwVertex* copy = newVertex(vertex->GetPoint());
    copy->SetTolerance(vertex->GetTolerance());
    copySlots(*vertex, *copy);
    vertices[vertex] = copy;
  }
  for (const IwEdge* edge : other.m_edges) {
    IwCurve* curve = nullptr;
    if (edge->GetCurve()) edge->GetCurve()->Copy(*m_context, curve);
    // Both end vertices must be listed in the other brep, as operator[] yields a null pointer for
    // a key it does not know.
    IwEdge* copy = newEdge(curve, edge->GetInterval(), vertices[edge->GetStartVertex()], vertices[edge->GetEndVertex()]);
    // newEdge has just given the edge the brep's tolerance, so the edge's own value is put back
    // here.
    copy->m_tolerance = edge->m_tolerance;
    copy->m_degenerate = edge->m_degenerate;
    copySlots(*edge, *copy);
    edges[edge] = copy;
  }
  for (const IwFace* face : other.m_faces) {
    IwSurface* surface = nullptr;
    if (face->GetSurface()) face->GetSurface()->Copy(*m_context, surface);
    auto* copy = new IwFace(this, surface, face->m_tolerance);
    copy->m_domain = face->m_domain;
    copySlots(*face, *copy);
    for (int side = 0; side < 2; ++side) {
      // The constructor set 1 and 2, but the original may have been through swapOrientations.
      copy->m_uses[side]->m_orientation = face->m_uses[side]->m_orientation;
      copySlots(*face->m_uses[side], *copy->m_uses[side]);
    }
    for (const IwLoop* loop : face->m_loops) {
      auto* newLoop = new IwLoop(copy);
      copySlots(*loop, *newLoop);
      copy->m_loops.Add(newLoop);
      for (int side = 0; side < 2; ++side) {
        const IwLoopuse* from = loop->m_uses[side];
        auto* to = new IwLoopuse(copy->m_uses[side], newLoop);
        copySlots(*from, *to);
        newLoop->m_uses[side] = to;
        copy->m_uses[side]->m_loopuses.Add(to);
        for (const IwEdgeuse* use : from->m_uses) {
          auto* edgeuse = new IwEdgeuse(edges[use->m_edge], to, use->m_orientation);
          copySlots(*use, *edgeuse);
          // Only a use that owns a UV curve gets a copy; a use that borrows its mate's goes on
          // doing so through GetUVTrimCurve.
          if (use->m_uv) {
            IwCurve* uv = nullptr;
            if (use->m_uv->Copy(*m_context, uv) == IW_SUCCESS) edgeuse->m_uv = static_cast<IwBSplineCurve*>(uv);
          }
          to->m_uses.Add(edgeuse);
          uses[use] = edgeuse;
        }
      }
      newLoop->m_uses[0]->m_mate = newLoop->m_uses[1];
      newLoop->m_uses[1]->m_mate = newLoop->m_uses[0];
    }
    m_faces.Add(copy);
    addToShell(copy);
  }
  // Mates, radials and the edges' use lists, in the original order.
  for (const auto& [from, to] : uses) {
    // A mate or radial may have been copied after the use that points to it, hence this second
    // pass. Each must be a use reached through the faces above, so that the lookup finds an entry
    // and does not insert into the map being iterated.
    if (from->m_mate) to->m_mate = uses[from->m_mate];
    if (from->m_radial) to->m_radial = uses[from->m_radial];
  }
  for (const IwEdge* edge : other.m_edges)
    for (const IwEdgeuse* use : edge->m_uses) edges[edge]->m_uses.Add(uses[use]);
}

IwVertex* IwBrep::newVertex(const IwPoint3d& point) {
  auto* vertex = new IwVertex(this, point, m_tolerance);
  m_vertices.Add(vertex);
  return vertex;
}

// The edge takes ownership of the curve, and the brep of the edge. Start and end may be the same
// vertex, as on a closed or degenerate side.
IwEdge* IwBrep::newEdge(IwCurve* curve, const IwExtent1d& interval, IwVertex* start, IwVertex* end) {
  auto* edge = new IwEdge(this, curve, interval, start, end, m_tolerance);
  m_edges.Add(edge);
  return edge;
}

namespace {

// The degree-1 UV line from a to b over interval, parametrised like its edge.
IwBSplineCurve* uvLine(IwContext& context, const IwVector2d& a, const IwVector2d& b, const IwExtent1d& interval) {
  // Two control points with doubled end knots give a + (b - a) * (t - lo) / (hi - lo). Over [2,
  // 6], t = 3 lies a quarter of the way from a to b.
  IwTA<IwVector3d> points;
  points.Add(IwVector3d(a.x(), a.y(), 0.0));
  points.Add(IwVector3d(b.x(), b.y(), 0.0));
  IwTA<uint32_t> multiplicities;
  multiplicities.Add(2);
  multiplicities.Add(2);
  IwTA<double> knots;
  knots.Add(interval.GetMin());
  knots.Add(interval.GetMax());
  IwBSplineCurve* line = nullptr;
  if (IwBSplineCurve::CreateCanonical(context, 3, 1, points, 5, multiplicities, knots, 1, nullptr, nullptr, line) !=
      IW_SUCCESS)
    return nullptr;
  return line;
}

// True when the two curves stay within tol of each other at the same parameters over interval.
bool sameCurve(const IwCurve& a, const IwCurve& b, const IwExtent1d& interval, double tol) {
  constexpr int kSamples = 16;
  // Compares 17 evenly spaced points, both ends included. Equal parameters are compared, so the
  // same path run backwards does not match. The negated test makes a NaN distance count as
  // different.
  for (int i = 0; i <= kSamples; ++i) {
    const double t = interval.Evaluate(double(i) / kSamples);
    IwVector3d p, q;
    if (a.EvaluatePoint(t, p) != IW_SUCCESS || b.EvaluatePoint(t, q) != IW_SUCCESS) return false;
    if (!(p.DistanceBetween(q) <= tol)) return false;
  }
  return true;
}

}  // namespace

IwStatus IwBrep::CreateFaceFromSurface(IwSurface* surface, const IwExtent2d& domain, IwFace*& face) {
  // The surface is owned from the first line, so it is deleted on each early return. Those returns
  // all come before any vertex, edge or face is added, which leaves the brep unchanged.
  std::unique_ptr<IwSurface> owned(surface);
  if (!surface) return IW_FAILURE;
  const IwExtent2d natural = surface->GetNaturalUVDomain();
  const IwExtent1d& us = domain.GetInterval(0);
  const IwExtent1d& vs = domain.GetInterval(1);
  // Rounding allowance that grows with the natural domain: sizes 1 and 3 give 1e-12 * (1 + 1 + 3)
  // = 5e-12.
  const double slack = 1e-12 * (1.0 + std::fabs(natural.GetSize().x()) + std::fabs(natural.GetSize().y()));
  if (!(us.GetMin() < us.GetMax()) || !(vs.GetMin() < vs.GetMax()) ||
      us.GetMin() < natural.GetInterval(0).GetMin() - slack || us.GetMax() > natural.GetInterval(0).GetMax() + slack ||
      vs.GetMin() < natural.GetInterval(1).GetMin() - slack || vs.GetMax() > natural.GetInterval(1).GetMax() + slack)
    return IW_FAILURE;

  // The four sides in loop order: v-min, u-max, v-max, u-min. Each side's iso curve runs with its
  // rising parameter; the loop of orientation 1 uses the last two against their edges.
  const double u0 = us.GetMin(), u1 = us.GetMax(), v0 = vs.GetMin(), v1 = vs.GetMax();
  // Everything in a side follows the rising parameter, and orientation alone says whether the loop
  // runs against it. The side owns its curve until newEdge takes it; the curve of a side replaced
  // by a seam edge is freed with the array.
  struct Side {
    IwSurfParamType direction;  // the parameter held constant
    double value;
    IwExtent1d interval;
    IwVector2d from, to;  // UV ends, in the edge's sense
    int corners[2];       // start and end corner of the edge
    int32_t orientation;  // in the loop of orientation 1
    std::unique_ptr<IwBSplineCurve> curve;
    bool degenerate = false;
  };
  // Followed through the orientations, the corners close up: 0 to 1, 1 to 2, then edge 3-2
  // backwards from 2 to 3, and edge 0-3 backwards from 3 to 0.
  Side sides[4] = {{IW_SP_V, v0, us, {u0, v0}, {u1, v0}, {0, 1}, 1, nullptr},
                   {IW_SP_U, u1, vs, {u1, v0}, {u1, v1}, {1, 2}, 1, nullptr},
                   {IW_SP_V, v1, us, {u0, v1}, {u1, v1}, {3, 2}, 2, nullptr},
                   {IW_SP_U, u0, vs, {u0, v0}, {u0, v1}, {0, 3}, 2, nullptr}};
  for (Side& side : sides) {
    IwBSplineCurve* curve = nullptr;
    if (surface->CreateIsoParametricCurve(*m_context, side.direction, side.value, 0.0, &domain, curve) != IW_SUCCESS)
      return IW_FAILURE;
    side.curve.reset(curve);
    // A side that shrinks to a point, such as the pole of a sphere, still gets an edge, so that
    // the loop keeps four sides in UV.
    side.degenerate = curve->IsDegenerate(1e-12) == 1;
  }
  const double tol = m_tolerance;
  // Opposite sides that coincide are one seam edge.
  const bool seamU = !sides[1].degenerate && sameCurve(*sides[1].curve, *sides[3].curve, vs, tol);
  // A full cylinder closed in u has only seamU, while a full torus has both. Degenerate sides are
  // left out, so two collapsed sides at one point remain separate edges.
  const bool seamV = !sides[0].degenerate && sameCurve(*sides[0].curve, *sides[2].curve, us, tol);

  // Corners, coinciding ones shared.
  const IwVector2d cornerUV[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  IwVertex* corners[4] = {};
  for (int k = 0; k < 4; ++k) {
    IwVector3d p;
    surface->EvaluatePoint(cornerUV[k], p);
    // On a cylinder closed in u, corner 1 reuses corner 0 and corner 3 reuses corner 2, leaving
    // two vertices; a full torus is left with one.
    for (int j = 0; j < k && !corners[k]; ++j)
      if (corners[j]->GetPoint().DistanceBetween(p) <= tol) corners[k] = corners[j];
    if (!corners[k]) corners[k] = newVertex(p);
  }

  face = AddFace(owned.release(), domain, m_tolerance, false);
  IwTA<IwEdge*> edges;
  IwTA<int32_t> orientations;
  IwTA<IwBSplineCurve*> uvCurves;
  for (int k = 0; k < 4; ++k) {
    Side& side = sides[k];
    // Side 3 reuses the edge of side 1, and side 2 that of side 0. The paired sides have opposite
    // orientations, so the loop runs the seam once each way, and each use still gets its own UV
    // line on its own border of the domain.
    if ((k == 3 && seamU) || (k == 2 && seamV)) {
      edges.Add(edges[k == 3 ? 1u : 0u]);
    } else {
      IwVertex* start = corners[side.corners[0]];
      // A degenerate edge begins and ends at one vertex even if the tolerance was too tight to
      // merge its two corners.
      IwVertex* end = side.degenerate ? start : corners[side.corners[1]];
      edges.Add(newEdge(side.curve.release(), side.interval, start, end));
      edges[uint32_t(k)]->m_degenerate = side.degenerate;
    }
    orientations.Add(side.orientation);
    uvCurves.Add(uvLine(*m_context, side.from, side.to, side.interval));
  }
  // The loop of face use 0; its mate runs it backwards. A seam's two uses are each other's
  // radials.
  const IwStatus status = AddLoop(face, edges, orientations, uvCurves);
  // A seam edge stands in the list twice, so linkRadials runs twice on it and has to bear the
  // repeat.
  for (IwEdge* edge : edges) linkRadials(edge);
  return status;
}

int32_t IwBrep::IsManifoldSolid() const {
  if (m_faces.GetSize() == 0) return 0;
  for (const IwEdge* edge : m_edges) {
    // A collapsed edge is used only once by its face and would fail the count below.
    if (edge->m_degenerate) continue;
    IwTA<IwEdgeuse*> uses;
    edge->GetPrimaryEdgeuses(uses);
    if (uses.GetSize() != 2) return 0;
    // As seen along each face's outward normal: a face whose use 0 lies against Su × Sv runs
    // its loops the other way round.
    if (uses[0]->GetSenseAlongNormal() + uses[1]->GetSenseAlongNormal() != 3) return 0;
  }
  return 1;
}

namespace {

// An affine map p -> A p + b.
struct Affine {
  // Indexed by row, then column; linear applies this part alone, without the shift b.
  double a[3][3];
  IwVector3d b;
  IwVector3d linear(double x, double y, double z) const {
    return {a[0][0] * x + a[0][1] * y + a[0][2] * z, a[1][0] * x + a[1][1] * y + a[1][2] * z,
            a[2][0] * x + a[2][1] * y + a[2][2] * z};
  }
  IwVector3d operator()(const IwVector3d& p) const { return linear(p.x(), p.y(), p.z()) + b; }
  // A homogeneous point: w p' = A (w p) + w b; a non-rational point as it stands.
  void apply(cpoint& P) const {
    // With w = 0.5, a stored x of 1 stands for 2; a shift of 3 gives 1 + 3 * 0.5 = 2.5, which is 5
    // after division by w.
    const double w = P.w == NLIB_NONRATIONAL ? 1.0 : P.w;
    const IwVector3d q = linear(P.x, P.y, P.z) + b * w;
    P.x = q.x(), P.y = q.y(), P.z = q.z();
  }
  bool finite() const {
    for (const auto& row : a)
      for (double v : row)
        if (!std::isfinite(v)) return false;
    return std::isfinite(b.x()) && std::isfinite(b.y()) && std::isfinite(b.z());
  }
};

// Edge curves keep their interval in the edge, so the natural interval that an edit through the
// record leaves behind is harmless.
void mapCurve(IwCurve* kitCurve, const Affine& f) {
  // A null curve, or one of another kind than B-spline, is left as it stands.
  if (!kitCurve || !kitCurve->IsKindOf(IW_KIND_BSPLINE_CURVE)) return;
  curve* record = static_cast<IwBSplineCurve*>(kitCurve)->GetGwNurbPointer();
  if (!record) return;
  for (int32_t i = 0; i <= record->pol->n; ++i) f.apply(record->pol->Pw[i]);
}

void mapSurface(IwSurface* kitSurface, const Affine& f) {
  if (!kitSurface || !kitSurface->IsKindOf(IW_KIND_BSPLINE_SURFACE)) return;
  surface* record = static_cast<IwBSplineSurface*>(kitSurface)->GetGwNurbPointer();
  if (!record) return;
  // Only control points move. Knots and weights stay, so each (u, v) gives the mapped image of the
  // point it gave before.
  for (int32_t i = 0; i <= record->net->n; ++i)
    for (int32_t j = 0; j <= record->net->m; ++j) f.apply(record->net->Pw[i][j]);
}

}  // namespace

template <class Map>
void IwBrep::mapGeometry(const Map& f, bool flip) {
  // The UV trim curves need no change, because the surfaces keep their parametrisation.
  for (IwVertex* vertex : m_vertices) vertex->SetPoint(f(vertex->GetPoint()));
  for (IwEdge* edge : m_edges) mapCurve(edge->GetCurve(), f);
  for (IwFace* face : m_faces) {
    mapSurface(face->GetSurface(), f);
    // A reflection turns Su × Sv to the other side of the material, and swapping the orientations
    // makes up for it.
    if (flip) face->swapOrientations();
  }
}

IwStatus IwBrep::Transform(const IwAxis2Placement& placement, const IwVector3d* scale) {
  const IwVector3d s = scale ? *scale : IwVector3d(1, 1, 1);
  const IwVector3d axes[3] = {placement.GetXAxis(), placement.GetYAxis(), placement.GetZAxis()};
  Affine f{};
  // Column c is axis c times scale factor c, so a point is scaled in its own coordinates first and
  // then carried onto the placement's axes.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) f.a[r][c] = axes[c][r] * s[c];
  f.b = placement.GetOrigin();
  if (!f.finite()) return IW_FAILURE;
  // Only the sign matters. With right-handed axes, scale (-1, 1, 1) reflects and flips the faces,
  // whereas (-1, -1, 1) is a half turn and does not. Left-handed axes reverse this.
  const double determinant = s.x() * s.y() * s.z() * axes[0].Cross(axes[1]).Dot(axes[2]);
  mapGeometry(f, determinant < 0.0);
  return IW_SUCCESS;
}

// Reflects in the plane through the origin of the placement square to its z axis, which must have
// unit length: p' = p - 2 ((p - O) · z) z. With z = (0, 0, 1) and O = (0, 0, 5), the point (1, 2,
// 3) goes to (1, 2, 7). The x and y axes play no part.
IwStatus IwBrep::Mirror(const IwAxis2Placement& placement) {
  const IwVector3d& z = placement.GetZAxis();
  Affine f{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) f.a[r][c] = (r == c ? 1.0 : 0.0) - 2.0 * z[r] * z[c];
  f.b = z * (2.0 * placement.GetOrigin().Dot(z));
  if (!f.finite()) return IW_FAILURE;
  // A reflection has determinant -1, so the faces are flipped without a test.
  mapGeometry(f, true);
  return IW_SUCCESS;
}
