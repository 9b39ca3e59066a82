#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyBrepData.h"
#include "platform/kit/IwPolyIntersector.h"
#include "platform/kit/IwPolyMerge.h"

#include "KitPolyShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

double pointDistance(const IwPoint3d& a, const IwPoint3d& b) { return (a - b).Length(); }

// A merge that classifies the faces itself at the common edges, on the operands changed in
// place, the way a derived merge of the library does: touching regions by the side of the
// other solid at a common edge, coincident pairs by their normals, untouched regions kept
// (union, difference) or removed (intersection).
class ClassifyingMerge : public IwPolyMerge {
public:
  using IwPolyMerge::IwPolyMerge;
  using IwPolyMerge::MakeFace;
  using IwPolyMerge::my_collect_faces;
  using IwPolyMerge::my_radial_sectoring;
  IwPolyIntersector& intersector() { return GetPolyIntersector(); }

  IwStatus ManifoldBoolean(int32_t op, IwPolyBrep*& out) override {
    IwPolyBrep* a = GetPrimaryBrep();
    IwPolyBrep* b = GetOtherBrep();
    if (!a || !b || op < 0 || op > 2) return IW_FAILURE;
    IwPolyIntersector& pi = GetPolyIntersector();
    IwStatus status = pi.IntersectInsertRelate();
    if (status != IW_SUCCESS) return status;
    IwTA<IwPolyEdge*> ea, eb;
    IwTA<IwPolyVertex*> va, vb;
    pi.GetCommonEdges(ea, eb);
    pi.GetCommonVertices(va, vb);
    const uint32_t markA = a->NewMark2(), markB = b->NewMark2();
    for (uint32_t k = 0; k < va.GetSize(); ++k) {
      my_mark2_poly_vertex(va[k], *a);
      my_mark2_poly_vertex(vb[k], *b);
    }
    for (uint32_t k = 0; k < ea.GetSize(); ++k) {
      my_mark2_poly_edge(ea[k]);
      my_mark2_poly_edge(eb[k]);
    }
    IwTA<IwPolyFace*> removed, kept, dropped, added;
    const auto put = [](IwTA<IwPolyFace*>& to, const IwTA<IwPolyFace*>& faces) {
      for (IwPolyFace* f : faces) to.Add(f);
    };
    for (uint32_t k = 0; k < ea.GetSize(); ++k) {
      if (!ea[k] || !eb[k]) continue;
      for (int side = 0; side < 2; ++side) {
        IwPolyEdge* mine = side == 0 ? ea[k] : eb[k];
        IwPolyEdge* theirs = side == 0 ? eb[k] : ea[k];
        IwTA<IwPolyEdge*> radials;
        mine->GetAllRadials(radials);
        for (IwPolyEdge* r : radials) {
          IwPolyFace* f = r->GetPolyFace();
          if (f->GetMark2() == (side == 0 ? markA : markB)) continue;
          IwPolyFace* region = nullptr;
          IwPolyFace* coincident = nullptr;
          status = my_radial_sectoring(r, theirs, region, coincident);
          if (status != IW_SUCCESS) return status;
          if (!coincident) {
            IwTA<IwPolyFace*> faces;
            my_collect_faces(f, faces);
            const bool inside = region != nullptr;
            if (side == 0) {
              put((op == 1) == inside ? kept : removed, faces);
            } else {
              put((op == 0) != inside ? added : dropped, faces);
            }
            continue;
          }
          if (coincident->GetMark2() == (side == 0 ? markB : markA)) continue;
          IwPolyFace* primary = side == 0 ? f : coincident;
          IwPolyFace* other = side == 0 ? coincident : f;
          status = pi.Relate(primary, other);
          if (status != IW_SUCCESS) return status;
          primary->SetMark2(markA);
          other->SetMark2(markB);
          const bool same = primary->GetNormal(1, 1, nullptr).Dot(other->GetNormal(1, 1, nullptr)) >= 0.0;
          // Found from the primary side, union and intersection keep a same-direction pair and
          // the difference an opposite one; found from the other side only opposite pairs stay.
          const bool keep = side == 0 ? (op == 2 ? !same : same) : !same;
          (keep ? kept : removed).Add(primary);
          dropped.Add(other);
        }
      }
    }
    for (IwPolyFace* f : IwTA<IwPolyFace*>(a->PolyFaces())) {
      if (f->GetMark2() == markA) continue;
      IwTA<IwPolyFace*> faces;
      my_collect_faces(f, faces);
      put(op == 1 ? removed : kept, faces);
    }
    for (IwPolyFace* f : IwTA<IwPolyFace*>(b->PolyFaces())) {
      if (f->GetMark2() == markB) continue;
      IwTA<IwPolyFace*> faces;
      my_collect_faces(f, faces);
      put(op == 0 ? added : dropped, faces);
    }
    m_lists = {removed.GetSize(), kept.GetSize(), dropped.GetSize(), added.GetSize()};
    status = pi.DeleteFaces(removed);
    if (status != IW_SUCCESS) return status;
    if (!GetCookieCutter())
      for (IwPolyFace* f : added) {
        status = MakeFace(f, op == 2);
        if (status != IW_SUCCESS) return status;
      }
    DeleteOtherBrep();
    if (GetRemoveCoPlanarEdges() && (status = RemoveCoPlanarEdges()) != IW_SUCCESS) return status;
    a->DeleteCPolyFaces();
    out = ReleasePrimaryBrep();
    return IW_SUCCESS;
  }

  // Sizes of the removed, kept, dropped and added lists of the last call.
  std::vector<uint32_t> m_lists;
};

// The base merge with its intersector in reach, to read the common edges after imprinting.
class ImprintingMerge : public IwPolyMerge {
public:
  using IwPolyMerge::IwPolyMerge;
  IwPolyIntersector& getvPI() { return GetPolyIntersector(); }
};

class IwPolyIntersectorTest : public ::testing::Test {
protected:
  IwContext m_context;
};

TEST_F(IwPolyIntersectorTest, OverlappingBoxesShareTheirIntersectionAndStayClosed) {
  // No two faces share a plane: the intersection is two closed polylines of segments.
  IwPolyBrep* a = polyBox(m_context, IwPoint3d(0, 0, 0), IwPoint3d(1, 1, 1));
  IwPolyBrep* b = polyBox(m_context, IwPoint3d(0.5, 0.25, 0.3), IwPoint3d(1.5, 1.25, 1.3));
  IwPolyIntersector pi(m_context, a, b, 1e-7);
  std::unique_ptr<IwPolyBrep> ownA(a), ownB(b);
  ASSERT_EQ(pi.IntersectInsertRelate(), IW_SUCCESS);
  IwTA<IwPolyEdge*> ea, eb;
  IwTA<IwPolyVertex*> va, vb;
  pi.GetCommonEdges(ea, eb);
  pi.GetCommonVertices(va, vb);
  ASSERT_EQ(ea.GetSize(), eb.GetSize());
  ASSERT_EQ(va.GetSize(), vb.GetSize());
  EXPECT_GE(ea.GetSize(), 6u);
  double length = 0.0;
  for (uint32_t k = 0; k < ea.GetSize(); ++k) {
    ASSERT_TRUE(ea[k] && eb[k]);
    const bool same = pointDistance(ea[k]->GetStartPoint(), eb[k]->GetStartPoint()) < 1e-12;
    EXPECT_LT(pointDistance(ea[k]->GetEndPoint(), same ? eb[k]->GetEndPoint() : eb[k]->GetStartPoint()), 1e-12);
    length += (ea[k]->GetEndPoint() - ea[k]->GetStartPoint()).Length();
  }
  // The part of b's surface inside a meets a's surface along 0.5 + 0.75 + 0.7 twice.
  EXPECT_NEAR(length, 2 * (0.5 + 0.75 + 0.7), 1e-12);
  for (uint32_t k = 0; k < va.GetSize(); ++k) EXPECT_LT(pointDistance(va[k]->GetPoint(), vb[k]->GetPoint()), 1e-7);
  for (const IwPolyBrep* brep : {a, b}) {
    EXPECT_EQ(freeHalfEdges(*brep), 0);
    expectSoundRings(*brep);
    EXPECT_NEAR(brep->GetEnclosedVolume(), 1.0, 1e-12);
  }
  // Every face a cut is listed with its pieces, which keep its long value.
  IwTA<IwCPolyFace*> records;
  a->GetCPolyFaces(records);
  EXPECT_EQ(records.GetSize(), 3u);
  for (const IwCPolyFace* record : records) {
    EXPECT_GE(record->GetPolyFaces().GetSize(), 2u);
    for (const IwPolyFace* piece : record->GetPolyFaces())
      EXPECT_EQ(piece->GetLongValue(), record->GetPolyFaces()[0]->GetLongValue());
  }
  a->DeleteCPolyFaces();
  a->GetCPolyFaces(records);
  EXPECT_EQ(records.GetSize(), 0u);
}

TEST_F(IwPolyIntersectorTest, ApartOrMissingBrepsGiveNoCommonEdges) {
  IwPolyBrep* a = polyBox(m_context, IwPoint3d(0, 0, 0), IwPoint3d(1, 1, 1));
  IwPolyBrep* b = polyBox(m_context, IwPoint3d(3, 0, 0), IwPoint3d(4, 1, 1));
  std::unique_ptr<IwPolyBrep> ownA(a), ownB(b);
  IwPolyIntersector pi(m_context, a, b, 1e-7);
  ASSERT_EQ(pi.IntersectInsertRelate(), IW_SUCCESS);
  IwTA<IwPolyEdge*> ea, eb;
  pi.GetCommonEdges(ea, eb);
  EXPECT_EQ(ea.GetSize(), 0u);
  EXPECT_EQ(a->PolyFaces().GetSize(), 6u);
  EXPECT_EQ(a->PolyEdges().GetSize(), 24u);
  IwPolyIntersector none(m_context, a, nullptr, 1e-7);
  EXPECT_EQ(none.IntersectInsertRelate(), IW_FAILURE);
  EXPECT_EQ(none.Relate(a->PolyFaces()[0], b->PolyFaces()[0]), IW_FAILURE);
  // Faces of the wrong b-rep are refused, nothing deleted.
  IwTA<IwPolyFace*> wrong;
  wrong.Add(a->PolyFaces()[0]);
  wrong.Add(b->PolyFaces()[0]);
  EXPECT_EQ(pi.DeleteFaces(wrong), IW_FAILURE);
  EXPECT_EQ(pi.Relate(b->PolyFaces()[0], a->PolyFaces()[0]), IW_FAILURE);
  EXPECT_EQ(a->PolyFaces().GetSize(), 6u);
  EXPECT_EQ(b->PolyFaces().GetSize(), 6u);
}

// The triangles the intersection hands on (for the rays through untouched regions) are those of
// every face as it was, in face order, whether a face met the other b-rep or not. A face deleted
// before they were asked for keeps its triangles when the intersection had cut it (it met the
// other b-rep) and is left out when it had not (far from the other box).
TEST_F(IwPolyIntersectorTest, TrianglesAreThoseOfEveryFaceBeforeTheCut) {
  enum class Deleted { kNone, kFarFace, kCutFace };
  for (const Deleted deleted : {Deleted::kNone, Deleted::kFarFace, Deleted::kCutFace}) {
    SCOPED_TRACE(static_cast<int>(deleted));
    IwPolyBrep* a = polyBox(m_context, IwPoint3d(0, 0, 0), IwPoint3d(1, 1, 1));
    IwPolyBrep* b = polyBox(m_context, IwPoint3d(0.5, 0.25, 0.3), IwPoint3d(1.5, 1.25, 1.3));
    std::unique_ptr<IwPolyBrep> ownA(a), ownB(b);
    std::vector<IwPolyTri> before[2];
    iwPolyTriangles(*a, before[0]);
    iwPolyTriangles(*b, before[1]);
    // a's face at x = 0 lies far from b; its face at x = 1 crosses b.
    const auto faceAtX = [a](double x) {
      for (IwPolyFace* f : a->PolyFaces()) {
        bool all = true;
        for (const IwPolyEdge* e : f->PolyLoops()[0]->PolyEdges()) all = all && e->GetStartPoint().x() == x;
        if (all) return f;
      }
      return static_cast<IwPolyFace*>(nullptr);
    };
    IwTA<IwPolyFace*> gone;
    if (deleted != Deleted::kNone) gone.Add(faceAtX(deleted == Deleted::kFarFace ? 0.0 : 1.0));
    if (deleted == Deleted::kFarFace)
      before[0].erase(std::remove_if(before[0].begin(), before[0].end(),
                                     [&gone](const IwPolyTri& t) { return t.face == gone[0]; }),
                      before[0].end());
    IwPolyIntersector pi(m_context, a, b, 1e-7);
    ASSERT_EQ(pi.IntersectInsertRelate(), IW_SUCCESS);
    ASSERT_EQ(pi.DeleteFaces(gone), IW_SUCCESS);
    for (int s = 0; s < 2; ++s) {
      const std::vector<IwPolyTri>& after = pi.Triangles(s);
      ASSERT_EQ(after.size(), before[s].size());
      for (size_t t = 0; t < after.size(); ++t) {
        EXPECT_EQ(after[t].face, before[s][t].face);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(after[t].p[k], before[s][t].p[k]);
        EXPECT_EQ(after[t].n, before[s][t].n);
      }
    }
  }
}

TEST_F(IwPolyIntersectorTest, CopiedFacesShareVerticesAndSewTogether) {
  IwPolyBrep* b = polyBox(m_context, IwPoint3d(3, 0, 0), IwPoint3d(4, 1, 1));
  ClassifyingMerge merge(m_context, new (m_context) IwPolyBrep(1e-7), b, 1e-7, 0.35);
  IwTA<IwPolyFace*> region;
  EXPECT_EQ(merge.my_collect_faces(nullptr, region), IW_FAILURE);
  EXPECT_EQ(merge.MakeFace(nullptr, 0), IW_FAILURE);
  // The six sides copied turned over: a closed box facing inwards, on eight vertices.
  IwPolyFace* made = nullptr;
  for (IwPolyFace* f : b->PolyFaces()) ASSERT_EQ(merge.MakeFace(f, 1, &made), IW_SUCCESS);
  IwPolyBrep* a = merge.intersector().GetPrimaryBrep();
  EXPECT_EQ(merge.MakeFace(made, 0), IW_FAILURE);  // a face of the primary b-rep
  EXPECT_EQ(a->PolyVertices().GetSize(), 8u);
  EXPECT_EQ(freeHalfEdges(*a), 0);
  expectSoundRings(*a);
  EXPECT_NEAR(a->GetEnclosedVolume(), -1.0, 1e-12);
  EXPECT_EQ(made->GetLongValue(), 6);
  // The point check a derived merge makes on a face it leaves untouched.
  IwPoint3d point(7, 7, 7);
  const IwPolyEdge* first = made->PolyLoops()[0]->PolyEdges()[0];
  ASSERT_EQ(first->EvaluatePoint(0.45678, point), IW_SUCCESS);
  EXPECT_LT((point - first->EvaluatePoint(0.45678)).Length(), 1e-15);
  EXPECT_EQ(first->EvaluatePoint(std::nan(""), point), IW_FAILURE);
  // A region runs over unmarked edges only; marked faces are not entered again.
  a->NewMark2();
  ASSERT_EQ(merge.my_collect_faces(a->PolyFaces()[0], region), IW_SUCCESS);
  EXPECT_EQ(region.GetSize(), 6u);
  region.RemoveAll();
  ASSERT_EQ(merge.my_collect_faces(a->PolyFaces()[1], region), IW_SUCCESS);
  EXPECT_EQ(region.GetSize(), 0u);
}

TEST_F(IwPolyIntersectorTest, AnEdgeOfThreeFacesIsRefusedBeforeAnythingChanges) {
  // Three triangles on the edge p–q, their first half-edges in one ring.
  IwPolyBrep fan(1e-7);
  IwPolyVertex* p = fan.AddVertex(IwPoint3d(0, 0.5, 0.5), 0);
  IwPolyVertex* q = fan.AddVertex(IwPoint3d(1, 0.5, 0.5), 0);
  for (const IwPoint3d& tip : {IwPoint3d(0.5, 1.5, 0.5), IwPoint3d(0.5, -0.5, 0.5), IwPoint3d(0.5, 0.5, 1.5)})
    polyFaceOf(fan, {p, q, fan.AddVertex(tip, 0)});
  IwPolyBrepData data;
  IwTA<IwObject*> attributes;
  ASSERT_EQ(data.FromPolyBrep(&fan, attributes), IW_SUCCESS);
  data.edgeRadials[0] = 3, data.edgeRadials[3] = 6, data.edgeRadials[6] = 0;
  IwPolyBrep* a = new (m_context) IwPolyBrep(1e-7);
  ASSERT_EQ(a->MakeTopologyFromData(data, attributes), IW_SUCCESS);
  ImprintingMerge merge(m_context, a, polyBox(m_context, IwPoint3d(0.25, 0, 0), IwPoint3d(0.75, 1, 1)), 1e-7, 0.35);
  merge.SetImprinting(1);
  IwPolyBrep* out = nullptr;
  EXPECT_EQ(merge.ManifoldBoolean(1, out), IW_FAILURE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(a->PolyFaces().GetSize(), 3u);
  EXPECT_EQ(a->PolyEdges().GetSize(), 9u);
}

TEST_F(IwPolyIntersectorTest, DeletingFacesFreesTheirNeighboursAndPrunesTheLists) {
  IwPolyBrep* a = polyBox(m_context, IwPoint3d(0, 0, 0), IwPoint3d(1, 1, 1));
  IwPolyBrep* b = polyBox(m_context, IwPoint3d(0.5, 0.25, 0.3), IwPoint3d(1.5, 1.25, 1.3));
  std::unique_ptr<IwPolyBrep> ownA(a), ownB(b);
  IwPolyIntersector pi(m_context, a, b, 1e-7);
  ASSERT_EQ(pi.IntersectInsertRelate(), IW_SUCCESS);
  ASSERT_EQ(pi.Relate(a->PolyFaces()[5], b->PolyFaces()[4]), IW_SUCCESS);
  // Every face of a on the far side x = 1.
  IwTA<IwPolyFace*> side;
  for (IwPolyFace* f : a->PolyFaces())
    if (f->GetLongValue() == 6) side.Add(f);
  ASSERT_GE(side.GetSize(), 2u);
  ASSERT_EQ(pi.DeleteFaces(side), IW_SUCCESS);
  // The square hole's rim: four sides of length 1, cut where b's walls reach them.
  double rim = 0.0;
  for (const IwPolyEdge* e : a->PolyEdges())
    if (e->IsFree()) rim += (e->GetEndPoint() - e->GetStartPoint()).Length();
  EXPECT_NEAR(rim, 4.0, 1e-12);
  expectSoundRings(*a);
  IwTA<IwPolyEdge*> ea, eb;
  IwTA<IwPolyVertex*> va, vb;
  pi.GetCommonEdges(ea, eb);
  pi.GetCommonVertices(va, vb);
  const std::set<const IwPolyEdge*> edges(a->PolyEdges().begin(), a->PolyEdges().end());
  const std::set<const IwPolyVertex*> vertices(a->PolyVertices().begin(), a->PolyVertices().end());
  uint32_t gone = 0;
  for (uint32_t k = 0; k < ea.GetSize(); ++k) {
    EXPECT_TRUE(!ea[k] || edges.count(ea[k]));
    gone += !ea[k];
  }
  EXPECT_GE(gone, 2u);  // the two segments across x = 1
  for (const IwPolyVertex* v : va) EXPECT_TRUE(!v || vertices.count(v));
  IwTA<IwPolyFace*> ra, rb;
  pi.GetRelatedFaces(ra, rb);
  EXPECT_EQ(ra.GetSize(), 0u);
  IwTA<IwCPolyFace*> records;
  a->GetCPolyFaces(records);
  for (const IwCPolyFace* record : records)
    for (const IwPolyFace* piece : record->GetPolyFaces()) EXPECT_NE(piece->GetLongValue(), 6);
}

IwPolyBrep* runClassifying(IwContext& context, IwPolyBrep* a, IwPolyBrep* b, int32_t op, IwStatus& status) {
  ClassifyingMerge merge(context, a, b, 1e-7, 0.3490658503988659);
  IwPolyBrep* out = nullptr;
  status = merge.ManifoldBoolean(op, out);
  return out;
}

TEST_F(IwPolyIntersectorTest, ADerivedMergeClassifiesAtTheCommonEdges) {
  for (const KitBoxPair& c : kitBoxPairs())
    for (int32_t op = 0; op < 3; ++op) {
      IwStatus status = IW_FAILURE;
      std::unique_ptr<IwPolyBrep> out(runClassifying(m_context, polyBox(m_context, IwPoint3d(0, 0, 0), IwPoint3d(1, 1, 1)),
                                                     polyBox(m_context, c.lo, c.hi), op, status));
      ASSERT_EQ(status, IW_SUCCESS) << c.name << " " << op;
      ASSERT_TRUE(out) << c.name << " " << op;
      EXPECT_NEAR(out->GetEnclosedVolume(), c.volume[op], 1e-12) << c.name << " " << op;
      EXPECT_EQ(freeHalfEdges(*out), 0) << c.name << " " << op;
      expectSoundRings(*out);
      IwTA<IwCPolyFace*> records;
      out->GetCPolyFaces(records);
      EXPECT_EQ(records.GetSize(), 0u);
    }
}

// The square [0, n]² of the plane z = 0 as 2n² triangles, face k with user index 1 = k and
// every half-edge with user index 1 = 2, sewn.
IwPolyBrep* triangleGrid(IwContext& context, int n) {
  IwPolyBrep* brep = new (context) IwPolyBrep(0.0001);
  std::vector<IwPolyVertex*> v;
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) v.push_back(brep->AddVertex(IwPoint3d(x, y, 0), 0.0001));
  const auto at = [&](int x, int y) { return v[static_cast<size_t>(y * (n + 1) + x)]; };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      polyFaceOf(*brep, {at(x, y), at(x + 1, y), at(x + 1, y + 1)});
      polyFaceOf(*brep, {at(x, y), at(x + 1, y + 1), at(x, y + 1)});
    }
  for (uint32_t k = 0; k < brep->PolyFaces().GetSize(); ++k) brep->PolyFaces()[k]->SetUserIndex1(k);
  for (IwPolyEdge* e : brep->PolyEdges()) e->SetUserIndex1(2);
  sewPoly(*brep);
  return brep;
}

// A single quad, open.
IwPolyBrep* sheet(IwContext& context, const std::vector<IwPoint3d>& corners) {
  IwPolyBrep* brep = new (context) IwPolyBrep(0.0001);
  std::vector<IwPolyVertex*> v;
  for (const IwPoint3d& p : corners) v.push_back(brep->AddVertex(p, 0.0001));
  polyFaceOf(*brep, v);
  return brep;
}

TEST_F(IwPolyIntersectorTest, ImprintingCutsAnOpenGridAlongASheet) {
  // The vertical sheet through (0.5, 0) and (3.5, 3), beyond the grid on every side.
  ImprintingMerge merge(m_context, triangleGrid(m_context, 3),
                        sheet(m_context, {{-2.5, -3, -1}, {4.5, 4, -1}, {4.5, 4, 1}, {-2.5, -3, 1}}), 0.0001,
                        0.3490658503988659);
  merge.SetImprinting(1);
  merge.SetRemoveCoPlanarEdges(0);
  IwPolyBrep* out = nullptr;
  ASSERT_EQ(merge.ManifoldBoolean(1, out), IW_SUCCESS);
  std::unique_ptr<IwPolyBrep> owner(out);
  ASSERT_TRUE(out);
  // The new edges lie on the line x − y = 0.5 and, half-edge pairs counted once, cover its
  // part over the grid: from (0.5, 0) to (3, 2.5), length 2.5·√2.
  double length = 0.0;
  for (const IwPolyEdge* e : out->PolyEdges()) {
    if (e->GetUserIndex1() == 2) continue;
    for (const IwPoint3d& p : {e->GetStartPoint(), e->GetEndPoint()}) {
      EXPECT_NEAR(p.x() - p.y(), 0.5, 1e-12);
      EXPECT_NEAR(p.z(), 0.0, 1e-12);
    }
    EXPECT_FALSE(e->IsFree());
    length += (e->GetEndPoint() - e->GetStartPoint()).Length();
  }
  EXPECT_NEAR(length, 2 * 2.5 * std::sqrt(2.0), 1e-9);
  // Pieces keep their triangle's index: every index still there, and the grid's area.
  std::set<uint32_t> indices;
  double area = 0.0;
  for (IwPolyFace* f : out->PolyFaces()) {
    indices.insert(f->GetUserIndex1());
    IwVector3d n;
    const IwPolyEdgeList& loop = f->PolyLoops()[0]->PolyEdges();
    for (const IwPolyEdge* e : loop) n += e->GetStartPoint().Cross(e->GetEndPoint());
    area += n.Length() / 2.0;
  }
  EXPECT_EQ(indices.size(), 18u);
  EXPECT_GT(out->PolyFaces().GetSize(), 18u);
  EXPECT_NEAR(area, 9.0, 1e-12);
  expectSoundRings(*out);
  // The grid's rim is still its only free boundary.
  double rim = 0.0;
  for (const IwPolyEdge* e : out->PolyEdges())
    if (e->IsFree()) rim += (e->GetEndPoint() - e->GetStartPoint()).Length();
  EXPECT_NEAR(rim, 12.0, 1e-12);
  // The common edges are the new edges; the sheet, deleted, has no entries, and its segments
  // ended loose inside its face anyway.
  IwTA<IwPolyEdge*> ea, eb;
  merge.getvPI().GetCommonEdges(ea, eb);
  double common = 0.0;
  for (uint32_t k = 0; k < ea.GetSize(); ++k) {
    EXPECT_EQ(eb[k], nullptr);
    if (ea[k]) common += (ea[k]->GetEndPoint() - ea[k]->GetStartPoint()).Length();
  }
  EXPECT_NEAR(common, 2.5 * std::sqrt(2.0), 1e-9);
}

TEST_F(IwPolyIntersectorTest, SectoringAgainstAnOpenSheetIsBehindIt) {
  // The plane z = 0.4 facing up as one quad across the unit cube, and the cube's bottom lying
  // on a second quad facing down (coincident, same direction) or up (coincident, opposite).
  ClassifyingMerge merge(m_context, polyBox(m_context, IwPoint3d(0, 0, 0), IwPoint3d(1, 1, 1)),
                         sheet(m_context, {{-1, -1, 0.4}, {2, -1, 0.4}, {2, 2, 0.4}, {-1, 2, 0.4}}), 1e-7, 0.35);
  IwPolyIntersector& pi = merge.intersector();
  ASSERT_EQ(pi.IntersectInsertRelate(), IW_SUCCESS);
  IwTA<IwPolyEdge*> ea, eb;
  pi.GetCommonEdges(ea, eb);
  ASSERT_EQ(ea.GetSize(), 4u);
  int below = 0, above = 0;
  for (uint32_t k = 0; k < ea.GetSize(); ++k) {
    ASSERT_TRUE(ea[k] && eb[k]);
    IwTA<IwPolyEdge*> radials;
    ea[k]->GetAllRadials(radials);
    ASSERT_EQ(radials.GetSize(), 2u);
    for (IwPolyEdge* r : radials) {
      IwPolyFace* region = nullptr;
      IwPolyFace* coincident = nullptr;
      ASSERT_EQ(merge.my_radial_sectoring(r, eb[k], region, coincident), IW_SUCCESS);
      EXPECT_EQ(coincident, nullptr);
      // The face runs from the edge downwards or upwards: its far corner tells.
      double z = 0.0;
      for (const IwPolyEdge* e : r->GetPolyFace()->PolyLoops()[0]->PolyEdges()) z += e->GetStartPoint().z() - 0.4;
      if (z < 0) {
        EXPECT_NE(region, nullptr);
        ++below;
      } else {
        EXPECT_EQ(region, nullptr);
        ++above;
      }
    }
  }
  EXPECT_EQ(below, 4);
  EXPECT_EQ(above, 4);
  IwPolyFace* region = nullptr;
  IwPolyFace* coincident = nullptr;
  EXPECT_EQ(merge.my_radial_sectoring(ea[0], nullptr, region, coincident), IW_FAILURE);
  EXPECT_EQ(merge.my_radial_sectoring(ea[0], ea[1], region, coincident), IW_FAILURE);  // not the same edge

  for (const double facing : {-1.0, 1.0}) {
    const std::vector<IwPoint3d> down = {{-1, -1, 0}, {-1, 2, 0}, {2, 2, 0}, {2, -1, 0}};
    const std::vector<IwPoint3d> up = {{-1, -1, 0}, {2, -1, 0}, {2, 2, 0}, {-1, 2, 0}};
    ClassifyingMerge floor(m_context, polyBox(m_context, IwPoint3d(0, 0, 0), IwPoint3d(1, 1, 1)),
                           sheet(m_context, facing < 0 ? down : up), 1e-7, 0.35);
    ASSERT_EQ(floor.intersector().IntersectInsertRelate(), IW_SUCCESS);
    floor.intersector().GetCommonEdges(ea, eb);
    ASSERT_EQ(ea.GetSize(), 4u);
    for (uint32_t k = 0; k < ea.GetSize(); ++k) {
      IwTA<IwPolyEdge*> radials;
      ea[k]->GetAllRadials(radials);
      for (IwPolyEdge* r : radials) {
        ASSERT_EQ(floor.my_radial_sectoring(r, eb[k], region, coincident), IW_SUCCESS);
        IwPolyFace* f = r->GetPolyFace();
        if (std::fabs(f->GetNormal(1, 1, nullptr).z()) > 0.5) {
          ASSERT_NE(coincident, nullptr);
          EXPECT_EQ(f->GetNormal(1, 1, nullptr).Dot(coincident->GetNormal(1, 1, nullptr)) < 0, facing > 0);
        } else {
          EXPECT_EQ(coincident, nullptr);
          EXPECT_EQ(region != nullptr, facing < 0);  // above a floor facing down is behind it
        }
      }
    }
  }
}

// The area of the convex polygon clipped by the half-planes left of each side of the convex,
// counter-clockwise polygon clip (Sutherland–Hodgman).
double clippedArea(std::vector<IwPoint3d> polygon, const std::vector<IwPoint3d>& clip) {
  for (size_t k = 0; k < clip.size(); ++k) {
    const IwPoint3d& a = clip[k];
    const IwPoint3d& b = clip[(k + 1) % clip.size()];
    const auto side = [&](const IwPoint3d& p) {
      return (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
    };
    std::vector<IwPoint3d> kept;
    for (size_t m = 0; m < polygon.size(); ++m) {
      const IwPoint3d& p = polygon[m];
      const IwPoint3d& q = polygon[(m + 1) % polygon.size()];
      const double sp = side(p), sq = side(q);
      if (sp >= 0) kept.push_back(p);
      if ((sp > 0 && sq < 0) || (sp < 0 && sq > 0)) kept.push_back(p + (q - p) * (sp / (sp - sq)));
    }
    polygon.swap(kept);
  }
  double area = 0.0;
  for (size_t m = 0; m < polygon.size(); ++m) {
    const IwPoint3d& p = polygon[m];
    const IwPoint3d& q = polygon[(m + 1) % polygon.size()];
    area += p.x() * q.y() - q.x() * p.y();
  }
  return area / 2.0;
}

TEST_F(IwPolyIntersectorTest, TurnedBoxesGiveTheVolumesOfTheirOverlap) {
  // The unit cube against a box of side w × d turned about z by angle, its corner at (x, y),
  // spanning z0…z1: the overlap is the squares' common area times the common height. Tops and
  // bottoms in the cube's planes make coplanar overlaps of turned polygons. The merge and the
  // derived merge on the same operands.
  const struct {
    double w, d, angle, x, y, z0, z1;
  } cases[] = {
      {1.0, 1.0, 0.5235987755982988, 0.5, -0.2, -0.5, 1.5},
      {0.6, 1.4, 0.7853981633974483, 0.5, 0.1, 0.0, 1.0},
      {0.8, 0.8, 0.3, 0.2, 0.3, 0.2, 0.7},
      {2.0, 0.3, 1.2, 0.9, -0.4, 0.0, 0.5},
      {0.5, 0.5, 0.001, 0.3, 0.3, -0.5, 1.0},
  };
  for (const auto& c : cases) {
    const IwVector3d u(std::cos(c.angle), std::sin(c.angle), 0), v(-std::sin(c.angle), std::cos(c.angle), 0);
    const IwPoint3d o(c.x, c.y, 0);
    const std::vector<IwPoint3d> turned = {o, o + u * c.w, o + u * c.w + v * c.d, o + v * c.d};
    const std::vector<IwPoint3d> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const double overlap = clippedArea(turned, square) * (std::min(1.0, c.z1) - std::max(0.0, c.z0));
    const double volumeB = c.w * c.d * (c.z1 - c.z0);
    const double volume[3] = {1.0 + volumeB - overlap, overlap, 1.0 - overlap};
    IwAxis2Placement placement;
    ASSERT_EQ(placement.SetCanonical(IwVector3d(c.x, c.y, c.z0), u, v), IW_SUCCESS);
    for (int32_t op = 0; op < 3; ++op)
      for (int derived = 0; derived < 2; ++derived) {
        IwPolyBrep* b = polyBox(m_context, IwPoint3d(0, 0, 0), IwPoint3d(c.w, c.d, c.z1 - c.z0));
        ASSERT_EQ(b->Transform(placement, nullptr), IW_SUCCESS);
        IwPolyBrep* a = polyBox(m_context, IwPoint3d(0, 0, 0), IwPoint3d(1, 1, 1));
        IwStatus status = IW_FAILURE;
        IwPolyBrep* result = nullptr;
        if (derived) {
          result = runClassifying(m_context, a, b, op, status);
        } else {
          IwPolyMerge merge(m_context, a, b, 1e-7, 0.35);
          status = merge.ManifoldBoolean(op, result);
        }
        std::unique_ptr<IwPolyBrep> out(result);
        ASSERT_EQ(status, IW_SUCCESS) << c.angle << " " << op;
        EXPECT_NEAR(out->GetEnclosedVolume(), volume[op], 1e-9) << c.angle << " " << op << " " << derived;
        EXPECT_EQ(freeHalfEdges(*out), 0) << c.angle << " " << op << " " << derived;
        expectSoundRings(*out);
      }
  }
}

TEST_F(IwPolyIntersectorTest, SlantedBoxesKeepUnionAndIntersectionConsistent) {
  // Boxes turned about slanted axes: the volumes obey V(a ∪ b) + V(a ∩ b) = V(a) + V(b) and
  // V(a − b) = V(a) − V(a ∩ b), and every result is closed.
  const struct {
    IwPoint3d hi;
    IwVector3d origin, x, y;
  } cases[] = {
      {{0.8, 0.7, 0.9}, {0.4, 0.3, 0.2}, {0.6, 0.64, 0.48}, {-0.48, 0.6, 0.64}},
      {{1, 1, 1}, {0.5, 0.5, 0.8}, {0.7071, 0, 0.7071}, {0, 1, 0}},
      {{0.5, 0.5, 2}, {0.3, 0.3, -0.5}, {1, 0.001, 0}, {-0.001, 1, 0.002}},
  };
  for (const auto& c : cases) {
    double volume[3] = {0, 0, 0};
    IwAxis2Placement placement;
    ASSERT_EQ(placement.SetCanonical(c.origin, c.x, c.y), IW_SUCCESS);
    for (int32_t op = 0; op < 3; ++op) {
      IwPolyBrep* b = polyBox(m_context, IwPoint3d(0, 0, 0), c.hi);
      ASSERT_EQ(b->Transform(placement, nullptr), IW_SUCCESS);
      IwPolyMerge merge(m_context, polyBox(m_context, IwPoint3d(0, 0, 0), IwPoint3d(1, 1, 1)), b, 1e-7, 0.35);
      IwPolyBrep* out = nullptr;
      ASSERT_EQ(merge.ManifoldBoolean(op, out), IW_SUCCESS);
      std::unique_ptr<IwPolyBrep> owner(out);
      volume[op] = out->GetEnclosedVolume();
      EXPECT_EQ(freeHalfEdges(*out), 0) << op;
      expectSoundRings(*out);
    }
    const double volumeB = c.hi.x() * c.hi.y() * c.hi.z();
    EXPECT_GT(volume[1], 0.01);
    EXPECT_NEAR(volume[0] + volume[1], 1.0 + volumeB, 1e-9);
    EXPECT_NEAR(volume[2], 1.0 - volume[1], 1e-9);
  }
}

TEST_F(IwPolyIntersectorTest, RegionsTheIntersectionMissesAreClassifiedByARay) {
  // One box strictly inside the other, either way round: nothing meets, each whole surface is
  // inside or outside the other solid.
  const IwPoint3d small[2] = {{0.25, 0.3, 0.35}, {0.75, 0.6, 0.55}};
  const double inner = 0.5 * 0.3 * 0.2;
  for (int smallFirst = 0; smallFirst < 2; ++smallFirst) {
    const double volume[3] = {1.0, inner, smallFirst ? 0.0 : 1.0 - inner};
    for (int32_t op = 0; op < 3; ++op) {
      IwPolyBrep* big = polyBox(m_context, IwPoint3d(0, 0, 0), IwPoint3d(1, 1, 1));
      IwPolyBrep* little = polyBox(m_context, small[0], small[1]);
      IwPolyMerge merge(m_context, smallFirst ? little : big, smallFirst ? big : little, 1e-7, 0.35);
      IwPolyBrep* out = nullptr;
      ASSERT_EQ(merge.ManifoldBoolean(op, out), IW_SUCCESS);
      std::unique_ptr<IwPolyBrep> owner(out);
      EXPECT_NEAR(out->GetEnclosedVolume(), volume[op], 1e-12) << smallFirst << " " << op;
      EXPECT_EQ(freeHalfEdges(*out), 0);
      expectSoundRings(*out);
    }
  }
}

TEST_F(IwPolyIntersectorTest, FacesWithinTheToleranceCountAsShared) {
  // The second box's faces 1e-9 off the cube's planes, within the tolerance 1e-7: the same
  // results as for shared planes, closed.
  const double e = 1e-9;
  const struct {
    const char* name;
    IwPoint3d lo, hi;
    double volume[3];
  } cases[] = {
      {"face", {1 + e, 0, 0}, {2, 1, 1}, {2.0, 0.0, 1.0}},
      {"face and sides", {1 - e, e, -e}, {2, 1 - e, 1 + e}, {2.0, 0.0, 1.0}},
      {"half in five planes", {e, -e, e}, {0.5, 1 + e, 1 - e}, {1.0, 0.5, 0.5}},
  };
  for (const auto& c : cases)
    for (int32_t op = 0; op < 3; ++op) {
      IwPolyMerge merge(m_context, polyBox(m_context, IwPoint3d(0, 0, 0), IwPoint3d(1, 1, 1)),
                        polyBox(m_context, c.lo, c.hi), 1e-7, 0.35);
      IwPolyBrep* out = nullptr;
      ASSERT_EQ(merge.ManifoldBoolean(op, out), IW_SUCCESS) << c.name << " " << op;
      std::unique_ptr<IwPolyBrep> owner(out);
      EXPECT_NEAR(out->GetEnclosedVolume(), c.volume[op], 1e-7) << c.name << " " << op;
      EXPECT_EQ(freeHalfEdges(*out), 0) << c.name << " " << op;
      expectSoundRings(*out);
    }
}

TEST_F(IwPolyIntersectorTest, PiecesOfBoxesSharingAFacePlaceItOnTheOther) {
  // The cube and the box beside it: each is cut into the shared face (on the other, facing the
  // other way) and the rest (outside); the operands stay as they were.
  IwPolyMerge merge(m_context, polyBox(m_context, IwPoint3d(0, 0, 0), IwPoint3d(1, 1, 1)),
                    polyBox(m_context, IwPoint3d(1, 0.25, 0.25), IwPoint3d(2, 0.75, 0.75)), 1e-7, 0.35);
  IwPolyBrep* out = reinterpret_cast<IwPolyBrep*>(this);
  ASSERT_EQ(merge.ManifoldBoolean(5, out), IW_SUCCESS);
  EXPECT_EQ(out, nullptr);
  const double areas[2][2] = {{6.0 - 0.25, 0.25}, {0.25 + 4 * 0.5, 0.25}};
  for (int which = 0; which < 2; ++which) {
    IwTA<IwPolyBrep*> pieces;
    if (which == 0) {
      merge.GetExtractedBrepFaces(pieces);
    } else {
      merge.GetExtractedOtherFaces(pieces);
    }
    ASSERT_EQ(pieces.GetSize(), 2u) << which;
    std::vector<std::unique_ptr<IwPolyBrep>> owners;
    for (uint32_t k = 0; k < 2; ++k) {
      owners.emplace_back(pieces[k]);
      double area = 0.0;
      for (IwPolyFace* f : pieces[k]->PolyFaces()) {
        IwVector3d n;
        for (const IwPolyLoop* loop : f->PolyLoops())
          for (const IwPolyEdge* e : loop->PolyEdges()) n += e->GetStartPoint().Cross(e->GetEndPoint());
        area += n.Length() / 2.0;
      }
      EXPECT_NEAR(area, areas[which][k], 1e-12) << which << " " << k;
      expectSoundRings(*pieces[k]);
    }
  }
}

TEST_F(IwPolyIntersectorTest, CurvesCrossingInsideAFaceAreRefused) {
  // Two upright quads crossing each other through a flat sheet: their lines run across the
  // sheet's face and cross inside it, which no subdivision of it can take.
  IwPolyBrep* a = sheet(m_context, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
  IwPolyBrep* b = new (m_context) IwPolyBrep(0.0001);
  for (const double s : {1.0, -1.0}) {
    // The lines cross at (2, 2.5), on neither diagonal of the sheet nor where the quads'
    // diagonals pass the sheet.
    const IwPoint3d p(-1, s > 0 ? 0 : 5, s > 0 ? -1 : -3), q(5, s > 0 ? 5 : 0, s > 0 ? -1 : -3);
    polyFaceOf(*b, {b->AddVertex(p, 0.0001), b->AddVertex(q, 0.0001), b->AddVertex(q + IwVector3d(0, 0, 4), 0.0001),
                    b->AddVertex(p + IwVector3d(0, 0, 4), 0.0001)});
  }
  std::unique_ptr<IwPolyBrep> ownA(a), ownB(b);
  IwPolyIntersector pi(m_context, a, b, 0.0001);
  EXPECT_EQ(pi.IntersectInsertRelate(), IW_FAILURE);
  EXPECT_EQ(a->PolyFaces().GetSize(), 1u);  // the sheet's face stays whole

  expectSoundRings(*a);
  expectSoundRings(*b);
}

// A UV sphere of radius 1 about centre in brep: rings × 2·rings corners (coordinates rounded
// to floats, as a mesh gives them), fans at the poles, each band's quads as two triangles.
void addPolySphere(IwPolyBrep& brep, int rings, const IwPoint3d& centre) {
  const int sectors = 2 * rings;
  const double pi = 3.14159265358979323846;
  const auto point = [&centre](double x, double y, double z) {
    return IwPoint3d(static_cast<float>(centre.x() + x), static_cast<float>(centre.y() + y),
                     static_cast<float>(centre.z() + z));
  };
  std::vector<IwPolyVertex*> v{brep.AddVertex(point(0, 0, -1), brep.GetTolerance())};
  for (int i = 1; i < rings; ++i)
    for (int j = 0; j < sectors; ++j) {
      const double theta = pi * i / rings - pi / 2, phi = 2 * pi * j / sectors;
      v.push_back(brep.AddVertex(
          point(std::cos(theta) * std::cos(phi), std::cos(theta) * std::sin(phi), std::sin(theta)), brep.GetTolerance()));
    }
  IwPolyVertex* top = brep.AddVertex(point(0, 0, 1), brep.GetTolerance());
  const auto at = [&v, sectors](int ring, int j) { return v[1 + (ring - 1) * sectors + (j + sectors) % sectors]; };
  for (int j = 0; j < sectors; ++j) polyFaceOf(brep, {v[0], at(1, j + 1), at(1, j)});
  for (int i = 1; i + 1 < rings; ++i)
    for (int j = 0; j < sectors; ++j) {
      polyFaceOf(brep, {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
      polyFaceOf(brep, {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
    }
  for (int j = 0; j < sectors; ++j) polyFaceOf(brep, {top, at(rings - 1, j), at(rings - 1, j + 1)});
}

TEST_F(IwPolyIntersectorTest, ResultDoesNotDependOnWhereTheHalfEdgesLie) {
  // The first operand twice, with the same lists: once made where a clean-up freed the slots of
  // a far flat grid's half-edges (the pool hands them out again last freed first, so the
  // sphere's half-edges lie in it against their list order), once as a copy of that (in list
  // order). Unions, intersections and differences with the same second sphere agree point for
  // point.
  constexpr double kTolerance = static_cast<double>(0.0001f);
  const auto reusedSlots = [this] {
    IwPolyBrep* brep = new (m_context) IwPolyBrep(kTolerance);
    constexpr int kGrid = 40;
    std::vector<IwPolyVertex*> grid;
    for (int i = 0; i <= kGrid; ++i)
      for (int j = 0; j <= kGrid; ++j) grid.push_back(brep->AddVertex(IwPoint3d(10.0 + i, j, 0), kTolerance));
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j)
        polyFaceOf(*brep, {grid[i * (kGrid + 1) + j], grid[(i + 1) * (kGrid + 1) + j],
                           grid[(i + 1) * (kGrid + 1) + j + 1], grid[i * (kGrid + 1) + j + 1]});
    sewPoly(*brep);
    int32_t merged = 0;
    brep->CleanupCoPlanarFaces(merged);
    EXPECT_EQ(brep->PolyFaces().GetSize(), 1u);
    addPolySphere(*brep, 27, IwPoint3d(0, 0, 0));
    sewPoly(*brep);
    brep->CleanupCoPlanarFaces(merged);
    return brep;
  };
  IwPolyBrep other(kTolerance);
  addPolySphere(other, 27, IwPoint3d(0.6, 0.13, 0.07));
  sewPoly(other);
  int32_t merged = 0;
  ASSERT_EQ(other.CleanupCoPlanarFaces(merged), IW_SUCCESS);
  for (int32_t op : {0, 1, 2}) {
    std::vector<IwPoint3d> corners[2];
    for (int variant = 0; variant < 2; ++variant) {
      IwPolyBrep* first = reusedSlots();
      if (variant == 1) {
        IwPolyBrep* inListOrder = new (m_context) IwPolyBrep(*first);
        delete first;
        first = inListOrder;
      }
      IwPolyMerge merge(m_context, first, new (m_context) IwPolyBrep(other), kTolerance, 0.3490658503988659);
      IwPolyBrep* out = nullptr;
      ASSERT_EQ(merge.ManifoldBoolean(op, out), IW_SUCCESS) << op;
      std::unique_ptr<IwPolyBrep> owner(out);
      for (const IwPolyFace* f : out->PolyFaces())
        for (const IwPolyLoop* loop : f->PolyLoops())
          for (const IwPolyEdge* e : loop->PolyEdges()) corners[variant].push_back(e->GetStartPoint());
    }
    ASSERT_EQ(corners[0].size(), corners[1].size()) << op;
    size_t differing = 0;
    for (size_t k = 0; k < corners[0].size(); ++k)
      if (corners[0][k].x() != corners[1][k].x() || corners[0][k].y() != corners[1][k].y() ||
          corners[0][k].z() != corners[1][k].z())
        ++differing;
    EXPECT_EQ(differing, 0u) << op;
  }
}

}  // namespace
