/*
 * Checks evaluation, tangents and parameter search on a NURBS volume, which holds a control
 * lattice plus one degree and one knot vector per direction. A builder call fills the volume, then
 * the evaluators read it with parameters from 0 to 1. The tests play these calls against each
 * other: differences of points confirm the tangents, and a point computed from known parameters
 * must lead the search back to them. A volume with disagreeing counts must give default vectors
 * and a failed search.
 */
#include "geometry/Data/Geometry/VxNurbsVolumeData.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using GeometryTests::expectNear;

namespace {

// A box volume of 4 x 5 x 3 points, degrees 3, 2, 2, bent so that it is not affine.
VxNurbsVolumeData bentVolume() {
  VxNurbsVolumeData volume;
  const int degrees[3] = {3, 2, 2}, sizes[3] = {4, 5, 3};
  volume.box2nurbsVolume(Vector3f(0, 0, 0), Vector3f(3, 4, 2), degrees, sizes);
  // The shift depends on x and y alone and stays within 0.2, while lattice points are 1 apart, so
  // the z layers move alike and the volume does not fold. Each point keeps one set of parameters,
  // which the Newton test relies on.
  for (Vector3f& p : volume.m_CVs.m_points) p.z() += 0.2f * std::sin(p.x()) * std::cos(0.5f * p.y());
  return volume;
}

}  // namespace

TEST(VxNurbsVolumeDataTest, TypeDefaultsAndCopies) {
  EXPECT_STREQ(VxNurbsVolumeData::getDataClassType()->getName(), "NurbsVolumeData");
  EXPECT_EQ(VxNurbsVolumeData::getDataClassType()->getParent(), VxNurbsData::getDataClassType());
  VxNurbsVolumeData v;
  EXPECT_EQ(v.m_uDegree + v.m_vDegree + v.m_wDegree, 6);
  EXPECT_EQ(v.m_CVs.m_points.size(), 0);
  EXPECT_EQ(v.m_uKnots.size() + v.m_vKnots.size() + v.m_wKnots.size(), 0);

  const VxNurbsVolumeData bent = bentVolume();
  v.copyData(bent);
  EXPECT_EQ(v.m_CVs.m_nbV, 5);
  EXPECT_EQ(v.computePoint(0.3f, 0.4f, 0.5f), bent.computePoint(0.3f, 0.4f, 0.5f));
  v.clearData();
  EXPECT_EQ(v.m_CVs.m_points.size(), 0);
  EXPECT_EQ(v.m_uDegree, 2);
}

TEST(VxNurbsVolumeDataTest, BoxVolumeLatticeAndKnots) {
  VxNurbsVolumeData volume;
  const int degrees[3] = {2, 1, 3}, sizes[3] = {3, 2, 5};
  volume.box2nurbsVolume(Vector3f(0, 0, 0), Vector3f(2, 4, 8), degrees, sizes);
  // A direction has points + degree + 1 knots, the end values repeated degree + 1 times. For u
  // that is 3 + 2 + 1 = 6 with none inside; for w, 5 + 3 + 1 = 9 leaves one inner knot at 0.5.
  EXPECT_EQ(std::vector<float>(volume.m_uKnots.vbegin(), volume.m_uKnots.vend()), (std::vector<float>{0, 0, 0, 1, 1, 1}));
  EXPECT_EQ(std::vector<float>(volume.m_wKnots.vbegin(), volume.m_wKnots.vend()),
            (std::vector<float>{0, 0, 0, 0, 0.5f, 1, 1, 1, 1}));
  ASSERT_EQ(volume.m_CVs.m_points.size(), 30);
  // The spacing is extent / (size - 1), here 1, 4 and 2, so indices (1, 1, 3) give (1, 4, 6).
  EXPECT_EQ(volume.m_CVs.getPoint(1, 1, 3), Vector3f(1, 4, 6));
  // The corners of a clamped volume are corner lattice points.
  expectNear(volume.computePoint(1, 1, 1), Vector3f(2, 4, 8), 1e-5f);
  expectNear(volume.computePoint(0, 1, 0), Vector3f(0, 4, 0), 1e-5f);
  // A single Bezier span over an evenly spaced box maps parameters linearly.
  VxNurbsVolumeData bezier;
  // Each size is its degree plus one, which leaves no inner knot. The 5 points along w above have
  // one, and there the mapping is not linear.
  const int bezierSizes[3] = {3, 2, 4};
  bezier.box2nurbsVolume(Vector3f(0, 0, 0), Vector3f(2, 4, 6), degrees, bezierSizes);
  expectNear(bezier.computePoint(0.25f, 0.5f, 0.75f), Vector3f(0.5f, 2, 4.5f), 1e-5f);

  VxNurbsVolumeData copied;
  copied.quadWire2nurbsVolume(volume.m_CVs, degrees, sizes);
  EXPECT_EQ(copied.computePoint(0.1f, 0.7f, 0.3f), volume.computePoint(0.1f, 0.7f, 0.3f));
}

TEST(VxNurbsVolumeDataTest, TangentsMatchDifferences) {
  const VxNurbsVolumeData volume = bentVolume();
  // Float rounding of a few 1e-7 in the points grows to about 1e-4 when divided by 2h, so the
  // differences are compared within 1e-2 and a much smaller h would drown in noise.
  const float h = 1e-3f, u = 0.3f, v = 0.55f, w = 0.4f;
  Vector3f out[4];
  volume.computeTan(u, v, w, 15, out);
  expectNear(out[0], volume.computePoint(u, v, w), 1e-6f);
  expectNear(out[1], (volume.computePoint(u + h, v, w) - volume.computePoint(u - h, v, w)) / (2 * h), 1e-2f);
  expectNear(out[2], (volume.computePoint(u, v + h, w) - volume.computePoint(u, v - h, w)) / (2 * h), 1e-2f);
  expectNear(out[3], (volume.computePoint(u, v, w + h) - volume.computePoint(u, v, w - h)) / (2 * h), 1e-2f);
  // The mask has one bit per output: 1 for the point, then 2, 4 and 8 for the u, v and w tangents.
  // Starting from ones shows that outputs not asked for are reset, not left alone.
  Vector3f only[4] = {Vector3f(1, 1, 1), Vector3f(1, 1, 1), Vector3f(1, 1, 1), Vector3f(1, 1, 1)};
  volume.computeTan(u, v, w, 8, only);
  EXPECT_EQ(only[0], Vector3f());
  EXPECT_EQ(only[2], Vector3f());
  expectNear(only[3], out[3], 1e-6f);
}

TEST(VxNurbsVolumeDataTest, NewtonFindsParametersWithinTheKnots) {
  const VxNurbsVolumeData volume = bentVolume();
  const Vector3f target = volume.computePoint(0.62f, 0.2f, 0.81f);
  float u = 0.5f, v = 0.5f, w = 0.5f;
  ASSERT_TRUE(volume.NewtonOnVolumePt(target, u, v, w));
  EXPECT_NEAR(u, 0.62f, 1e-3f);
  EXPECT_NEAR(v, 0.2f, 1e-3f);
  EXPECT_NEAR(w, 0.81f, 1e-3f);

  // A point of the box's corner region: the parameters stay within the knot ranges.
  VxNurbsVolumeData box;
  const int degrees[3] = {2, 2, 2}, sizes[3] = {3, 3, 3};
  box.box2nurbsVolume(Vector3f(0, 0, 0), Vector3f(1, 1, 1), degrees, sizes);
  u = v = w = 0.5f;
  EXPECT_TRUE(box.NewtonOnVolumePt(Vector3f(1, 0, 0.25f), u, v, w));
  for (float t : {u, v, w}) {
    EXPECT_GE(t, 0.0f);
    EXPECT_LE(t, 1.0f);
  }
  // Outside the box: clamped steps, no success.
  u = v = w = 0.5f;
  EXPECT_FALSE(box.NewtonOnVolumePt(Vector3f(3, -2, 0.5f), u, v, w));
  // The parameters are written even on failure. This box is linear, so the target would need u = 3
  // and v = -2, which the clamp turns into exactly 1 and 0.
  EXPECT_EQ(u, 1.0f);
  EXPECT_EQ(v, 0.0f);
}

TEST(VxNurbsVolumeDataTest, FlatLatticeIsSingular) {
  VxNurbsVolumeData flat;
  const int degrees[3] = {1, 1, 1}, sizes[3] = {2, 2, 2};
  // With no extent in z, both w layers coincide and the w tangent is zero, so the Newton system
  // has no unique solution.
  flat.box2nurbsVolume(Vector3f(0, 0, 0), Vector3f(1, 1, 0), degrees, sizes);
  float u = 0.5f, v = 0.5f, w = 0.5f;
  EXPECT_FALSE(flat.NewtonOnVolumePt(Vector3f(0.2f, 0.2f, 1), u, v, w));
}

// Volumes whose counts disagree are refused, never read out of range.
TEST(VxNurbsVolumeDataTest, VolumesWhoseCountsDisagreeAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)(VxNurbsVolumeData&);
  };
  const Case cases[] = {
      {"w knots one short", [](VxNurbsVolumeData& v) { v.m_wKnots.pop_back(); }},
      {"lattice short of its sizes", [](VxNurbsVolumeData& v) { v.m_CVs.m_points.resize(50); }},
      {"sizes larger than the lattice", [](VxNurbsVolumeData& v) { v.m_CVs.m_nbU = 5; }},
      {"degree zero", [](VxNurbsVolumeData& v) { v.m_vDegree = 0; }},
      {"empty", [](VxNurbsVolumeData& v) { v.clearData(); }},
  };
  for (const Case& c : cases) {
    VxNurbsVolumeData v = bentVolume();
    c.spoil(v);
    // resize(50) can keep the storage of all 60 points. Giving up the spare capacity puts a read
    // past the end outside the allocation, where a memory checker can notice it.
    v.m_CVs.m_points.shrink_to_fit();
    EXPECT_EQ(v.computePoint(0.5f, 0.5f, 0.5f), Vector3f()) << c.what;
    Vector3f out[4] = {Vector3f(1, 1, 1), Vector3f(1, 1, 1), Vector3f(1, 1, 1), Vector3f(1, 1, 1)};
    v.computeTan(0.5f, 0.5f, 0.5f, 15, out);
    for (const Vector3f& o : out) EXPECT_EQ(o, Vector3f()) << c.what;
    float a = 0.5f, b = 0.5f, d = 0.5f;
    // The target equals the default vector that computePoint returns for a refused volume, so a
    // search judging by distance alone would report success.
    EXPECT_FALSE(v.NewtonOnVolumePt(Vector3f(), a, b, d)) << c.what;
  }
  const VxNurbsVolumeData good = bentVolume();
  EXPECT_EQ(good.computePoint(1.5f, 0.5f, 0.5f), Vector3f());
  // NaN compares false with every bound, so a check for t < first or t > last would not catch it.
  EXPECT_EQ(good.computePoint(std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.5f), Vector3f());
}
