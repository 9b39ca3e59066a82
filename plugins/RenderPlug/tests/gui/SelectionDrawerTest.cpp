// The selection drawers: the highlighted, selected and both groups in their colours with the
// selected flags given back unchanged, the mirror images, the coarse faces, the edge paths, and
// input that names what does not exist.

#include "plugins/RenderPlug/tests/gui/RenderFixture.h"

#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxEdgeIndicesData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxIndexedPolylineData.h"
#include "kernel/KRenderManager.h"
#include "kernel/KRenderServer.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "plugins/RenderPlug/VxRenderObjectSelBrepEdgesOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSelBrepIsoOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSelEdgesOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSelFacesOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSelPointsOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSelEdgePathOGL.h"
#include "plugins/RenderPlug/tests/TestSphere.h"

#include <cmath>
#include <initializer_list>
#include <map>

namespace {

using Rgb = std::array<uint8_t, 3>;
constexpr Rgb kBlack{0, 0, 0};
// These match paintPlainColours. Channels are only 0 or 255, so they read back exactly and can be
// compared without a tolerance.
constexpr Rgb kSelected{255, 0, 0};
constexpr Rgb kHighlighted{0, 255, 0};
constexpr Rgb kBoth{0, 0, 255};
constexpr Rgb kSymmetry{255, 255, 0};

Rgb rgbAt(const std::vector<uint8_t>& view, int x, int y) {
  const auto p = RenderTest::pixel(view, x, y);
  return {p[0], p[1], p[2]};
}

// The size is free of the number of elements drawn, which lets tests pass flags that are too long
// or too short. Each listed index must be below the size.
QsBoolArray bits(int size, std::initializer_list<int> set) {
  QsBoolArray flags(size, false);
  for (int i : set) flags.set(i);
  return flags;
}

// Selected red, highlighted green, both blue, mirror images yellow.
void paintPlainColours(VxRenderObjectSelPrim& o) {
  o.setSelectedColor(Color(1, 0, 0, 1));
  o.setHighlightedColor(Color(0, 1, 0, 1));
  o.setSelectedHighlightedColor(Color(0, 0, 1, 1));
  o.setSymmetryColor(Color(1, 1, 0, 1));
}

// Pixel of a point of the view's plane: (0, 0) is pixel (16, 16), one unit 32 pixels.
int px(float v) { return 16 + int(std::lround(32.0f * v)); }

// Five points along y = 0 at x = 0, 0.25, ... 1, drawn 3 pixels wide.
class SelPointsTest : public RenderTest {
protected:
  // The points land on pixels 16, 24, 32, 40 and 48 of row 16. A dot 3 pixels wide covers one
  // pixel to each side, so neighbours never touch and each dot lights 9 pixels. The size is set
  // after the base set-up, which resets it to 1.
  void SetUp() override {
    RenderTest::SetUp();
    for (int i = 0; i < 5; ++i) points.getPositions().push_back(Vector3f(0.25f * float(i), 0, 0));
    paintPlainColours(points);
    glPointSize(3.0f);
  }
  void TearDown() override {
    glPointSize(1.0f);
    RenderTest::TearDown();
  }
  Rgb at(const std::vector<uint8_t>& view, int i) { return rgbAt(view, px(0.25f * float(i)), px(0)); }

  VxRenderObjectSelPointsOGL points;
};

TEST_F(SelPointsTest, BothSelectedAndHighlightedDrawsInItsOwnColourAndSelectionComesBack) {
  QsBoolArray s = bits(5, {1, 2, 3});
  QsBoolArray h = bits(5, {2});
  points.setSelectedFlags(&s);
  points.setHighlightedFlags(&h);
  points.draw(&driver(), nullptr);
  const auto view = readView();
  EXPECT_EQ(at(view, 0), kBlack);
  EXPECT_EQ(at(view, 1), kSelected);
  EXPECT_EQ(at(view, 2), kBoth);
  EXPECT_EQ(at(view, 3), kSelected);
  EXPECT_EQ(at(view, 4), kBlack);
  // The caller's own array is compared, not a copy: whatever the drawer does to separate the
  // groups, the flags must hold the same bits once draw returns.
  EXPECT_TRUE(s == bits(5, {1, 2, 3}));
  // The references are dropped: a second draw without new flags draws nothing.
  EXPECT_EQ(points.getSelectedFlags(), nullptr);
  EXPECT_EQ(points.getHighlightedFlags(), nullptr);
  clearView();
  points.draw(&driver(), nullptr);
  EXPECT_EQ(countLit(readView()), 0);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(SelPointsTest, KeptFlagsAreHandedOverAgainBeforeEachDraw) {
  const QsBoolArray s = bits(5, {0});
  // A draw drops its flag references, so kept flags reach the drawer again only through
  // validateCaches. Without that call the second round would draw nothing.
  points.keepFlags(&s, nullptr);
  for (int round = 0; round < 2; ++round) {
    clearView();
    points.validateCaches();
    points.draw(&driver(), nullptr);
    EXPECT_EQ(at(readView(), 0), kSelected) << round;
  }
  // After clear there are no kept flags left to hand over, so validateCaches leaves the reference
  // null.
  points.clear();
  points.validateCaches();
  EXPECT_EQ(points.getSelectedFlags(), nullptr);
  // Flags handed over directly stay until a draw drops them.
  QsBoolArray direct = bits(5, {3});
  points.setSelectedFlags(&direct);
  points.validateCaches();
  EXPECT_EQ(points.getSelectedFlags(), &direct);
}

TEST_F(SelPointsTest, OnlyHighlightedFlagsDrawTheHighlightedGroup) {
  QsBoolArray h = bits(5, {4});
  points.setHighlightedFlags(&h);
  points.draw(&driver(), nullptr);
  const auto view = readView();
  EXPECT_EQ(at(view, 4), kHighlighted);
  // Nine pixels are exactly one 3 x 3 dot, so no other group drew anything.
  EXPECT_EQ(countLit(view), 9);
}

TEST_F(SelPointsTest, MirrorImagesSkipSelectedOrHighlightedMirrorsAndBadEntries) {
  // 0 mirrors to 1; 2 mirrors to 3, which is highlighted; 4 mirrors to 0, itself selected;
  // the mirrored-element flags add 1 ... and a flag and a map entry past the points.
  QsBoolArray s = bits(7, {0, 2, 4, 6});
  QsBoolArray h = bits(5, {3});
  points.setSelectedFlags(&s);
  points.setHighlightedFlags(&h);
  points.setSymmetryDisplay(true);
  // Entry i names the mirror of point i, and -1 names none. Only 0 → 1 leads to a yellow dot: the
  // targets of 2 and 4 already have a colour of their own, which must win, and entry 6 lies past
  // the five points, as does its target 99.
  points.getSymmetryMap() = {1, -1, 3, -1, 0, -1, 99};
  points.draw(&driver(), nullptr);
  auto view = readView();
  EXPECT_EQ(at(view, 0), kSelected);
  EXPECT_EQ(at(view, 1), kSymmetry);
  EXPECT_EQ(at(view, 2), kSelected);
  EXPECT_EQ(at(view, 3), kHighlighted);
  EXPECT_EQ(at(view, 4), kSelected);

  // The mirrored part alone: the runs of the mirrored-element flags.
  clearView();
  QsBoolArray none = bits(5, {});
  QsBoolArray hi = bits(5, {0});
  points.setSelectedFlags(&none);
  points.setHighlightedFlags(&hi);
  // Flags 3 and 4 form one run of neighbours; flag 8 lies past the five points and must be skipped
  // without spoiling that run.
  points.getMirroredFlags() = bits(9, {3, 4, 8});
  points.draw(&driver(), nullptr);
  view = readView();
  EXPECT_EQ(at(view, 3), kSymmetry);
  EXPECT_EQ(at(view, 4), kSymmetry);
  EXPECT_EQ(at(view, 2), kBlack);
}

TEST_F(SelPointsTest, FlagsPastThePositionsAreSkipped) {
  // Flag 39 has no position behind it. The count of 9 below shows that only the dot of point 4 was
  // drawn.
  QsBoolArray s = bits(40, {4, 39});
  points.setSelectedFlags(&s);
  points.draw(&driver(), nullptr);
  const auto view = readView();
  EXPECT_EQ(at(view, 4), kSelected);
  EXPECT_EQ(countLit(view), 9);
}

TEST_F(RenderTest, SelectedEdgesDrawTheirPairsAndLeaveNoVertexArray) {
  VxRenderObjectSelEdgesOGL edges;
  paintPlainColours(edges);
  edges.getPositions() = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
  // Edge 2 names a point that does not exist.
  edges.getEdgePairs() = {0, 1, 1, 2, 2, 7};
  edges.setEdgeWidth(3.0f);
  QsBoolArray s = bits(3, {1, 2});
  QsBoolArray h = bits(3, {0});
  edges.setSelectedFlags(&s);
  edges.setHighlightedFlags(&h);
  edges.draw(&driver(), nullptr);
  const auto view = readView();
  EXPECT_EQ(rgbAt(view, px(0.5f), px(0)), kHighlighted);
  EXPECT_EQ(rgbAt(view, px(1), px(0.5f)), kSelected);
  EXPECT_EQ(rgbAt(view, px(0), px(0.5f)), kBlack);
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_FLOAT_EQ(real(GL_LINE_WIDTH), 3.0f);
  EXPECT_EQ(edges.getSelectedFlags(), nullptr);
  // The drawer leaves its own width of 3 set, as just checked, so the default is put back here.
  glLineWidth(1.0f);
}

TEST_F(RenderTest, BrepPolylinesDrawClosedAsLoopsAndOpenAsStrips) {
  VxRenderObjectSelBrepEdgesOGL brep;
  paintPlainColours(brep);
  for (bool closed : {true, false}) {
    VxPolylineData line;
    // The same shape is drawn twice, the loop from y = 0 and the strip from y = 0.5. The closing
    // segment runs from (1, y + 0.25) to (0, y), so its middle is at (0.5, y + 0.125), where
    // nothing else of the shape passes.
    const float y = closed ? 0.0f : 0.5f;
    line.m_points = {Vector3f(0, y, 0), Vector3f(1, y, 0), Vector3f(1, y + 0.25f, 0)};
    line.m_closed = closed;
    brep.getPolylines().push_back(line);
  }
  QsBoolArray s = bits(2, {0, 1});
  brep.setSelectedFlags(&s);
  brep.draw(&driver(), nullptr);
  const auto view = readView();
  // The closing segment from the last point back to the first, only on the loop.
  EXPECT_EQ(rgbAt(view, px(0.5f), px(0.125f)), kSelected);
  EXPECT_EQ(rgbAt(view, px(0.5f), px(0.625f)), kBlack);
  EXPECT_EQ(rgbAt(view, px(0.5f), px(0.5f)), kSelected);
  // The b-rep drawers keep their flag references.
  EXPECT_EQ(brep.getSelectedFlags(), &s);
}

TEST_F(RenderTest, BrepIsoCurvesDrawEachPolylineOfTheirSetAndSkipBadOffsets) {
  VxRenderObjectSelBrepIsoOGL iso;
  paintPlainColours(iso);
  VxPolylineSetData set;
  set.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
  // Polyline k takes the points from start k up to, but not including, start k + 1: points 0 and
  // 1, then 2 and 3. The third would run from 4 to 8 with only four points there, so it is
  // skipped.
  set.m_starts = {0, 2, 4, 9};
  set.m_closed = bits(3, {});
  iso.getPolylineSets().push_back(set);
  // One flag stands for the whole set, not for a single polyline: flag 0 lights both the bottom
  // and the top line.
  QsBoolArray h = bits(1, {0});
  iso.setHighlightedFlags(&h);
  iso.draw(&driver(), nullptr);
  const auto view = readView();
  EXPECT_EQ(rgbAt(view, px(0.5f), px(0)), kHighlighted);
  EXPECT_EQ(rgbAt(view, px(0.5f), px(1)), kHighlighted);
  EXPECT_EQ(rgbAt(view, px(0), px(0.5f)), kBlack);
}

// Faces of a 4 × 2 grid of unit quarter cells, as quads (4 indices a face) or triangles.
class SelFacesTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    for (int j = 0; j <= 2; ++j)
      for (int i = 0; i <= 4; ++i) faces.getPositions().push_back(Vector3f(0.25f * float(i), 0.25f * float(j), 0));
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 4; ++i) {
        // Rows hold five points, so a is the lower left corner of cell (i, j), which is face 4j +
        // i. The corners run counter-clockwise; for cell (2, 1), face 6, they are 7, 8, 13 and 12.
        const int a = 5 * j + i;
        for (int v : {a, a + 1, a + 6, a + 5}) faces.getQuadIndices().push_back(v);
      }
    paintPlainColours(faces);
    // The face drawer puts the group colour in the material. Lighting is off here, so pixels take
    // the current colour: white shows where a face was drawn, and diffuse() tells which colour was
    // set last.
    glColor4f(1, 1, 1, 1);
  }
  // The centre pixel of cell (i, j).
  Rgb cell(const std::vector<uint8_t>& view, int i, int j) {
    return rgbAt(view, px(0.25f * (float(i) + 0.5f)), px(0.25f * (float(j) + 0.5f)));
  }
  static std::array<float, 4> diffuse() {
    std::array<float, 4> c{};
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, c.data());
    return c;
  }

  VxRenderObjectSelFacesOGL faces;
};

TEST_F(SelFacesTest, QuadsAndTrianglesDrawTheSelectedFacesWithCullingBackAfter) {
  QsBoolArray s = bits(8, {1, 6});
  faces.setSelectedFlags(&s);
  // Culling is switched on first so that the checks after the draw can tell whether it was given
  // back.
  glEnable(GL_CULL_FACE);
  faces.draw(&driver(), nullptr);
  auto view = readView();
  EXPECT_EQ(cell(view, 1, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(cell(view, 2, 1), (Rgb{255, 255, 255}));
  EXPECT_EQ(cell(view, 0, 0), kBlack);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);
  EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
  // The both group sets its colour even when empty, last.
  EXPECT_EQ(diffuse(), (std::array<float, 4>{0, 0, 1, 1}));
  EXPECT_FALSE(faces.isCoarse());

  // The same faces as triangles: face f is triangles 2f and 2f + 1.
  clearView();
  QsArray<int> quads;
  // The swap also empties the drawer's quad list, so the second half draws from the triangles,
  // while the old quads remain here as their source.
  quads.swap(faces.getQuadIndices());
  for (int f = 0; f < 8; ++f) {
    const int* q = quads.begin() + 4 * f;
    for (int v : {q[0], q[1], q[2], q[0], q[2], q[3]}) faces.getTriangleIndices().push_back(v);
  }
  // Nine starts serve eight faces: face f ends where face f + 1 begins, and the last start, 16,
  // closes face 7.
  for (int f = 0; f <= 8; ++f) faces.getFaceTriangleStarts().push_back(2 * f);
  s = bits(8, {3});
  faces.setSelectedFlags(&s);
  faces.draw(&driver(), nullptr);
  view = readView();
  EXPECT_EQ(cell(view, 3, 0), (Rgb{255, 255, 255}));
  // A cell is 0.25 * 32 = 8 pixels wide, so this count leaves no room for a second face or a gap
  // along the diagonal.
  EXPECT_EQ(countLit(view), 8 * 8);
}

TEST_F(SelFacesTest, CoarseModeDrawsEveryStrideThFaceAsOneQuadOverItsSubFaces) {
  // Stride 4: the four cells of each 2 × 2 block are the sub-faces of one coarse face, listed
  // so that entries 4i, 4i + 4, 4i + 8 and 4i + 12 are the block's outer corners.
  QsArray<int>& q = faces.getQuadIndices();
  q.clear();
  // Read with stride 4, the first block gives corners 0, 2, 12 and 10, a quad of 0.5 x 0.5 units.
  // The entries between them only fill the places of the finer faces and have no part in the
  // coarse quad.
  const int block[2][16] = {{0, 1, 2, 3, 2, 5, 6, 7, 12, 9, 10, 11, 10, 13, 14, 15},
                            {2, 1, 2, 3, 4, 5, 6, 7, 14, 9, 10, 11, 12, 13, 14, 15}};
  for (const auto& b : block) q.insert(q.vend(), b, b + 16);
  faces.setSubFacesPerFace(4);
  QsBoolArray s = bits(8, {0, 1, 2, 3, 4, 5, 6, 7});
  faces.setSelectedFlags(&s);
  // The manager has to be current before the draw, because that is when low resolution is asked
  // for. The check below shows that the draw then also moves the current render type to low.
  LowResolutionAsked asked;
  faces.draw(&driver(), nullptr);
  const auto view = readView();
  EXPECT_TRUE(faces.isCoarse());
  EXPECT_EQ(asked.manager->getCurrentRenderType(), e_lowResRender);
  // Face 0: corners 0, 2, 12, 10 — the left half; face 4: corners 2, 4, 14, 12 — the right.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 2; ++j) EXPECT_EQ(cell(view, i, j), (Rgb{255, 255, 255})) << i << ", " << j;
  EXPECT_EQ(countLit(view), 32 * 16);
}

TEST_F(SelFacesTest, TransparentSubSelectionDrawsOverEverythingWithTheCoefficientAsAlpha) {
  // This setting is global and the fixture does not reset it, so it is switched off again at the
  // end.
  VxRenderSettings::setTransparentSubSelection(true);
  struct Case {
    float coefficient;
    GLint depth;
    float alpha;
  };
  for (const Case& c : {Case{0.5f, GL_ALWAYS, 0.5f}, Case{1.0f, GL_LEQUAL, 1.0f}}) {
    faces.setTransparencyCoef(c.coefficient);
    // The both group sets its colour last, even when empty, so this is the alpha that diffuse()
    // reads. Coefficient 0.5 replaces the 0.75 by 0.5 and draws whatever the depth; coefficient 1
    // keeps the 0.75 and tests with less-or-equal.
    faces.setSelectedHighlightedColor(Color(0, 0, 1, 0.75f));
    QsBoolArray s = bits(8, {0});
    faces.setSelectedFlags(&s);
    // Set anew in each round, so the function read back comes from this draw and not from the
    // round before.
    glDepthFunc(GL_LESS);
    faces.draw(&driver(), nullptr);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), c.depth);
    EXPECT_FLOAT_EQ(diffuse()[3], c.coefficient == 1.0f ? 0.75f : c.alpha);
  }
  VxRenderSettings::setTransparentSubSelection(false);
  glDepthFunc(GL_LESS);
}

TEST_F(SelFacesTest, BadInputDrawsNothingAndChangesNoState) {
  QsBoolArray s = bits(8, {0, 1});
  const auto tryDraw = [&](const char* what) {
    SCOPED_TRACE(what);
    clearView();
    // A normal draw ends with GL_LEQUAL, so finding GL_LESS afterwards proves that bad input was
    // turned away before the depth function was touched.
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    faces.setSelectedFlags(&s);
    faces.draw(&driver(), nullptr);
    EXPECT_EQ(countLit(readView()), 0);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  };
  for (int stride : {0, -3}) {
    faces.setSubFacesPerFace(stride);
    tryDraw("stride");
  }
  faces.setSubFacesPerFace(1);
  QsBoolArray empty;
  faces.setSelectedFlags(&empty);
  faces.setHighlightedFlags(nullptr);
  faces.draw(&driver(), nullptr);
  EXPECT_EQ(countLit(readView()), 0);
  // Triangles with too few starts.
  faces.getQuadIndices().clear();
  faces.getTriangleIndices() = {0, 1, 6};
  // A face needs its own start and the next one to know where it ends. With a single start not
  // even face 0 is complete, although its triangle is there.
  faces.getFaceTriangleStarts() = {0};
  tryDraw("starts");
  glDisable(GL_CULL_FACE);
}

TEST_F(SelFacesTest, MirroredTransformUsesTheInverseNormals) {
  faces.getFaceNormals().assign(8, Vector3f(0, 0, 1));
  // Negating x alone gives a determinant of -1, so the transform turns the winding of the faces
  // around.
  float mirror[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  faces.setTransformationMatrix(mirror);
  QsBoolArray s = bits(8, {0});
  faces.setSelectedFlags(&s);
  faces.draw(&driver(), nullptr);
  float normal[3];
  // The current normal reads back as it was submitted, before any matrix is applied. The -1
  // therefore comes from the inverse normals, built one for each of the eight face normals.
  glGetFloatv(GL_CURRENT_NORMAL, normal);
  EXPECT_FLOAT_EQ(normal[2], -1.0f);
  EXPECT_EQ(faces.getInverseNormals().size(), 8);
}

// Edge paths over the unit square's face; the node's path records come from a table.
std::map<int, VxTypedDataPtr>& pathRecords() {
  static std::map<int, VxTypedDataPtr> records;
  return records;
}

// Stands in for the path query and looks only at the path index. An index without an entry gives a
// cleared record, which is how a path without data is tried.
VxTypedDataPtr recordOf(VxNode*, int, int index) {
  auto it = pathRecords().find(index);
  if (it != pathRecords().end()) return it->second;
  VxTypedDataPtr none;
  none.clear();
  return none;
}

// Each test fills the record table, sets flags by path index and draws. The query is a static
// hook, so it has to be installed in SetUp and removed in TearDown, or later drawers would still
// ask this table. The shape is held by a reference from SetUp until TearDown releases it.
class SelPathsTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    VxFaceSetData square = testQuad(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0));
    shape = VxNodeBuilder::createFaceSet(square, true);
    shape->ref();
    paths.setNode(shape);
    // The positions are the square's own points, so the corner numbers 0 to 3 mean the same in
    // edges, polylines and drawn paths.
    paths.getPositions() = square.m_points;
    paintPlainColours(paths);
    VxRenderObjectSelSpecificEdges::setPathQuery(&recordOf);
  }
  void TearDown() override {
    VxRenderObjectSelSpecificEdges::setPathQuery(nullptr);
    // The table is static: entries left in it would turn up as paths in the next test.
    pathRecords().clear();
    shape->unref();
    RenderTest::TearDown();
  }
  // The directed edge running from a to b.
  DirIndex directed(int a, int b) {
    const QsArray<VxEdgeData>& edges = VxFaceSetGeom::cast(shape->getGeometry())->getEdges();
    for (int e = 0; e < edges.size(); ++e) {
      // An edge is stored once, in one direction. If 2-3 is stored as first 3, second 2, then
      // directed(2, 3) finds it by the second check and marks it reversed.
      if (edges[e].getFirst() == a && edges[e].getSecond() == b) return DirIndex(e, DirIndex::e_forward);
      if (edges[e].getFirst() == b && edges[e].getSecond() == a) return DirIndex(e, DirIndex::e_reversed);
    }
    // The failure is recorded without leaving the function, which must still return a value.
    ADD_FAILURE() << "no edge " << a << "-" << b;
    return DirIndex();
  }

  VxShape* shape = nullptr;
  VxRenderObjectSelSpecificEdgesOGL paths;
};

TEST_F(SelPathsTest, DirectedEdgesRunFromTheFirstStartThroughEachEnd) {
  // Path 0: 1 → 2 → 3 (the second edge reversed relative to the stored order or not, as the
  // edge cache has it); path 1: one edge 3 → 0; path 2 an indexed polyline 0 → 2; path 3 a
  // record of another type.
  VxEdgeIndicesData path0, path1, bad;
  path0.m_indices = {directed(1, 2), directed(2, 3)};
  path1.m_indices = {directed(3, 0)};
  // The square has no edge 77, so this path must be skipped although its record has the right
  // type.
  bad.m_indices = {DirIndex(77, 0)};
  VxIndexedPolylineData diagonal;
  diagonal.m_indices = {0, 2};
  VxFaceSetData other;
  pathRecords()[0] = VxTypedDataPtr(&path0, VxEdgeIndicesData::getDataClassType());
  pathRecords()[1] = VxTypedDataPtr(&path1, VxEdgeIndicesData::getDataClassType());
  pathRecords()[2] = VxTypedDataPtr(&diagonal, VxIndexedPolylineData::getDataClassType());
  pathRecords()[3] = VxTypedDataPtr(&other);
  pathRecords()[4] = VxTypedDataPtr(&bad, VxEdgeIndicesData::getDataClassType());
  // Path 5 is selected without having a record. The highlighted flags cover just two paths, so the
  // drawer must take the paths beyond them as not highlighted.
  QsBoolArray s = bits(6, {0, 2, 3, 4, 5});
  QsBoolArray h = bits(2, {1});
  paths.setSelectedFlags(&s);
  paths.setHighlightedFlags(&h);
  paths.draw(&driver(), nullptr);
  const auto view = readView();
  EXPECT_EQ(rgbAt(view, px(1), px(0.5f)), kSelected);
  EXPECT_EQ(rgbAt(view, px(0.5f), px(1)), kSelected);
  EXPECT_EQ(rgbAt(view, px(0), px(0.5f)), kHighlighted);
  EXPECT_EQ(rgbAt(view, px(0.25f), px(0.25f)), kSelected);
  // No path uses the side from 0 to 1, so it stays black even though the selected diagonal starts
  // at its corner.
  EXPECT_EQ(rgbAt(view, px(0.5f), px(0)), kBlack);
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  // Path 0 has three points, yet the size ends at 2, that of a two-point path such as 3 → 0: the
  // scratch follows the path in hand, not the longest one.
  EXPECT_EQ(VxRenderObjectSelSpecificEdgesOGL::getScratchSize(), 2);
  glLineWidth(1.0f);
}

// The scratch is static and makes no OpenGL calls here, so no fixture is needed. Requests up to
// 4096 fit the inner room, and 5000 needs a larger block. Shrinking to 10 changes only the size
// and keeps that block for reuse; size 0 gives it up and brings the capacity back to 4096.
TEST(SelPathsScratch, GrowsToAHeapBlockAndReturnsToItsInnerRoom) {
  VxRenderObjectSelSpecificEdgesOGL::resizeScratch(100);
  EXPECT_EQ(VxRenderObjectSelSpecificEdgesOGL::getScratchCapacity(), 4096);
  VxRenderObjectSelSpecificEdgesOGL::resizeScratch(5000);
  EXPECT_EQ(VxRenderObjectSelSpecificEdgesOGL::getScratchCapacity(), 5000);
  VxRenderObjectSelSpecificEdgesOGL::resizeScratch(10);
  EXPECT_EQ(VxRenderObjectSelSpecificEdgesOGL::getScratchCapacity(), 5000);
  EXPECT_EQ(VxRenderObjectSelSpecificEdgesOGL::getScratchSize(), 10);
  VxRenderObjectSelSpecificEdgesOGL::resizeScratch(0);
  EXPECT_EQ(VxRenderObjectSelSpecificEdgesOGL::getScratchCapacity(), 4096);
}

}  // namespace
