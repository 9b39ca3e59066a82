#include "fonts/FGCharacter2D.h"
#include "fonts/FGFont.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Text/VxCharacter2DCache.h"
#include "geometry/Operation/Text/VxFontManager.h"
#include "geometry/Operation/Triangulation/VxTesselatorGL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The geometry cache of a glyph of DejaVu Sans, from a manager of the test's own (so a test may
// change the cache freely).
class VxCharacter2DCacheTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(manager.init()); }

  VxCharacter2DCache* glyphCache(char16_t code) {
    FGFont sans(KString(u"DejaVu Sans"), 0);
    const FGCharacter2D* outline = manager.getCharacter(code, &sans);
    return outline ? dynamic_cast<VxCharacter2DCache*>(outline->getCache()) : nullptr;
  }

  static int totalPoints(const VxCharacter2DCache& cache) {
    int n = 0;
    for (const QsArray<Vector3f>& p : cache.getPolylines()) n += p.size();
    return n;
  }

  VxFontManager manager;
};

TEST_F(VxCharacter2DCacheTest, FlatFaceHasALoopPerContourAndSamplesOnlyForANewTessellation) {
  VxCharacter2DCache* cache = glyphCache(u'o');
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->getTesselation(), -1);
  ASSERT_TRUE(cache->build(4, nullptr, false));
  EXPECT_EQ(cache->getTesselation(), 4);
  ASSERT_EQ(cache->getPolylines().size(), 2);
  const VxFaceSetData& faces = cache->getFaces();
  ASSERT_EQ(faces.getNumFaces(), 1);
  EXPECT_EQ(faces.getNumLoops(0), 2);
  EXPECT_EQ(faces.getNumVertices(), totalPoints(*cache));
  EXPECT_EQ(faces.getNumPoints(), totalPoints(*cache));
  // Vertex i is point i, point i of the polylines in order.
  const QsArray<Vector3f>& outer = cache->getPolylines()[0];
  for (int i = 0; i < faces.getNumVertices(); ++i) ASSERT_EQ(faces.m_vertices[i], i);
  for (int i = 0; i < outer.size(); ++i) EXPECT_TRUE(faces.m_points[i].equals(outer[i]));
  // The curves are closed: their polylines do not end on their start again.
  EXPECT_FALSE(outer.back().equalsEps(outer.front(), 1e-6f));
  // The letter is about half a cell wide.
  float low = 1e9f, high = -1e9f;
  for (const Vector3f& p : faces.m_points) {
    low = std::min(low, p.x());
    high = std::max(high, p.x());
  }
  EXPECT_GT(high - low, 0.3f);
  EXPECT_LT(high - low, 0.8f);

  // Without curves, a build at the same tessellation still has the polylines: no sampling.
  cache->getNurbsCurves().clear();
  ASSERT_TRUE(cache->clear());
  EXPECT_EQ(cache->getFaces().getNumFaces(), 0);
  ASSERT_TRUE(cache->build(4, nullptr, false));
  EXPECT_EQ(cache->getFaces().getNumLoops(), 2);
  // Another tessellation samples again: nothing left to sample, an empty face set.
  ASSERT_TRUE(cache->build(5, nullptr, false));
  EXPECT_EQ(cache->getTesselation(), 5);
  EXPECT_TRUE(cache->getPolylines().empty());
  EXPECT_EQ(cache->getFaces().getNumFaces(), 0);
  EXPECT_EQ(cache->getFaces().getNumPoints(), 0);
}

TEST_F(VxCharacter2DCacheTest, SweptLetterIsAClosedSolidAndARefusedBevelKeepsIt) {
  VxCharacter2DCache* cache = glyphCache(u'o');
  ASSERT_NE(cache, nullptr);
  VxPolylineData profile;
  profile.m_points = {Vector3f(0, 0, 0), Vector3f(0, 0, 0.1f)};
  ASSERT_TRUE(cache->build(3, &profile, false));
  const VxFaceSetData sharp = cache->getFaces();
  // A two-point profile: one quad per contour point (the contour is closed), and two caps with a
  // loop per contour.
  int rows = totalPoints(*cache);
  ASSERT_EQ(sharp.getNumFaces(), rows + 2);
  EXPECT_EQ(sharp.getNumLoops(sharp.getNumFaces() - 1), 2);
  EXPECT_EQ(sharp.getNumLoops(sharp.getNumFaces() - 2), 2);
  EXPECT_TRUE(sharp.isSolid());
  float low = 1e9f, high = -1e9f;
  for (const Vector3f& p : sharp.m_points) {
    low = std::min(low, p.z());
    high = std::max(high, p.z());
  }
  EXPECT_NEAR(high - low, 0.1f, 1e-6f);

  // The rounding of the caps' edges is not available: false, the sharp solid kept.
  EXPECT_FALSE(cache->build(3, &profile, true));
  EXPECT_EQ(cache->getFaces().m_vertices, sharp.m_vertices);
  EXPECT_EQ(cache->getFaces().getNumPoints(), sharp.getNumPoints());
}

TEST_F(VxCharacter2DCacheTest, BadArgumentsChangeNothing) {
  VxCharacter2DCache* cache = glyphCache(u'o');
  ASSERT_NE(cache, nullptr);
  ASSERT_TRUE(cache->build(2, nullptr, false));
  const int points = cache->getFaces().getNumPoints();
  VxPolylineData onePoint;
  onePoint.m_points = {Vector3f(0, 0, 0)};
  EXPECT_FALSE(cache->build(0, nullptr, false));
  EXPECT_FALSE(cache->build(-3, nullptr, false));
  EXPECT_FALSE(cache->build(7, &onePoint, false));
  EXPECT_EQ(cache->getTesselation(), 2);
  EXPECT_EQ(cache->getFaces().getNumPoints(), points);
  EXPECT_EQ(cache->getFaces().getNumFaces(), 1);

  // Without curves there is nothing to sweep: false, the face set as it was.
  VxCharacter2DCache empty;
  VxPolylineData profile;
  profile.m_points = {Vector3f(0, 0, 0), Vector3f(0, 0, 1)};
  EXPECT_FALSE(empty.build(3, &profile, false));
  EXPECT_TRUE(empty.build(3, nullptr, false));
  EXPECT_EQ(empty.getFaces().getNumFaces(), 0);
}

TEST_F(VxCharacter2DCacheTest, LetterFaceTriangulatesAroundItsHole) {
  VxCharacter2DCache* cache = glyphCache(u'o');
  ASSERT_NE(cache, nullptr);
  ASSERT_TRUE(cache->build(6, nullptr, false));
  // The tessellator takes contours that end on their start again.
  QsArray<QsArray<Vector3f>> contours = cache->getPolylines();
  // The ring between the two contours (whichever comes first).
  double areas[2] = {0, 0};
  ASSERT_EQ(contours.size(), 2);
  for (int j = 0; j < 2; ++j) {
    QsArray<Vector3f>& c = contours[j];
    c.push_back(c.front());
    for (int i = 0; i + 1 < c.size(); ++i) areas[j] += 0.5 * (double(c[i].x()) * c[i + 1].y() - double(c[i + 1].x()) * c[i].y());
  }
  const double ring = std::abs(std::abs(areas[0]) - std::abs(areas[1]));
  ASSERT_GT(ring, 0.01);
  VxTesselatorGL tess;
  QsArray<Vector3f> triangles;
  ASSERT_TRUE(tess.tesselate(contours, triangles));
  ASSERT_EQ(triangles.size() % 3, 0);
  double area = 0;
  for (int k = 0; k < triangles.size(); k += 3) {
    const Vector3f& a = triangles[k];
    const Vector3f& b = triangles[k + 1];
    const Vector3f& c = triangles[k + 2];
    area += 0.5 * std::abs((double(b.x()) - a.x()) * (double(c.y()) - a.y()) - (double(c.x()) - a.x()) * (double(b.y()) - a.y()));
  }
  EXPECT_NEAR(area, ring, 1e-4 * ring);
}

TEST(VxCharacter2DCacheGridTest, QuadsOfEachClosure) {
  constexpr int R = 3;
  constexpr int C = 4;
  constexpr int s = 5;  // points the face set had before the grid
  struct Case {
    bool rowsClosed;
    bool columnsClosed;
    int quads;
  };
  const Case cases[] = {
      {false, false, (R - 1) * (C - 1)},
      {true, false, (R - 1) * (C - 1) + (R - 1)},
      {false, true, (R - 1) * (C - 1) + (C - 1)},
      {true, true, (R - 1) * (C - 1) + (R - 1) + (C - 1) + 1},
  };
  for (const Case& c : cases) {
    VxQuadMeshData grid;
    grid.m_nbRows = R;
    grid.m_nbColumns = C;
    for (int i = 0; i < R * C; ++i) grid.m_points.push_back(Vector3f(float(i % C), float(i / C), 0));
    if (c.rowsClosed) grid.m_closure.closeRows();
    if (c.columnsClosed) grid.m_closure.closeColumns();
    VxFaceSetData faces;
    faces.m_points.assign(s, Vector3f(9, 9, 9));
    VxCharacter2DCache::addGridFaces(faces, grid);
    EXPECT_EQ(faces.getNumFaces(), c.quads) << c.rowsClosed << c.columnsClosed;
    EXPECT_EQ(faces.getNumPoints(), s + R * C);
    EXPECT_TRUE(faces.m_points[s + C + 1].equals(Vector3f(1, 1, 0)));
    EXPECT_EQ(faces.getNumVertices(), 4 * c.quads);
    // The first cell and, with both closures, the corner quad that closes the last row on the
    // first.
    EXPECT_EQ(QsArray<int>(faces.m_vertices.begin(), faces.m_vertices.begin() + 4),
              (QsArray<int>{s, s + 1, s + 1 + C, s + C}));
    if (c.rowsClosed && c.columnsClosed) {
      const int L = s + (R - 1) * C;
      EXPECT_EQ(QsArray<int>(faces.m_vertices.end() - 4, faces.m_vertices.end()),
                (QsArray<int>{L + C - 1, L, s, s + C - 1}));
    }
  }
}

}  // namespace
