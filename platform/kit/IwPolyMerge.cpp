// Booleans of closed polygonal b-reps: triangles intersected pairwise, split into convex cells
// along their intersection lines, cells classified by ray parity, the kept ones welded and sewn.
#include "platform/kit/IwPolyMerge.h"

#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyTriangulate.h"
#include "platform/kit/IwTree.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

namespace {

struct MergeTri {
  IwPoint3d p[3];
  const IwPolyVertex* v[3];
  IwVector3d n;  // unit
  double d = 0;  // n · x = d on the plane
  const IwPolyFace* face = nullptr;
  IwExtent3d box;
  std::vector<std::pair<IwPoint3d, IwPoint3d>> cuts;
};

using Polygon = std::vector<IwPoint3d>;

// The triangles of every face (ear clipping of the outer loop); false for a face with holes.
bool trianglesOf(const IwPolyBrep& brep, std::vector<MergeTri>& out) {
  std::vector<IwPoint3d> corners;
  std::vector<const IwPolyVertex*> vertices;
  std::vector<uint32_t> triangles;
  for (const IwPolyFace* face : brep.PolyFaces()) {
    if (face->PolyLoops().GetSize() != 1) return false;
    corners.clear();
    vertices.clear();
    triangles.clear();
    for (const IwPolyEdge* e : face->PolyLoops()[0]->PolyEdges()) {
      corners.push_back(e->GetStartPoint());
      vertices.push_back(e->GetStartVertex());
    }
    IwVector3d normal = const_cast<IwPolyFace*>(face)->GetNormal(1, 1, nullptr);
    iwTriangulateLoop(corners, normal, triangles);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
      MergeTri tri;
      for (int k = 0; k < 3; ++k) {
        tri.p[k] = corners[triangles[t + k]];
        tri.v[k] = vertices[triangles[t + k]];
        tri.box.AddPoint(tri.p[k]);
      }
      tri.n = (tri.p[1] - tri.p[0]).Cross(tri.p[2] - tri.p[0]);
      if (tri.n.Unitize() != IW_SUCCESS) continue;  // a sliver carries no area
      tri.d = tri.n.Dot(tri.p[0]);
      tri.face = face;
      out.push_back(tri);
    }
  }
  return true;
}

// The points where triangle x meets the plane (n, d), with their parameters along dir.
void planeCrossing(const MergeTri& x, const IwVector3d& n, double d, double eps, const IwVector3d& dir,
                   double& tMin, IwPoint3d& pMin, double& tMax, IwPoint3d& pMax, bool& any) {
  double s[3];
  for (int k = 0; k < 3; ++k) s[k] = n.Dot(x.p[k]) - d;
  any = false;
  const auto take = [&](const IwPoint3d& p) {
    const double t = dir.Dot(p);
    if (!any || t < tMin) tMin = t, pMin = p;
    if (!any || t > tMax) tMax = t, pMax = p;
    any = true;
  };
  for (int k = 0; k < 3; ++k) {
    const int j = (k + 1) % 3;
    if (std::fabs(s[k]) <= eps) take(x.p[k]);
    if ((s[k] > eps && s[j] < -eps) || (s[k] < -eps && s[j] > eps))
      take(x.p[k] + (x.p[j] - x.p[k]) * (s[k] / (s[k] - s[j])));
  }
}

// The segment along which a and b cross; false when they do not (or lie in one plane).
bool intersect(const MergeTri& a, const MergeTri& b, double eps, IwPoint3d& p, IwPoint3d& q) {
  int above = 0, below = 0;
  for (const IwPoint3d& x : b.p) {
    const double s = a.n.Dot(x) - a.d;
    above += s > eps;
    below += s < -eps;
  }
  if (above == 3 || below == 3 || (above == 0 && below == 0)) return false;
  above = below = 0;
  for (const IwPoint3d& x : a.p) {
    const double s = b.n.Dot(x) - b.d;
    above += s > eps;
    below += s < -eps;
  }
  if (above == 3 || below == 3) return false;
  const IwVector3d dir = a.n.Cross(b.n);
  if (dir.Length() < 1e-12) return false;
  double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
  IwPoint3d pa0, pa1, pb0, pb1;
  bool anyA = false, anyB = false;
  planeCrossing(a, b.n, b.d, eps, dir, a0, pa0, a1, pa1, anyA);
  planeCrossing(b, a.n, a.d, eps, dir, b0, pb0, b1, pb1, anyB);
  if (!anyA || !anyB) return false;
  const double lo = std::max(a0, b0), hi = std::min(a1, b1);
  if (hi - lo <= eps * dir.Length()) return false;
  p = a0 >= b0 ? pa0 : pb0;
  q = a1 <= b1 ? pa1 : pb1;
  return true;
}

// Splits every cell by the plane through p with normal m; cells on one side stay whole.
void cutCells(std::vector<Polygon>& cells, const IwPoint3d& p, const IwVector3d& m, double eps) {
  std::vector<Polygon> out;
  out.reserve(cells.size() + 2);
  for (Polygon& cell : cells) {
    std::vector<double> s(cell.size());
    bool pos = false, neg = false;
    for (size_t k = 0; k < cell.size(); ++k) {
      s[k] = m.Dot(cell[k] - p);
      pos |= s[k] > eps;
      neg |= s[k] < -eps;
    }
    if (!(pos && neg)) {
      out.push_back(std::move(cell));
      continue;
    }
    Polygon front, back;
    for (size_t k = 0; k < cell.size(); ++k) {
      const size_t j = (k + 1) % cell.size();
      const IwPoint3d& x = cell[k];
      if (s[k] >= -eps) front.push_back(x);
      if (s[k] <= eps) back.push_back(x);
      if ((s[k] > eps && s[j] < -eps) || (s[k] < -eps && s[j] > eps)) {
        const IwPoint3d c = x + (cell[j] - x) * (s[k] / (s[k] - s[j]));
        front.push_back(c);
        back.push_back(c);
      }
    }
    if (front.size() >= 3) out.push_back(std::move(front));
    if (back.size() >= 3) out.push_back(std::move(back));
  }
  cells.swap(out);
}

// The triangles of one operand filed by their (y, z) boxes in a grid of columns along x, so
// that a ray along +x meets only the triangles of its column.
class RayColumns {
public:
  explicit RayColumns(const std::vector<MergeTri>& triangles) : m_triangles(triangles) {
    IwExtent3d box;
    for (const MergeTri& t : triangles) {
      box.AddPoint(t.box.GetMin());
      box.AddPoint(t.box.GetMax());
    }
    if (triangles.empty()) return;
    m_n = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(triangles.size())) / 2));
    m_y0 = box.GetMin().y(), m_z0 = box.GetMin().z();
    m_dy = std::max(box.GetSize().y(), 1e-300) / m_n, m_dz = std::max(box.GetSize().z(), 1e-300) / m_n;
    m_columns.resize(static_cast<size_t>(m_n) * m_n);
    for (uint32_t i = 0; i < triangles.size(); ++i) {
      const MergeTri& t = triangles[i];
      for (int a = cell(t.box.GetMin().y(), m_y0, m_dy); a <= cell(t.box.GetMax().y(), m_y0, m_dy); ++a)
        for (int b = cell(t.box.GetMin().z(), m_z0, m_dz); b <= cell(t.box.GetMax().z(), m_z0, m_dz); ++b)
          m_columns[static_cast<size_t>(a) * m_n + b].push_back(i);
    }
  }

  // Parity of the crossings of a ray from point: true inside. A ray that passes near an edge or
  // a vertex is replaced by the next direction (those are tested against every triangle).
  bool inside(const IwPoint3d& point) const {
    static const IwVector3d kDirections[] = {{1, 0, 0}, {0.6, 0.64, 0.48}, {-0.48, 0.6, 0.64}, {0, 0, 1}};
    bool result = false;
    for (const IwVector3d& d : kDirections) {
      int crossings = 0;
      bool clean = true;
      const auto test = [&](const MergeTri& t) {
        const IwVector3d e1 = t.p[1] - t.p[0], e2 = t.p[2] - t.p[0];
        const IwVector3d h = d.Cross(e2);
        const double det = e1.Dot(h);
        if (std::fabs(det) < 1e-300) return;
        const IwVector3d s = point - t.p[0];
        const double u = s.Dot(h) / det;
        if (u < -1e-9 || u > 1 + 1e-9) return;
        const IwVector3d q = s.Cross(e1);
        const double v = d.Dot(q) / det;
        if (v < -1e-9 || u + v > 1 + 1e-9) return;
        if (e2.Dot(q) / det < 0) return;
        if (u < 1e-9 || v < 1e-9 || u + v > 1 - 1e-9) {
          clean = false;
          return;
        }
        ++crossings;
      };
      if (d.y() == 0 && d.z() == 0) {
        const std::vector<uint32_t>& column = columnOf(point);
        for (uint32_t i : column) {
          const MergeTri& t = m_triangles[i];
          if (point.y() < t.box.GetMin().y() || point.y() > t.box.GetMax().y() || point.z() < t.box.GetMin().z() ||
              point.z() > t.box.GetMax().z() || point.x() > t.box.GetMax().x())
            continue;
          test(t);
          if (!clean) break;
        }
      } else {
        for (const MergeTri& t : m_triangles) {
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

  const std::vector<MergeTri>& m_triangles;
  int m_n = 0;
  double m_y0 = 0, m_z0 = 0, m_dy = 1, m_dz = 1;
  std::vector<std::vector<uint32_t>> m_columns;
};

IwPoint3d centreOf(const Polygon& cell) {
  IwPoint3d c;
  for (const IwPoint3d& p : cell) c += p;
  return c / static_cast<double>(cell.size());
}

struct Kept {
  Polygon points;
  const IwPolyFace* face;
  bool reversed;
};

// Cells of operand mine, each with its side of the other operand's surface, into kept.
void collect(std::vector<MergeTri>& mine, const std::vector<MergeTri>& other, bool keepInside, bool reverse,
             double eps, std::vector<Kept>& kept) {
  const RayColumns rays(other);
  // Regions of uncut triangles across shared corners pairs: one ray each.
  std::vector<int> parent(mine.size());
  std::iota(parent.begin(), parent.end(), 0);
  const auto find = [&parent](int x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  std::map<std::pair<const void*, const void*>, int> edgeOwner;
  for (size_t i = 0; i < mine.size(); ++i) {
    if (!mine[i].cuts.empty()) continue;
    for (int k = 0; k < 3; ++k) {
      const void* a = mine[i].v[k];
      const void* b = mine[i].v[(k + 1) % 3];
      const auto key = std::make_pair(std::min(a, b), std::max(a, b));
      const auto found = edgeOwner.find(key);
      if (found == edgeOwner.end()) {
        edgeOwner.emplace(key, static_cast<int>(i));
      } else {
        parent[find(static_cast<int>(i))] = find(found->second);
      }
    }
  }
  std::vector<int> regionSide(mine.size(), -1);
  for (size_t i = 0; i < mine.size(); ++i) {
    MergeTri& t = mine[i];
    if (t.cuts.empty()) {
      const int root = find(static_cast<int>(i));
      if (regionSide[root] < 0) regionSide[root] = rays.inside(centreOf({t.p[0], t.p[1], t.p[2]})) ? 1 : 0;
      if ((regionSide[root] == 1) == keepInside) kept.push_back({{t.p[0], t.p[1], t.p[2]}, t.face, reverse});
      continue;
    }
    std::vector<Polygon> cells{{t.p[0], t.p[1], t.p[2]}};
    for (const auto& cut : t.cuts) {
      IwVector3d m = t.n.Cross(cut.second - cut.first);
      if (m.Unitize() != IW_SUCCESS) continue;
      cutCells(cells, cut.first, m, eps);
    }
    for (Polygon& cell : cells)
      if (rays.inside(centreOf(cell)) == keepInside) kept.push_back({std::move(cell), t.face, reverse});
  }
}

}  // namespace

IwPolyMerge::IwPolyMerge(IwContext& context, IwPolyBrep* a, IwPolyBrep* b, double tolerance, double)
    : m_context(&context), m_a(a), m_b(b), m_tolerance(tolerance) {}

IwPolyMerge::~IwPolyMerge() {
  delete m_a;
  delete m_b;
}

IwStatus IwPolyMerge::CleanupCoPlanarFaces() {
  int32_t merged = 0;
  for (IwPolyBrep* operand : {m_a, m_b})
    if (operand) operand->CleanupCoPlanarFaces(merged);
  return IW_SUCCESS;
}

IwStatus IwPolyMerge::ManifoldBoolean(int32_t op, IwPolyBrep*& out) {
  if (op < 0 || op > 2 || !m_a || !m_b) return IW_FAILURE;
  std::vector<MergeTri> a, b;
  if (!trianglesOf(*m_a, a) || !trianglesOf(*m_b, b)) return IW_FAILURE;
  IwExtent3d all;
  for (const auto* list : {&a, &b})
    for (const MergeTri& t : *list) {
      all.AddPoint(t.box.GetMin());
      all.AddPoint(t.box.GetMax());
    }
  const double diagonal = all.IsEmpty() ? 0.0 : all.GetSize().Length();
  const double eps = 1e-10 * (diagonal > 0 ? diagonal : 1.0);
  const double tolerance = m_tolerance > 0 ? m_tolerance : 1e-6 * (diagonal > 0 ? diagonal : 1.0);

  if (!a.empty() && !b.empty()) {
    const IwVector3d grow(eps, eps, eps);
    IwTree tree(IwExtent3d(all.GetMin() - grow, all.GetMax() + grow), 256);
    if (!tree.IsValid()) return IW_FAILURE;
    for (MergeTri& t : b) tree.AddToSpatialTree(t.box, reinterpret_cast<IwObject*>(&t), 0);
    IwTA<IwObject*> found;
    for (MergeTri& ta : a) {
      found.RemoveAll();
      tree.GetObjectsInBox(IwExtent3d(ta.box.GetMin() - grow, ta.box.GetMax() + grow), found);
      for (IwObject* o : found) {
        MergeTri& tb = *reinterpret_cast<MergeTri*>(o);
        IwPoint3d p, q;
        if (!intersect(ta, tb, eps, p, q)) continue;
        ta.cuts.emplace_back(p, q);
        tb.cuts.emplace_back(p, q);
      }
    }
  }

  std::vector<Kept> kept;
  // Union: each outside the other; intersection: each inside; difference: a outside, b inside
  // and turned over.
  collect(a, b, op == 1, false, eps, kept);
  collect(b, a, op != 0, op == 2, eps, kept);

  auto result = std::unique_ptr<IwPolyBrep>(new (*m_context) IwPolyBrep(tolerance));
  const IwVector3d grow(tolerance, tolerance, tolerance);
  IwTree weld(IwExtent3d(all.GetMin() - grow, all.GetMax() + grow), 1024);
  const double t2 = tolerance * tolerance;
  std::vector<IwPolyVertex*> corners;
  for (Kept& cell : kept) {
    if (cell.reversed) std::reverse(cell.points.begin(), cell.points.end());
    corners.clear();
    for (const IwPoint3d& p : cell.points) {
      IwTA<IwObject*> near;
      if (weld.IsValid()) weld.GetObjectsInBox(IwExtent3d(p - grow, p + grow), near);
      IwPolyVertex* vertex = nullptr;
      for (IwObject* o : near) {
        IwPolyVertex* v = static_cast<IwPolyVertex*>(o);
        const IwVector3d d = v->GetPoint() - p;
        if (d.Dot(d) < t2) {
          vertex = v;
          break;
        }
      }
      if (!vertex) {
        vertex = result->AddVertex(p, tolerance);
        if (weld.IsValid()) weld.AddToSpatialTree(IwExtent3d(p, p), vertex, 0);
      }
      if (corners.empty() || corners.back() != vertex) corners.push_back(vertex);
    }
    while (corners.size() > 1 && corners.front() == corners.back()) corners.pop_back();
    if (corners.size() < 3) continue;
    IwPolyFace* face = new (*m_context) IwPolyFace(tolerance, *result);
    face->SetLongValue(cell.face->GetLongValue());
    face->SetUserIndex1(cell.face->GetUserIndex1());
    face->SetUserIndex2(cell.face->GetUserIndex2());
    face->StartEdgeLoop();
    IwPolyEdge* edge = nullptr;
    for (size_t k = 0; k < corners.size(); ++k) {
      IwPolyVertex* next = corners[(k + 1) % corners.size()];
      face->AddEdge(tolerance, corners[k]->GetPoint(), next->GetPoint(), corners[k], next, *result, edge);
    }
    face->FinishEdgeLoop(*result);
    face->GetNormal(1, 1, nullptr);
  }
  int32_t sewn = 0, free = 0;
  result->Sew(tolerance, 1, 0, 1, sewn, free, 0);
  if (free > 0) result->Sew(tolerance, 1, 1, 1, sewn, free, 0);
  if (m_removeCoplanar) {
    int32_t merged = 0;
    result->CleanupCoPlanarFaces(merged);
  }
  out = result.release();
  return IW_SUCCESS;
}
