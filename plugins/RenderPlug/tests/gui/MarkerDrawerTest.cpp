// The box, centre, symmetry, point and Bezier drawers: the lines OpenGL receives, the marks drawn
// through the driver, and the state they leave.

#include "plugins/RenderPlug/tests/gui/MarkCapture.h"

#include "core/MatAff4f.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"
#include "applayer/plugrite/VxSymmetryServer.h"
#include "applayer/plugrite/VxToolParams.h"
#include "plugins/RenderPlug/VxRenderObjectBBoxOGL.h"
#include "plugins/RenderPlug/VxRenderObjectBezierOGL.h"
#include "plugins/RenderPlug/VxRenderObjectCenterOGL.h"
#include "plugins/RenderPlug/VxRenderObjectPointBmpOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSymmetryOGL.h"

#include <cmath>

using markcapture::feedbackSegments;
using markcapture::hasSegment;
using markcapture::near;
using markcapture::RecordingDriver;
using markcapture::Segment;

TEST_F(RenderTest, BoxTicksPointInwardsAtEveryCorner) {
  VxRenderObjectBBoxOGL box;
  box.setBox(Vector3f(0, 0, 0), Vector3f(10, 20, 30));
  box.setColor(Color(0, 1, 0, 1));
  glLineWidth(3.0f);
  const auto segments = feedbackSegments([&] { box.draw(nullptr, nullptr); });
  ASSERT_EQ(segments.size(), 24u);
  // Corner order (x0 y0 z0), (x1 y0 z0), (x1 y1 z0), (x0 y1 z0), then the same at z1; at each
  // corner the ticks along x, y and z, 0.15 of the extent (1.5, 3 and 4.5) long, inwards.
  const float xs[4] = {0, 10, 10, 0}, ys[4] = {0, 0, 20, 20};
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const Vector3f corner(xs[k % 4], ys[k % 4], k < 4 ? 0.0f : 30.0f);
    const Vector3f inward(corner.x() ? -1.5f : 1.5f, corner.y() ? -3.0f : 3.0f, corner.z() ? -4.5f : 4.5f);
    for (int axis = 0; axis < 3; ++axis) {
      const Segment& s = segments[3 * k + axis];
      Vector3f end = corner;
      end[axis] += inward[axis];
      EXPECT_TRUE(near(s.a, corner));
      EXPECT_TRUE(near(s.b, end));
      EXPECT_EQ(s.rgba[1], 1.0f);
      EXPECT_EQ(s.rgba[0], 0.0f);
    }
  }
  EXPECT_EQ(real(GL_LINE_WIDTH), 1.0f);
}

TEST_F(RenderTest, WholeBoxDrawsItsTwelveEdges) {
  VxRenderObjectBBoxOGL box;
  box.setBox(Vector3f(-1, -2, -3), Vector3f(1, 2, 3));
  box.setWholeBox(true);
  const auto segments = feedbackSegments([&] { box.draw(nullptr, nullptr); });
  ASSERT_EQ(segments.size(), 12u);
  for (int i = 0; i < 8; ++i) {
    const Vector3f a(i & 1 ? 1 : -1, i & 2 ? 2 : -2, i & 4 ? 3 : -3);
    // Each corner joins the three corners that differ from it in one coordinate.
    for (int bit : {1, 2, 4}) {
      const int j = i ^ bit;
      const Vector3f b(j & 1 ? 1 : -1, j & 2 ? 2 : -2, j & 4 ? 3 : -3);
      EXPECT_TRUE(hasSegment(segments, a, b)) << i << "-" << j;
    }
  }
}

namespace {

// A scene holding one shape whose local box is (-1, -1, -1)-(1, 1, 1), and its node path.
class SymmetryDrawerTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    graph = new VxSceneGraph;
    graph->ref();
    VxFaceSetData data = gridFaceSet(1);
    data.m_points[0] = Vector3f(-1, -1, -1);
    data.m_points[1] = Vector3f(1, -1, -1);
    data.m_points[2] = Vector3f(-1, 1, 1);
    data.m_points[3] = Vector3f(1, 1, 1);
    shape = VxNodeBuilder::createFaceSet(data, true);
    VxPath path;
    ASSERT_TRUE(graph->addObject(shape, MatAff4f::identity(), &path, true));
    nodePath = new VxNodePath;
    nodePath->setPath(path);
    object.setNodePath(nodePath);
  }
  void TearDown() override {
    VxSymmetryServer::setUseSymmetryContext(false, false);
    object.setNodePath(nullptr);
    graph->unref();
    RenderTest::TearDown();
  }
  VxSymmetryCacheData& symmetry() { return *VxSymmetryServer::getSymmetryCacheData(shape, 1); }

  VxSceneGraph* graph = nullptr;
  VxShape* shape = nullptr;
  VxNodePath* nodePath = nullptr;
  VxRenderObjectSymmetryOGL object;
};

}  // namespace

TEST_F(SymmetryDrawerTest, PlanePerpendicularToYIsARedRectangleAroundTheGrownBox) {
  ASSERT_TRUE(symmetry().setSymmetryPlane(Vector3f(0, 2, 0), Vector3f(0, 1, 0)));
  symmetry().setSymmetryEnabled(true);
  const auto segments = feedbackSegments([&] { object.draw(nullptr, nullptr); });
  ASSERT_EQ(segments.size(), 4u);
  // Margin 0.05 x 2 sqrt(3): the rectangle y = 2 spans about -1.17 to 1.17 in x and z.
  const float m = 1.0f + 0.1f * std::sqrt(3.0f);
  EXPECT_NEAR(m, 1.17f, 0.01f);
  const Vector3f corners[4] = {Vector3f(-m, 2, -m), Vector3f(-m, 2, m), Vector3f(m, 2, m), Vector3f(m, 2, -m)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(hasSegment(segments, corners[i], corners[(i + 1) % 4])) << i;
    EXPECT_NEAR(segments[i].rgba[0], 1.0f, 1e-5);
    EXPECT_NEAR(segments[i].rgba[1], 0.0f, 1e-5);
    EXPECT_NEAR(segments[i].rgba[2], 0.0f, 1e-5);
  }
  EXPECT_EQ(real(GL_LINE_WIDTH), 2.0f);
  EXPECT_EQ(real(GL_MODELVIEW_STACK_DEPTH), 1.0f);

  // Tools using the symmetry of points and faces: a paler green, 1 pixel wide.
  VxSymmetryServer::setUseSymmetryContext(true, true);
  const auto context = feedbackSegments([&] { object.draw(nullptr, nullptr); });
  ASSERT_EQ(context.size(), 4u);
  const Color pale = Color::getScaledSL(Color(Color::GREEN, 1.0f), 0.8f, 0.9f);
  EXPECT_NEAR(context[0].rgba[0], pale.color.x(), 1e-6);
  EXPECT_NEAR(context[0].rgba[1], pale.color.y(), 1e-6);
  EXPECT_LT(context[0].rgba[1], 1.0f);
  EXPECT_EQ(real(GL_LINE_WIDTH), 1.0f);
  glLineWidth(1.0f);
}

TEST_F(SymmetryDrawerTest, PlanesAlongEachAxisAndInGeneralPosition) {
  const float m = 1.0f + 0.1f * std::sqrt(3.0f);
  symmetry().setSymmetryEnabled(true);
  // x = 0.5 and z = -0.25: the rectangle in that plane over the grown box.
  ASSERT_TRUE(symmetry().setSymmetryPlane(Vector3f(0.5f, 0, 0), Vector3f(-3, 0, 0)));
  auto segments = feedbackSegments([&] { object.draw(nullptr, nullptr); });
  ASSERT_EQ(segments.size(), 4u);
  EXPECT_TRUE(hasSegment(segments, Vector3f(0.5f, -m, -m), Vector3f(0.5f, -m, m)));
  ASSERT_TRUE(symmetry().setSymmetryPlane(Vector3f(0, 0, -0.25f), Vector3f(0, 0, 1)));
  segments = feedbackSegments([&] { object.draw(nullptr, nullptr); });
  ASSERT_EQ(segments.size(), 4u);
  EXPECT_TRUE(hasSegment(segments, Vector3f(-m, -m, -0.25f), Vector3f(m, -m, -0.25f)));

  // The plane x = y through the origin: every corner of the rectangle lies in it, and the
  // rectangle reaches past the grown box's corners seen along the plane.
  ASSERT_TRUE(symmetry().setSymmetryPlane(Vector3f(0, 0, 0), Vector3f(1, -1, 0)));
  EXPECT_EQ(VxSymmetryCacheData::computePlaneType(symmetry().getSymmetryPlaneAxis()), -1);
  segments = feedbackSegments([&] { object.draw(nullptr, nullptr); });
  ASSERT_EQ(segments.size(), 4u);
  float reach = 0, height = 0;
  for (const Segment& s : segments) {
    EXPECT_NEAR(s.a.x(), s.a.y(), 1e-3);
    reach = std::max(reach, std::fabs(s.a.x()));
    height = std::max(height, std::fabs(s.a.z()));
  }
  EXPECT_GE(reach, m - 1e-3f);
  EXPECT_NEAR(height, m, 1e-3);
}

TEST_F(SymmetryDrawerTest, NoPlaneWithoutEnabledSymmetryOrBox) {
  // No symmetry yet, then one switched off.
  EXPECT_TRUE(feedbackSegments([&] { object.draw(nullptr, nullptr); }).empty());
  symmetry().setSymmetryPlane(Vector3f(0, 0, 0), Vector3f(0, 1, 0));
  EXPECT_TRUE(feedbackSegments([&] { object.draw(nullptr, nullptr); }).empty());
  // A shape without points has no box: nothing drawn, the line width untouched.
  symmetry().setSymmetryEnabled(true);
  glLineWidth(3.0f);
  VxFaceSetData empty;
  VxShape* bare = VxNodeBuilder::createFaceSet(empty, true);
  VxPath path;
  ASSERT_TRUE(graph->addObject(bare, MatAff4f::identity(), &path, true));
  VxSymmetryServer::getSymmetryCacheData(bare, 1)->setSymmetryEnabled(true);
  auto* barePath = new VxNodePath;
  barePath->setPath(path);
  VxRenderObjectSymmetryOGL bareObject;
  bareObject.setNodePath(barePath);
  EXPECT_TRUE(feedbackSegments([&] { bareObject.draw(nullptr, nullptr); }).empty());
  // A symmetry object without a path.
  VxRenderObjectSymmetryOGL none;
  EXPECT_TRUE(feedbackSegments([&] { none.draw(nullptr, nullptr); }).empty());
  EXPECT_EQ(real(GL_LINE_WIDTH), 3.0f);
  glLineWidth(1.0f);
}

TEST_F(RenderTest, PlaneTypeIsTheAxisTheNormalRunsAlong) {
  struct Case {
    Vector3f axis;
    int type;
  };
  const Case cases[] = {{Vector3f(1, 0, 0), 0},  {Vector3f(-2, 0, 0), 0},     {Vector3f(0, 1, 0), 1},
                        {Vector3f(0, 0, -1), 2}, {Vector3f(1, 1, 0), -1},     {Vector3f(0, 0, 0), -1},
                        {Vector3f(0, 1e-6f, 1), -1}};
  for (const Case& c : cases) EXPECT_EQ(VxSymmetryCacheData::computePlaneType(c.axis), c.type) << c.axis.x();
}

TEST_F(RenderTest, CentreAndPointDrawTheirMarksThroughTheDriver) {
  VxRenderObjectCenterOGL centre;
  centre.setCenter(Vector3f(1, 1, 0));
  centre.setColor(Color(0, 1, 0, 1));
  centre.draw(&driver(), nullptr);
  auto view = readView();
  // A round 6-pixel mark (the point renderer's type 8) in the centre's colour.
  EXPECT_GT(countLit(view), 16);
  EXPECT_LE(countLit(view), 36);
  EXPECT_EQ(pixel(view, 48, 48)[1], 255);
  EXPECT_EQ(pixel(view, 48, 48)[0], 0);
  EXPECT_FALSE(isLit(view, 52, 48));
  EXPECT_EQ(real(GL_POINT_SIZE), 1.0f);
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));

  // The point parameter's value carried by the object's matrix, in its own type and colour.
  clearView();
  VxPointParam param;
  param.setValue(Vector3f(0, 0, 0));
  param.setRenderType(4);
  param.setRenderColor(Color(1, 0, 0, 1));
  VxRenderObjectPointBmpOGL point;
  MatAff4f shift = MatAff4f::identity();
  shift.getValue()[12] = 1.0f;
  point.setTransformationMatrix(shift.getValue());
  point.setParam(&param);
  point.draw(&driver(), nullptr);
  EXPECT_EQ(point.getDriver(), &driver());
  view = readView();
  EXPECT_EQ(countLit(view), 49);
  EXPECT_EQ(pixel(view, 48, 16)[0], 255);
  EXPECT_FALSE(isLit(view, 16, 16));
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));

  // Without driver or parameter: nothing.
  clearView();
  point.draw(nullptr, nullptr);
  VxRenderObjectPointBmpOGL noParam;
  noParam.draw(&driver(), nullptr);
  centre.draw(nullptr, nullptr);
  EXPECT_EQ(countLit(readView()), 0);
  EXPECT_EQ(noParam.getDriver(), nullptr);
}

TEST_F(RenderTest, BezierHandleGoesThroughItsTangentEnds) {
  struct Case {
    int32_t type;
    bool left, right;
  };
  const Case cases[] = {{VxBezierControl::e_corner, false, false},
                        {VxBezierControl::e_smooth, true, true},
                        {VxBezierControl::e_broken, true, true},
                        {VxBezierControl::e_leftOnly, true, false},
                        {VxBezierControl::e_rightOnly, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    VxBezierParam param;
    param.setType(c.type);
    param.setPoint(Vector3f(0.5f, 0.5f, 0));
    param.setLeftTgt(Vector3f(0.5f, 0, 0));
    param.setRightTgt(Vector3f(0, 0.5f, 0));
    VxRenderObjectBezierOGL bezier;
    bezier.setParam(&param);
    RecordingDriver recorder;
    glDepthFunc(GL_GEQUAL);
    bezier.draw(&recorder, nullptr);
    EXPECT_EQ(bezier.getDriver(), &recorder);
    const Vector3f l = c.left ? Vector3f(0, 0.5f, 0) : Vector3f(0.5f, 0.5f, 0);
    const Vector3f r = c.right ? Vector3f(0.5f, 1, 0) : Vector3f(0.5f, 0.5f, 0);
    ASSERT_GE(recorder.calls.size(), 2u);
    const auto& handle = recorder.calls[0];
    EXPECT_EQ(handle.primitive, PRIM_LINESTRIP);
    ASSERT_EQ(handle.positions.size(), 3u);
    EXPECT_TRUE(near(handle.positions[0], l, 0));
    EXPECT_TRUE(near(handle.positions[1], Vector3f(0.5f, 0.5f, 0), 0));
    EXPECT_TRUE(near(handle.positions[2], r, 0));
    // The marks: type 8 at each tangent end it has, type 4 at the control point.
    std::vector<Vector3f> marks;
    for (size_t i = 1; i < recorder.calls.size(); ++i) marks.push_back(recorder.calls[i].positions.at(0));
    std::vector<Vector3f> expected;
    if (c.left) expected.push_back(l);
    expected.push_back(Vector3f(0.5f, 0.5f, 0));
    if (c.right) expected.push_back(r);
    ASSERT_EQ(marks.size(), expected.size());
    for (size_t i = 0; i < marks.size(); ++i) EXPECT_TRUE(near(marks[i], expected[i], 0)) << i;
    // The depth attributes are saved and restored; widths back to 1.
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_GEQUAL);
    EXPECT_EQ(real(GL_LINE_WIDTH), 1.0f);
    EXPECT_EQ(real(GL_POINT_SIZE), 1.0f);
    glDepthFunc(GL_LESS);
  }
  // A closing control draws nothing.
  VxBezierParam closing;
  closing.setType(VxBezierControl::e_closure);
  VxRenderObjectBezierOGL bezier;
  bezier.setParam(&closing);
  RecordingDriver recorder;
  bezier.draw(&recorder, nullptr);
  EXPECT_TRUE(recorder.calls.empty());
}
