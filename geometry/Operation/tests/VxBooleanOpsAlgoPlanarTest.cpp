#include <gtest/gtest.h>

#include <cstdio>

#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Operation/Boolean/VxBooleanOpsAlgo.h"
#include "geometry/Operation/tests/BooleanTestHelpers.h"

using BooleanTests::RecordingResult;
using Op = VxBooleanOpsAlgo::BooleanOpType;

namespace {

VxPolylineSetData planarSquare(float x, float y, float size) {
  const Vector3f p[] = {{x, y, 0}, {x + size, y, 0}, {x + size, y + size, 0}, {x, y + size, 0}};
  VxPolylineSetData set;
  set.addPolyline(p, 4, true);
  return set;
}

void dump(const RecordingResult& r) {
  for (int i = 0; i < r.size(); ++i) {
    const VxPolylineSetData* s = r.as<VxPolylineSetData>(i);
    if (!s) { std::printf("delivery %d not a polyline set\n", i); continue; }
    std::printf("delivery %d: %d polylines\n", i, s->getNumPolylines());
    for (int k = 0; k < s->getNumPolylines(); ++k) {
      std::printf("  closed %d:", int(s->getClosure(k)));
      const Vector3f* p = s->getPoints(k);
      for (int j = 0; j < s->getNumPoints(k); ++j) std::printf(" (%g %g %g)", p[j].x(), p[j].y(), p[j].z());
      std::printf("\n");
    }
  }
}

}  // namespace

TEST(VxBooleanOpsAlgoPlanarExplore, Squares) {
  VxPolylineSetData a = planarSquare(0, 0, 2), b = planarSquare(1, 1, 2);
  for (int op = 20; op <= 24; ++op) {
    VxBooleanOpsAlgo algo;
    algo.setObject(VxTypedDataPtr(&a), nullptr, nullptr, 0);
    algo.setObject(VxTypedDataPtr(&b), nullptr, nullptr, 1);
    algo.computeBasicParts(Op(op));
    RecordingResult r;
    const bool ok = algo.computeResult(r, Op(op));
    std::printf("op %d answer %d deliveries %d\n", op, int(ok), r.size());
    dump(r);
  }
}
