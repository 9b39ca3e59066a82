/*
 * Feeds single closed outlines through the tessellator wrapper and looks at what its listener was
 * told. Vertices travel as small integers cast to pointers, so the recorder can tell which input
 * vertex each output refers to. A convex square must come through without a crossing, and a
 * self-crossing outline must use the vertex the listener supplied.
 */
#include <gtest/gtest.h>

#include "kernel/KGLUTessellator.h"

#include <cstdint>
#include <vector>

namespace {

// Records the vertices of every primitive and answers crossings with a fixed vertex.
class TessellationRecorder : public KGLUTessellatorListener {
public:
  void onBegin(unsigned int type) override { primitives.push_back({type, {}}); }
  void onVertex(void* data) override {
    primitives.back().second.push_back(static_cast<int>(reinterpret_cast<intptr_t>(data)));
  }
  void onCombine(const double[3], void* const[4], const float[4], void** outData) override {
    ++combines;
    *outData = reinterpret_cast<void*>(intptr_t(99));
  }
  std::vector<std::pair<unsigned int, std::vector<int>>> primitives;
  int combines = 0;
};

void feed(KGLUTessellator& tess, const std::vector<std::vector<double>>& loop) {
  tess.beginPolygon();
  tess.beginContour();
  // One buffer is overwritten per vertex, which works only if vertex() has taken the values when
  // it returns.
  double coords[3];
  for (int k = 0; k < int(loop.size()); ++k) {
    coords[0] = loop[k][0];
    coords[1] = loop[k][1];
    coords[2] = 0;
    tess.vertex(coords, reinterpret_cast<void*>(intptr_t(k)));
  }
  tess.endContour();
  tess.endPolygon();
}

int vertexCount(const TessellationRecorder& r) {
  int n = 0;
  for (const auto& p : r.primitives) n += int(p.second.size());
  return n;
}

}  // namespace

TEST(KGLUTessellatorTest, ReportsPrimitivesAndCrossings) {
  TessellationRecorder square;
  KGLUTessellator tess(&square);
  ASSERT_TRUE(tess.isValid());
  feed(tess, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  ASSERT_FALSE(square.primitives.empty());
  EXPECT_GE(vertexCount(square), 4);
  EXPECT_EQ(square.combines, 0);

  // A figure eight: its edges cross once, and the crossing vertex is the listener's.
  TessellationRecorder eight;
  KGLUTessellator tess8(&eight);
  // The edges (0,0)-(2,2) and (2,0)-(0,2) meet at (1,1).
  feed(tess8, {{0, 0}, {2, 2}, {2, 0}, {0, 2}});
  EXPECT_EQ(eight.combines, 1);
  bool usesCrossing = false;
  for (const auto& p : eight.primitives)
    for (int v : p.second) usesCrossing |= v == 99;
  EXPECT_TRUE(usesCrossing);
}
