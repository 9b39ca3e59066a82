#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Boolean/VxIwPolyMerge.h"
#include "geometry/Operation/tests/BooleanTestHelpers.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyBrepData.h"

using BooleanTests::boxMesh;

namespace {

IwPolyBrep* polyBoxOf(const Vector3f& lo, const Vector3f& hi) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwPolyBrep* brep = new (context) IwPolyBrep(1e-7);
  EXPECT_EQ(VxSMLibDataConvertor::VxToIw(*brep, boxMesh(lo, hi)), 1000);
  return brep;
}

// Every half-edge has a partner running against it.
bool closedShell(const IwPolyBrep& brep) {
  for (const IwPolyEdge* e : brep.PolyEdges())
    if (e->IsFree() || e->GetRadial()->GetRadial() != e) return false;
  return true;
}

// A merge of the boxes [0, 2]^3 (primary) and [1, 3]^3.
std::unique_ptr<VxIwPolyMerge> overlappingBoxes() {
  return std::make_unique<VxIwPolyMerge>(VxSolidaneGlobals::getIwContext(), polyBoxOf(Vector3f(0, 0, 0), Vector3f(2, 2, 2)),
                                         polyBoxOf(Vector3f(1, 1, 1), Vector3f(3, 3, 3)), 1e-7, 0.3490658503988659);
}

struct MergeReport {
  int32_t code;
  const char* file;
  int32_t line;
};
std::vector<MergeReport> mergeReports;
void keepMergeReport(int32_t code, const char* file, int32_t line, const char*) {
  mergeReports.push_back({code, file, line});
}

// A union the merge refuses: 1001, reported once with the merge's source name and the line,
// nothing handed back.
void expectRefusedAt(VxIwPolyMerge& merge, int32_t line) {
  mergeReports.clear();
  const IwErrorSink previous = iwos_SetErrorSink(keepMergeReport);
  IwPolyBrep* result = nullptr;
  EXPECT_EQ(merge.ManifoldBoolean(0, result), IW_FAILURE);
  iwos_SetErrorSink(previous);
  EXPECT_EQ(result, nullptr);
  ASSERT_EQ(mergeReports.size(), 1u);
  EXPECT_EQ(mergeReports[0].code, 1001);
  EXPECT_STREQ(mergeReports[0].file, "..\\..\\Src\\operation\\VxIwPolyMerge");
  EXPECT_EQ(mergeReports[0].line, line);
}

}  // namespace

TEST(VxIwPolyMergeTest, OverlappingBoxesClassifyAsTheOperationSays) {
  struct Case {
    int32_t type;
    double volume;
  };
  // [0, 2]^3 and [1, 3]^3: union 15, intersection 1, primary minus other 7; the union of the
  // touching parts is the union, every region touching the other.
  const Case cases[] = {{0, 15.0}, {1, 1.0}, {2, 7.0}, {5, 15.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::unique_ptr<VxIwPolyMerge> owned = overlappingBoxes();
    VxIwPolyMerge& merge = *owned;
    IwPolyBrep* result = nullptr;
    ASSERT_EQ(merge.ManifoldBoolean(c.type, result), IW_SUCCESS);
    std::unique_ptr<IwPolyBrep> owner(result);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(merge.getIntersectionSegments().getNumPolylines(), 6);
    EXPECT_TRUE(closedShell(*result));
    EXPECT_NEAR(result->GetEnclosedVolume(), c.volume, 1e-9);
    EXPECT_GT(merge.getKeptPrimaryFaces().getNumFaces() + merge.getRemovedPrimaryFaces().getNumFaces(), 6);
  }
}

TEST(VxIwPolyMergeTest, CoincidentFacesKeepOneOfEachPair) {
  // [0, 2]^3 and [1, 3] x [0, 2] x [0, 2] lie on each other over four faces (same direction)
  // and A's face x = 2 runs through B, B's x = 1 through A.
  struct Case {
    int32_t type;
    double volume;
  };
  const Case cases[] = {{0, 12.0}, {1, 4.0}, {2, 4.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    VxIwPolyMerge merge(VxSolidaneGlobals::getIwContext(), polyBoxOf(Vector3f(0, 0, 0), Vector3f(2, 2, 2)),
                        polyBoxOf(Vector3f(1, 0, 0), Vector3f(3, 2, 2)), 1e-7, 0.3490658503988659);
    IwPolyBrep* result = nullptr;
    ASSERT_EQ(merge.ManifoldBoolean(c.type, result), IW_SUCCESS);
    std::unique_ptr<IwPolyBrep> owner(result);
    EXPECT_TRUE(closedShell(*result));
    EXPECT_NEAR(result->GetEnclosedVolume(), c.volume, 1e-9);
    // Every coincident pair drops the other's face.
    EXPECT_GE(merge.getDroppedOtherFaces().getNumFaces(), 4);
  }
}

TEST(VxIwPolyMergeTest, DisjointBoxesAreClassifiedWhole) {
  struct Case {
    int32_t type;
    int removed, kept, dropped, added;
    uint32_t faces;
  };
  const Case cases[] = {{0, 0, 6, 0, 6, 12}, {1, 6, 0, 6, 0, 0}, {2, 0, 6, 6, 0, 6}, {3, 0, 6, 0, 6, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    VxIwPolyMerge merge(VxSolidaneGlobals::getIwContext(), polyBoxOf(Vector3f(0, 0, 0), Vector3f(1, 1, 1)),
                        polyBoxOf(Vector3f(3, 0, 0), Vector3f(4, 1, 1)), 1e-7, 0.3490658503988659);
    IwPolyBrep* result = nullptr;
    ASSERT_EQ(merge.ManifoldBoolean(c.type, result), IW_SUCCESS);
    std::unique_ptr<IwPolyBrep> owner(result);
    EXPECT_EQ(merge.getIntersectionSegments().getNumPolylines(), 0);
    EXPECT_EQ(merge.getRemovedPrimaryFaces().getNumFaces(), c.removed);
    EXPECT_EQ(merge.getKeptPrimaryFaces().getNumFaces(), c.kept);
    EXPECT_EQ(merge.getDroppedOtherFaces().getNumFaces(), c.dropped);
    EXPECT_EQ(merge.getAddedOtherFaces().getNumFaces(), c.added);
    EXPECT_EQ(result->PolyFaces().GetSize(), c.faces);
  }
}

TEST(VxIwPolyMergeTest, ImprintingCookieCutterAndSplitting) {
  {
    // Imprinting: the primary b-rep carries the cuts, the other is gone, no list is filled.
    const std::unique_ptr<VxIwPolyMerge> owned = overlappingBoxes();
    VxIwPolyMerge& merge = *owned;
    merge.SetImprinting(1);
    IwPolyBrep* result = nullptr;
    ASSERT_EQ(merge.ManifoldBoolean(0, result), IW_SUCCESS);
    std::unique_ptr<IwPolyBrep> owner(result);
    EXPECT_GT(result->PolyFaces().GetSize(), 6u);
    EXPECT_NEAR(result->GetEnclosedVolume(), 8.0, 1e-9);
    EXPECT_EQ(merge.getIntersectionSegments().getNumPolylines(), 0);
    EXPECT_EQ(merge.getKeptPrimaryFaces().getNumFaces(), 0);
  }
  {
    // Cookie cutter: the other's faces are listed but not added.
    const std::unique_ptr<VxIwPolyMerge> owned = overlappingBoxes();
    VxIwPolyMerge& merge = *owned;
    merge.SetCookieCutter(1);
    IwPolyBrep* result = nullptr;
    ASSERT_EQ(merge.ManifoldBoolean(0, result), IW_SUCCESS);
    std::unique_ptr<IwPolyBrep> owner(result);
    EXPECT_GT(merge.getAddedOtherFaces().getNumFaces(), 0);
    EXPECT_EQ(result->PolyFaces().GetSize(), static_cast<uint32_t>(merge.getKeptPrimaryFaces().getNumFaces()));
  }
  for (int32_t type : {-1, 9}) {
    // Split only: nothing removed or added, nothing listed.
    const std::unique_ptr<VxIwPolyMerge> owned = overlappingBoxes();
    VxIwPolyMerge& merge = *owned;
    IwPolyBrep* result = nullptr;
    ASSERT_EQ(merge.ManifoldBoolean(type, result), IW_SUCCESS);
    std::unique_ptr<IwPolyBrep> owner(result);
    EXPECT_NEAR(result->GetEnclosedVolume(), 8.0, 1e-9) << type;
    EXPECT_TRUE(closedShell(*result)) << type;
    for (const VxFaceSetData* set : {&merge.getRemovedPrimaryFaces(), &merge.getKeptPrimaryFaces(),
                                     &merge.getDroppedOtherFaces(), &merge.getAddedOtherFaces()})
      EXPECT_EQ(set->getNumFaces(), 0) << type;
  }
}

TEST(VxIwPolyMergeTest, AnEdgeOfThreeFacesIsRefusedAtTheIntersection) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwPolyBrep fan(1e-7);
  IwPolyVertex* p = fan.AddVertex(IwPoint3d(0, 0.5, 0.5), 0);
  IwPolyVertex* q = fan.AddVertex(IwPoint3d(1, 0.5, 0.5), 0);
  for (const IwPoint3d& tip : {IwPoint3d(0.5, 1.5, 0.5), IwPoint3d(0.5, -0.5, 0.5), IwPoint3d(0.5, 0.5, 1.5)}) {
    IwPolyVertex* t = fan.AddVertex(tip, 0);
    IwPolyFace* face = new IwPolyFace(fan.GetTolerance(), fan);
    IwPolyEdge* edge = nullptr;
    face->StartEdgeLoop();
    face->AddEdge(1e-7, p->GetPoint(), q->GetPoint(), p, q, fan, edge);
    face->AddEdge(1e-7, q->GetPoint(), tip, q, t, fan, edge);
    face->AddEdge(1e-7, tip, p->GetPoint(), t, p, fan, edge);
    face->FinishEdgeLoop(fan);
  }
  IwPolyBrepData data;
  IwTA<IwObject*> attributes;
  ASSERT_EQ(data.FromPolyBrep(&fan, attributes), IW_SUCCESS);
  data.edgeRadials[0] = 3, data.edgeRadials[3] = 6, data.edgeRadials[6] = 0;
  IwPolyBrep* primary = new (context) IwPolyBrep(1e-7);
  ASSERT_EQ(primary->MakeTopologyFromData(data, attributes), IW_SUCCESS);
  VxIwPolyMerge merge(context, primary, polyBoxOf(Vector3f(0.25f, 0, 0), Vector3f(0.75f, 1, 1)), 1e-7, 0.35);
  expectRefusedAt(merge, 52);
  EXPECT_EQ(primary->PolyFaces().GetSize(), 3u);
}

namespace {

// Shows which b-reps the merge still holds.
class HoldingMerge : public VxIwPolyMerge {
public:
  using VxIwPolyMerge::VxIwPolyMerge;
  using IwPolyMerge::GetOtherBrep;
  using IwPolyMerge::GetPrimaryBrep;
};

}  // namespace

TEST(VxIwPolyMergeTest, MergeKeepsEveryFaceAndTypeFourKeepsTheOtherBrep) {
  // [0, 2]^3 and [1, 3]^3 merged: every face of both in the result (16 of volume in all),
  // the other b-rep deleted by type 3 and still held, cut along the intersection, by type 4; the
  // merge frees it with itself.
  for (int32_t type : {3, 4}) {
    SCOPED_TRACE(type);
    HoldingMerge merge(VxSolidaneGlobals::getIwContext(), polyBoxOf(Vector3f(0, 0, 0), Vector3f(2, 2, 2)),
                       polyBoxOf(Vector3f(1, 1, 1), Vector3f(3, 3, 3)), 1e-7, 0.3490658503988659);
    IwPolyBrep* result = nullptr;
    ASSERT_EQ(merge.ManifoldBoolean(type, result), IW_SUCCESS);
    std::unique_ptr<IwPolyBrep> owner(result);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(merge.GetPrimaryBrep(), nullptr);
    EXPECT_EQ(merge.getRemovedPrimaryFaces().getNumFaces(), 0);
    EXPECT_EQ(merge.getDroppedOtherFaces().getNumFaces(), 0);
    const int kept = merge.getKeptPrimaryFaces().getNumFaces(), added = merge.getAddedOtherFaces().getNumFaces();
    EXPECT_GT(kept, 6);
    EXPECT_GT(added, 6);
    EXPECT_EQ(result->PolyFaces().GetSize(), static_cast<uint32_t>(kept + added));
    EXPECT_NEAR(result->GetEnclosedVolume(), 16.0, 1e-9);
    const IwPolyBrep* other = merge.GetOtherBrep();
    if (type == 3) {
      EXPECT_EQ(other, nullptr);
      continue;
    }
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->PolyFaces().GetSize(), static_cast<uint32_t>(added));
    EXPECT_TRUE(closedShell(*other));
    EXPECT_NEAR(other->GetEnclosedVolume(), 8.0, 1e-9);
  }
}

TEST(VxIwPolyMergeTest, AFaceWithoutANormalAtACommonEdgeIsRefusedAtTheSectoring) {
  // [0, 2]^3 with a triangle of no area between its top and its side y = 2 (corners (0, 2, 2),
  // (2, 2, 2) and (1, 2, 2)), and a box whose top lies on that top: the curve runs along the
  // edge the flat triangle shares, and placing the triangle there fails (line 172).
  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwPolyBrep* primary = new (context) IwPolyBrep(1e-7);
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(
                *primary, BooleanTests::meshOf({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 2}, {2, 0, 2},
                                                {2, 2, 2}, {0, 2, 2}, {1, 2, 2}},
                                               {{{0, 3, 2, 1}}, {{4, 5, 6, 7}}, {{0, 1, 5, 4}}, {{1, 2, 6, 5}},
                                                {{2, 3, 7, 8, 6}}, {{3, 0, 4, 7}}, {{7, 6, 8}}})),
            1000);
  HoldingMerge merge(context, primary, polyBoxOf(Vector3f(1, 1, 0.5f), Vector3f(3, 3, 2)), 1e-7, 0.35);
  expectRefusedAt(merge, 172);
  // Both b-reps stay with the merge, which frees them.
  EXPECT_EQ(merge.GetPrimaryBrep(), primary);
  EXPECT_NE(merge.GetOtherBrep(), nullptr);
}
