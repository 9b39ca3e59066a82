/*
 * Checks the settings that decide how finely curves and surfaces are divided. Step counts come
 * from piecewise linear laws over the knot count, or from fixed numbers when the laws are off. The
 * setters fill separate blocks of values, and comparing or modifying a driver skips the PCF block.
 * A new driver starts as a copy of one shared creation driver, so a test that changes the shared
 * one must put it back.
 */
#include "geometry/Operation/Tessellation/VxTessDriver.h"

#include <gtest/gtest.h>

namespace {

// Restores the primitive-creation driver a test changes.
struct SavedDriver {
  // The copy is taken when the object is made, so it has to be declared before the first change.
  // The destructor restores it even when a failed assertion leaves the test early.
  VxTessDriver saved = VxTessDriverMgr::getPrimitiveCreationDriver();
  ~SavedDriver() { VxTessDriverMgr::getPrimitiveCreationDriver() = saved; }
};

}  // namespace

TEST(VxTessDriverTest, DefaultLawsGiveTheirStepCounts) {
  const VxTessDriver d;
  struct Case {
    int knots, surface, curve;
  };
  // The knot counts sit on both sides of each drop: surfaces lose a step at 10, 15 and 20, curves
  // at 13, 15, 18 and 20. Beyond that the count stays at 1.
  const Case cases[] = {{1, 4, 5},  {9, 4, 5},  {10, 3, 5}, {12, 3, 5}, {13, 3, 4}, {14, 3, 4}, {15, 2, 3},
                        {17, 2, 3}, {18, 2, 2}, {19, 2, 2}, {20, 1, 1}, {40, 1, 1}, {500, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(d.computeSurfTessU(c.knots), c.surface) << c.knots;
    EXPECT_EQ(d.computeSurfTessV(c.knots), c.surface) << c.knots;
    EXPECT_EQ(d.computeUVCurveTessCount(c.knots), c.curve) << c.knots;
  }
}

TEST(VxTessDriverTest, LevelCoefficients) {
  VxTessDriver d;
  struct Case {
    int level;
    float surfSlope, surfOffset, curveSlope, curveOffset;
  };
  const Case cases[] = {{0, -0.2857143f, 5.285714f, -0.3333333f, 7.0f},
                        {1, -0.1875f, 5.6875f, -0.4f, 9.8f},
                        {2, -0.1428571f, 6.714286f, -0.1842105f, 10.210526f}};
  // Index 1 is the middle piece of each law. The slope is read from U and the offset from V, so
  // both directions take part in the check.
  for (const Case& c : cases) {
    d.setLinearTessParams(c.level);
    EXPECT_FLOAT_EQ(d.m_surfLawSlopeU[1], c.surfSlope);
    EXPECT_FLOAT_EQ(d.m_surfLawOffsetV[1], c.surfOffset);
    EXPECT_FLOAT_EQ(d.m_curveLawSlope[1], c.curveSlope);
    EXPECT_FLOAT_EQ(d.m_curveLawOffset[1], c.curveOffset);
  }
  d.setLinearTessParams(0);
  EXPECT_EQ(d.computeSurfTessU(7), 3);
  // 5.285714 - 0.2857143 * 8 comes to about 2.9999996, which is cut down to 2 rather than rounded
  // to 3.
  EXPECT_EQ(d.computeSurfTessU(8), 2);  // the middle piece starts just under 3
}

TEST(VxTessDriverTest, FixedCountsAsStoredWithTheLawsOff) {
  VxTessDriver d;
  d.m_useCountLaws = 0;
  // Zero and negative counts come back as stored, so a caller that turns the laws off gets no
  // lower limit.
  for (int fixed : {0, -3, 7}) {
    d.m_fixedCountU = fixed;
    d.m_fixedCurveCount = fixed;
    EXPECT_EQ(d.computeSurfTessU(3), fixed);
    EXPECT_EQ(d.computeUVCurveTessCount(3), fixed);
  }
  // The free function takes the law tables directly and does not see the driver's switch, so 100
  // knots still give 1.
  EXPECT_EQ(computeSurfTess(100, 3, d.m_surfLawOffsetU, d.m_surfLawSlopeU, d.m_surfLawBreaks), 1);
}

TEST(VxTessDriverTest, ModesAndSetters) {
  VxTessDriver d;
  d.setBrepTessFromIO_Common(0);
  EXPECT_TRUE(d.isSMLib());
  d.setBrepTessFromIO_Common(7);
  EXPECT_TRUE(d.isSMLib());
  d.setBrepTessFromIO_Common(2);
  EXPECT_TRUE(d.isPCF());
  d.setBrepTessFromIO_SMLib(1, 2, 3, 4, 5, 6, true, false);
  EXPECT_EQ(d.m_smlibParam1, 1.0);
  EXPECT_EQ(d.m_smlibParam8, 6.0);
  // This value is not among the arguments and keeps its 0.1.
  EXPECT_EQ(d.m_smlibParam0, 0.1);
  EXPECT_TRUE(d.m_smlibFlag0);
  const int breaks[] = {5, 6, 7, 8, 9, 10};
  const float values[] = {1, 2, 3, 4, 5, 6};
  // Nine pieces are asked for but five are kept. The limit also keeps the copy inside these
  // tables, which hold six entries.
  d.setBrepTessFromIO_Phigs(false, 6, 7, 9, breaks, values, nullptr, values, values, 2, breaks, values, values, 3);
  EXPECT_EQ(d.m_useCountLaws, 0);
  EXPECT_EQ(d.m_surfLawPieces, 5);
  EXPECT_EQ(d.m_surfLawBreaks[3], 8);
  EXPECT_EQ(d.m_surfLawOffsetU[4], 5.0f);
  EXPECT_EQ(d.m_surfLawOffsetV[0], 4.0f);  // null table: unchanged
  EXPECT_EQ(d.m_curveLawPieces, 2);
  EXPECT_EQ(d.m_fixedCurveCount, 3);
  d.setBrepTessFromIO_Wire(2, 3, 10, 0.5f, 15, 1, 0, 11, 0.25f, 30, 2, 0);
  EXPECT_EQ(d.m_curveCount1, 10u);
  EXPECT_EQ(d.m_curveParams2[1], 30.0);
}

TEST(VxTessDriverTest, CopiesComparisonsAndThePCFBlock) {
  VxTessDriver a, b;
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a.modify(b));
  // The PCF block takes no part in equality or assignment.
  const float values[] = {1, 2, 3};
  const int breaks[] = {4, 5};
  b.setBrepTessFromIO_PCF(false, 9, 9, 3, breaks, values, values, values, values, 3, breaks, values, values, 9);
  EXPECT_TRUE(a == b);
  // The return value tells whether anything was changed, so a difference in the PCF block alone
  // gives false.
  EXPECT_FALSE(a.modify(b));
  EXPECT_EQ(a.m_pcfFixedCountU, 4);
  b.m_curveParams1[3] = 0.5;
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a.modify(b));
  EXPECT_EQ(a.m_curveParams1[3], 0.5);
  EXPECT_EQ(a.m_pcfFixedCountU, 4);
  // Law entries past the piece count are not compared.
  b.m_surfLawOffsetU[4] = 77.0f;
  EXPECT_TRUE(a == b);
}

TEST(VxTessDriverTest, NewDriversCopyThePrimitiveCreationDriver) {
  const SavedDriver saved;
  EXPECT_EQ(VxTessDriver().m_fixedCountU, 4);
  EXPECT_EQ(VxTessDriverMgr::getNurbsCurveCreationRange(), 8);
  VxTessDriverMgr::getPrimitiveCreationDriver().m_fixedCountU = 11;
  VxTessDriverMgr::setNurbsCurveCreationRange(12);
  const VxTessDriver d;
  EXPECT_EQ(d.m_fixedCountU, 11);
  EXPECT_EQ(d.m_nurbsCurveRange, 12);
  // The export range is held apart from the creation range, so setting the latter to 12 leaves it
  // at 8.
  EXPECT_EQ(VxTessDriverMgr::getNurbsCurveExportRange(), 8);
  EXPECT_FALSE(VxTessDriverMgr::getUseExportDriver());
}
