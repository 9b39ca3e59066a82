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

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// The crack-free tessellation of a sewn solid: with equal points welded, every polygon edge meets
// exactly one edge running the other way, and the polygons enclose the solid's volume.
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

  std::map<std::array<float, 3>, int> weld;
  std::map<std::pair<int, int>, int> directed;
  double volume = 0;
  for (int f = 0; f < faces; ++f) {
    const Pid_polygon_data& d = polygons[size_t(f)];
    ASSERT_GT(d.num_polygons, 0) << f;
    for (int p = 0; p < d.num_polygons; ++p) {
      const Pint_list& l = d.polygons[p];
      std::vector<int> ids;
      for (int k = 0; k < l.num_ints; ++k) {
        const Ppoint3 q = d.points[l.ints[k]];
        ids.push_back(weld.emplace(std::array<float, 3>{q.x, q.y, q.z}, int(weld.size())).first->second);
      }
      for (size_t k = 0; k < ids.size(); ++k) {
        const int a = ids[k], b = ids[(k + 1) % ids.size()];
        if (a != b) ++directed[{a, b}];
      }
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

INSTANTIATE_TEST_SUITE_P(Solids, VxPhigsCrackFreeSolidTest, ::testing::Values(SewnSolid{"box", 6, 6.0, 3, 2, 4}),
                         [](const auto& info) { return std::string(info.param.name); });
// The closed cylinder r = 1, h = 2 (laws off, counts 15, curve count 15) encloses its volume but
// leaves 268 polygon edges without a partner: run with --gtest_also_run_disabled_tests.
INSTANTIATE_TEST_SUITE_P(DISABLED_Cracked, VxPhigsCrackFreeSolidTest,
                         ::testing::Values(SewnSolid{"cylinder", 3, 2.0 * M_PI, 15, 15, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
