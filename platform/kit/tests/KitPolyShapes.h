#pragma once

// Polygonal b-reps and checks shared by the kit's tests.

#include "platform/kit/IwContext.h"
#include "platform/kit/IwPolyBrep.h"

#include <gtest/gtest.h>

#include <vector>

// One face of brep through existing vertices, in the given order, its normal computed.
inline IwPolyFace* polyFaceOf(IwPolyBrep& brep, const std::vector<IwPolyVertex*>& corners) {
  IwPolyFace* face = new IwPolyFace(brep.GetTolerance(), brep);
  IwPolyEdge* edge = nullptr;
  face->StartEdgeLoop();
  for (size_t k = 0; k < corners.size(); ++k) {
    IwPolyVertex* a = corners[k];
    IwPolyVertex* b = corners[(k + 1) % corners.size()];
    face->AddEdge(brep.GetTolerance(), a->GetPoint(), b->GetPoint(), a, b, brep, edge);
  }
  face->FinishEdgeLoop(brep);
  face->GetNormal(1, 1, nullptr);
  return face;
}

inline void sewPoly(IwPolyBrep& brep) {
  int32_t sewn = 0, free = 0;
  brep.Sew(brep.GetTolerance(), 0, 0, 1, sewn, free, 0);
}

// The axis box lo–hi as six outward quads on shared vertices (tolerance 1e-7), sewn; face k
// has long value k + 1.
inline IwPolyBrep* polyBox(IwContext& context, const IwPoint3d& lo, const IwPoint3d& hi) {
  static const int kQuads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  IwPolyBrep* brep = new (context) IwPolyBrep(1e-7);
  std::vector<IwPolyVertex*> v;
  for (int i = 0; i < 8; ++i)
    v.push_back(brep->AddVertex(IwPoint3d(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z()),
                                1e-7));
  for (int k = 0; k < 6; ++k)
    polyFaceOf(*brep, {v[kQuads[k][0]], v[kQuads[k][1]], v[kQuads[k][2]], v[kQuads[k][3]]})->SetLongValue(k + 1);
  sewPoly(*brep);
  return brep;
}

inline int32_t freeHalfEdges(const IwPolyBrep& brep) {
  int32_t n = 0;
  for (const IwPolyEdge* e : brep.PolyEdges()) n += e->IsFree();
  return n;
}

// Every half-edge's partner runs against it and points back at it; loops close on their
// vertices.
inline void expectSoundRings(const IwPolyBrep& brep) {
  for (const IwPolyEdge* e : brep.PolyEdges()) {
    const IwPolyEdge* r = e->GetRadial();
    EXPECT_EQ(e->GetNext()->GetStartVertex(), e->GetEndVertex());
    if (r == e) continue;
    EXPECT_EQ(r->GetRadial(), e);
    EXPECT_EQ(r->GetStartVertex(), e->GetEndVertex());
    EXPECT_EQ(r->GetEndVertex(), e->GetStartVertex());
  }
}

// The unit cube against a second axis box lo–hi: the volumes of union, intersection and
// difference, for boxes crossing it, apart, sharing faces, edges, corners or planes with it.
struct KitBoxPair {
  const char* name;
  IwPoint3d lo, hi;
  double volume[3];
};

inline const std::vector<KitBoxPair>& kitBoxPairs() {
  static const std::vector<KitBoxPair> pairs = {
      {"crossing", {0.5, 0.25, 0.3}, {1.5, 1.25, 1.3}, {2.0 - 0.2625, 0.2625, 1.0 - 0.2625}},
      {"apart", {3, 0, 0}, {4, 1, 1}, {2.0, 0.0, 1.0}},
      {"shared face", {1, 0, 0}, {2, 1, 1}, {2.0, 0.0, 1.0}},
      {"shared edge", {1, 1, 0}, {2, 2, 1}, {2.0, 0.0, 1.0}},
      {"shared corner", {1, 1, 1}, {2, 2, 2}, {2.0, 0.0, 1.0}},
      {"overlap in two planes", {0.5, 0.5, 0}, {1.5, 1.5, 1}, {1.75, 0.25, 0.75}},
      {"overlap in three planes", {0.5, 0, 0}, {1.5, 1, 1}, {1.5, 0.5, 0.5}},
      {"inside on the floor", {0.25, 0.25, 0}, {0.75, 0.75, 0.5}, {1.0, 0.125, 0.875}},
      {"identical", {0, 0, 0}, {1, 1, 1}, {1.0, 1.0, 0.0}},
      {"half in five planes", {0, 0, 0}, {0.5, 1, 1}, {1.0, 0.5, 0.5}},
      {"through the middle", {0.25, 0.25, -1}, {0.75, 0.75, 2}, {1.0 + 0.5, 0.25, 0.75}},
  };
  return pairs;
}
