// Booleans of closed polygonal b-reps on the intersected operands: faces placed at the common
// edges and spread over their regions, regions the intersection misses placed by ray parity;
// the pieces of op 5 the same way on copies.
#include "platform/kit/IwPolyMerge.h"

#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyMeet.h"
#include "platform/kit/IwPolyPredicates.h"
#include "platform/kit/IwPolyTriangulate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <unordered_map>
#include <vector>

namespace {


// The triangles of one operand filed by their (y, z) boxes in a grid of columns along x, so
// that a ray along +x meets only the triangles of its column.
class RayColumns {
public:
  explicit RayColumns(const std::vector<IwPolyTri>& triangles) : m_triangles(triangles) {
    IwExtent3d box;
    for (const IwPolyTri& t : triangles) {
      box.AddPoint(t.box.GetMin());
      box.AddPoint(t.box.GetMax());
    }
    if (triangles.empty()) return;
    m_reach = 2.0 * box.GetSize().Length() + 1.0;
    m_centre = box.GetMin() + box.GetSize() * 0.5;
    m_n = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(triangles.size())) / 2));
    m_y0 = box.GetMin().y(), m_z0 = box.GetMin().z();
    m_dy = std::max(box.GetSize().y(), 1e-300) / m_n, m_dz = std::max(box.GetSize().z(), 1e-300) / m_n;
    m_columns.resize(static_cast<size_t>(m_n) * m_n);
    for (uint32_t i = 0; i < triangles.size(); ++i) {
      const IwPolyTri& t = triangles[i];
      for (int a = cell(t.box.GetMin().y(), m_y0, m_dy); a <= cell(t.box.GetMax().y(), m_y0, m_dy); ++a)
        for (int b = cell(t.box.GetMin().z(), m_z0, m_dz); b <= cell(t.box.GetMax().z(), m_z0, m_dz); ++b)
          m_columns[static_cast<size_t>(a) * m_n + b].push_back(i);
    }
  }

  bool empty() const { return m_triangles.empty(); }

  // Parity of the crossings of a ray from point: true inside. A ray that passes near an edge or
  // a vertex is replaced by the next direction (those are tested against every triangle).
  bool inside(const IwPoint3d& point) const {
    // Far enough that the ray's end lies beyond every triangle.
    const double reach = m_reach + (point - m_centre).Length();
    static const IwVector3d kDirections[] = {{1, 0, 0}, {0.6, 0.64, 0.48}, {-0.48, 0.6, 0.64}, {0, 0, 1}};
    bool result = false;
    for (const IwVector3d& d : kDirections) {
      int crossings = 0;
      bool clean = true;
      // The segment from point to far crosses t where both ends lie on opposite sides of t's
      // plane and the segment's line passes inside every side of t; exact signs decide, and a
      // line through a side or a corner (or an end in the plane) makes the ray unclean.
      const IwPoint3d far = point + d * reach;
      const auto test = [&](const IwPolyTri& t) {
        const int o1 = iwOrient3d(t.p[0], t.p[1], t.p[2], point);
        const int o2 = iwOrient3d(t.p[0], t.p[1], t.p[2], far);
        if (o1 * o2 > 0) return;
        const int e1 = iwOrient3d(point, far, t.p[0], t.p[1]);
        const int e2 = iwOrient3d(point, far, t.p[1], t.p[2]);
        const int e3 = iwOrient3d(point, far, t.p[2], t.p[0]);
        if ((e1 > 0 || e2 > 0 || e3 > 0) && (e1 < 0 || e2 < 0 || e3 < 0)) return;  // passes beside
        if (o1 == 0 || o2 == 0 || e1 == 0 || e2 == 0 || e3 == 0) {
          clean = false;
          return;
        }
        ++crossings;
      };
      if (d.y() == 0 && d.z() == 0) {
        const std::vector<uint32_t>& column = columnOf(point);
        for (uint32_t i : column) {
          const IwPolyTri& t = m_triangles[i];
          if (point.y() < t.box.GetMin().y() || point.y() > t.box.GetMax().y() || point.z() < t.box.GetMin().z() ||
              point.z() > t.box.GetMax().z() || point.x() > t.box.GetMax().x())
            continue;
          test(t);
          if (!clean) break;
        }
      } else {
        for (const IwPolyTri& t : m_triangles) {
          test(t);
          if (!clean) break;
        }
      }
      result = crossings % 2 == 1;
      if (clean) break;
    }
    return result;
  }

private:
  int cell(double x, double x0, double dx) const {
    const double c = std::floor((x - x0) / dx);
    return c < 0 ? 0 : c >= m_n ? m_n - 1 : static_cast<int>(c);
  }
  const std::vector<uint32_t>& columnOf(const IwPoint3d& p) const {
    static const std::vector<uint32_t> kNone;
    if (m_columns.empty() || p.y() < m_y0 || p.z() < m_z0 || p.y() > m_y0 + m_dy * m_n || p.z() > m_z0 + m_dz * m_n)
      return kNone;
    return m_columns[static_cast<size_t>(cell(p.y(), m_y0, m_dy)) * m_n + cell(p.z(), m_z0, m_dz)];
  }

  const std::vector<IwPolyTri>& m_triangles;
  int m_n = 0;
  double m_y0 = 0, m_z0 = 0, m_dy = 1, m_dz = 1;
  double m_reach = 1.0;
  IwPoint3d m_centre;
  std::vector<std::vector<uint32_t>> m_columns;
};

// A new b-rep of copies of the faces (of one b-rep) with their loops, values and slots, on
// shared vertices, sewn.
IwPolyBrep* brepOfFaces(IwContext& context, double tolerance, const std::vector<IwPolyFace*>& faces) {
  auto* out = new (context) IwPolyBrep(tolerance);
  std::unordered_map<const IwPolyVertex*, IwPolyVertex*> vertices;
  const auto vertexOf = [&](const IwPolyVertex* v) {
    IwPolyVertex*& copy = vertices[v];
    if (!copy) copy = out->AddVertex(v->GetPoint(), v->GetTolerance());
    return copy;
  };
  for (const IwPolyFace* f : faces) {
    IwPolyFace* face = new (context) IwPolyFace(f->GetTolerance(), *out);
    face->SetLongValue(f->GetLongValue());
    face->SetUserIndex1(f->GetUserIndex1());
    face->SetUserIndex2(f->GetUserIndex2());
    face->SetMaxDeviation(f->GetMaxDeviation());
    for (const IwPolyLoop* loop : f->PolyLoops()) {
      face->StartEdgeLoop();
      for (const IwPolyEdge* e : loop->PolyEdges()) {
        IwPolyVertex* a = vertexOf(e->GetStartVertex());
        IwPolyVertex* b = vertexOf(e->GetEndVertex());
        IwPolyEdge* made = nullptr;
        face->AddEdge(f->GetTolerance(), a->GetPoint(), b->GetPoint(), a, b, *out, made);
        made->SetUserIndex1(e->GetUserIndex1());
        made->SetUserIndex2(e->GetUserIndex2());
        made->SetLongValue(e->GetLongValue());
      }
      face->FinishEdgeLoop(*out);
    }
    face->GetNormal(1, 1, nullptr);
  }
  int32_t sewn = 0, free = 0;
  out->Sew(tolerance, 0, 0, 1, sewn, free, 0);
  return out;
}

// A point strictly inside face: the centre of its largest triangle.
IwPoint3d pointInside(IwPolyFace& face) {
  std::vector<IwPoint3d> corners;
  std::vector<uint32_t> starts, triangles;
  for (const IwPolyLoop* loop : face.PolyLoops()) {
    starts.push_back(static_cast<uint32_t>(corners.size()));
    for (const IwPolyEdge* e : loop->PolyEdges()) corners.push_back(e->GetStartPoint());
  }
  iwTriangulateLoops(corners, starts, face.GetNormal(1, 1, nullptr), triangles);
  IwPoint3d best = corners.empty() ? IwPoint3d() : corners[0];
  double largest = -1.0;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const IwPoint3d &a = corners[triangles[t]], &b = corners[triangles[t + 1]], &c = corners[triangles[t + 2]];
    const double area = (b - a).Cross(c - a).Length();
    if (area > largest) largest = area, best = (a + b + c) / 3.0;
  }
  return best;
}

}  // namespace

IwPolyMerge::IwPolyMerge(IwContext& context, IwPolyBrep* a, IwPolyBrep* b, double tolerance, double)
    : m_context(&context), m_a(a), m_b(b), m_tolerance(tolerance), m_intersector(context, a, b, tolerance) {}

IwPolyMerge::~IwPolyMerge() {
  clearPieces();
  delete m_a;
  delete m_b;
}

void IwPolyMerge::clearPieces() {
  for (IwPolyBrep* piece : m_piecesA) delete piece;
  for (IwPolyBrep* piece : m_piecesB) delete piece;
  m_piecesA.clear();
  m_piecesB.clear();
}

void IwPolyMerge::GetExtractedBrepFaces(IwTA<IwPolyBrep*>& pieces) {
  pieces.RemoveAll();
  for (IwPolyBrep* piece : m_piecesA) pieces.Add(piece);
  m_piecesA.clear();
}

void IwPolyMerge::GetExtractedOtherFaces(IwTA<IwPolyBrep*>& pieces) {
  pieces.RemoveAll();
  for (IwPolyBrep* piece : m_piecesB) pieces.Add(piece);
  m_piecesB.clear();
}

IwStatus IwPolyMerge::CleanupCoPlanarFaces() {
  int32_t merged = 0;
  for (IwPolyBrep* operand : {m_a, m_b})
    if (operand) operand->CleanupCoPlanarFaces(merged);
  return IW_SUCCESS;
}

IwPolyBrep* IwPolyMerge::ReleasePrimaryBrep() {
  IwPolyBrep* primary = m_a;
  m_a = nullptr;
  return primary;
}

void IwPolyMerge::DeleteOtherBrep() {
  m_intersector.ForgetOtherBrep();
  delete m_b;
  m_b = nullptr;
}

IwStatus IwPolyMerge::ManifoldBoolean(int32_t op, IwPolyBrep*& out) {
  if (!(op >= 0 && op <= 2) && op != 5) return IW_FAILURE;
  if (!m_a || !m_b) return IW_FAILURE;
  if (m_imprinting) {
    const IwStatus status = m_intersector.IntersectInsertRelate();
    if (status != IW_SUCCESS) return status;
    DeleteOtherBrep();
    m_a->DeleteCPolyFaces();
    out = ReleasePrimaryBrep();
    return IW_SUCCESS;
  }
  if (op != 5) return combineInPlace(op, out);
  const IwStatus status = cutIntoPieces();
  if (status == IW_SUCCESS) out = nullptr;
  return status;
}

IwStatus IwPolyMerge::placeFaces(IwPolyIntersector& pi,
                                 const std::function<void(int, const IwTA<IwPolyFace*>&, bool)>& region,
                                 const std::function<void(int, IwPolyFace*, IwPolyFace*, bool)>& coincident) {
  IwPolyBrep* breps[2] = {pi.GetPrimaryBrep(), pi.GetOtherBrep()};
  IwTA<IwPolyEdge*> ea, eb;
  IwTA<IwPolyVertex*> va, vb;
  pi.GetCommonEdges(ea, eb);
  pi.GetCommonVertices(va, vb);
  const uint32_t marks[2] = {breps[0]->NewMark2(), breps[1]->NewMark2()};
  for (uint32_t k = 0; k < va.GetSize(); ++k) {
    my_mark2_poly_vertex(va[k], *breps[0]);
    my_mark2_poly_vertex(vb[k], *breps[1]);
  }
  for (uint32_t k = 0; k < ea.GetSize(); ++k) {
    my_mark2_poly_edge(ea[k]);
    my_mark2_poly_edge(eb[k]);
  }
  IwTA<IwPolyFace*> faces;
  IwTA<IwPolyEdge*> radials;
  for (uint32_t k = 0; k < ea.GetSize(); ++k) {
    if (!ea[k] || !eb[k]) continue;
    for (int side = 0; side < 2; ++side) {
      (side == 0 ? ea[k] : eb[k])->GetAllRadials(radials);
      for (IwPolyEdge* r : radials) {
        IwPolyFace* f = r->GetPolyFace();
        if (f->GetMark2() == marks[side]) continue;
        IwPolyFace* inside = nullptr;
        IwPolyFace* on = nullptr;
        const IwStatus status = my_radial_sectoring(r, side == 0 ? eb[k] : ea[k], inside, on);
        if (status != IW_SUCCESS) return status;
        if (!on) {
          faces.RemoveAll();
          my_collect_faces(f, faces);
          region(side, faces, inside != nullptr);
          continue;
        }
        if (on->GetMark2() == marks[1 - side]) continue;
        IwPolyFace* mine = side == 0 ? f : on;
        IwPolyFace* theirs = side == 0 ? on : f;
        pi.Relate(mine, theirs);
        mine->SetMark2(marks[0]);
        theirs->SetMark2(marks[1]);
        coincident(side, mine, theirs, mine->GetNormal(1, 1, nullptr).Dot(theirs->GetNormal(1, 1, nullptr)) >= 0.0);
      }
    }
  }
  // Regions the intersection does not reach: one ray each through the other's surface.
  for (int side = 0; side < 2; ++side) {
    // The other's triangles only when a region needs a ray (the intersection cut only the
    // faces near this b-rep into triangles).
    std::unique_ptr<RayColumns> rays;
    const IwTA<IwPolyFace*> all = breps[side]->PolyFaces();
    for (IwPolyFace* f : all) {
      if (f->GetMark2() == marks[side]) continue;
      faces.RemoveAll();
      my_collect_faces(f, faces);
      if (!rays) rays = std::make_unique<RayColumns>(pi.Triangles(1 - side));
      const bool inside = !rays->empty() && rays->inside(pointInside(*f));
      region(side, faces, inside);
    }
  }
  return IW_SUCCESS;
}

IwStatus IwPolyMerge::combineInPlace(int32_t op, IwPolyBrep*& out) {
  IwStatus status = m_intersector.IntersectInsertRelate();
  if (status != IW_SUCCESS) return status;
  // Side 0 (a): inside kept for the intersection only; side 1 (b): inside kept but for the
  // union. A coincident pair: a's face stays where the faces agree (union, intersection) or
  // face each other (difference) when met from a's side, where they face each other when met
  // from b's; b's face goes.
  std::vector<IwPolyFace*> removed, added;
  status = placeFaces(
      m_intersector,
      [&](int side, const IwTA<IwPolyFace*>& faces, bool inside) {
        const bool keepInside = side == 0 ? op == 1 : op != 0;
        std::vector<IwPolyFace*>* list = inside == keepInside ? (side == 1 ? &added : nullptr)
                                                              : (side == 0 ? &removed : nullptr);
        if (list) list->insert(list->end(), faces.begin(), faces.end());
      },
      [&](int side, IwPolyFace* mine, IwPolyFace*, bool same) {
        if (side == 0 ? (op == 2) == same : same) removed.push_back(mine);
      });
  if (status != IW_SUCCESS) return status;
  IwTA<IwPolyFace*> dead;
  for (IwPolyFace* f : removed) dead.Add(f);
  status = m_intersector.DeleteFaces(dead);
  if (status != IW_SUCCESS) return status;
  if (!(m_cookieCutter && op != 0) && (status = MakeFaces(added.data(), added.size(), op == 2)) != IW_SUCCESS)
    return status;
  DeleteOtherBrep();
  if (m_removeCoplanar && (status = RemoveCoPlanarEdges()) != IW_SUCCESS) return status;
  m_a->DeleteCPolyFaces();
  out = ReleasePrimaryBrep();
  return IW_SUCCESS;
}

IwStatus IwPolyMerge::cutIntoPieces() {
  // Copies, intersected; every face placed: 0 outside, 1 inside, 2 on a face of the other
  // facing the same way, 3 facing the other way.
  std::unique_ptr<IwPolyBrep> copies[2] = {std::unique_ptr<IwPolyBrep>(new (*m_context) IwPolyBrep(*m_a)),
                                          std::unique_ptr<IwPolyBrep>(new (*m_context) IwPolyBrep(*m_b))};
  IwPolyIntersector pi(*m_context, copies[0].get(), copies[1].get(), m_tolerance);
  IwStatus status = pi.IntersectInsertRelate();
  if (status != IW_SUCCESS) return status;
  std::unordered_map<const IwPolyFace*, int> placed;
  status = placeFaces(
      pi,
      [&](int, const IwTA<IwPolyFace*>& faces, bool inside) {
        for (const IwPolyFace* g : faces) placed[g] = inside ? 1 : 0;
      },
      [&](int, IwPolyFace* mine, IwPolyFace* theirs, bool same) { placed[mine] = placed[theirs] = same ? 2 : 3; });
  if (status != IW_SUCCESS) return status;
  // One piece per connected part of the faces of one place, in the order of their first face.
  clearPieces();
  for (int side = 0; side < 2; ++side) {
    std::vector<IwPolyBrep*>& pieces = side == 0 ? m_piecesA : m_piecesB;
    std::unordered_map<const IwPolyFace*, bool> taken;
    for (int place = 0; place < 4; ++place)
      for (IwPolyFace* seed : copies[side]->PolyFaces()) {
        if (placed[seed] != place || taken[seed]) continue;
        std::vector<IwPolyFace*> part{seed};
        taken[seed] = true;
        for (size_t next = 0; next < part.size(); ++next)
          for (const IwPolyLoop* loop : part[next]->PolyLoops())
            for (const IwPolyEdge* e : loop->PolyEdges()) {
              IwPolyFace* g = e->GetRadial()->GetPolyFace();
              if (g == part[next] || taken[g] || placed[g] != place) continue;
              taken[g] = true;
              part.push_back(g);
            }
        pieces.push_back(brepOfFaces(*m_context, copies[side]->GetTolerance(), part));
      }
  }
  return IW_SUCCESS;
}
