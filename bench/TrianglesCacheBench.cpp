// The triangulation of 100,000 concave faces with a hole each: our triangles cache (part 1,
// through the polygon triangulator) against a bare loop over the GLU tessellator that feeds the
// same faces and collects the same triangles, in one run, reported as a ratio of times. The two
// may cut a face along other diagonals; before timing, both must cover every face with ten
// triangles of its own corners and the face's area, and nothing more.
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"
#include "geometry/Data/Geometry/VxTrianglesCacheData.h"

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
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

// Whether both sides cover every face alike (below).
const Agreement& sameCover();

void ourTriangles(benchmark::State& state) {
  if (sameCover().skipIfDiffer(state)) return;
  const Mesh& m = mesh();
  for (auto _ : state) {
    VxTrianglesCacheData cache;
    cache.buildCache(1, &m.points, &m.faces, &m.loops, &m.vertices);
    benchmark::DoNotOptimize(cache.m_triangles.m_triangles.begin());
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

// The GLU triangles of every face, three slots each.
class GluTriangulator {
public:
  GluTriangulator() : m_tess(gluNewTess()), m_coords(3 * mesh().vertices.size()) {
    gluTessProperty(m_tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessCallback(m_tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<void(GLAPIENTRY*)()>(onBegin));
    gluTessCallback(m_tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<void(GLAPIENTRY*)()>(onVertex));
    gluTessCallback(m_tess, GLU_TESS_END_DATA, reinterpret_cast<void(GLAPIENTRY*)()>(onEnd));
    gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<void(GLAPIENTRY*)()>(onCombine));
  }
  ~GluTriangulator() { gluDeleteTess(m_tess); }
  GluTriangulator(const GluTriangulator&) = delete;
  GluTriangulator& operator=(const GluTriangulator&) = delete;

  void run(GluCollector& collector) {
    const Mesh& m = mesh();
    collector.triangles.reserve(3 * 10 * k_numFaces);
    for (int f = 0; f < k_numFaces; ++f) {
      gluTessBeginPolygon(m_tess, &collector);
      for (int l = m.faces[f]; l < m.faces[f + 1]; ++l) {
        gluTessBeginContour(m_tess);
        for (int s = m.loops[l]; s < m.loops[l + 1]; ++s) {
          const Vector3f& p = m.points[m.vertices[s]];
          double* c = &m_coords[3 * s];
          c[0] = p.x(), c[1] = p.y(), c[2] = p.z();
          gluTessVertex(m_tess, c, reinterpret_cast<void*>(static_cast<intptr_t>(s)));
        }
        gluTessEndContour(m_tess);
      }
      gluTessEndPolygon(m_tess);
    }
  }

private:
  GLUtesselator* m_tess;
  std::vector<double> m_coords;
};

// Every face (slots 10f to 10f + 9) gets ten triangles of its own slots whose areas sum to the
// face's, 4.5: the L of area 5 less the hole of 0.5.
void checkCover(Agreement& same, const int* slots, size_t numTriangles, const char* side) {
  const Mesh& m = mesh();
  same.equal((long long)numTriangles, 10LL * k_numFaces, side);
  std::vector<double> area(k_numFaces, 0.0);
  std::vector<int> count(k_numFaces, 0);
  for (size_t t = 0; t < numTriangles && same.agreed(); ++t) {
    const int* s = slots + 3 * t;
    const int face = s[0] / 10;
    same.expect(face < k_numFaces && s[1] / 10 == face && s[2] / 10 == face,
                std::string(side) + ": triangle " + std::to_string(t) + " joins slots of different faces");
    if (!same.agreed()) break;
    const Vector3f& a = m.points[m.vertices[s[0]]];
    const Vector3f& b = m.points[m.vertices[s[1]]];
    const Vector3f& c = m.points[m.vertices[s[2]]];
    area[face] += 0.5 * std::fabs(double(b.x() - a.x()) * (c.y() - a.y()) - double(b.y() - a.y()) * (c.x() - a.x()));
    ++count[face];
  }
  for (int f = 0; f < k_numFaces && same.agreed(); ++f) {
    same.equal(count[f], 10, side, f);
    same.near(area[f], 4.5, 1e-6, side, f);
  }
}

const Agreement& sameCover() {
  static const Agreement same = [] {
    Agreement out;
    const Mesh& m = mesh();
    VxTrianglesCacheData cache;
    cache.buildCache(1, &m.points, &m.faces, &m.loops, &m.vertices);
    std::vector<int> ours;
    for (const VxTriangleData& t : cache.m_triangles.m_triangles) ours.insert(ours.end(), {t[0], t[1], t[2]});
    checkCover(out, ours.data(), ours.size() / 3, "our triangles");
    GluCollector collector;
    GluTriangulator().run(collector);
    checkCover(out, collector.triangles.data(), collector.triangles.size() / 3, "GLU's triangles");
    return out;
  }();
  return same;
}

void gluTriangles(benchmark::State& state) {
  if (sameCover().skipIfDiffer(state)) return;
  GluTriangulator glu;
  for (auto _ : state) {
    GluCollector collector;
    glu.run(collector);
    benchmark::DoNotOptimize(collector.triangles.data());
  }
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
