/*
 * Evaluates IwEllipse over whole and partial turns and checks that its parameter is the angle in
 * degrees and that its points lie on the exact ellipse.
 */
#include "platform/kit/IwEllipse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Distance of p from the ellipse x^2 / rx^2 + y^2 / ry^2 = 1 in the XY plane, as the level value.
double ellipseLevel(const IwVector3d& p, double rx, double ry) {
  // Zero on the curve but not a length: with rx = 2 and ry = 1, (2, 0) gives 0 and (4, 0) gives 3.
  return p.x() * p.x() / (rx * rx) + p.y() * p.y() / (ry * ry) - 1.0;
}

}  // namespace

TEST(IwEllipseTest, KnotsInDegreesAndPointsOnTheEllipse) {
  struct Case {
    double start;
    double end;
    int segments;
    double naturalEnd;
  };
  // Equal start and end mean a full turn, so {0, 0} becomes the interval 0 to 360.
  const Case cases[] = {{0, 90, 1, 90}, {0, 57.2958, 3, 57.2958}, {0, 0, 3, 360}, {0, 360, 2, 360}, {30, 300, 1, 300}};
  for (const Case& c : cases) {
    const IwEllipse e(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0), IwExtent1d(c.start, c.end), 2, 1,
                      c.segments);
    const IwExtent1d natural = e.GetNaturalInterval();
    EXPECT_DOUBLE_EQ(natural.GetMax(), c.naturalEnd) << c.end;
    EXPECT_DOUBLE_EQ(natural.GetMin(), c.end == c.start ? 0.0 : c.start);
    IwVector3d first;
    IwVector3d last;
    ASSERT_EQ(e.EvaluatePoint(natural.GetMin(), first), 1000);
    ASSERT_EQ(e.EvaluatePoint(natural.GetMax(), last), 1000);
    const double a0 = natural.GetMin() * M_PI / 180;
    const double a1 = natural.GetMax() * M_PI / 180;
    EXPECT_NEAR(first.x(), 2 * std::cos(a0), 1e-12);
    EXPECT_NEAR(last.y(), std::sin(a1), 1e-12);
    // Samples between the ends too: for 30 to 300, k = 10 tests 165 degrees.
    for (int k = 0; k <= 20; ++k) {
      IwVector3d p;
      ASSERT_EQ(e.EvaluatePoint(natural.GetMin() + natural.GetSize() * k / 20, p), 1000);
      EXPECT_NEAR(ellipseLevel(p, 2, 1), 0.0, 1e-12) << c.end << " " << k;
    }
  }
}

TEST(IwEllipseTest, IntervalThatIsNotANumberMakesNoCurve) {
  // A constructor returns no status, so the refusal shows when the curve is evaluated.
  const IwEllipse e(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0), IwExtent1d(0, std::nan("")), 1, 1,
                    1);
  IwVector3d p;
  EXPECT_NE(e.EvaluatePoint(0, p), 1000);
}
