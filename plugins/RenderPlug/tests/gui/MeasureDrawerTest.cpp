// The measurement drawers: the angle (arc, legs, end mark), the distance, the sweep scale and the
// tangent, through the driver, on top of the scene, and the state they leave.

#include "plugins/RenderPlug/tests/gui/MarkCapture.h"

#include "applayer/plugrite/VxRenderSettings.h"
#include "applayer/plugrite/VxToolParams.h"
#include "plugins/RenderPlug/VxMarkDrawingOGL.h"
#include "plugins/RenderPlug/VxRenderObjectAngleOGL.h"
#include "plugins/RenderPlug/VxRenderObjectDistanceOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSweepScaleOGL.h"
#include "plugins/RenderPlug/VxRenderObjectTangentOGL.h"

#include <cmath>

using markcapture::near;
using markcapture::RecordingDriver;

namespace {

bool measureArraysDisabled() {
  return !glIsEnabled(GL_VERTEX_ARRAY) && !glIsEnabled(GL_COLOR_ARRAY);
}

}  // namespace

TEST_F(RenderTest, AngleArcHasItsPointCountAndLegsTheirLengths) {
  struct Case {
    float degrees;
    Vector3f end;  // set after the angle, when not zero
    int arcPoints;
    Vector3f endLeg;
  };
  // 90 degrees: trunc(2 + 4 x pi / 2) = 8 points. A shorter end leg is drawn as long as the
  // start leg; a longer one keeps 1.25 times its own length.
  const Case cases[] = {{90.0f, Vector3f(0, 0, 0), 8, Vector3f(0, 1.25f, 0)},
                        {0.0f, Vector3f(0, 0, 0), 2, Vector3f(1.25f, 0, 0)},
                        {90.0f, Vector3f(0, 0.5f, 0), 8, Vector3f(0, 1.25f, 0)},
                        {90.0f, Vector3f(0, 2, 0), 8, Vector3f(0, 2.5f, 0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    VxAngleParam param;
    param.init(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), false);
    param.setAngle(c.degrees);
    if (c.end.norm() > 0) param.setEndPoint(c.end);
    VxRenderObjectAngleOGL angle;
    angle.setParam(&param);
    RecordingDriver recorder;
    angle.draw(&recorder, nullptr);
    EXPECT_EQ(angle.getDriver(), &recorder);
    ASSERT_EQ(recorder.calls.size(), 3u);
    const auto& arc = recorder.calls[0];
    EXPECT_EQ(arc.primitive, PRIM_LINESTRIP);
    EXPECT_EQ(arc.vertexType, VERTEX_POSITION);
    ASSERT_EQ(int(arc.positions.size()), c.arcPoints);
    // Radius r / 6 from the start direction, turning towards the end.
    EXPECT_TRUE(near(arc.positions.front(), Vector3f(1.0f / 6, 0, 0)));
    const float last = c.degrees * float(M_PI / 180);
    EXPECT_TRUE(near(arc.positions.back(), Vector3f(std::cos(last) / 6, std::sin(last) / 6, 0)));
    const auto& legs = recorder.calls[1];
    ASSERT_EQ(legs.positions.size(), 3u);
    EXPECT_TRUE(near(legs.positions[0], Vector3f(1.25f, 0, 0)));
    EXPECT_TRUE(near(legs.positions[1], Vector3f(0, 0, 0)));
    EXPECT_TRUE(near(legs.positions[2], c.endLeg));
    // The end mark: a closed white rectangle 0.008 x 0.010 in device units.
    const auto& mark = recorder.calls[2];
    EXPECT_EQ(mark.primitive, PRIM_LINESTRIP);
    EXPECT_EQ(mark.vertexType, VERTEX_COLOR_POSITION);
    ASSERT_EQ(mark.positions.size(), 5u);
    EXPECT_TRUE(near(mark.positions[0], Vector3f(-0.004f, -0.005f, 0), 1e-6f));
    EXPECT_TRUE(near(mark.positions[2], Vector3f(0.004f, 0.005f, 0), 1e-6f));
    EXPECT_TRUE(near(mark.positions[4], mark.positions[0], 0));
    EXPECT_TRUE(near(mark.colours[0], Vector3f(1, 1, 1), 0));
    EXPECT_TRUE(measureArraysDisabled());
  }
}

TEST_F(RenderTest, AngleLegsAndArcShowInTheParamColourOverGeometry) {
  VxRenderSettings::setParamColor(Color(0, 1, 0, 1));
  glEnable(GL_DEPTH_TEST);
  drawBlueQuadInFront();
  VxAngleParam param;
  param.init(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), false);
  param.setAngle(90);
  VxRenderObjectAngleOGL angle;
  angle.setParam(&param);
  angle.draw(&driver(), nullptr);
  const auto view = readView();
  // The start leg along x to 1.25 and the end leg along y, both green over the blue quad.
  for (const auto& [x, y] : {std::pair{40, 16}, std::pair{16, 40}}) {
    const auto p = pixel(view, x, y);
    EXPECT_EQ(p[1], 255) << x << "," << y;
    EXPECT_EQ(p[2], 0) << x << "," << y;
  }
  // Lighting and texturing stay off; the depth function is back to GL_LESS.
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
  glDisable(GL_DEPTH_TEST);
  VxRenderSettings::setParamColor(Color(1, 1, 0, 1));
}

TEST_F(RenderTest, AngleWithStartOnItsCentreDrawsTheLegsOnly) {
  VxAngleParam param;
  param.init(Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 1), false);
  param.setAngle(90);
  param.setEndPoint(Vector3f(0, 1, 0));
  VxRenderObjectAngleOGL angle;
  angle.setParam(&param);
  RecordingDriver recorder;
  angle.draw(&recorder, nullptr);
  // No arc: the legs, then the end mark.
  ASSERT_EQ(recorder.calls.size(), 2u);
  ASSERT_EQ(recorder.calls[0].positions.size(), 3u);
  for (const Vector3f& p : recorder.calls[0].positions)
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(p[i]));
  EXPECT_TRUE(near(recorder.calls[0].positions[2], Vector3f(0, 1.25f, 0)));
}

TEST_F(RenderTest, MeasureDrawersWithoutDriverOrParameterChangeNothing) {
  glPointSize(4.0f);
  glDepthFunc(GL_GEQUAL);
  VxAngleParam angleParam;
  angleParam.setAngle(45);
  VxDistanceParam distanceParam;
  distanceParam.setPoints(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
  VxSweepScaleParam sweepParam;
  sweepParam.setPoints(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
  VxTangentParam tangentParam;
  tangentParam.setEndPoint(Vector3f(1, 1, 0));
  VxRenderObjectAngleOGL angle;
  VxRenderObjectDistanceOGL distance;
  VxRenderObjectSweepScaleOGL sweep;
  VxRenderObjectTangentOGL tangent;
  VxRenderObjectParam* handles[] = {&angle, &distance, &sweep, &tangent};
  VxParam* params[] = {&angleParam, &distanceParam, &sweepParam, &tangentParam};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // No parameter, then a parameter of another kind, then the right one without driver.
    handles[i]->draw(&driver(), nullptr);
    VxPointParam other;
    handles[i]->setParam(&other);
    handles[i]->draw(&driver(), nullptr);
    handles[i]->setParam(params[i]);
    handles[i]->draw(nullptr, nullptr);
    handles[i]->paramChanged(nullptr, 12345);
    EXPECT_EQ(handles[i]->getDriver(), nullptr);
  }
  EXPECT_EQ(countLit(readView()), 0);
  EXPECT_EQ(real(GL_POINT_SIZE), 4.0f);
  EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_GEQUAL);
  // Without a driver the sweep scale keeps its support.
  EXPECT_TRUE(near(sweepParam.getSecondPoint(), Vector3f(1, 0, 0), 0));
  glPointSize(1.0f);
  glDepthFunc(GL_LESS);
}

TEST_F(RenderTest, DistanceFlagsChooseTheDots) {
  struct Case {
    int32_t flags;
    bool firstDot, secondDot;
  };
  // Bit 0 wins over bit 1.
  const Case cases[] = {{0, true, true}, {1, false, true}, {2, true, false}, {3, false, true}, {4, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    clearView();
    glLineWidth(3.0f);
    glEnable(GL_LIGHTING);
    VxDistanceParam param;
    param.setPoints(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
    param.setDotFlags(c.flags);
    VxRenderObjectDistanceOGL distance;
    distance.setParam(&param);
    distance.draw(&driver(), nullptr);
    EXPECT_EQ(distance.getDriver(), &driver());
    const auto view = readView();
    // The red segment (drawn 3 pixels wide: the width in force), and only a 5-pixel dot reaches
    // two pixels beside an end.
    const auto mid = pixel(view, 32, 16);
    EXPECT_EQ(mid[0], 255);
    EXPECT_EQ(mid[1], 0);
    EXPECT_TRUE(isLit(view, 32, 17));
    EXPECT_EQ(isLit(view, 14, 16), c.firstDot);
    EXPECT_EQ(isLit(view, 50, 16), c.secondDot);
    EXPECT_EQ(real(GL_LINE_WIDTH), 1.0f);
    EXPECT_EQ(real(GL_POINT_SIZE), 1.0f);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(measureArraysDisabled());
    glDisable(GL_LIGHTING);
  }
}

TEST_F(RenderTest, TangentModesChooseTheDots) {
  struct Case {
    int32_t mode;
    bool startDot, endDot;
  };
  const Case cases[] = {{0, true, true}, {1, false, true}, {2, true, false}, {5, false, false}, {-1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    clearView();
    glDepthFunc(GL_GEQUAL);
    VxTangentParam param;
    param.setStartPoint(Vector3f(0, 0, 0));
    param.setEndPoint(Vector3f(1, 0, 0));
    param.setDotMode(c.mode);
    VxRenderObjectTangentOGL tangent;
    tangent.setParam(&param);
    EXPECT_EQ(tangent.getTangentParam(), &param);
    EXPECT_EQ(tangent.getVectorParam(), &param);
    tangent.draw(&driver(), nullptr);
    const auto view = readView();
    const auto mid = pixel(view, 32, 16);
    EXPECT_EQ(mid[0], 255);
    EXPECT_EQ(mid[1], 255);
    EXPECT_EQ(mid[2], 255);
    EXPECT_EQ(isLit(view, 14, 16), c.startDot);
    EXPECT_EQ(isLit(view, 50, 16), c.endDot);
    EXPECT_EQ(real(GL_POINT_SIZE), 1.0f);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_TRUE(measureArraysDisabled());
  }
}

TEST_F(RenderTest, SweepScaleLaysItsDistanceAcrossViewAndDirection) {
  struct Case {
    Vector3f direction;
    Vector3f second;  // after the draw
  };
  // The view looks down -z (identity model-view). Across -z and x lies -y; along z itself the
  // view's up direction (y) takes its place: y x z = x.
  const Case cases[] = {{Vector3f(1, 0, 0), Vector3f(0, -1, 0)}, {Vector3f(0, 0, 1), Vector3f(1, 0, 0)}};
  for (const Case& c : cases) {
    VxSweepScaleParam param;
    param.setPoints(Vector3f(0, 0, 0), Vector3f(0, 0, 1));
    param.setDirection(c.direction);
    VxRenderObjectSweepScaleOGL sweep;
    sweep.setParam(&param);
    RecordingDriver recorder;
    sweep.draw(&recorder, nullptr);
    EXPECT_TRUE(near(param.getSecondPoint(), c.second)) << c.direction.x();
    // Drawn as a distance: the segment, then the dots.
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].primitive, PRIM_LINES);
    EXPECT_TRUE(near(recorder.calls[0].positions[1], c.second));
    EXPECT_TRUE(near(recorder.calls[0].colours[0], Vector3f(1, 0, 0), 0));
  }
  // A plain distance given to the sweep drawer keeps its points.
  VxDistanceParam plain;
  plain.setPoints(Vector3f(0, 0, 0), Vector3f(0, 0, 1));
  VxRenderObjectSweepScaleOGL sweep;
  sweep.setParam(&plain);
  sweep.draw(&driver(), nullptr);
  EXPECT_TRUE(near(plain.getSecondPoint(), Vector3f(0, 0, 1), 0));
}

TEST_F(RenderTest, ScreenMarkKeepsItsSizeAtAnyZoomAndHidesBehindGeometry) {
  // A square 0.25 device units across: 8 x 8 pixels on the 64-pixel view.
  markdraw::ColorVertex square[5] = {
      markdraw::colorVertex(Vector3f(1, 1, 1), Vector3f(-0.125f, -0.125f, 0)),
      markdraw::colorVertex(Vector3f(1, 1, 1), Vector3f(-0.125f, 0.125f, 0)),
      markdraw::colorVertex(Vector3f(1, 1, 1), Vector3f(0.125f, 0.125f, 0)),
      markdraw::colorVertex(Vector3f(1, 1, 1), Vector3f(0.125f, -0.125f, 0)),
      markdraw::colorVertex(Vector3f(1, 1, 1), Vector3f(-0.125f, -0.125f, 0))};
  int lit[2] = {0, 0};
  for (int zoom = 0; zoom < 2; ++zoom) {
    clearView();
    glPushMatrix();
    if (zoom) glScalef(0.5f, 0.5f, 0.5f);
    // At (1, 1, 0): pixel (48, 48) unzoomed, (32, 32) at half scale.
    glEnable(GL_DEPTH_TEST);
    drawScreenMark(&driver(), PRIM_LINESTRIP, VERTEX_COLOR_POSITION, 5, square, Vector3f(1, 1, 0));
    glPopMatrix();
    const auto view = readView();
    lit[zoom] = countLit(view);
    const int c = zoom ? 32 : 48;
    EXPECT_TRUE(isLit(view, c - 4, c)) << zoom;
    EXPECT_FALSE(isLit(view, c, c)) << zoom;
    EXPECT_EQ(real(GL_MODELVIEW_STACK_DEPTH), 1.0f);
    EXPECT_EQ(real(GL_PROJECTION_STACK_DEPTH), 1.0f);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_TRUE(measureArraysDisabled());
  }
  EXPECT_GT(lit[0], 20);
  EXPECT_EQ(lit[0], lit[1]);

  // A quad nearer the eye hides the mark; one behind it does not.
  for (const float depth : {0.5f, -0.5f}) {
    clearView();
    glEnable(GL_DEPTH_TEST);
    glColor4f(0, 0, 1, 1);
    glBegin(GL_QUADS);
    glVertex3f(0.5f, 0.5f, depth);
    glVertex3f(1.5f, 0.5f, depth);
    glVertex3f(1.5f, 1.5f, depth);
    glVertex3f(0.5f, 1.5f, depth);
    glEnd();
    drawScreenMark(&driver(), PRIM_LINESTRIP, VERTEX_COLOR_POSITION, 5, square, Vector3f(1, 1, 0));
    const auto p = pixel(readView(), 44, 48);
    EXPECT_EQ(p[0], depth > 0 ? 0 : 255) << depth;
    glDisable(GL_DEPTH_TEST);
  }
}
