#include <gtest/gtest.h>

#include <vector>

#include "geometry/Operation/Boolean/VxBooleanOpsAlgo.h"
#include "geometry/Operation/tests/BooleanTestHelpers.h"
#include "geometry/Operation/tests/TestHelpers.h"

using BooleanTests::meshOf;
using BooleanTests::RecordingResult;
using OperationTests::list;

namespace {

// Part b is one triangle (b, 1, 0), (0, 0, 5), (b, 2, 0): every two parts share their middle
// point, so that cleaning a merged result shows.
void fillParts(VxBooleanBasicParts& parts, std::initializer_list<int> present) {
  for (int b : present) {
    if (b == 4) {
      parts.m_curves = new VxPolylineSetData;
      const Vector3f segment[2] = {Vector3f(0, 0, 0), Vector3f(0, 0, 0)};  // a repeated point stays
      parts.m_curves->addPolyline(segment, 2, false);
      continue;
    }
    const float x = static_cast<float>(b);
    parts.m_faces[b] = new VxFaceSetData(meshOf({{x, 1, 0}, {0, 0, 5}, {x, 2, 0}}, {{{0, 1, 2}}}));
  }
}

// The first slot's point of every face, as a compact picture of which part a face came from and
// which way it runs.
std::vector<Vector3f> partFaceStarts(const VxFaceSetData& mesh) {
  std::vector<Vector3f> starts;
  for (int f = 0; f < mesh.getNumFaces(); ++f) starts.push_back(mesh.m_points[*mesh.getPtrVertices(f, 0)]);
  return starts;
}

}  // namespace

TEST(VxBooleanOpsAlgoPartsTest, CodesAssembleTheirParts) {
  struct Case {
    VxBooleanOpsAlgo::BooleanOpType op;
    std::vector<Vector3f> starts;  // first point of each face
    int points;                    // after cleaning
  };
  // A part's face starts at (b, 1, 0); reversed, at its last slot (b, 2, 0).
  const Case cases[] = {
      {VxBooleanOpsAlgo::V2_SUB_V1, {{3, 1, 0}, {0, 2, 0}}, 5},
      {VxBooleanOpsAlgo::V1_OR_V2, {{1, 1, 0}, {3, 1, 0}}, 5},
      {VxBooleanOpsAlgo::V1_AND_V2, {{0, 1, 0}, {2, 1, 0}}, 5},
      {VxBooleanOpsAlgo::V1_SUB_V2, {{1, 1, 0}, {2, 2, 0}}, 5},
      {VxBooleanOpsAlgo::S1_AND_V2, {{0, 1, 0}}, 3},
      {VxBooleanOpsAlgo::S2_AND_V1, {{2, 1, 0}}, 3},
      {VxBooleanOpsAlgo::S1_SUB_V2, {{1, 1, 0}}, 3},
      {VxBooleanOpsAlgo::S2_SUB_V1, {{3, 1, 0}}, 3},
      // Codes no part makes: one empty mesh.
      {VxBooleanOpsAlgo::SC_IN_TRIM, {}, 0},
      {VxBooleanOpsAlgo::NO_OP, {}, 0},
  };
  for (const Case& c : cases) {
    VxBooleanBasicParts parts;
    fillParts(parts, {0, 1, 2, 3, 4});
    RecordingResult result;
    ASSERT_TRUE(VxBooleanOpsAlgo::concatBasicParts(result, c.op, parts)) << c.op;
    ASSERT_EQ(result.size(), 1) << c.op;
    EXPECT_FALSE(result.m_deliveries[0].firstFlag);
    EXPECT_TRUE(result.m_deliveries[0].secondFlag);
    const VxFaceSetData* mesh = result.as<VxFaceSetData>(0);
    ASSERT_NE(mesh, nullptr) << c.op;
    EXPECT_EQ(partFaceStarts(*mesh), c.starts) << c.op;
    EXPECT_EQ(mesh->m_points.size(), c.points) << c.op;
    // The parts stay as they were.
    EXPECT_EQ(parts.m_faces[0]->m_points[0], Vector3f(0, 1, 0));
    EXPECT_EQ(list(parts.m_faces[0]->m_vertices), (std::vector<int>{0, 1, 2}));
  }
}

TEST(VxBooleanOpsAlgoPartsTest, CurvesAndSeparatePieces) {
  VxBooleanBasicParts parts;
  fillParts(parts, {0, 1, 2, 3, 4});
  RecordingResult curves;
  ASSERT_TRUE(VxBooleanOpsAlgo::concatBasicParts(curves, VxBooleanOpsAlgo::S1_AND_S2, parts));
  ASSERT_EQ(curves.size(), 1);
  ASSERT_NE(curves.as<VxPolylineSetData>(0), nullptr);
  EXPECT_NE(curves.as<VxPolylineSetData>(0), parts.m_curves);
  EXPECT_EQ(curves.as<VxPolylineSetData>(0)->m_points.size(), 2);  // not cleaned

  RecordingResult pieces;
  ASSERT_TRUE(VxBooleanOpsAlgo::concatBasicParts(pieces, VxBooleanOpsAlgo::S1_OR_S2, parts));
  ASSERT_EQ(pieces.size(), 4);
  for (int b = 0; b < 4; ++b) {
    ASSERT_NE(pieces.as<VxFaceSetData>(b), nullptr);
    EXPECT_NE(pieces.as<VxFaceSetData>(b), parts.m_faces[b]);
    EXPECT_EQ(partFaceStarts(*pieces.as<VxFaceSetData>(b)), std::vector<Vector3f>{parts.m_faces[b]->m_points[0]});
  }
}

TEST(VxBooleanOpsAlgoPartsTest, MissingPartsDeliverNothing) {
  struct Case {
    std::vector<int> present;
    VxBooleanOpsAlgo::BooleanOpType op;
    bool answer;
  };
  const Case cases[] = {
      // Parts 0, 1 and 3 without part 2 refuse every code.
      {{0, 1, 3, 4}, VxBooleanOpsAlgo::V1_OR_V2, false},
      {{0, 1, 3, 4}, VxBooleanOpsAlgo::SC_IN_TRIM, false},
      // A part the code reads.
      {{1, 2, 3}, VxBooleanOpsAlgo::V2_SUB_V1, false},
      {{0, 1, 2}, VxBooleanOpsAlgo::V1_OR_V2, false},
      {{0, 1, 2, 3}, VxBooleanOpsAlgo::S1_AND_S2, false},
      {{0, 1, 2}, VxBooleanOpsAlgo::S1_OR_S2, false},
      {{}, VxBooleanOpsAlgo::S1_AND_V2, false},
      // Parts the code does not read may be missing.
      {{0}, VxBooleanOpsAlgo::S1_AND_V2, true},
      {{4}, VxBooleanOpsAlgo::S1_AND_S2, true},
      {{}, VxBooleanOpsAlgo::SC_IN_TRIM, true},
  };
  for (const Case& c : cases) {
    VxBooleanBasicParts parts;
    for (int b : c.present) fillParts(parts, {b});
    RecordingResult result;
    EXPECT_EQ(VxBooleanOpsAlgo::concatBasicParts(result, c.op, parts), c.answer) << c.op;
    EXPECT_EQ(result.size(), c.answer ? 1 : 0) << c.op;
  }
}

TEST(VxBooleanOpsAlgoPartsTest, DeletePartsEmptiesEverySlot) {
  VxBooleanBasicParts parts;
  fillParts(parts, {0, 2, 4});
  EXPECT_TRUE(parts.deleteParts());
  for (const VxFaceSetData* part : parts.m_faces) EXPECT_EQ(part, nullptr);
  EXPECT_EQ(parts.m_curves, nullptr);
  EXPECT_TRUE(parts.deleteParts());
}
