/*
 * Checks that one section object can hold either a polyline or a NURBS curve, with the last
 * copyData deciding what isPolyline reports. Each test fills a section, edits it in place, then
 * reads it back through the getter of the matching kind.
 */
#include "core/MatAff4f.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Operation/Curves/VxNurbsOrPolylineData.h"

#include "NurbsCurveRecords.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

using OperationTests::expectNear;
using OperationTests::list;

TEST(VxNurbsOrPolylineDataTest, APolylineSectionKeepsItsPointsInTheControlPolyline) {
  VxPolylineSetData set;
  const Vector3f triangle[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const Vector3f other[] = {{5, 5, 5}, {6, 6, 6}};
  set.addPolyline(triangle, 3, true);
  // The second polyline must not show up in the section: only the set's first one is expected
  // back.
  set.addPolyline(other, 2, false);
  VxNurbsOrPolylineData section;
  EXPECT_FALSE(section.isPolyline());
  section.copyData(set, nullptr);
  EXPECT_TRUE(section.isPolyline());
  VxPolylineData out;
  section.getPolylineData(out);
  EXPECT_EQ(list(out.m_points), (std::vector<Vector3f>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  EXPECT_TRUE(out.m_closed);
  section.reversePoints();
  section.transformPoints(MatAff4f::translate(Vector3f(0, 0, 2)));
  // The same out is refilled, so old points must be replaced, not appended to. The last corner (0,
  // 1, 0) now comes first, lifted to (0, 1, 2).
  section.getPolylineData(out);
  EXPECT_EQ(list(out.m_points), (std::vector<Vector3f>{{0, 1, 2}, {1, 0, 2}, {0, 0, 2}}));
  // Copies carry the flag and the curve.
  VxNurbsOrPolylineData copy(section), assigned;
  assigned = section;
  for (const VxNurbsOrPolylineData* s : {&copy, &assigned}) {
    EXPECT_TRUE(s->isPolyline());
    s->getPolylineData(out);
    EXPECT_EQ(out.getNumPoints(), 3);
  }
}

TEST(VxNurbsOrPolylineDataTest, ACurveSectionReversesItsParametrisation) {
  VxNurbsOrPolylineData section;
  const VxNurbsCurveData curve = wavyCubicRecord();
  section.copyData(curve, nullptr);
  EXPECT_FALSE(section.isPolyline());
  section.reversePoints();
  VxNurbsCurveData out;
  section.getNurbsData(out);
  // Reversal keeps the shape and the [0, 1] range, so t = 0.3 must land on the original's 0.7.
  for (float t : {0.0f, 0.3f, 1.0f}) expectNear(at(out, t), at(curve, 1.0f - t), 1e-5f);
}
