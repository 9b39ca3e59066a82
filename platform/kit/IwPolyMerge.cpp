// Booleans of closed polygonal b-reps: triangles intersected pairwise, split into convex cells
// along their intersection lines, cells classified by ray parity, the kept ones welded and sewn.
#include "platform/kit/IwPolyMerge.h"

#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyMeet.h"
#include "platform/kit/IwPolyPredicates.h"
#include "platform/kit/IwPolyTriangulate.h"
#include "platform/kit/IwPolyWeld.h"
#include "platform/kit/IwTree.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

namespace {

using MergeTri = IwPolyTri;
using Polygon = std::vector<IwPoint3d>;

// How the centre x of a cell of t lies on t's coplanar partners: 1 on a partner facing the same
// way, -1 on one facing the other way, 0 on none.
int onPartner(const MergeTri& t, const IwPoint3d& x) {
  int i = 0, j = 1;
  iwPlaneAxes(t.n, i, j);
  for (const MergeTri* o : t.coplanar) {
    const int s = iwOrient2d(o->p[0], o->p[1], o->p[2], i, j);
    if (s != 0 && iwOrient2d(o->p[0], o->p[1], x, i, j) == s && iwOrient2d(o->p[1], o->p[2], x, i, j) == s &&
        iwOrient2d(o->p[2], o->p[0], x, i, j) == s)
      return t.n.Dot(o->n) > 0 ? 1 : -1;
  }
  return 0;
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
    m_reach = 2.0 * box.GetSize().Length() + 1.0;
    m_centre = box.GetMin() + box.GetSize() * 0.5;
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
      const auto test = [&](const MergeTri& t) {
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
  double m_reach = 1.0;
  IwPoint3d m_centre;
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

// Where a cell lies against the other operand.
enum class Side { kOutside, kInside, kOnSame, kOnOpposite };

// Which cells of an operand a boolean keeps, by side, and whether they are turned over.
struct Keep {
  bool inside;
  bool onSame;
  bool onOpposite;
  bool reverse;
  bool operator()(Side side) const {
    return side == Side::kOnSame ? onSame : side == Side::kOnOpposite ? onOpposite : (side == Side::kInside) == inside;
  }
};

// Every cell of operand mine with its side of the other operand's surface, handed to take.
template <class Take>
void classifyCells(std::vector<MergeTri>& mine, const std::vector<MergeTri>& other, double eps, const Take& take) {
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
      take(Polygon{t.p[0], t.p[1], t.p[2]}, t, regionSide[root] == 1 ? Side::kInside : Side::kOutside);
      continue;
    }
    std::vector<Polygon> cells{{t.p[0], t.p[1], t.p[2]}};
    for (const auto& cut : t.cuts) {
      IwVector3d m = t.n.Cross(cut.second - cut.first);
      if (m.Unitize() != IW_SUCCESS) continue;
      cutCells(cells, cut.first, m, eps);
    }
    for (Polygon& cell : cells) {
      const IwPoint3d centre = centreOf(cell);
      const int on = onPartner(t, centre);
      const Side side = on > 0   ? Side::kOnSame
                        : on < 0 ? Side::kOnOpposite
                        : rays.inside(centre) ? Side::kInside
                                              : Side::kOutside;
      take(std::move(cell), t, side);
    }
  }
}

// The cells of operand mine that keep selects, into kept.
void collect(std::vector<MergeTri>& mine, const std::vector<MergeTri>& other, const Keep& keep, double eps,
             std::vector<Kept>& kept) {
  classifyCells(mine, other, eps, [&](Polygon&& cell, const MergeTri& t, Side side) {
    if (keep(side)) kept.push_back({std::move(cell), t.face, keep.reverse});
  });
}

// A new b-rep of the cells: corners welded within tolerance (box bounds them all), each cell a
// face with its source face's values, sewn with T-junctions split.
IwPolyBrep* buildFromCells(IwContext& context, std::vector<Kept>& kept, double tolerance, const IwExtent3d& box) {
  auto result = std::unique_ptr<IwPolyBrep>(new (context) IwPolyBrep(tolerance));
  IwPolyWeld weld(*result, box, tolerance);
  std::vector<IwPolyVertex*> corners;
  for (Kept& cell : kept) {
    if (cell.reversed) std::reverse(cell.points.begin(), cell.points.end());
    corners.clear();
    for (const IwPoint3d& p : cell.points) {
      IwPolyVertex* vertex = weld.VertexAt(p);
      if (corners.empty() || corners.back() != vertex) corners.push_back(vertex);
    }
    while (corners.size() > 1 && corners.front() == corners.back()) corners.pop_back();
    if (corners.size() < 3) continue;
    IwPolyFace* face = new (context) IwPolyFace(tolerance, *result);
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
  return result.release();
}

// The pieces of one operand cut by the other: its cells grouped by side, each group split into
// the parts its sewn edges join; one new b-rep per part.
void extractPieces(IwContext& context, std::vector<MergeTri>& mine, const std::vector<MergeTri>& other, double eps,
                   double tolerance, const IwExtent3d& box, std::vector<IwPolyBrep*>& pieces) {
  std::vector<Kept> bySide[4];
  classifyCells(mine, other, eps, [&](Polygon&& cell, const MergeTri& t, Side side) {
    bySide[static_cast<int>(side)].push_back({std::move(cell), t.face, false});
  });
  for (std::vector<Kept>& cells : bySide) {
    if (cells.empty()) continue;
    std::unique_ptr<IwPolyBrep> group(buildFromCells(context, cells, tolerance, box));
    // Parts: faces joined through sewn half-edges.
    const IwTA<IwPolyFace*>& faces = group->PolyFaces();
    std::map<const IwPolyFace*, int> part;
    int parts = 0;
    for (IwPolyFace* seed : faces) {
      if (part.count(seed)) continue;
      std::vector<const IwPolyFace*> stack{seed};
      part[seed] = parts;
      while (!stack.empty()) {
        const IwPolyFace* f = stack.back();
        stack.pop_back();
        for (const IwPolyLoop* l : f->PolyLoops())
          for (const IwPolyEdge* e : l->PolyEdges()) {
            const IwPolyFace* g = e->GetRadial()->GetPolyFace();
            if (part.emplace(g, parts).second) stack.push_back(g);
          }
      }
      ++parts;
    }
    if (parts == 1) {
      pieces.push_back(group.release());
      continue;
    }
    // Each part again from its faces' corners; a face keeps the values of its first cell.
    std::vector<std::vector<Kept>> split(static_cast<size_t>(parts));
    for (size_t k = 0; k < faces.GetSize(); ++k) {
      Polygon points;
      for (const IwPolyEdge* e : faces[k]->PolyLoops()[0]->PolyEdges()) points.push_back(e->GetStartPoint());
      split[static_cast<size_t>(part[faces[k]])].push_back({std::move(points), faces[k], false});
    }
    for (std::vector<Kept>& cellsOfPart : split) pieces.push_back(buildFromCells(context, cellsOfPart, tolerance, box));
  }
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
  std::vector<MergeTri> a, b;
  iwPolyTriangles(*m_a, a);
  iwPolyTriangles(*m_b, b);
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
    // A grid as fine as the triangles are many: a few large triangles in a fine grid would
    // each cover a great many cells.
    const double cells = std::clamp(3.0 * std::cbrt(static_cast<double>(b.size())), 4.0, 256.0);
    IwTree tree(IwExtent3d(all.GetMin() - grow, all.GetMax() + grow), static_cast<uint32_t>(cells));
    if (!tree.IsValid()) return IW_FAILURE;
    for (MergeTri& t : b) tree.AddToSpatialTree(t.box, reinterpret_cast<IwObject*>(&t), 0);
    IwTA<IwObject*> found;
    for (MergeTri& ta : a) {
      found.RemoveAll();
      tree.GetObjectsInBox(IwExtent3d(ta.box.GetMin() - grow, ta.box.GetMax() + grow), found);
      for (IwObject* o : found) {
        MergeTri& tb = *reinterpret_cast<MergeTri*>(o);
        IwPoint3d p, q;
        const IwPolyMeeting meeting = iwPolyMeet(ta, tb, eps, p, q);
        if (meeting == IwPolyMeeting::kCrossing) {
          ta.cuts.emplace_back(p, q);
          tb.cuts.emplace_back(p, q);
        } else if (meeting == IwPolyMeeting::kCoplanar && iwOverlapInPlane(ta, tb)) {
          // Each is cut along the other's sides; the cells on the other then lie wholly on it.
          for (int k = 0; k < 3; ++k) {
            ta.cuts.emplace_back(tb.p[k], tb.p[(k + 1) % 3]);
            tb.cuts.emplace_back(ta.p[k], ta.p[(k + 1) % 3]);
          }
          ta.coplanar.push_back(&tb);
          tb.coplanar.push_back(&ta);
        }
      }
    }
  }

  if (op == 5) {
    clearPieces();
    extractPieces(*m_context, a, b, eps, tolerance, all, m_piecesA);
    extractPieces(*m_context, b, a, eps, tolerance, all, m_piecesB);
    out = nullptr;
    return IW_SUCCESS;
  }

  std::vector<Kept> kept;
  // Union: each outside the other; intersection: each inside; difference: a outside, b inside
  // and turned over. Where the operands share a plane, a's cells stand for both: kept where the
  // faces agree for union and intersection, where they face each other for the difference.
  collect(a, b, {op == 1, op != 2, op == 2, false}, eps, kept);
  if (!(m_cookieCutter && op != 0)) collect(b, a, {op != 0, false, false, op == 2}, eps, kept);

  auto result = std::unique_ptr<IwPolyBrep>(buildFromCells(*m_context, kept, tolerance, all));
  if (m_removeCoplanar) {
    int32_t merged = 0;
    result->CleanupCoPlanarFaces(merged);
  }
  out = result.release();
  return IW_SUCCESS;
}

IwStatus IwPolyMerge::combineInPlace(int32_t op, IwPolyBrep*& out) {
  IwPolyBrep* a = m_a;
  IwPolyBrep* b = m_b;
  IwStatus status = m_intersector.IntersectInsertRelate();
  if (status != IW_SUCCESS) return status;
  IwTA<IwPolyEdge*> ea, eb;
  IwTA<IwPolyVertex*> va, vb;
  m_intersector.GetCommonEdges(ea, eb);
  m_intersector.GetCommonVertices(va, vb);
  const uint32_t marks[2] = {a->NewMark2(), b->NewMark2()};
  for (uint32_t k = 0; k < va.GetSize(); ++k) {
    my_mark2_poly_vertex(va[k], *a);
    my_mark2_poly_vertex(vb[k], *b);
  }
  for (uint32_t k = 0; k < ea.GetSize(); ++k) {
    my_mark2_poly_edge(ea[k]);
    my_mark2_poly_edge(eb[k]);
  }
  // Side 0 (a): inside kept for the intersection only; side 1 (b): inside kept but for the
  // union. A coincident pair: a's face stays where the faces agree (union, intersection) or
  // face each other (difference) when met from a's side, where they face each other when met
  // from b's; b's face goes.
  const auto keepInside = [op](int side) { return side == 0 ? op == 1 : op != 0; };
  std::vector<IwPolyFace*> removed, added;
  IwTA<IwPolyFace*> region;
  const auto take = [&](int side, bool inside) {
    if (inside == keepInside(side)) {
      if (side == 1) added.insert(added.end(), region.begin(), region.end());
    } else if (side == 0) {
      removed.insert(removed.end(), region.begin(), region.end());
    }
  };
  IwTA<IwPolyEdge*> radials;
  for (uint32_t k = 0; k < ea.GetSize(); ++k) {
    if (!ea[k] || !eb[k]) continue;
    for (int side = 0; side < 2; ++side) {
      (side == 0 ? ea[k] : eb[k])->GetAllRadials(radials);
      for (IwPolyEdge* r : radials) {
        IwPolyFace* f = r->GetPolyFace();
        if (f->GetMark2() == marks[side]) continue;
        IwPolyFace* inside = nullptr;
        IwPolyFace* coincident = nullptr;
        status = my_radial_sectoring(r, side == 0 ? eb[k] : ea[k], inside, coincident);
        if (status != IW_SUCCESS) return status;
        if (!coincident) {
          region.RemoveAll();
          my_collect_faces(f, region);
          take(side, inside != nullptr);
          continue;
        }
        if (coincident->GetMark2() == marks[1 - side]) continue;
        IwPolyFace* mine = side == 0 ? f : coincident;
        IwPolyFace* theirs = side == 0 ? coincident : f;
        m_intersector.Relate(mine, theirs);
        mine->SetMark2(marks[0]);
        theirs->SetMark2(marks[1]);
        const bool same = mine->GetNormal(1, 1, nullptr).Dot(theirs->GetNormal(1, 1, nullptr)) >= 0.0;
        if (side == 0 ? (op == 2) == same : same) removed.push_back(mine);
      }
    }
  }
  // Regions the intersection does not reach: one ray each through the other's surface.
  for (int side = 0; side < 2; ++side) {
    const IwPolyBrep* brep = side == 0 ? a : b;
    const std::vector<IwPolyTri>& others = m_intersector.Triangles(1 - side);
    std::unique_ptr<RayColumns> rays;
    const IwTA<IwPolyFace*> faces = brep->PolyFaces();
    for (IwPolyFace* f : faces) {
      if (f->GetMark2() == marks[side]) continue;
      region.RemoveAll();
      my_collect_faces(f, region);
      bool inside = false;
      if (!others.empty()) {
        if (!rays) rays = std::make_unique<RayColumns>(others);
        inside = rays->inside(pointInside(*f));
      }
      take(side, inside);
    }
  }
  IwTA<IwPolyFace*> dead;
  for (IwPolyFace* f : removed) dead.Add(f);
  status = m_intersector.DeleteFaces(dead);
  if (status != IW_SUCCESS) return status;
  if (!(m_cookieCutter && op != 0))
    for (IwPolyFace* f : added) {
      status = MakeFace(f, op == 2);
      if (status != IW_SUCCESS) return status;
    }
  DeleteOtherBrep();
  if (m_removeCoplanar && (status = RemoveCoPlanarEdges()) != IW_SUCCESS) return status;
  a->DeleteCPolyFaces();
  out = ReleasePrimaryBrep();
  return IW_SUCCESS;
}
