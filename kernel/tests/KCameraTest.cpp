/*
 * Checks a camera's defaults, change events, cached matrices, projections, picking, facing and
 * culling, then the server that relays the current camera's events. The fixture supplies a camera
 * with a fixed view and a recorder that logs events in order. A setter that really changes
 * something raises a viewing or projection event followed by a matrix event; editions merge these
 * until the outermost one closes. Many expected numbers follow from the default window: near 0.9
 * and half-height 0.158694.
 */
#include "kernel/KCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/KCameraServer.h"

namespace {

// Records the types and sources of the camera events it hears.
class CameraModifRecorder : public KCameraModifListener {
public:
  // Types are kept as plain ints so that a whole event sequence can be compared with a literal
  // vector.
  void onCameraModif(KCameraModifEvent& event) override {
    types.push_back(static_cast<int>(event.getCameraModifEventType()));
    sources.push_back(event.getEventSource());
  }
  std::vector<int> types;
  std::vector<KEventSource*> sources;
};

constexpr int kViewing = 0, kProjection = 1, kMatrix = 3, kCurrentChanged = 4;

// A camera at the origin looking along -z with +y up.
class CameraTest : public ::testing::Test {
protected:
  void SetUp() override {
    camera.setViewing(Vector3f(0, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0));
    // Registered only after the view is set, so the events of the setup itself are not recorded.
    camera.addCameraModifListener(&recorder);
  }
  // The recorder is declared after the camera and so destroyed first; unregistering here keeps the
  // camera from holding a dangling pointer.
  void TearDown() override { camera.removeCameraModifListener(&recorder); }

  KCamera camera;
  CameraModifRecorder recorder;
};

}  // namespace

TEST_F(CameraTest, NewCameraDefaults) {
  const KCamera fresh;
  EXPECT_FLOAT_EQ(fresh.getNear(), 0.9f);
  EXPECT_FLOAT_EQ(fresh.getFar(), 5000.0f);
  // Half-height is near × tan(fov / 2): 0.9 × tan(10°) = 0.158694, which is why the field of view
  // below reads 20 degrees.
  EXPECT_NEAR(fresh.getTop(), 0.158694f, 1e-6f);
  EXPECT_FLOAT_EQ(fresh.getBottom(), -fresh.getTop());
  EXPECT_FLOAT_EQ(fresh.getLeft(), fresh.getBottom());
  EXPECT_FLOAT_EQ(fresh.getRight(), fresh.getTop());
  EXPECT_FLOAT_EQ(fresh.getOrthoViewSize(), 10.0f);
  EXPECT_EQ(fresh.getViewMode(), KCamera::e_perspective);
  EXPECT_NEAR(fresh.getCameraFov(), 20.0f, 1e-4f);
  EXPECT_EQ(fresh.getViewpoint(), KCamera::e_perspectiveView);
  EXPECT_FLOAT_EQ(fresh.getRatio(), 1.0f);
  EXPECT_EQ(fresh.getGLDriver(), nullptr);
}

TEST_F(CameraTest, SetPositionFiresViewingThenMatrixOnlyOnChange) {
  camera.setPosition(Vector3f(0, 0, 0));
  EXPECT_TRUE(recorder.types.empty());
  camera.setPosition(Vector3f(1, 0, 0));
  EXPECT_EQ(recorder.types, (std::vector<int>{kViewing, kMatrix}));
  EXPECT_EQ(recorder.sources[0], static_cast<KEventSource*>(&camera));
}

TEST_F(CameraTest, SetViewportSizeFiresFourEvents) {
  camera.setViewportSize(Vector2s(640, 480));
  EXPECT_EQ(recorder.types, (std::vector<int>{kViewing, kMatrix, kProjection, kMatrix}));
  // The ratio does not follow the viewport by itself.
  EXPECT_FLOAT_EQ(camera.getRatio(), 1.0f);
}

TEST_F(CameraTest, EditionCoalescesEventsInOrder) {
  camera.startEdition();
  camera.startEdition();
  camera.setFar(100.0f);
  camera.setPosition(Vector3f(0, 0, 5));
  camera.setNear(2.0f);
  camera.endEdition();
  EXPECT_TRUE(recorder.types.empty());
  camera.endEdition();
  // The kinds come out in the order first raised: far raises projection, position raises viewing,
  // and near adds nothing new. One matrix event closes the batch instead of one per setter.
  EXPECT_EQ(recorder.types, (std::vector<int>{kProjection, kViewing, kMatrix}));
}

TEST_F(CameraTest, NearAndFarRaiseProjectionEvents) {
  camera.setNear(2.0f);
  camera.setFar(200.0f);
  EXPECT_EQ(recorder.types, (std::vector<int>{kProjection, kMatrix, kProjection, kMatrix}));
  recorder.types.clear();
  camera.setFar(200.0f);
  EXPECT_TRUE(recorder.types.empty());
}

TEST_F(CameraTest, ChangesWhileRenderingReachNoListener) {
  camera.startRendering();
  camera.setPosition(Vector3f(3, 0, 0));
  camera.endRendering();
  EXPECT_TRUE(recorder.types.empty());
  // The events are suppressed but the move itself is not: the eye at x = 3 gives a translation of
  // -3, stored at index 12 of the column-major matrix.
  EXPECT_FLOAT_EQ(camera.getViewingMatrix().getValue()[12], -3.0f);
}

TEST_F(CameraTest, FieldOfView) {
  // A zero angle is replaced by 90 degrees: top becomes equal to near, and 2 × atan(1) = 90°.
  camera.setCameraFov(0.0f);
  EXPECT_FLOAT_EQ(camera.getTop(), camera.getNear());
  EXPECT_FLOAT_EQ(camera.getRatio(), 1.0f);
  EXPECT_NEAR(camera.getCameraFov(), 90.0f, 1e-4f);
  camera.resetCameraFov();
  EXPECT_NEAR(camera.getCameraFov(), 20.0f, 1e-4f);

  // The width follows the height.
  camera.setRatio(2.0f);
  camera.setCameraFov(40.0f);
  EXPECT_NEAR(camera.getRatio(), 2.0f, 1e-6f);
  EXPECT_NEAR(camera.getCameraFov(), 40.0f, 1e-4f);

  camera.setViewMode(KCamera::e_orthographic);
  const float top = camera.getTop();
  recorder.types.clear();
  camera.setCameraFov(60.0f);
  EXPECT_TRUE(recorder.types.empty());
  EXPECT_EQ(camera.getTop(), top);
}

TEST_F(CameraTest, OrthographicProjectionIgnoresWindow) {
  camera.setViewMode(KCamera::e_orthographic);
  camera.setRatio(2.0f);
  camera.setLeft(-7.0f);
  const float* m = camera.getProjectionMatrix().getValue();
  // The scales come from the view size of 10 and the ratio of 2: 1 / (10 × 2) = 0.05 across and 1
  // / 10 = 0.1 up. If the window were used, the shifted left edge would make element 12 non-zero.
  EXPECT_FLOAT_EQ(m[0], 0.05f);
  EXPECT_FLOAT_EQ(m[5], 0.1f);
  EXPECT_FLOAT_EQ(m[12], 0.0f);
  EXPECT_FLOAT_EQ(m[15], 1.0f);
  EXPECT_FLOAT_EQ(camera.getOrthoScaleFactor(), 20.0f);
}

TEST_F(CameraTest, MatricesAreCachedUntilModified) {
  const Matrix4f& cache = camera.getMatrix();
  const float before = cache.getValue()[14];
  camera.setPosition(Vector3f(0, 0, 10));
  // The eye moved 10 back: the same cache is recomputed on the next get.
  const float p10 = camera.getProjectionMatrix().getValue()[10];
  EXPECT_EQ(&camera.getMatrix(), &cache);
  // Element 14 of projection × viewing is p10 × viewing[14] + p14. The move takes viewing[14] from
  // 0 to -10, hence the drop of 10 × p10. The get just above refreshes the cache and has to come
  // first.
  EXPECT_FLOAT_EQ(cache.getValue()[14], before - 10.0f * p10);
  const Matrix4f product = camera.getProjectionMatrix() * camera.getViewingMatrix();
  EXPECT_TRUE(product.equals(camera.getMatrix(), 1e-5f));
  const Matrix4f identity = camera.getMatrix() * camera.getInverseMatrix();
  EXPECT_TRUE(identity.equals(Matrix4f(), 1e-4f));
}

TEST_F(CameraTest, ViewingMatrixAndAxes) {
  camera.setViewing(Vector3f(1, 2, 3), Vector3f(0, 0, -1), Vector3f(0, 1, 0));
  const Vector3f eye = camera.getViewingMatrix() * Vector3f(1, 2, 3);
  EXPECT_TRUE(eye.equalsEps(Vector3f(0, 0, 0), 1e-6f));
  camera.setViewing(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0));
  Vector3f x, y, z;
  camera.getCameraXYZAxis(x, y, z);
  // Looking along +x: world X is the eye's -z, world Z the eye's +x.
  EXPECT_TRUE(x.equalsEps(Vector3f(0, 0, -1), 1e-6f));
  EXPECT_TRUE(y.equalsEps(Vector3f(0, 1, 0), 1e-6f));
  EXPECT_TRUE(z.equalsEps(Vector3f(1, 0, 0), 1e-6f));
  float viewing[16], projection[16];
  camera.getCameraMatrices(viewing, nullptr);
  camera.getCameraMatrices(nullptr, projection);
  EXPECT_EQ(viewing[8], 1.0f);
  EXPECT_EQ(projection[11], -1.0f);
}

TEST_F(CameraTest, WindowConversions) {
  const Vector2s viewport(200, 100);
  Vector2s pixel;
  const float topLeft[2] = {-1, 1}, bottomRight[2] = {1, -1}, centre[2] = {0, 0};
  // Window y runs downwards while normalized y runs upwards, so (-1, 1) is pixel (0, 0). The
  // centre gives (0 + 1) / 2 × 200 = 100 and (1 - 0) / 2 × 100 = 50.
  KCamera::normalized2Window(pixel, topLeft, viewport);
  EXPECT_EQ(pixel, Vector2s(0, 0));
  KCamera::normalized2Window(pixel, bottomRight, viewport);
  EXPECT_EQ(pixel, Vector2s(200, 100));
  KCamera::normalized2Window(pixel, centre, viewport);
  EXPECT_EQ(pixel, Vector2s(100, 50));
  Vector2f ndc;
  const short origin[2] = {0, 0}, corner[2] = {200, 100};
  KCamera::window2Normalized(ndc, origin, viewport);
  EXPECT_FLOAT_EQ(ndc.x(), -1.0f);
  EXPECT_FLOAT_EQ(ndc.y(), 1.0f);
  KCamera::window2Normalized(ndc, corner, viewport);
  EXPECT_FLOAT_EQ(ndc.x(), 1.0f);
  EXPECT_FLOAT_EQ(ndc.y(), -1.0f);

  camera.setViewportSize(viewport);
  camera.adjustViewRatio(viewport);
  float depth = 0;
  EXPECT_EQ(camera.world2window(Vector3f(0, 0, -10), depth), Vector2s(100, 50));
  EXPECT_GT(depth, -1.0f);
  EXPECT_LT(depth, 1.0f);
  const Vector3f onNear(camera.getRight(), camera.getTop(), -camera.getNear());
  const Vector3f nsc = camera.world2NSC(onNear);
  EXPECT_NEAR(nsc.x(), 1.0f, 1e-5f);
  EXPECT_NEAR(nsc.y(), 1.0f, 1e-5f);
  EXPECT_NEAR(nsc.z(), -1.0f, 1e-4f);
}

TEST_F(CameraTest, PickingRay) {
  QsLine line;
  camera.getLine3D(line, Vector2f(0, 0));
  EXPECT_TRUE(line.origin.equalsEps(Vector3f(0, 0, -camera.getNear()), 1e-5f));
  EXPECT_TRUE(line.direction.equalsEps(Vector3f(0, 0, -1), 1e-5f));

  // Through the top-right pixel of the viewport: the corner of the near window.
  camera.setViewportSize(Vector2s(100, 100));
  // The short overload takes pixels where the float one takes normalized coordinates; (100, 0) in
  // a 100 × 100 viewport converts to (1, 1).
  camera.getLine3D(line, Vector2s(100, 0));
  EXPECT_NEAR(line.origin.x(), camera.getRight(), 1e-4f);
  EXPECT_NEAR(line.origin.y(), camera.getTop(), 1e-4f);
  EXPECT_NEAR(line.direction.norm(), 1.0f, 1e-6f);
  EXPECT_GT(line.direction.x(), 0.0f);
}

TEST_F(CameraTest, WorldLengthsOnScreen) {
  camera.setViewportSize(Vector2s(300, 400));
  // At depth 10 the view spans 2 × 10 × top / near on each axis.
  const Vector3f p(0, 0, -10);
  // The ratio is still 1, so the 300 × 400 viewport does not stretch the span: half is 10 ×
  // 0.158694 / 0.9 ≈ 1.763 and the diagonal about 4.987. The pixel diagonal is √(300² + 400²) =
  // 500, and a normalized length of √2 stands for that same full diagonal.
  const float half = 10.0f * camera.getTop() / camera.getNear();
  const float diagonal = std::sqrt(2.0f) * 2.0f * half;
  EXPECT_NEAR(camera.getWorldDiagLength(p), diagonal, diagonal * 1e-3f);
  EXPECT_NEAR(camera.getWorldLengthFromNSCAtPoint(1.4142135f, p), diagonal, diagonal * 1e-3f);
  EXPECT_NEAR(camera.getWorldLengthFromPixelAtPoint(500.0f, p), diagonal, diagonal * 1e-3f);
  // An empty viewport has no pixel diagonal to divide by; the length is then 0.
  camera.setViewportSize(Vector2s(0, 0));
  EXPECT_EQ(camera.getWorldLengthFromPixelAtPoint(10.0f, p), 0.0f);
}

TEST_F(CameraTest, FacingTest) {
  const Vector3f point(0, 0, -5);
  // A face is front when its normal points against the view ray: the ray here is (0, 0, -5), and
  // the three products are -5, 5 and 0. Edge-on counts as not facing.
  EXPECT_TRUE(camera.isFront(point, Vector3f(0, 0, 1)));
  EXPECT_FALSE(camera.isFront(point, Vector3f(0, 0, -1)));
  EXPECT_FALSE(camera.isFront(point, Vector3f(1, 0, 0)));
  // Off axis, perspective uses the ray from the eye; orthographic the view direction.
  const Vector3f side(5, 0, 0);
  // The ray from the eye is (5, 0, 0), perpendicular to the normal; the orthographic direction (0,
  // 0, -1) gives a product of -1 instead.
  EXPECT_FALSE(camera.isFront(side, Vector3f(0, 0, 1)));
  camera.setViewMode(KCamera::e_orthographic);
  EXPECT_TRUE(camera.isFront(side, Vector3f(0, 0, 1)));
}

TEST_F(CameraTest, BoundingPlanesPointInwards) {
  camera.setFar(100.0f);
  struct Case {
    KCamera::ViewPoint which;
    Vector3f inside;
    Vector3f outside;
  };
  // At depth 10 the window's half-size is 10 × t / 0.9 ≈ 11.1 t, so an offset of 20 t lies outside
  // each side plane. The front case uses depth 0.5, between the eye and the near plane.
  const float t = camera.getTop();
  const Case cases[] = {
      {KCamera::e_front, Vector3f(0, 0, -1), Vector3f(0, 0, -0.5f)},
      {KCamera::e_rear, Vector3f(0, 0, -99), Vector3f(0, 0, -101)},
      {KCamera::e_right, Vector3f(0, 0, -10), Vector3f(20 * t, 0, -10)},
      {KCamera::e_left, Vector3f(0, 0, -10), Vector3f(-20 * t, 0, -10)},
      {KCamera::e_top, Vector3f(0, 0, -10), Vector3f(0, 20 * t, -10)},
      {KCamera::e_bottom, Vector3f(0, 0, -10), Vector3f(0, -20 * t, -10)},
  };
  for (const Case& c : cases) {
    Plane plane;
    camera.getBoundingPlane(plane, c.which);
    EXPECT_NEAR(plane.normal.norm(), 1.0f, 1e-5f);
    EXPECT_GT(plane.normal.dot(c.inside) + plane.distance, 0.0f) << c.which;
    EXPECT_LT(plane.normal.dot(c.outside) + plane.distance, 0.0f) << c.which;
  }
  Plane untouched;
  camera.getBoundingPlane(untouched, KCamera::e_uv);
  EXPECT_TRUE(untouched.normal.equals(Vector3f(0, 0, 1)));
  // The near plane lies at z = -near.
  Plane nearPlane;
  camera.getBoundingPlane(nearPlane, KCamera::e_front);
  EXPECT_NEAR(nearPlane.normal.dot(Vector3f(0, 0, -camera.getNear())) + nearPlane.distance, 0.0f,
              1e-3f);
}

TEST_F(CameraTest, DominantAxisPlanes) {
  // The component of largest magnitude is zeroed and the others become 1, ignoring sign; on a
  // three-way tie z is dropped.
  EXPECT_TRUE(KCamera::getNormalPlane(Vector3f(1, 1, 1)).equals(Vector3f(1, 1, 0)));
  EXPECT_TRUE(KCamera::getNormalPlane(Vector3f(2, 1, 1)).equals(Vector3f(0, 1, 1)));
  EXPECT_TRUE(KCamera::getNormalPlane(Vector3f(1, -3, 1)).equals(Vector3f(1, 0, 1)));
  // The member overload codes the dropped axis of the view direction: 1 for z, 2 for y, 3 for x.
  EXPECT_EQ(camera.getNormalPlane(), 1);
  const Vector3f v(3, -4, 1);
  // With z dropped, 3 and -4 remain and the larger magnitude survives with its sign; with y
  // dropped, 3 beats 1.
  EXPECT_TRUE(camera.getClosestVectorInNormalPlane(v).equals(Vector3f(0, -4, 0)));
  camera.setViewDirection(Vector3f(0, -2, 0));
  EXPECT_EQ(camera.getNormalPlane(), 2);
  EXPECT_TRUE(camera.getClosestVectorInNormalPlane(v).equals(Vector3f(3, 0, 0)));
  camera.setViewDirection(Vector3f(5, 0, 0));
  EXPECT_EQ(camera.getNormalPlane(), 3);
  EXPECT_TRUE(camera.getClosestVectorInNormalPlane(v).equals(Vector3f(0, -4, 0)));
  EXPECT_TRUE(camera.getViewDirection().equals(Vector3f(1, 0, 0)));
}

TEST_F(CameraTest, BoxAgainstViewingVolume) {
  camera.setFar(100.0f);
  const BoundingBox behind(Vector3f(-1, -1, 1), Vector3f(1, 1, 2));
  const BoundingBox beyondFar(Vector3f(-1, -1, -300), Vector3f(1, 1, -200));
  const BoundingBox onAxis(Vector3f(-1, -1, -20), Vector3f(1, 1, -10));
  const BoundingBox aside(Vector3f(100, -1, -20), Vector3f(101, 1, -10));
  EXPECT_FALSE(camera.bboxIntersectViewingVolume(behind, nullptr));
  EXPECT_FALSE(camera.bboxIntersectViewingVolume(beyondFar, nullptr));
  EXPECT_TRUE(camera.bboxIntersectViewingVolume(onAxis, nullptr));
  EXPECT_FALSE(camera.bboxIntersectViewingVolume(aside, nullptr));
  // The matrix is applied to the box before the test: x from 100 to 101 becomes 0 to 1, within the
  // half-width of about 1.76 at depth 10.
  const MatAff4f back = MatAff4f::translate(Vector3f(-100, 0, 0));
  EXPECT_TRUE(camera.bboxIntersectViewingVolume(aside, &back));
}

TEST_F(CameraTest, CopyCameraTakesStateButNotListeners) {
  camera.setPosition(Vector3f(4, 5, 6));
  camera.setFar(123.0f);
  recorder.types.clear();
  KCamera other;
  other.copyCamera(camera);
  EXPECT_TRUE(other.getPosition().equals(Vector3f(4, 5, 6)));
  EXPECT_EQ(other.getFar(), 123.0f);
  EXPECT_TRUE(other.getMatrix().equals(camera.getMatrix(), 0.0f));
  other.setPosition(Vector3f(0, 0, 0));
  EXPECT_TRUE(recorder.types.empty());
}

TEST(CameraServerTest, CurrentAndSpecificCamera) {
  KCamera a, b;
  CameraModifRecorder recorder;
  // The server's state is static and outlives this test, so the cameras and the recorder, which
  // live on the stack, must be detached from it before returning.
  KCameraServer::addCurrentCameraModifListener(&recorder);

  KCameraServer::setCurrentCamera(&a);
  EXPECT_EQ(recorder.types, (std::vector<int>{kCurrentChanged}));
  EXPECT_EQ(recorder.sources.back(), static_cast<KEventSource*>(&a));
  KCameraServer::setCurrentCamera(&a);
  EXPECT_EQ(recorder.types.size(), 1u);

  // The current camera's events are relayed.
  a.setPosition(Vector3f(1, 1, 1));
  EXPECT_EQ(recorder.types, (std::vector<int>{kCurrentChanged, kViewing, kMatrix}));

  KCameraServer::setSpecificCamera(&b);
  EXPECT_EQ(KCameraServer::getCurrentCamera(), &b);
  EXPECT_EQ(KCameraServer::getSpecificCamera(), &b);
  KCameraServer::setSpecificCamera(nullptr);
  EXPECT_EQ(KCameraServer::getCurrentCamera(), &a);

  // Switching moves the relay: the old camera is no longer heard.
  KCameraServer::setCurrentCamera(&b);
  recorder.types.clear();
  a.setPosition(Vector3f(2, 2, 2));
  EXPECT_TRUE(recorder.types.empty());

  KCameraServer::setCurrentCamera(nullptr);
  EXPECT_EQ(recorder.types, (std::vector<int>{kCurrentChanged}));
  // Only types was cleared above; the last source still belongs to the newest event, and it is
  // null because no camera is current.
  EXPECT_EQ(recorder.sources.back(), nullptr);
  KCameraServer::setCurrentCamera(nullptr);
  EXPECT_EQ(recorder.types.size(), 1u);
  b.setPosition(Vector3f(3, 3, 3));
  EXPECT_EQ(recorder.types.size(), 1u);

  KCameraServer::removeCurrentCameraModifListener(&recorder);
}
