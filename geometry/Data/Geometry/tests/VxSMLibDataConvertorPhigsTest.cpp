// Kit faces and b-reps as the PHIGS-style tessellators' records.

#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Tessellation/VxPhigsCrackFreeTess.h"
#include "geometry/Operation/Tessellation/VxPhigsRecords.h"
#include "geometry/Operation/Tessellation/VxTessDriver.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/tests/KitTestShapes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

IwContext& ctx() { return VxSolidaneGlobals::getIwContext(); }

// A driver whose trimming curves get the fixed count 2.
VxTessDriver fixedDriver() {
  VxTessDriver driver;
  // With these settings an edge curve's record carries type 2 and count 2, which the face test
  // reads back.
  driver.m_useCountLaws = 0;
  driver.m_trimApproxType = 2;
  driver.m_fixedCurveCount = 2;
  return driver;
}

// A b-rep of one natural face on the rectangle [0, 2] × [0, 1] (parameters [0, 1]²).
std::unique_ptr<IwBrep> naturalFace() {
  auto brep = std::make_unique<IwBrep>(ctx(), 1e-6);
  IwSurface* s = rectangle(ctx(), 2.0, 1.0);
  IwFace* face = nullptr;
  EXPECT_EQ(brep->CreateFaceFromSurface(s, s->GetNaturalUVDomain(), face), 1000);
  return brep;
}

// Needs a b-rep with at least one face, since the first entry is read without a check.
IwFace* firstFace(const IwBrep& brep) {
  IwTA<IwFace*> faces;
  brep.GetFaces(faces);
  return faces[0];
}

}  // namespace

TEST(VxSMLibDataConvertorPhigsTest, SurfaceFieldsRationalAndNot) {
  for (const bool rational : {true, false}) {
    CanonicalSurface canonical = wavySurface(4, 5, rational);
    std::unique_ptr<IwBSplineSurface> s(makeSurface(ctx(), canonical));
    ASSERT_TRUE(s);
    Pid_nubss_data record{};
    // The surface overload reports success as 1, while the face and b-rep overloads below use
    // 1000. A null record gives 1001.
    ASSERT_EQ(VxSMLibDataConvertor::IwToPhigs(&record, *s), 1);
    EXPECT_EQ(record.uOrder, 4);
    EXPECT_EQ(record.vOrder, 4);
    // The flag reads the other way round from its name: 0 for a rational surface, 1 for a plain
    // one.
    EXPECT_EQ(record.rationality, rational ? 0 : 1);
    EXPECT_EQ(record.uPointCount, 4);
    EXPECT_EQ(record.vPointCount, 5);
    // u runs fastest: kit point (i, j) = i·nV + j lands at i + j·nU.
    const int stride = rational ? 4 : 3;
    // Kit point 2 * 5 + 3 = 13 lands at 2 + 3 * 4 = 14, so it starts at float 56 with weights and
    // 42 without. Rational points are stored already multiplied by their weight, which follows as
    // the fourth float.
    const int i = 2, j = 3;
    const IwVector3d& p = canonical.points[uint32_t(i * 5 + j)];
    const double w = rational ? canonical.weights[uint32_t(i * 5 + j)] : 1.0;
    const float* q = record.points + (i + j * 4) * stride;
    EXPECT_FLOAT_EQ(q[0], float(w * p.x()));
    EXPECT_FLOAT_EQ(q[2], float(w * p.z()));
    if (rational) {
      EXPECT_FLOAT_EQ(q[3], float(w));
    }
    // Expanded knots: clamped ends four times over.
    ASSERT_EQ(record.uKnotCount, 8);
    EXPECT_FLOAT_EQ(record.uKnots[3], 0.0f);
    EXPECT_FLOAT_EQ(record.uKnots[4], 2.0f);
    // Knot counts are points plus order: 4 + 4 = 8 in u and 5 + 4 = 9 in v. The ninth leaves room
    // for one inner knot, entry 4, between the clamped ends.
    ASSERT_EQ(record.vKnotCount, 9);
    EXPECT_FLOAT_EQ(record.vKnots[4], 1.0f);
    EXPECT_TRUE(VxSMLibDataConvertor::freePhigsNubssData(&record));
    EXPECT_EQ(record.points, nullptr);
    EXPECT_EQ(record.uKnotCount, 0);
    // Freeing also resets the record, so a second call finds nothing to release and still returns
    // true.
    EXPECT_TRUE(VxSMLibDataConvertor::freePhigsNubssData(&record));
  }
  std::unique_ptr<IwBSplineSurface> s(rectangle(ctx(), 1, 1));
  EXPECT_EQ(VxSMLibDataConvertor::IwToPhigs(nullptr, *s), 1001);
}

TEST(VxSMLibDataConvertorPhigsTest, FaceLoopsOrientationsAndBridges) {
  const std::unique_ptr<IwBrep> brep = naturalFace();
  const IwFace& face = *firstFace(*brep);
  const VxTessDriver driver = fixedDriver();

  // Natural trimming skipped on request.
  Pid_nubss_data skipped{};
  EXPECT_EQ(VxSMLibDataConvertor::IwToPhigs(&skipped, nullptr, face, driver, true), 1000);
  EXPECT_EQ(skipped.trimming, nullptr);
  VxSMLibDataConvertor::freePhigsNubssData(&skipped);

  Pid_nubss_data plain{};
  QsArray<IwEdge*> edges;
  // The edge list runs parallel to the trimming curves, one entry for each.
  ASSERT_EQ(VxSMLibDataConvertor::IwToPhigs(&plain, &edges, face, driver, false), 1000);
  ASSERT_TRUE(plain.trimming);
  ASSERT_EQ(plain.trimming->loopCount, 1);
  const Ptrim_loop& loop = plain.trimming->loops[0];
  ASSERT_EQ(loop.curveCount, 4);
  ASSERT_EQ(edges.size(), 4);
  // Sides v-min and u-max run with their edges, v-max and u-min against: tmin > tmax there.
  for (int k = 0; k < 4; ++k) {
    const Ptrim_curve& c = loop.curves[k];
    EXPECT_EQ(c.first, 1);
    EXPECT_EQ(c.fourth, 1);
    EXPECT_EQ(c.approxType, 2);
    EXPECT_EQ(c.approxValue.count, 2);
    EXPECT_EQ(c.order, 2);
    EXPECT_EQ(c.rationality, 1);
    // The loop visits v-min, u-max, v-max, u-min, so the curves from index 2 on are the ones run
    // backwards.
    EXPECT_EQ(c.tmin > c.tmax, k >= 2) << k;
  }
  // The reversed copy of the v-max curve starts at (u, v) = (1, 1).
  EXPECT_FLOAT_EQ(loop.curves[2].points[0], 1.0f);
  EXPECT_FLOAT_EQ(loop.curves[2].points[1], 1.0f);
  VxSMLibDataConvertor::freePhigsNubssData(&plain);

  // The crack-free form keeps tmin < tmax and marks the reversed uses.
  VxPhigsCrackFreeTess::Pid_nubss_data pcf{};
  VxPhigsCrackFreeTess::Pbrep pbrep;
  ASSERT_EQ(VxSMLibDataConvertor::IwToPCF(&pcf, &pbrep, face, driver, false), 1000);
  for (int k = 0; k < 4; ++k) {
    const auto& c = pcf.trimming->loops[0].curves[k];
    EXPECT_LT(c.tmin, c.tmax);
    EXPECT_EQ(c.reversed, k >= 2 ? 1 : 0);
  }
  VxSMLibDataConvertor::freePCFNubssData(&pcf);
  EXPECT_EQ(pcf.trimming, nullptr);

  // A UV curve cut short opens a gap before the next edge use: a bridge follows it.
  IwTA<IwLoopuse*> loopuses;
  face.GetUpwardLoopuses(loopuses);
  IwTA<IwEdgeuse*> uses;
  loopuses[0]->GetEdgeuses(uses);
  // The UV curve may belong to this use or to its mate, so the side that owns it is picked before
  // replacing it.
  IwEdgeuse* second = uses[1]->GetOwnUVTrimCurve() ? uses[1] : uses[1]->GetMate();
  const IwExtent1d interval = second->GetEdge()->GetInterval();
  // The new curve stops at (1, 0.5) instead of (1, 1) but keeps the edge's own parameter interval,
  // so the gap is in UV space alone.
  second->SetUVTrimCurve(lineSegment(ctx(), {1, 0, 0}, {1, 0.5, 0}, interval.GetMin(), interval.GetMax()));
  // Cleared so that the five entries counted below come from this call.
  edges.clear();
  ASSERT_EQ(VxSMLibDataConvertor::IwToPhigs(&plain, &edges, face, driver, false), 1000);
  ASSERT_EQ(plain.trimming->loops[0].curveCount, 5);
  ASSERT_EQ(edges.size(), 5);
  // The bridge sits right after the shortened curve at index 1 and belongs to no edge, hence the
  // null entry that keeps the two lists in step.
  EXPECT_EQ(edges[2], nullptr);
  const Ptrim_curve& bridge = plain.trimming->loops[0].curves[2];
  EXPECT_EQ(bridge.order, 2);
  EXPECT_EQ(bridge.approxValue.count, 1);
  // Points are (u, v) pairs, so floats 1 and 3 are the v values of the two ends: the bridge runs
  // from (1, 0.5) to (1, 1).
  EXPECT_FLOAT_EQ(bridge.points[1], 0.5f);
  EXPECT_FLOAT_EQ(bridge.points[3], 1.0f);
  VxSMLibDataConvertor::freePhigsNubssData(&plain);

  ASSERT_EQ(VxSMLibDataConvertor::IwToPCF(&pcf, &pbrep, face, driver, false), 1000);
  // For a single face the record's edge list holds just the bridge, flagged 1, and curve 2 names
  // it by its position 0.
  ASSERT_EQ(pbrep.edges.size(), 1);
  EXPECT_EQ(pbrep.edges[0].flag, 1);
  EXPECT_EQ(pcf.trimming->loops[0].curves[2].edgeIndex, 0);
  VxSMLibDataConvertor::freePCFNubssData(&pcf);
}

TEST(VxSMLibDataConvertorPhigsTest, WholeBrepNamesEdgesByPosition) {
  VxIwBrepData box(1e-6);
  addBoxFaces(ctx(), *box.getIwBrep(), IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
  // Sewing comes first: it joins the faces' sides in pairs, and without it the twelve shared edges
  // expected below would not exist.
  ASSERT_EQ(box.sewFaces(1e-6f), 1000);
  VxPhigsCrackFreeTess::Pbrep record;
  ASSERT_EQ(VxSMLibDataConvertor::IwToPCF(&record, *box.getIwBrep(), fixedDriver(), false), 1000);
  ASSERT_EQ(record.faces.size(), 6);
  ASSERT_EQ(record.edges.size(), 12);
  IwTA<IwEdge*> edges;
  box.getIwBrep()->GetEdges(edges);
  // The conversion writes each edge's position into its second user index, replacing what was
  // there; the trimming curves use the same numbers as edgeIndex.
  for (uint32_t i = 0; i < edges.GetSize(); ++i) EXPECT_EQ(edges[i]->GetUserIndex2(), i);
  // Every edge is named by two trimming curves, one reversed.
  std::vector<int> uses(12, 0), reversed(12, 0);
  for (const auto& face : record.faces) {
    ASSERT_TRUE(face.trimming);
    for (int k = 0; k < face.trimming->loops[0].curveCount; ++k) {
      const auto& c = face.trimming->loops[0].curves[k];
      // A box face has a single loop, so reading loop 0 covers all 6 * 4 = 24 curves, two for each
      // of the 12 edges.
      ++uses[size_t(c.edgeIndex)];
      reversed[size_t(c.edgeIndex)] += c.reversed;
    }
  }
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(uses[size_t(i)], 2) << i;
    EXPECT_EQ(reversed[size_t(i)], 1) << i;
  }
  EXPECT_TRUE(VxSMLibDataConvertor::freePCFBrep(&record));
  EXPECT_TRUE(VxSMLibDataConvertor::freePCFBrep(&record));
  QsArray<IwEdge*> faceEdges;
  // The edges of one face can also be listed without building a record.
  EXPECT_EQ(VxSMLibDataConvertor::IwToPhigsEdges(&faceEdges, *firstFace(*box.getIwBrep()), false), 1000);
  EXPECT_EQ(faceEdges.size(), 4);
}
