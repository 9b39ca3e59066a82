// A kit b-rep as plain records and built again from them.

#include "geometry/Data/Geometry/VxIwBrepRecords.h"

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/tests/TrimmedPairBrep.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/tests/KitTestShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

IwContext& recordsKit() { return VxSolidaneGlobals::getIwContext(); }

// Where each edge use sits: face, loop, position in face use 0's loop use, side (0 face use 0).
using RecordsUsePlace = std::array<uint32_t, 4>;

// Every edge use's place with the place of its radial (all ones for none), in face order.
std::vector<std::pair<RecordsUsePlace, RecordsUsePlace>> recordsRadials(const IwBrep& brep) {
  std::map<const IwEdgeuse*, RecordsUsePlace> places;
  IwTA<IwFace*> faces;
  brep.GetFaces(faces);
  std::vector<const IwEdgeuse*> order;
  for (uint32_t f = 0; f < faces.GetSize(); ++f) {
    IwTA<IwLoop*> loops;
    faces[f]->GetLoops(loops);
    for (uint32_t l = 0; l < loops.GetSize(); ++l) {
      IwTA<IwEdgeuse*> uses;
      loops[l]->GetLoopuse(0)->GetEdgeuses(uses);
      for (uint32_t k = 0; k < uses.GetSize(); ++k) {
        places[uses[k]] = {f, l, k, 0};
        places[uses[k]->GetMate()] = {f, l, k, 1};
        order.push_back(uses[k]);
        order.push_back(uses[k]->GetMate());
      }
    }
  }
  std::vector<std::pair<RecordsUsePlace, RecordsUsePlace>> out;
  const RecordsUsePlace none = {~0u, ~0u, ~0u, ~0u};
  for (const IwEdgeuse* use : order)
    out.push_back({places[use], use->GetRadial() ? places[use->GetRadial()] : none});
  return out;
}

VxIwBrepData recordsBox() {
  VxIwBrepData record(1e-6);
  addBoxFaces(recordsKit(), *record.getIwBrep(), IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
  EXPECT_EQ(record.sewFaces(1e-6f), 1000);
  return record;
}

VxIwBrepData recordsSphere() {
  VxIwBrepData record(1e-6);
  IwSurface* s = unitSphere(recordsKit());
  IwFace* face = nullptr;
  EXPECT_EQ(record.getIwBrep()->CreateFaceFromSurface(s, s->GetNaturalUVDomain(), face), IW_SUCCESS);
  return record;
}

VxIwBrepData recordsTrimmedPair() { return trimmedPairBrep(); }

}  // namespace

// Built from its records, a b-rep gives the same records again (geometry bit for bit, trims,
// tolerances, user slots) and the same topology: uses, mates and radials in the same places.
TEST(VxIwBrepRecordsTest, BuiltRecordsGiveTheSameBrep) {
  const struct {
    const char* name;
    std::function<VxIwBrepData()> make;
    int faces;
  } cases[] = {{"sewn box", recordsBox, 6}, {"sphere with seam and poles", recordsSphere, 1}, {"trimmed pair", recordsTrimmedPair, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VxIwBrepData original = c.make();
    ASSERT_EQ(original.getNumFaces(), c.faces);
    IwTA<IwVertex*> vertices;
    original.getIwBrep()->GetVertices(vertices);
    vertices[0]->SetUserIndex1(7);
    vertices[vertices.GetSize() - 1]->SetUserIndex2(0xFFFFFFFFu);
    IwTA<IwEdge*> edges;
    original.getIwBrep()->GetEdges(edges);
    edges[1]->SetUserIndex2(42);
    edges[0]->SetTolerance(0.25);
    IwTA<IwFace*> faces;
    original.getIwBrep()->GetFaces(faces);
    faces[0]->SetUserIndex1(3);

    VxIwBrepRecords records;
    std::string why;
    ASSERT_TRUE(records.read(*original.getIwBrep(), why)) << why;
    VxIwBrepData built;
    ASSERT_TRUE(records.build(built));
    VxIwBrepRecords again;
    ASSERT_TRUE(again.read(*built.getIwBrep(), why)) << why;
    EXPECT_TRUE(again == records);
    EXPECT_EQ(built.getIwBrep()->ValidatePointers(), IW_SUCCESS);
    EXPECT_EQ(recordsRadials(*built.getIwBrep()), recordsRadials(*original.getIwBrep()));
    EXPECT_EQ(built.getIwBrep()->IsManifoldSolid(), original.getIwBrep()->IsManifoldSolid());
    EXPECT_EQ(built.getIwBrep()->GetTolerance(), original.getIwBrep()->GetTolerance());
  }
  // What the cases hold: a closed solid, a seam and degenerate edges, a hole.
  VxIwBrepRecords box, round, pair;
  std::string why;
  ASSERT_TRUE(box.read(*recordsBox().getIwBrep(), why));
  ASSERT_TRUE(round.read(*recordsSphere().getIwBrep(), why));
  ASSERT_TRUE(pair.read(*recordsTrimmedPair().getIwBrep(), why));
  EXPECT_EQ(box.edges.size(), 12u);
  EXPECT_TRUE(std::any_of(round.edges.begin(), round.edges.end(), [](const auto& e) { return e.degenerate; }));
  EXPECT_EQ(pair.faces[0].loops.size(), 2u);
  EXPECT_FALSE(round.faces[0].surface.weights.empty());
}

// Records the kit or the topology cannot take build nothing, and the record keeps its b-rep.
TEST(VxIwBrepRecordsTest, RefusedRecordsLeaveTheTargetAlone) {
  VxIwBrepRecords good;
  std::string why;
  ASSERT_TRUE(good.read(*recordsTrimmedPair().getIwBrep(), why));
  using Edit = std::function<void(VxIwBrepRecords&)>;
  const struct {
    const char* name;
    Edit edit;
  } cases[] = {
      {"edge index past the list", [](VxIwBrepRecords& r) { r.faces[0].loops[0].uses[0].edge = uint32_t(r.edges.size()); }},
      {"vertex index past the list", [](VxIwBrepRecords& r) { r.edges[0].end = uint32_t(r.vertices.size()); }},
      {"undetermined orientation", [](VxIwBrepRecords& r) { r.faces[1].loops[0].uses[1].orientation = 0; }},
      {"empty loop", [](VxIwBrepRecords& r) { r.faces[0].loops[1].uses.clear(); }},
      {"falling knots", [](VxIwBrepRecords& r) { std::swap(r.edges[0].curve.knots.front(), r.edges[0].curve.knots.back()); }},
      {"degree past the points", [](VxIwBrepRecords& r) { r.faces[0].surface.degreeU = 40; }},
      {"non-positive weight", [](VxIwBrepRecords& r) {
         auto& s = r.faces[1].surface;
         s.weights.assign(s.points.size() / 3, 1.0);
         s.weights[0] = 0.0;
       }},
      {"points short of the knots", [](VxIwBrepRecords& r) { r.faces[1].surface.points.resize(3); }},
      {"trimming curve of no degree", [](VxIwBrepRecords& r) { r.trimCurves[size_t(r.faces[0].loops[0].uses[0].uv)].degree = 0; }},
      {"trimming curve past the list", [](VxIwBrepRecords& r) { r.faces[1].loops[0].uses[2].mateUV = int32_t(r.trimCurves.size()); }},
      {"trimming curve index below -1", [](VxIwBrepRecords& r) { r.faces[1].loops[0].uses[2].uv = -2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VxIwBrepRecords bad = good;
    c.edit(bad);
    VxIwBrepData target(0.5);
    const IwBrep* before = target.getIwBrep();
    EXPECT_FALSE(bad.build(target));
    EXPECT_EQ(target.getIwBrep(), before);
    EXPECT_EQ(target.getNumFaces(), 0);
  }
}

// A face on a surface of another kind cannot be recorded: the reason is given.
TEST(VxIwBrepRecordsTest, OnlyBSplineGeometryIsRecorded) {
  VxIwBrepData record(1e-6);
  IwBrep& brep = *record.getIwBrep();
  IwVertex* v = brep.AddVertex(IwPoint3d(0, 0, 0), 1e-6);
  // A degenerate edge without a curve is fine; a face without a surface is not.
  brep.AddEdge(nullptr, IwExtent1d(0, 1), v, v, 1e-6, true);
  VxIwBrepRecords records;
  std::string why;
  EXPECT_TRUE(records.read(brep, why));
  EXPECT_FALSE(records.edges[0].hasCurve);
  brep.AddFace(nullptr, IwExtent2d(IwExtent1d(0, 1), IwExtent1d(0, 1)), 1e-6, false);
  EXPECT_FALSE(records.read(brep, why));
  EXPECT_NE(why.find("B-spline surface"), std::string::npos);
}
