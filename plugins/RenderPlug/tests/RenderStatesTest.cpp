/*
 * Checks the arithmetic behind light placement, fog distances and the OpenGL version test, all by
 * calling free functions with plain values, so no context is needed. The light functions return
 * position, direction and up vector through reference arguments, and the tests compare these with
 * hand-computed frames.
 */
#include "plugins/RenderPlug/VxRenderStatesOGL.h"

#include "core/MatAff4f.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

void expectNear(const Vector3f& v, float x, float y, float z, float tol = 1e-5f) {
  EXPECT_NEAR(v.x(), x, tol);
  EXPECT_NEAR(v.y(), y, tol);
  EXPECT_NEAR(v.z(), z, tol);
}

// Position is distance * (cos lat * sin lon, sin lat, cos lat * cos lon), and direction points
// back at the centre with length 1. For latitude 30, longitude 0 and distance 2 this gives (0, 1,
// 1.73).
TEST(RenderStatesTest, ASphericalLightLooksAtTheCentreFromItsAngles) {
  Vector3f position, direction, up;
  // Latitude 0, longitude 90 degrees: on the x axis.
  sphericalLightFrame(0.0, 90 * kDeg, 4.0, position, direction, up);
  expectNear(position, 4, 0, 0);
  expectNear(direction, -1, 0, 0);
  expectNear(up, 0, 1, 0);
  // Latitude 30, longitude 0.
  sphericalLightFrame(30 * kDeg, 0.0, 2.0, position, direction, up);
  expectNear(position, 0, 1.0f, 2 * std::cos(30 * kDeg));
  expectNear(up, 0, float(std::cos(30 * kDeg)), -0.5f);
}

TEST(RenderStatesTest, PastThePolesTheLightTakesThePoleValues) {
  struct Case {
    double latitude;
    float y;
  };
  for (const Case& c : {Case{100 * kDeg, 3.0f}, Case{90 * kDeg, 3.0f}, Case{-95 * kDeg, -3.0f}}) {
    Vector3f position, direction, up;
    sphericalLightFrame(c.latitude, 40 * kDeg, 3.0, position, direction, up);
    expectNear(position, 0, c.y, 0);
    // Dividing y by the distance of 3 leaves the unit vector towards the centre.
    expectNear(direction, 0, -c.y / 3, 0);
  }
}

TEST(RenderStatesTest, AZeroDistanceWritesNothingAndPutsATransformedLightOnTheOrigin) {
  // The sevens are markers: any write by the call below would change them.
  Vector3f position(7, 7, 7), direction(7, 7, 7), up(7, 7, 7);
  sphericalLightFrame(0.3, 0.2, 1e-9, position, direction, up);
  expectNear(position, 7, 7, 7);
  MatAff4f toWorld;
  toWorld.setTranslate(Vector3f(1, 2, 3));
  transformedLightFrame(0.3, 0.2, 0.0, toWorld, position, direction, up);
  // With distance 0 the position is the origin moved by toWorld, here (1, 2, 3).
  expectNear(position, 1, 2, 3);
}

TEST(RenderStatesTest, LightsFollowTheCameraWithTheirOffsets) {
  MatAff4f toWorld;
  toWorld.setTranslate(Vector3f(10, 0, 0));
  // Camera at latitude 70: light 0 at 100 degrees lies on the orbit's axis.
  const LightCamera camera{70.0f, 15.0f, 5.0f, toWorld};
  // Light 0 sits 30 degrees above the camera and 20 less in longitude. 70 + 30 = 100 is past the
  // pole, which gives (0, 5, 0) before the shift by 10.
  expectNear(globalLight0Position(camera), 10, 5, 0);
  const LightCamera level{0.0f, 20.0f, 5.0f, toWorld};
  // Light 0 at latitude 30, longitude 0.
  expectNear(globalLight0Position(level), 10, 2.5f, 5 * float(std::cos(30 * kDeg)));
}

TEST(RenderStatesTest, TheFogEndScalesFarAboveOneAndDividesBelow) {
  struct Case {
    float far, level, end;
  };
  // A far value above 1 is multiplied by the level, 10 * 0.5 = 5; from 1 down it is divided, 1 /
  // 0.5 = 2.
  for (const Case& c : {Case{0.5f, 0.5f, 1.0f}, Case{10.0f, 0.5f, 5.0f}, Case{1.0f, 0.5f, 2.0f},
                        Case{200.0f, 2.0f, 400.0f}}) {
    EXPECT_FLOAT_EQ(fogEnd(c.far, c.level), c.end) << c.far << " " << c.level;
  }
  EXPECT_FLOAT_EQ(fogStart(2.0f, 10.0f), 6.0f);
}

TEST(RenderStatesTest, OpenGLVersionsFrom14OnAreAccepted) {
  for (const char* ok : {"1.4", "1.4 Mesa", "1.5.0", "2.1 Mesa 22.3", "4.5 (Compatibility Profile)", "9"})
    EXPECT_TRUE(isOpenGLVersionAtLeast14(ok)) << ok;
  // A bare "9" passes but a bare "1" does not, as major version 1 needs a minor of at least 4.
  // Leading blanks are not skipped.
  for (const char* bad : {"1.3", "1.3.1", "1", "1.", "1.x", "0.9", "", " 2.1", "a"})
    EXPECT_FALSE(isOpenGLVersionAtLeast14(bad)) << bad;
  EXPECT_FALSE(isOpenGLVersionAtLeast14(nullptr));
}

}  // namespace
