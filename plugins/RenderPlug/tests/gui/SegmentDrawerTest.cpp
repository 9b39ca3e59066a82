// The line-strip and poly-edge drawers: colours, widths, vertex dots, depth function, display
// list slots and bad input.

#include "plugins/RenderPlug/tests/gui/RenderFixture.h"

#include "geometry/Data/Geometry/VxDisplayPolygonPrimitive.h"
#include "kernel/KRect2D.h"
#include "kernel/KRenderServer.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "plugins/RenderPlug/tests/gui/TestPrimitives.h"

namespace {

int litInColumn(const std::vector<uint8_t>& view, int x) {
  int n = 0;
  for (int y = 0; y < 64; ++y) n += RenderTest::isLit(view, x, y) ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(RenderTest, LineStripDotsUseLessOrEqualAndLeaveTheDepthFunction) {
  for (const int mode : {0, 1, 2}) {
    setCacheMode(mode);
    Strip strip({Vector3f(0, 0, 0), Vector3f(1, 0, 0)});
    strip.object.setPointsDisplayed(true);
    strip.object.setPointSize(5.0f);
    strip.object.setPointColor(Color(0, 0, 1, 1));
    clearView();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glClearDepth(0.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The lines pass GL_GREATER against the cleared 0; the dots, at the depth the lines wrote,
    // pass only with GL_LEQUAL (and fail off the line, where the depth is still 0).
    strip.drawOnce();
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_GREATER) << mode;
    const auto view = readView();
    const auto dot = pixel(view, 17, 16);
    EXPECT_EQ(dot[2], 255) << mode;
    EXPECT_EQ(dot[0], 0) << mode;
    EXPECT_EQ(pixel(view, 30, 16)[0], 255) << mode;
    EXPECT_FALSE(isLit(view, 17, 17)) << mode;
    EXPECT_EQ(real(GL_POINT_SIZE), 5.0f);
  }
  glDisable(GL_DEPTH_TEST);
  glClearDepth(1.0);
}

TEST_F(RenderTest, LineStripTakesItsMaterialColours) {
  Strip strip({Vector3f(0, 0, 0), Vector3f(1, 0, 0)});
  VxMaterial material;
  material.setAmbientColor(Color(0, 0.25f, 0, 1));
  material.setDiffuseColor(Color(0, 1, 0, 1));
  strip.object.setLineMaterial(&material);
  strip.drawOnce();
  GLfloat diffuse[4] = {};
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  EXPECT_EQ(diffuse[1], 1.0f);
  GLfloat ambient[4] = {};
  glGetMaterialfv(GL_BACK, GL_AMBIENT, ambient);
  EXPECT_EQ(ambient[1], 0.25f);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
}

// A lit line of a material takes the material's colours, not the colour left current before it:
// colour material, on from the renderer's set-up, would replace them. The state is as found after.
TEST_F(RenderTest, ALitLineStripOfAMaterialIgnoresTheCurrentColour) {
  Strip strip({Vector3f(0, 0, 0), Vector3f(1, 0, 0)});
  VxMaterial material;
  material.setAmbientColor(Color(0, 0.25f, 0, 1));
  material.setDiffuseColor(Color(0, 1, 0, 1));
  strip.object.setLineMaterial(&material);
  for (const bool colourMaterial : {true, false}) {
    clearView();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // A white light from the eye onto the line's normal, whatever the tests before set.
    const GLfloat white[4] = {1, 1, 1, 1}, towardsEye[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, towardsEye);
    glPopMatrix();
    glNormal3f(0, 0, 1);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    if (colourMaterial) glEnable(GL_COLOR_MATERIAL);
    else glDisable(GL_COLOR_MATERIAL);
    glColor4f(1, 0, 0, 1);
    strip.drawOnce();
    EXPECT_EQ(glIsEnabled(GL_COLOR_MATERIAL), colourMaterial ? GL_TRUE : GL_FALSE);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    const auto line = pixel(readView(), 30, 16);
    EXPECT_EQ(line[0], 0) << colourMaterial;
    EXPECT_GT(line[1], 200) << colourMaterial;
  }
}

TEST_F(RenderTest, PolyEdgesAreOnePixelWideWhateverTheLineWidth) {
  for (const int mode : {0, 1, 2}) {
    setCacheMode(mode);
    SquareRow row(1);
    row.object.setLineWidth(5.0f);
    clearView();
    row.drawOnce();
    const auto view = readView();
    // Column 30 crosses the bottom and top edges only.
    EXPECT_EQ(litInColumn(view, 30), 2) << mode;
    EXPECT_TRUE(isLit(view, 16, 30)) << mode;
    EXPECT_TRUE(isLit(view, 48, 30)) << mode;
    EXPECT_EQ(real(GL_LINE_WIDTH), 1.0f);
    EXPECT_EQ(integer(GL_POLYGON_MODE), GL_FILL);
    EXPECT_TRUE(noClientArrayEnabled());
    EXPECT_EQ(integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);
  }
}

TEST_F(RenderTest, PolyEdgesDrawOnlyTheirRange) {
  for (const int mode : {0, 1}) {
    setCacheMode(mode);
    SquareRow row(4);
    row.object.setPolygonRange(1, 3);
    clearView();
    row.drawOnce();
    const auto view = readView();
    // Squares 1 and 2 span x = 24 ... 40 on screen; squares 0 and 3 are not drawn.
    EXPECT_TRUE(isLit(view, 28, 16)) << mode;
    EXPECT_TRUE(isLit(view, 36, 16)) << mode;
    EXPECT_FALSE(isLit(view, 20, 16)) << mode;
    EXPECT_FALSE(isLit(view, 44, 16)) << mode;
    // A range beyond the polygons is clamped.
    row.object.setPolygonRange(3, 99);
    clearView();
    row.object.draw(nullptr, nullptr);
    const auto clamped = readView();
    EXPECT_TRUE(isLit(clamped, 44, 16)) << mode;
    EXPECT_FALSE(isLit(clamped, 28, 16)) << mode;
  }
}

TEST_F(RenderTest, PolyEdgeDotsUseThePointColour) {
  SquareRow row(1);
  row.object.setPointsDisplayed(true);
  row.object.setPointSize(3.0f);
  row.object.setPointColor(Color(1, 0, 0, 1));
  glDepthFunc(GL_NOTEQUAL);
  row.drawOnce();
  EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_NOTEQUAL);
  const auto view = readView();
  EXPECT_EQ(pixel(view, 15, 15)[0], 255);
  EXPECT_EQ(pixel(view, 15, 15)[1], 0);
  EXPECT_EQ(pixel(view, 30, 16)[1], 255);
}

TEST_F(RenderTest, MirroredPolyEdgesKeepListsApart) {
  setCacheMode(2);
  SquareRow row(1);
  row.drawOnce();
  row.object.setPointsDisplayed(true);
  row.drawOnce();
  float mirror[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
  row.object.setTransformationMatrix(mirror);
  row.drawOnce();
  row.object.setPointsDisplayed(false);
  row.drawOnce();
  VxDisplayList& lists = row.primitive.getDisplayListCache().getList(0);
  for (int slot : {2, 3, 6, 7}) EXPECT_NE(lists.getDisplayList(slot), -1) << slot;
  for (int slot : {0, 1, 4, 5}) EXPECT_EQ(lists.getDisplayList(slot), -1) << slot;
  glCullFace(GL_BACK);
}

TEST_F(RenderTest, EmptyInputDrawsNothingAndLeavesNoArrayEnabled) {
  for (const int mode : {0, 1, 2}) {
    setCacheMode(mode);
    clearView();
    // An empty line strip.
    Strip empty{QsArray<Vector3f>()};
    empty.drawOnce();
    // Strips reaching outside the vertices.
    Strip bad({Vector3f(0, 0, 0), Vector3f(1, 0, 0)});
    QsArray<int> starts{1, -1, 0}, counts{5, 2, 0};
    QsArray<Vector3f> vertices = bad.primitive.getPoints();
    bad.primitive.swapArrays(starts, counts, vertices, 0, nullptr, nullptr);
    bad.drawOnce();
    // An empty polygon range and a polygon primitive without polygons.
    SquareRow row(2);
    row.object.setPolygonRange(1, 1);
    row.drawOnce();
    VxDisplayPolygonPrimitive none;
    VxRenderObjectPolyEdgesOGL noPolygons;
    noPolygons.setPrimitive(&none);
    noPolygons.setPolygonRange(0, 3);
    noPolygons.validateCaches();
    noPolygons.draw(nullptr, nullptr);
    // Objects without a primitive, or with one of the other kind.
    VxRenderObjectLineStripOGL noStrip;
    noStrip.draw(nullptr, nullptr);
    VxRenderObjectLineStripOGL wrongKind;
    wrongKind.setPrimitive(&none);
    wrongKind.draw(nullptr, nullptr);
    EXPECT_EQ(countLit(readView()), 0) << mode;
    EXPECT_TRUE(noClientArrayEnabled()) << mode;
    EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), 0) << mode;
  }
}

namespace {

QsArray<int> s_edgeBlocks;

void findEdgeBlocks(VxDisplayPolygonPrimitive*, const MatAff4f&, QsArray<int>& blocks) {
  for (int b : s_edgeBlocks) blocks.push_back(b);
}

// Partial redraws on for the life of the object; the default finder is back at the end.
struct PartialEdgeRedraw : PartialRedrawMode {
  ~PartialEdgeRedraw() {
    VxRenderObjectPolyEdgesOGL::setVisibleBlocksFinder(&VxRenderObjectManager::findVisiblePolygonBlocks);
  }
};

}  // namespace

TEST_F(RenderTest, PartialRedrawDrawsTheVisibleBlocksInsideTheRange) {
  PartialEdgeRedraw partial;
  ASSERT_TRUE(KRenderServer::canRedrawPart());
  SquareRow row(4);
  row.object.setPolygonRange(1, 4);
  row.object.setPointsDisplayed(true);
  row.object.setPointSize(1.0f);
  row.object.setPointColor(Color(1, 0, 0, 1));
  struct Case {
    bool finder;
    std::vector<int> blocks;
    bool lit[4];  // the bottom edge of each square
  };
  const Case cases[] = {{true, {0, 2, 3, 4}, {false, true, false, true}},
                        {true, {}, {false, false, false, false}},
                        {false, {}, {false, true, true, true}}};
  for (const Case& c : cases) {
    s_edgeBlocks.clear();
    for (int b : c.blocks) s_edgeBlocks.push_back(b);
    VxRenderObjectPolyEdgesOGL::setVisibleBlocksFinder(c.finder ? findEdgeBlocks : nullptr);
    clearView();
    row.drawOnce();
    const auto view = readView();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(isLit(view, 20 + 8 * k, 16), c.lit[k]) << k;
    // The dot of the first vertex belongs to square 0 only.
    EXPECT_FALSE(isLit(view, 16, 16));
    EXPECT_EQ(integer(GL_POLYGON_MODE), GL_FILL);
  }
}
