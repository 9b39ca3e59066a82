#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "geometry/Operation/Tessellation/VxPhigsCrackFreeTess.h"
#include "geometry/Operation/Tessellation/VxPhigsTess.h"
#include "geometry/Operation/Tessellation/VxTessDriver.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/tests/KitTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// The crack-free tessellation of a sewn solid: with points welded within the sewing tolerance,
// every polygon edge meets exactly one edge running the other way, and the polygons enclose the
// solid's volume. Two things are not cracks and are set aside: a closed surface's seam evaluates
// to points that differ by rounding (the kit's full circle ends at sin 360° ≈ −2.4e-16), and a
// crease knot (multiplicity equal to the degree) gives two coincident grid lines whose cells are
// zero-width slivers that collapse to fewer than three points once welded.
struct SewnSolid {
  const char* name;
  int faces;
  double volume;
  int countU, countV, curveCount;
};

void makeSolid(const SewnSolid& solid, VxIwBrepData& brep) {
  if (std::string(solid.name) == "box") {
    addBoxFaces(VxSolidaneGlobals::getIwContext(), *brep.getIwBrep(), IwVector3d(0, 0, 0), IwVector3d(1, 2, 3));
    ASSERT_EQ(brep.sewFaces(1e-6f), 1000);
  } else {
    // r = 1, h = 2: side and two discs, sewn and turned outwards by the kit.
    ASSERT_TRUE(VxPrimitiveBuilder::makeNurbsConeCylinder(brep, 1.0f, 1.0f, 2.0f, false, false));
  }
}

// The index of the welded point within tolerance of p, a new index when there is none.
class PointWeld {
 public:
  explicit PointWeld(float tolerance) : m_tolerance(tolerance) {}
  int at(const Ppoint3& p) {
    const auto end = m_byX.upper_bound(p.x + m_tolerance);
    for (auto it = m_byX.lower_bound(p.x - m_tolerance); it != end; ++it) {
      const Ppoint3& q = m_points[size_t(it->second)];
      if (std::fabs(q.y - p.y) <= m_tolerance && std::fabs(q.z - p.z) <= m_tolerance) return it->second;
    }
    m_points.push_back(p);
    m_byX.emplace(p.x, int(m_points.size() - 1));
    return int(m_points.size() - 1);
  }

 private:
  float m_tolerance;
  std::vector<Ppoint3> m_points;
  std::multimap<float, int> m_byX;
};

class VxPhigsCrackFreeSolidTest : public ::testing::TestWithParam<SewnSolid> {};

TEST_P(VxPhigsCrackFreeSolidTest, SewnSolidIsWatertight) {
  const SewnSolid& solid = GetParam();
  VxIwBrepData box(1e-6);
  makeSolid(solid, box);
  VxTessDriver driver;
  driver.m_useCountLaws = 0;
  driver.m_fixedCountU = solid.countU;
  driver.m_fixedCountV = solid.countV;
  driver.m_trimApproxType = 2;
  driver.m_fixedCurveCount = solid.curveCount;
  VxPhigsCrackFreeTess::Pbrep record;
  ASSERT_EQ(VxSMLibDataConvertor::IwToPCF(&record, *box.getIwBrep(), driver, false), 1000);
  const int faces = record.faces.size();
  ASSERT_EQ(faces, solid.faces);
  std::vector<Pid_polygon_data> polygons(size_t(faces), Pid_polygon_data{});
  std::vector<Pid_polyline_data> trims(size_t(faces), Pid_polyline_data{});
  VxPhigsCrackFreeTess::pxComputeBREP(&record, driver, PX_NORMALS, nullptr, polygons.data(), trims.data(), nullptr);

  PointWeld weld(1e-6f);
  std::map<std::pair<int, int>, int> directed;
  double volume = 0;
  for (int f = 0; f < faces; ++f) {
    const Pid_polygon_data& d = polygons[size_t(f)];
    ASSERT_GT(d.num_polygons, 0) << f;
    for (int p = 0; p < d.num_polygons; ++p) {
      const Pint_list& l = d.polygons[p];
      std::vector<int> ids;
      for (int k = 0; k < l.num_ints; ++k) {
        const int id = weld.at(d.points[l.ints[k]]);
        if (ids.empty() || ids.back() != id) ids.push_back(id);
      }
      while (ids.size() > 1 && ids.back() == ids.front()) ids.pop_back();
      // A sliver between coincident grid lines runs there and back along one line.
      if (ids.size() < 3) continue;
      for (size_t k = 0; k < ids.size(); ++k) ++directed[{ids[k], ids[(k + 1) % ids.size()]}];
      const Ppoint3 o = d.points[l.ints[0]];
      for (int k = 1; k + 1 < l.num_ints; ++k) {
        const Ppoint3 a = d.points[l.ints[k]], b = d.points[l.ints[k + 1]];
        volume += (double(o.x) * (double(a.y) * b.z - double(a.z) * b.y) +
                   double(o.y) * (double(a.z) * b.x - double(a.x) * b.z) +
                   double(o.z) * (double(a.x) * b.y - double(a.y) * b.x)) / 6.0;
      }
    }
  }
  int free = 0;
  for (const auto& [edge, count] : directed) {
    const auto back = directed.find({edge.second, edge.first});
    if (count != 1 || back == directed.end() || back->second != 1) ++free;
  }
  EXPECT_EQ(free, 0);
  EXPECT_NEAR(volume, solid.volume, 0.005 * solid.volume);
  for (int f = 0; f < faces; ++f) {
    pxFreePolygonData(&polygons[size_t(f)]);
    pxFreePolylineData(&trims[size_t(f)], false);
  }
  EXPECT_TRUE(VxSMLibDataConvertor::freePCFBrep(&record));
}

// The cylinder r = 1, h = 2 (laws off, counts 15, curve count 15): a seam edge used twice by the
// side, circles shared with the discs, and crease knots at every quarter turn.
INSTANTIATE_TEST_SUITE_P(Solids, VxPhigsCrackFreeSolidTest,
                         ::testing::Values(SewnSolid{"box", 6, 6.0, 3, 2, 4},
                                           SewnSolid{"cylinder", 3, 2.0 * M_PI, 15, 15, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
