// The triangulation of 100,000 concave faces with a hole each: our triangles cache (part 1,
// through the polygon triangulator) against a bare loop over the GLU tessellator that feeds the
// same faces and collects the same triangles, in one run, reported as a ratio of times.
#include "bench/RatioReporter.h"
#include "geometry/Data/Geometry/VxTrianglesCacheData.h"

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int k_numFaces = 100000;
constexpr int k_facesPerRow = 400;

// Face k: an L-shaped outer loop of six points and a square hole in its foot, every face its
// own points, laid out on a grid.
struct Mesh {
  QsArray<Vector3f> points;
  QsArray<int> faces;
  QsArray<int> loops;
  QsArray<int> vertices;
};

const Mesh& mesh() {
  static Mesh m = [] {
    Mesh out;
    const float outer[6][2] = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    const float hole[4][2] = {{1.5f, 0.25f}, {1.5f, 0.75f}, {2.5f, 0.75f}, {2.5f, 0.25f}};
    out.points.reserve(10 * k_numFaces);
    out.faces.push_back(0);
    out.loops.push_back(0);
    for (int f = 0; f < k_numFaces; ++f) {
      const float x = 4.0f * float(f % k_facesPerRow);
      const float y = 4.0f * float(f / k_facesPerRow);
      const int first = out.points.size();
      for (const auto& p : outer) out.points.push_back(Vector3f(x + p[0], y + p[1], 0.01f * float(f % 5)));
      for (const auto& p : hole) out.points.push_back(Vector3f(x + p[0], y + p[1], 0.01f * float(f % 5)));
      for (int k = 0; k < 10; ++k) out.vertices.push_back(first + k);
      out.loops.push_back(out.vertices.size() - 4);
      out.loops.push_back(out.vertices.size());
      out.faces.push_back(out.loops.size() - 1);
    }
    return out;
  }();
  return m;
}

void ourTriangles(benchmark::State& state) {
  const Mesh& m = mesh();
  for (auto _ : state) {
    VxTrianglesCacheData cache;
    cache.buildCache(1, &m.points, &m.faces, &m.loops, &m.vertices);
    benchmark::DoNotOptimize(cache.m_triangles.m_triangles.begin());
    if (cache.m_triangles.m_triangles.size() != 10 * k_numFaces) state.SkipWithError("unexpected triangulation");
  }
}

// The peer: GLU with the same winding rule, triangles collected as slot triples.
struct GluCollector {
  std::vector<int> triangles;
  std::vector<int> primitive;
  GLenum type = 0;
};

void GLAPIENTRY onBegin(GLenum type, void* data) {
  auto* c = static_cast<GluCollector*>(data);
  c->type = type;
  c->primitive.clear();
}

void GLAPIENTRY onVertex(void* vertex, void* data) {
  auto* c = static_cast<GluCollector*>(data);
  c->primitive.push_back(static_cast<int>(reinterpret_cast<intptr_t>(vertex)));
}

void GLAPIENTRY onEnd(void* data) {
  auto* c = static_cast<GluCollector*>(data);
  const std::vector<int>& v = c->primitive;
  for (size_t k = 2; k < v.size(); ++k) {
    if (c->type == GL_TRIANGLES) {
      if (k % 3 == 2) c->triangles.insert(c->triangles.end(), {v[k - 2], v[k - 1], v[k]});
    } else if (c->type == GL_TRIANGLE_FAN) {
      c->triangles.insert(c->triangles.end(), {v[0], v[k - 1], v[k]});
    } else if (k % 2 == 0) {
      c->triangles.insert(c->triangles.end(), {v[k - 2], v[k - 1], v[k]});
    } else {
      c->triangles.insert(c->triangles.end(), {v[k - 1], v[k - 2], v[k]});
    }
  }
}

void GLAPIENTRY onCombine(GLdouble[3], void*[4], GLfloat[4], void** out, void*) { *out = nullptr; }

void gluTriangles(benchmark::State& state) {
  const Mesh& m = mesh();
  GLUtesselator* tess = gluNewTess();
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<void(GLAPIENTRY*)()>(onBegin));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<void(GLAPIENTRY*)()>(onVertex));
  gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<void(GLAPIENTRY*)()>(onEnd));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<void(GLAPIENTRY*)()>(onCombine));
  std::vector<double> coords(3 * m.vertices.size());
  for (auto _ : state) {
    GluCollector collector;
    collector.triangles.reserve(3 * 10 * k_numFaces);
    for (int f = 0; f < k_numFaces; ++f) {
      gluTessBeginPolygon(tess, &collector);
      for (int l = m.faces[f]; l < m.faces[f + 1]; ++l) {
        gluTessBeginContour(tess);
        for (int s = m.loops[l]; s < m.loops[l + 1]; ++s) {
          const Vector3f& p = m.points[m.vertices[s]];
          double* c = &coords[3 * s];
          c[0] = p.x(), c[1] = p.y(), c[2] = p.z();
          gluTessVertex(tess, c, reinterpret_cast<void*>(static_cast<intptr_t>(s)));
        }
        gluTessEndContour(tess);
      }
      gluTessEndPolygon(tess);
    }
    benchmark::DoNotOptimize(collector.triangles.data());
    if (collector.triangles.size() != 3u * 10 * k_numFaces) state.SkipWithError("unexpected triangulation");
  }
  gluDeleteTess(tess);
}

}  // namespace

BENCHMARK(ourTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(gluTriangles)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  reporter.printRatio("Triangles of 100,000 concave faces with holes, Solidane / GLU time", "ourTriangles",
                      "gluTriangles");
  return 0;
}
