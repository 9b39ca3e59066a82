#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "core/MatAff4f.h"
#include "core/Matrix4f.h"
#include "kernel/KCamera.h"
#include "kernel/KCameraServer.h"
#include "kernel/KPickableElement.h"
#include "kernel/KPickerObject.h"

namespace {

constexpr int kSize = 200;

// An orthographic camera over a 200 x 200 viewport, ten pixels to the world unit: the world
// point (x, y) of the plane it faces lands on the window point (10x + 100, 10y + 100). Its pick
// ray for a mouse row runs one pixel above the row the picker measures against: the ray maps the
// row through the viewport height, the mouse through the height less one.
class OrthoCamera : public KCamera {
 public:
  OrthoCamera(const Vector3f& position, const Vector3f& direction, const Vector3f& up) {
    setViewportSize(Vector2s(kSize, kSize));
    adjustViewRatio(Vector2s(kSize, kSize));
    setViewMode(KCamera::e_orthographic);
    setOrthoViewSize(10);
    setViewing(position, direction, up);
  }
};

OrthoCamera frontCamera() {
  return OrthoCamera(Vector3f(0, 0, 50), Vector3f(0, 0, -1), Vector3f(0, 1, 0));
}

// Exposes the picker's static helpers.
class TestPicker : public KPickerObject {
 public:
  using KPickerObject::computeClippingBox;
  using KPickerObject::computeEdgeDepth;
  using KPickerObject::computeLoopDepth;
  using KPickerObject::computePointDepth;
  using KPickerObject::computeProjectionMatrix;
  using KPickerObject::computeRadius;
  using KPickerObject::computeXYDist;
  using KPickerObject::computeXYDist2;

  // Picks at window point (wx, wy), wy counted upwards from the bottom row as the picker
  // measures; the mouse row is the flipped one.
  KPickableElement* pickAt(KCamera& camera, int wx, int wy) {
    KPickingContainer result;
    pick(result, wx, kSize - 1 - wy, 0.0f, &camera);
    return result.getPickableElement(0u);
  }
};

// Owns the elements of a test and hands them to a picker in a chosen order.
class Scene {
 public:
  template <class T>
  T* add() {
    m_elements.emplace_back(new T);
    return static_cast<T*>(m_elements.back().get());
  }

 private:
  std::vector<std::unique_ptr<KPickableElement>> m_elements;
};

KPickableVertexElement* vertexAt(Scene& scene, float x, float y) {
  auto* v = scene.add<KPickableVertexElement>();
  v->setVertex(Vector3f(x, y, 0));
  return v;
}

// A square face of half-width h around (x, y) in the plane z = 0.
KPickableFaceElement* squareAt(Scene& scene, float x, float y, float h) {
  auto* f = scene.add<KPickableFaceElement>();
  Vector3f corners[4] = {
      {x - h, y - h, 0}, {x + h, y - h, 0}, {x + h, y + h, 0}, {x - h, y + h, 0}};
  for (Vector3f& c : corners) f->addPoint(c);
  return f;
}

}  // namespace

TEST(KPickerObjectTest, NothingToPickAppendsNothing) {
  OrthoCamera camera = frontCamera();
  Scene scene;
  TestPicker picker;
  KPickingContainer result;
  picker.pick(result, 100, 99, 0, &camera);
  EXPECT_EQ(result.getNumOfPickableElements(), 0u);

  KPickableVertexElement* hidden = vertexAt(scene, 0, 0);
  hidden->setPickableFlag(false);
  picker.getPickingContainer().addPickableElement(nullptr);
  picker.getPickingContainer().addPickableElement(hidden);
  picker.getPickingContainer().addPickableElement(scene.add<KPickableElement>());  // type 0
  picker.pick(result, 100, 99, 0, &camera);
  EXPECT_EQ(result.getNumOfPickableElements(), 0u);
}

TEST(KPickerObjectTest, WinnerIsAppendedBehindExistingEntries) {
  OrthoCamera camera = frontCamera();
  Scene scene;
  KPickableVertexElement* old = vertexAt(scene, 5, 5);
  KPickableVertexElement* v = vertexAt(scene, 0, 0);
  TestPicker picker;
  picker.getPickingContainer().addPickableElement(v);
  KPickingContainer result;
  result.addPickableElement(old);
  picker.pick(result, 100, kSize - 1 - 100, 0, &camera);
  ASSERT_EQ(result.getNumOfPickableElements(), 2u);
  EXPECT_EQ(result.getPickableElement(0u), old);
  EXPECT_EQ(result.getPickableElement(1u), v);
}

TEST(KPickerObjectTest, WithoutAnyCameraNothingHappens) {
  Scene scene;
  TestPicker picker;
  picker.getPickingContainer().addPickableElement(vertexAt(scene, 0, 0));
  KCameraServer::setCurrentCamera(nullptr);
  KPickingContainer result;
  picker.pick(result, 100, 99, 0, nullptr);
  EXPECT_EQ(result.getNumOfPickableElements(), 0u);

  // A null camera means the camera server's.
  OrthoCamera camera = frontCamera();
  KCameraServer::setCurrentCamera(&camera);
  picker.pick(result, 100, 99, 0, nullptr);
  KCameraServer::setCurrentCamera(nullptr);
  EXPECT_EQ(result.getNumOfPickableElements(), 1u);
}

TEST(KPickerObjectTest, WindowRowsAreFlippedAgainstTheViewportHeight) {
  // The top mouse row (y = 0) of a 480-pixel viewport is matched against window row 479.
  OrthoCamera camera = frontCamera();
  camera.setViewportSize(Vector2s(kSize, 480));
  Scene scene;
  KPickableVertexElement* v = vertexAt(scene, 0, 0);
  v->setPickTolerance(0.5f);
  // The world origin lands on window (100, 240); move the vertex to row 479.
  v->setVertex(Vector3f(0, (479.0f - 240.0f) / 24.0f, 0));
  TestPicker picker;
  picker.getPickingContainer().addPickableElement(v);
  for (int mouseY : {0, 1}) {
    KPickingContainer result;
    picker.pick(result, 100, mouseY, 0, &camera);
    EXPECT_EQ(result.getNumOfPickableElements(), mouseY == 0 ? 1u : 0u) << mouseY;
  }
}

TEST(KPickerObjectTest, EqualCandidatesKeepTheEarlierOne) {
  OrthoCamera camera = frontCamera();
  Scene scene;
  KPickableVertexElement* a = vertexAt(scene, 0.3f, 0);
  KPickableVertexElement* b = vertexAt(scene, -0.3f, 0);
  for (bool aFirst : {true, false}) {
    TestPicker picker;
    picker.getPickingContainer().addPickableElement(aFirst ? a : b);
    picker.getPickingContainer().addPickableElement(aFirst ? b : a);
    EXPECT_EQ(picker.pickAt(camera, 100, 100), aFirst ? a : b);
  }
}

TEST(KPickerObjectTest, PriorityRadiusIsABonusOnDistance) {
  // A face under the mouse (0 - 10) beats a vertex 3 pixels away (3 - 10); with a priority
  // radius of 20 the vertex (3 - 20) beats the face. In either container order.
  OrthoCamera camera = frontCamera();
  for (float vertexPriority : {10.0f, 20.0f}) {
    for (bool faceFirst : {true, false}) {
      Scene scene;
      KPickableFaceElement* face = squareAt(scene, 0, 0, 1);
      KPickableVertexElement* vertex = vertexAt(scene, 0.3f, 0);
      vertex->setPriorityRadius(vertexPriority);
      TestPicker picker;
      picker.getPickingContainer().addPickableElement(faceFirst ? face : nullptr);
      picker.getPickingContainer().addPickableElement(vertex);
      if (!faceFirst) picker.getPickingContainer().addPickableElement(face);
      KPickableElement* expected =
          vertexPriority > 10 ? static_cast<KPickableElement*>(vertex) : face;
      EXPECT_EQ(picker.pickAt(camera, 100, 100), expected) << vertexPriority << faceFirst;
    }
  }
}

TEST(KPickerObjectTest, LowerLayerWinsInsideItsEnableRadius) {
  // Layer 0 at 8 pixels beats layer 1 at 2 pixels, whatever the order.
  OrthoCamera camera = frontCamera();
  Scene scene;
  KPickableVertexElement* low = vertexAt(scene, 0.8f, 0);
  KPickableVertexElement* high = vertexAt(scene, -0.2f, 0);
  high->setLayer(1);
  for (bool lowFirst : {true, false}) {
    TestPicker picker;
    picker.getPickingContainer().addPickableElement(lowFirst ? low : high);
    picker.getPickingContainer().addPickableElement(lowFirst ? high : low);
    EXPECT_EQ(picker.pickAt(camera, 100, 100), low) << lowFirst;
  }

  // Exactly at its enable radius an element is still a candidate, but the layer rule needs it
  // strictly inside: layer 0 at 10 pixels loses to layer 1 at 2.
  low->setVertex(Vector3f(1, 0, 0));
  for (bool lowFirst : {true, false}) {
    TestPicker picker;
    picker.getPickingContainer().addPickableElement(lowFirst ? low : high);
    picker.getPickingContainer().addPickableElement(lowFirst ? high : low);
    EXPECT_EQ(picker.pickAt(camera, 100, 100), high) << lowFirst;
  }
  TestPicker alone;
  alone.getPickingContainer().addPickableElement(low);
  EXPECT_EQ(alone.pickAt(camera, 100, 100), low);
  low->setVertex(Vector3f(1.01f, 0, 0));
  EXPECT_EQ(alone.pickAt(camera, 100, 100), nullptr);
}

TEST(KPickerObjectTest, EqualRanksGoToTheNearerDepth) {
  // Two overlapping faces, both under the mouse: the one nearer the eye wins.
  OrthoCamera camera = frontCamera();
  Scene scene;
  KPickableFaceElement* back = squareAt(scene, 0, 0, 1);
  KPickableFaceElement* front = squareAt(scene, 0, 0, 1);
  for (uint32_t k = 0; k < 4; ++k) front->getPoint(k).z() = 5;
  TestPicker picker;
  picker.getPickingContainer().addPickableElement(back);
  picker.getPickingContainer().addPickableElement(front);
  EXPECT_EQ(picker.pickAt(camera, 100, 100), front);
}

TEST(KPickerObjectTest, EdgesMeasureToTheSegment) {
  OrthoCamera camera = frontCamera();
  Scene scene;
  auto* edge = scene.add<KPickableEdgeElement>();
  edge->setStartPoint(Vector3f(-1, 0, 0));
  edge->setEndPoint(Vector3f(1, 0, 0));
  TestPicker picker;
  picker.getPickingContainer().addPickableElement(edge);
  EXPECT_EQ(picker.pickAt(camera, 105, 109), edge);     // 9 pixels above the middle
  EXPECT_EQ(picker.pickAt(camera, 100, 111), nullptr);  // 11 above
  EXPECT_EQ(picker.pickAt(camera, 116, 106), edge);     // 6 right of the end, 6 above: 8.5
  EXPECT_EQ(picker.pickAt(camera, 119, 106), nullptr);  // 9, 6: 10.8

  // Seen end-on an edge projects to a point and is picked by its distance to that point.
  edge->setStartPoint(Vector3f(0, 0, -1));
  edge->setEndPoint(Vector3f(0, 0, 1));
  EXPECT_EQ(picker.pickAt(camera, 106, 106), edge);
  EXPECT_EQ(picker.pickAt(camera, 108, 108), nullptr);
}

TEST(KPickerObjectTest, ElementMatrixPlacesTheElement) {
  OrthoCamera camera = frontCamera();
  Scene scene;
  KPickableVertexElement* v = vertexAt(scene, 0, 0);
  const MatAff4f shift = MatAff4f::translate(Vector3f(5, 0, 0));
  v->setMatrix(&shift);
  TestPicker picker;
  picker.getPickingContainer().addPickableElement(v);
  EXPECT_EQ(picker.pickAt(camera, 100, 100), nullptr);
  EXPECT_EQ(picker.pickAt(camera, 150, 100), v);
}

TEST(KPickerObjectTest, CircleAndHalfCircle) {
  OrthoCamera camera = frontCamera();
  const MatAff4f identity;
  Scene scene;
  auto* circle = scene.add<KPickableCircleElement>();
  circle->setCircle(Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0), 3);
  circle->setMatrix(&identity);
  TestPicker picker;
  picker.getPickingContainer().addPickableElement(circle);

  // The ray at window (130, 100) meets the plane at (3, 0.1): the circle's point in that
  // direction projects about a pixel from the mouse.
  EXPECT_EQ(picker.pickAt(camera, 130, 100), circle);
  EXPECT_NEAR(circle->getPickedAngle(), std::atan2(0.1f, 3.0f), 1e-5);
  // Inside the circle, far from its rim: no pick, though the angle is written.
  EXPECT_EQ(picker.pickAt(camera, 100, 115), nullptr);
  EXPECT_NEAR(circle->getPickedAngle(), std::atan2(1.6f, 0.0f), 1e-5);

  // A half circle facing away from the hit keeps its previous angle.
  auto* half = scene.add<KPickableHalfCircleElement>();
  half->setCircle(Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0), 3);
  half->setMatrix(&identity);
  half->setHalfDirection(Vector3f(1, 0, 0));
  TestPicker halfPicker;
  halfPicker.getPickingContainer().addPickableElement(half);
  EXPECT_EQ(halfPicker.pickAt(camera, 130, 100), half);
  const float angle = half->getPickedAngle();
  EXPECT_EQ(halfPicker.pickAt(camera, 70, 100), nullptr);
  EXPECT_EQ(half->getPickedAngle(), angle);
  // Just past the perpendicular, within the tolerance 0.05, the half still reaches.
  EXPECT_EQ(halfPicker.pickAt(camera, 99, 129), half);
}

namespace {

// A box element of half-width h around the origin, with matrix and inverse when given.
KPickableBBoxElement* boxOf(Scene& scene, float h, const MatAff4f* m = nullptr,
                            const MatAff4f* inverse = nullptr) {
  auto* b = scene.add<KPickableBBoxElement>();
  b->setBBox(BoundingBox(Vector3f(-h, -h, -h), Vector3f(h, h, h)));
  b->setMatrix(m);
  b->setInvMatrix(inverse);
  return b;
}

void expectXYZ(const KPickableBBoxElement& b, int x, int y, int z) {
  int px, py, pz;
  b.getPickedXYZ(px, py, pz);
  EXPECT_EQ(px, x);
  EXPECT_EQ(py, y);
  EXPECT_EQ(pz, z);
}

}  // namespace

TEST(KPickerObjectTest, BoxVertexEdgeAndFace) {
  OrthoCamera camera = frontCamera();
  Scene scene;
  KPickableBBoxElement* box = boxOf(scene, 3);  // window 70..130
  TestPicker picker;
  picker.getPickingContainer().addPickableElement(box);

  // Near the corner (3, 3): vertex 6, the first of the two that project there.
  EXPECT_EQ(picker.pickAt(camera, 131, 131), box);
  EXPECT_EQ(box->getPickedType(), 0);
  EXPECT_TRUE(box->getPickedPoints()[0].equals(Vector3f(3, 3, -3)));
  expectXYZ(*box, 0, 0, 0);  // a vertex pick leaves them

  // Two pixels above the top side, far from its corners: edge 1, the first of the two there.
  EXPECT_EQ(picker.pickAt(camera, 100, 132), box);
  EXPECT_EQ(box->getPickedType(), 1);
  expectXYZ(*box, 0, 1, -1);
  EXPECT_TRUE(box->getPickedPoints()[0].equals(Vector3f(-3, 3, -3)));
  EXPECT_TRUE(box->getPickedPoints()[1].equals(Vector3f(3, 3, -3)));

  // In the middle: the front face, z = 3, beats the edges 30 pixels off.
  EXPECT_EQ(picker.pickAt(camera, 100, 100), box);
  EXPECT_EQ(box->getPickedType(), 2);
  expectXYZ(*box, 0, 0, 1);
  EXPECT_TRUE(box->getPickedPoints()[0].equals(Vector3f(3, -3, 3)));
  EXPECT_TRUE(box->getPickedPoints()[2].equals(Vector3f(-3, 3, 3)));

  // Out of reach of everything: nothing, and the picked type says so.
  EXPECT_EQ(picker.pickAt(camera, 160, 100), nullptr);
  EXPECT_EQ(box->getPickedType(), -1);
}

TEST(KPickerObjectTest, AxisParallelRayBesideABoxPicksNoFace) {
  // In front, top and side views every pick ray runs parallel to four faces of an axis-aligned
  // box. Beside the box it must miss; over it, it enters through the face facing the eye.
  struct View {
    Vector3f position, direction, up;
    int faceX, faceY, faceZ;
  };
  const View views[] = {
      {{0, 0, 50}, {0, 0, -1}, {0, 1, 0}, 0, 0, 1},   // front
      {{0, 50, 0}, {0, -1, 0}, {0, 0, -1}, 0, 1, 0},  // top
      {{50, 0, 0}, {-1, 0, 0}, {0, 1, 0}, 1, 0, 0},   // side
  };
  for (const View& view : views) {
    OrthoCamera camera(view.position, view.direction, view.up);
    Scene scene;
    KPickableBBoxElement* box = boxOf(scene, 1);  // window 90..110
    box->setEnableRadii(0, 0, 0.1f);              // only the faces compete
    TestPicker picker;
    picker.getPickingContainer().addPickableElement(box);

    const int beside[][2] = {{150, 100}, {50, 100}, {100, 150}, {100, 50}, {150, 150}};
    for (const auto& at : beside) {
      EXPECT_EQ(picker.pickAt(camera, at[0], at[1]), nullptr) << at[0] << "," << at[1];
      EXPECT_EQ(box->getPickedType(), -1);
    }
    EXPECT_EQ(picker.pickAt(camera, 100, 100), box);
    EXPECT_EQ(box->getPickedType(), 2);
    expectXYZ(*box, view.faceX, view.faceY, view.faceZ);
  }
}

TEST(KPickerObjectTest, BoxMatrixAndInverse) {
  OrthoCamera camera = frontCamera();
  const MatAff4f m = MatAff4f::translate(Vector3f(5, 0, 0));
  const MatAff4f inverse = MatAff4f::translate(Vector3f(-5, 0, 0));
  Scene scene;
  KPickableBBoxElement* box = boxOf(scene, 1, &m, &inverse);  // window 140..160
  box->setEnableRadii(0, 0, 0.1f);
  TestPicker picker;
  picker.getPickingContainer().addPickableElement(box);
  EXPECT_EQ(picker.pickAt(camera, 100, 100), nullptr);
  EXPECT_EQ(picker.pickAt(camera, 150, 100), box);
  expectXYZ(*box, 0, 0, 1);
}

TEST(KPickerObjectTest, BoxFaceCentreMode) {
  // The face's distance is that of its centre from the pick line, on screen: at the middle of
  // the window the line runs one pixel above the centre.
  OrthoCamera camera = frontCamera();
  Scene scene;
  KPickableBBoxElement* box = boxOf(scene, 3);
  box->setPickFaceCenterMode(true);
  TestPicker picker;
  picker.getPickingContainer().addPickableElement(box);
  EXPECT_EQ(picker.pickAt(camera, 100, 100), nullptr);  // 1 pixel > 0.1
  box->setEnableRadii(15, 10, 1.5f);
  EXPECT_EQ(picker.pickAt(camera, 100, 100), box);
  EXPECT_EQ(box->getPickedType(), 2);
  box->setEnableRadii(15, 10, 5);
  EXPECT_EQ(picker.pickAt(camera, 100, 103), box);      // 4 pixels: within 5
  EXPECT_EQ(picker.pickAt(camera, 100, 105), nullptr);  // 6
}

TEST(KPickerObjectTest, ProjectionMatrixMapsWorldToWindow) {
  OrthoCamera camera = frontCamera();
  Matrix4f p;
  ASSERT_TRUE(TestPicker::computeProjectionMatrix(p, &camera));
  Vector3f q;
  p.multRightVec3f(q, Vector3f(1, 2, 0));
  EXPECT_NEAR(q.x(), 110, 1e-4);
  EXPECT_NEAR(q.y(), 120, 1e-4);
  // The depth is the camera's own, unchanged.
  Vector3f ndc;
  camera.getMatrix().multRightVec3f(ndc, Vector3f(1, 2, 0));
  EXPECT_EQ(q.z(), ndc.z());

  Matrix4f untouched(0);
  EXPECT_FALSE(TestPicker::computeProjectionMatrix(untouched, nullptr));
  EXPECT_EQ(untouched.getValue()[0], 0.0f);
}

TEST(KPickerObjectStaticsTest, DistancesClippingBoxAndRadius) {
  const Vector3f a(3, 4, 9);
  EXPECT_EQ(TestPicker::computeXYDist2(a, Vector3f(0, 0, -5)), 25.0f);
  EXPECT_EQ(TestPicker::computeXYDist(a, Vector3f(0, 0, -5)), 5.0f);
  EXPECT_EQ(TestPicker::computeXYDist2(a, 0, 0), 25.0f);
  EXPECT_EQ(TestPicker::computeXYDist(a, 6, 8), 5.0f);
  EXPECT_EQ(TestPicker::computeXYDist2(a, 3.5f, 4.0f), 0.25f);
  EXPECT_EQ(TestPicker::computeXYDist(a, 3.0f, 4.5f), 0.5f);
  EXPECT_EQ(TestPicker::computeXYDist2(Vector2s(-3, 4), 0, 0), 25.0f);
  EXPECT_EQ(TestPicker::computeXYDist(Vector2s(3, 4), 6, 8), 5.0f);

  BoundingBox box;
  EXPECT_TRUE(TestPicker::computeClippingBox(box, 100, 50, 4));
  EXPECT_TRUE(box.min.equals(Vector3f(96, 46, -1)));
  EXPECT_TRUE(box.max.equals(Vector3f(104, 54, 1)));
  EXPECT_TRUE(TestPicker::computeClippingBox(box, 100, 50, -4));
  EXPECT_EQ(TestPicker::computeRadius(0.5f), 16.0f);
}

TEST(KPickerObjectStaticsTest, PointDepth) {
  BoundingBox box;
  TestPicker::computeClippingBox(box, 0, 0, 1);
  const Vector3f points[] = {{0.5f, -1, 7}, {1.5f, 0, 0.3f}};
  EXPECT_EQ(TestPicker::computePointDepth(0, points, box), 7.0f);  // depth range not tested
  EXPECT_EQ(TestPicker::computePointDepth(1, points, box), 2.0f);
  EXPECT_EQ(TestPicker::computePointDepth(-1, points, box), 2.0f);
  EXPECT_EQ(TestPicker::computePointDepth(0, nullptr, box), 2.0f);
}

TEST(KPickerObjectStaticsTest, EdgeDepth) {
  BoundingBox box;
  TestPicker::computeClippingBox(box, 0, 0, 1);  // x, y in -1..1, depth -1..1
  struct Case {
    Vector3f a, b;
    float lo, hi, mean;
  };
  const Case cases[] = {
      {{0, 0, -0.5f}, {0.5f, 0, 0.5f}, -0.5f, 0.5f, 0},  // wholly inside
      {{-3, 0, -1}, {3, 0, 0.5f}, -0.5f, 0, -0.25f},     // clipped in x
      {{0, -3, 1}, {0, 1, -1}, 0, -1, -0.5f},            // clipped in y: 0..-1
      {{0, 0, -2}, {0, 0, 3}, -1, 1, 0},                 // clipped in depth
      {{2, 0, 0}, {3, 0, 0}, 2, 2, 2},                   // beside
      {{0, 0, 1.5f}, {0, 0, 4}, 2, 2, 2},                // beyond the far bound
      {{-3, 2, 0}, {3, 2, 0}, 2, 2, 2},                  // above
  };
  for (const Case& c : cases) {
    const Vector3f points[2] = {c.a, c.b};
    float lo = 9, hi = 9, mean = 9;
    TestPicker::computeEdgeDepth(0, 1, points, box, lo, hi, mean);
    EXPECT_NEAR(lo, std::min(c.lo, c.hi), 1e-6);
    EXPECT_NEAR(hi, std::max(c.lo, c.hi), 1e-6);
    EXPECT_NEAR(mean, c.mean, 1e-6);
  }
  float lo = 9, hi = 9, mean = 9;
  const Vector3f points[2] = {{0, 0, 0}, {0, 0, 0}};
  TestPicker::computeEdgeDepth(-1, 1, points, box, lo, hi, mean);
  TestPicker::computeEdgeDepth(0, 1, nullptr, box, lo, hi, mean);
  EXPECT_EQ(lo + hi + mean, 27.0f);
}

TEST(KPickerObjectStaticsTest, LoopDepth) {
  BoundingBox box;
  TestPicker::computeClippingBox(box, 0, 0, 1);
  const int loop[4] = {0, 1, 2, 3};
  float lo = 9, hi = 9, mean = 9;

  // A square inside the box, tilted in depth along x.
  const Vector3f inside[4] = {
      {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}};
  TestPicker::computeLoopDepth(4, loop, inside, box, lo, hi, mean);
  EXPECT_EQ(lo, -0.5f);
  EXPECT_EQ(hi, 0.5f);
  EXPECT_EQ(mean, 0.0f);

  // Wider than the box in x: clipped at x = -1 and 1, where the depth is -0.5 and 0.5.
  const Vector3f wide[4] = {{-2, -0.5f, -1}, {2, -0.5f, 1}, {2, 0.5f, 1}, {-2, 0.5f, -1}};
  TestPicker::computeLoopDepth(4, loop, wide, box, lo, hi, mean);
  EXPECT_FLOAT_EQ(lo, -0.5f);
  EXPECT_FLOAT_EQ(hi, 0.5f);
  EXPECT_NEAR(mean, 0.0f, 1e-6);

  // Taller than the box in y: the y pass counts the crossings and the vertices inside.
  const Vector3f tall[3] = {{0, -3, 0.9f}, {0.5f, 3, 0.9f}, {-0.5f, 3, 0.3f}};
  TestPicker::computeLoopDepth(3, loop, tall, box, lo, hi, mean);
  EXPECT_GT(lo, 0.3f);
  EXPECT_LT(lo, 0.9f);
  EXPECT_FLOAT_EQ(hi, 0.9f);

  // Wholly outside: 2, 2, 2; nothing to clip: untouched.
  const Vector3f outside[4] = {{3, 3, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}};
  TestPicker::computeLoopDepth(4, loop, outside, box, lo, hi, mean);
  EXPECT_EQ(lo, 2.0f);
  EXPECT_EQ(hi, 2.0f);
  EXPECT_EQ(mean, 2.0f);
  lo = hi = mean = 9;
  TestPicker::computeLoopDepth(0, loop, outside, box, lo, hi, mean);
  TestPicker::computeLoopDepth(4, nullptr, outside, box, lo, hi, mean);
  TestPicker::computeLoopDepth(4, loop, nullptr, box, lo, hi, mean);
  EXPECT_EQ(lo + hi + mean, 27.0f);
}

TEST(KPickerObjectTest, PerspectiveView) {
  // A perspective camera on the z axis: the origin lands in the middle of the window, and the
  // ray there enters a box around the origin through its face towards the eye.
  KCamera camera;
  camera.setViewportSize(Vector2s(kSize, kSize));
  camera.adjustViewRatio(Vector2s(kSize, kSize));
  camera.setViewing(Vector3f(0, 0, 10), Vector3f(0, 0, -1), Vector3f(0, 1, 0));
  Scene scene;
  KPickableVertexElement* v = vertexAt(scene, 0, 0);
  v->setPickTolerance(1);
  KPickableBBoxElement* box = boxOf(scene, 0.5f);
  box->setEnableRadii(0, 0, 0.1f);
  TestPicker picker;
  picker.getPickingContainer().addPickableElement(v);
  EXPECT_EQ(picker.pickAt(camera, 100, 100), v);
  EXPECT_EQ(picker.pickAt(camera, 100, 102), nullptr);

  TestPicker boxPicker;
  boxPicker.getPickingContainer().addPickableElement(box);
  EXPECT_EQ(boxPicker.pickAt(camera, 100, 100), box);
  expectXYZ(*box, 0, 0, 1);
  EXPECT_EQ(boxPicker.pickAt(camera, 190, 100), nullptr);
}
