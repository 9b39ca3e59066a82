/*
 * These tests follow a glyph from font lookup to solid geometry. A font manager hands out the
 * outline of a character, and a geometry cache attached to that outline holds one NURBS curve per
 * contour, from which flat or swept faces are built. The fixture tests share the library-wide
 * manager and destroy it after each test. The glyph tests use local managers, initialised first
 * wherever installed fonts are looked up, and one feeds a hand-made glyph through curve and face
 * building step by step.
 */
#include "fonts/FGCharacter2D.h"
#include "fonts/FGCharacterBitmap2D.h"
#include "fonts/FGFont.h"
#include "fonts/FGFontFamily.h"
#include "fonts/FGFontManager.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Text/VxCharacter2DCache.h"
#include "geometry/Operation/Text/VxFontManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class VxFontManagerTest : public ::testing::Test {
protected:
  // Runs even after a fatal assertion, so no test inherits the manager that an earlier one built.
  void TearDown() override { VxSolidaneGlobals::destroyFontManager(); }
};

TEST_F(VxFontManagerTest, TheLibraryBuildsOneManagerOnFirstUseAndRebuildsItAfterShutDown) {
  VxFontManager* first = VxSolidaneGlobals::getFontManager();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(VxSolidaneGlobals::getFontManager(), first);
  // Building while a manager exists succeeds and keeps that manager, as the unchanged pointer on
  // the next line shows.
  EXPECT_TRUE(VxSolidaneGlobals::buildFontManager());
  EXPECT_EQ(VxSolidaneGlobals::getFontManager(), first);

  VxSolidaneGlobals::destroyFontManager();
  VxSolidaneGlobals::destroyFontManager();  // twice is harmless
  // Compared with null and not with the old pointer, because a new manager may be allocated at the
  // freed address.
  EXPECT_NE(VxSolidaneGlobals::getFontManager(), nullptr);
}

TEST_F(VxFontManagerTest, ItsOutlineManagerListsTheInstalledFamilies) {
  VxFontManager* manager = VxSolidaneGlobals::getFontManager();
  ASSERT_NE(manager, nullptr);
  FGFontManager* outlines = manager->getFGFontManager();
  ASSERT_NE(outlines, nullptr);
  // The test configuration installs the DejaVu fonts.
  ASSERT_GT(outlines->getNumberOfFontFamilies(), 0);
  EXPECT_NE(outlines->getFontFamily(KString("DejaVu Sans")), nullptr);
}

// A manager of the test's own, with the contour-curve builder reachable.
class FontManagerWithCurves : public VxFontManager {
public:
  using VxFontManager::createNurbs;
};

// Null stands for three cases: no outline, an outline without a cache, or a cache of another type.
// Callers therefore assert the outline first to tell them apart.
const VxCharacter2DCache* geometryCacheOf(const FGCharacter2D* outline) {
  return outline ? dynamic_cast<const VxCharacter2DCache*>(outline->getCache()) : nullptr;
}

// Evaluates the curve at both ends of its parameter range. The points are compared only if both
// evaluations succeed, so a curve that can't be evaluated counts as not closed.
bool curveEndsOnItsStart(const VxNurbsCurveData& curve) {
  Vector3f first, last;
  float start = 0, end = 0;
  curve.getStartEnd(start, end);
  return VxNurbsCurveAlgo::computePoint(first, start, curve) && VxNurbsCurveAlgo::computePoint(last, end, curve) &&
         first.equalsEps(last, 1e-5f);
}

TEST(VxFontManagerGlyphTest, LetterOGetsTwoClosedCurvesOnce) {
  VxFontManager manager;
  ASSERT_TRUE(manager.init());
  FGFont sans(KString(u"DejaVu Sans"), 0);
  const FGCharacter2D* o = manager.getCharacter(u'o', &sans);
  ASSERT_NE(o, nullptr);
  // The letter has an outer contour and an inner one around its hole.
  ASSERT_EQ(o->getNumberOfOutlines(), 2);
  const VxCharacter2DCache* cache = geometryCacheOf(o);
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(cache->getNurbsCurves().size(), 2);
  for (const VxNurbsCurveData& curve : cache->getNurbsCurves()) {
    // TrueType contours are made of quadratic pieces, hence degree 2.
    EXPECT_EQ(curve.getDegree(), 2);
    EXPECT_TRUE(curveEndsOnItsStart(curve));
  }
  // Kept with the glyph: the second request finds the cache and adds nothing.
  EXPECT_EQ(manager.getCharacter(u'o', &sans), o);
  EXPECT_EQ(geometryCacheOf(o), cache);
  EXPECT_EQ(cache->getNurbsCurves().size(), 2);
}

TEST(VxFontManagerGlyphTest, GlyphsWithoutContoursOrOfCodesZeroAndLineFeedGetNoCache) {
  VxFontManager manager;
  ASSERT_TRUE(manager.init());
  FGFont sans(KString(u"DejaVu Sans"), 0);
  for (char16_t code : {u' ', char16_t(10)}) {
    const FGCharacter2D* outline = manager.getCharacter(code, &sans);
    ASSERT_NE(outline, nullptr) << int(code);
    EXPECT_EQ(outline->getCache(), nullptr) << int(code);
  }
  // Code 0 is handed out as the font library builds it (the missing-glyph box), never cached.
  const FGCharacter2D* zero = manager.getCharacter(0, &sans);
  // A null outline is accepted for code 0; only one that is returned gets checked.
  if (zero) {
    EXPECT_EQ(zero->getCache(), nullptr);
  }
  // A family that is not installed: no outline.
  FGFont missing(KString(u"No Such Family"), 0);
  EXPECT_EQ(manager.getCharacter(u'o', &missing), nullptr);
}

TEST(VxFontManagerGlyphTest, BlocksBecomePiecesOfTheirDegreeAndEmptyContoursEmptyCurves) {
  using Block = FGCharacter2D::FGBlockType;
  FGCharacter2D glyph(u'x');
  {
    // A square of straight blocks.
    QsArray<Vector3f> points{{0, 1, 0}, {1, 1, 0}, {1, 2, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}};
    // Offsets into the points, one more than there are blocks: block 0 takes points 0 to 2 and
    // block 1 points 3 to 5. The joint (1, 2, 0) is therefore listed twice, as the end of one
    // block and the start of the next.
    QsArray<int> blocks{0, 3, 6};
    QsArray<Block> types{FGCharacter2D::FG_BLOCK_LINE, FGCharacter2D::FG_BLOCK_LINE};
    glyph.addOutline(points, blocks, types);
  }
  {
    // An empty contour between the two.
    QsArray<Vector3f> points;
    // A lone offset describes zero blocks.
    QsArray<int> blocks{0};
    QsArray<Block> types;
    glyph.addOutline(points, blocks, types);
  }
  {
    // Two quadratic blocks, each with one control point.
    QsArray<Vector3f> points{{3, 0, 0}, {5, 0, 0}, {5, 2, 0}, {5, 2, 0}, {3, 2, 0}, {3, 0, 0}};
    // Each block reads start, control, end: (5, 0, 0) bends the first and (3, 2, 0) the second.
    QsArray<int> blocks{0, 3, 6};
    QsArray<Block> types{FGCharacter2D::FG_BLOCK_QSPLINE, FGCharacter2D::FG_BLOCK_QSPLINE};
    glyph.addOutline(points, blocks, types);
  }
  {
    // A quadratic block of two points makes no curve: nothing to join, an empty curve.
    QsArray<Vector3f> points{{7, 0, 0}, {8, 0, 0}};
    QsArray<int> blocks{0, 2};
    QsArray<Block> types{FGCharacter2D::FG_BLOCK_QSPLINE};
    glyph.addOutline(points, blocks, types);
  }
  // Needs no init(), since the glyph is made by hand and no installed font is looked up.
  FontManagerWithCurves manager;
  EXPECT_FALSE(manager.createNurbs(nullptr));
  EXPECT_FALSE(manager.createNurbs(&glyph));  // no cache yet
  // createNurbs fills a cache already set on the glyph and does not make one. The pointer is kept
  // to read the results afterwards.
  auto* cache = new VxCharacter2DCache;
  glyph.setCache(cache);
  ASSERT_TRUE(manager.createNurbs(&glyph));
  const QsArray<VxNurbsCurveData>& curves = cache->getNurbsCurves();
  // Curves keep the order of the outlines, and empty ones hold their place, so index 2 is the
  // quadratic contour.
  ASSERT_EQ(curves.size(), 4);
  EXPECT_EQ(curves[3].getCVs()->getNumPoints(), 0);
  EXPECT_EQ(curves[0].getDegree(), 1);
  EXPECT_TRUE(curveEndsOnItsStart(curves[0]));
  EXPECT_EQ(curves[1].getCVs()->getNumPoints(), 0);
  EXPECT_EQ(curves[2].getDegree(), 2);
  EXPECT_TRUE(curveEndsOnItsStart(curves[2]));
  // The TrueType points are the control points of the quadratic contour.
  auto hasControlPoint = [&](const Vector3f& q) {
    const VxPolylineData& cvs = *curves[2].getCVs();
    return std::any_of(cvs.m_points.begin(), cvs.m_points.end(), [&](const Vector3f& p) { return p.equalsEps(q, 1e-5f); });
  };
  // A quadratic piece does not pass through its middle control point, so finding these two shows
  // that the control points were kept rather than points sampled on the curve.
  EXPECT_TRUE(hasControlPoint(Vector3f(5, 0, 0)));
  EXPECT_TRUE(hasControlPoint(Vector3f(3, 2, 0)));

  // Empty contours take no part in the flat face or the sweep.
  ASSERT_TRUE(cache->build(2, nullptr, false));
  EXPECT_EQ(cache->getFaces().getNumLoops(), 2);
  VxPolylineData profile;
  profile.m_points = {Vector3f(0, 0, 0), Vector3f(0, 0, 1)};
  ASSERT_TRUE(cache->build(2, &profile, false));
  // In the sweep along z, the last face again carries both contours as its loops.
  EXPECT_EQ(cache->getFaces().getNumLoops(cache->getFaces().getNumFaces() - 1), 2);
  EXPECT_TRUE(cache->getFaces().isSolid());
}

TEST(VxFontManagerGlyphTest, FontQueriesAreForwarded) {
  VxFontManager manager;
  ASSERT_TRUE(manager.init());
  const FGFontManager& outlines = *manager.getFGFontManager();
  EXPECT_EQ(manager.getNumberOfFontFamilies(), outlines.getNumberOfFontFamilies());
  EXPECT_EQ(manager.getFontFamily(0), outlines.getFontFamily(0));
  // An index below the range yields null.
  EXPECT_EQ(manager.getFontFamily(-1), nullptr);
  const FGFontFamily* family = manager.getFontFamily(KString(u"DejaVu Sans"));
  ASSERT_NE(family, nullptr);
  // init() alone selects no font.
  EXPECT_EQ(manager.getCurrentFont(), nullptr);
  FGFont bold(KString(u"DejaVu Sans"), 1);
  ASSERT_TRUE(manager.switchToFont(&bold, 0));
  // The current font is the family's own object of style 1, not the bold request passed in, which
  // only names the family and style.
  EXPECT_EQ(manager.getCurrentFont(), family->getFontByStyle(1));
  FGFont missing(KString(u"No Such Family"), 0);
  EXPECT_FALSE(manager.switchToFont(&missing, 0));
  EXPECT_FALSE(manager.switchToFont(nullptr, 0));
  // Neither failed switch disturbs the font selected before.
  EXPECT_EQ(manager.getCurrentFont(), family->getFontByStyle(1));
  const FGCharacterBitmap2D* a = manager.getCharacterBitmap(u'a', nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_GT(a->getWidth(), 0.0f);
}

}  // namespace
