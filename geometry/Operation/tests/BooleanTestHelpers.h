#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxTypedDataPtr.h"
#include "geometry/Operation/Boolean/VxAlgoResult.h"

// Fixtures and checks the boolean tests share.
namespace BooleanTests {

// Keeps every delivered object (owned) with the holder's two flags as they were at delivery.
class RecordingResult : public VxAlgoResult {
public:
  struct Delivery {
    VxTypedDataPtr data;
    bool firstFlag;
    bool secondFlag;
  };
  RecordingResult() {
    // Unlike the flags' start, so that a producer that does not set them shows.
    m_firstFlag = true;
    m_secondFlag = false;
  }
  ~RecordingResult() override {
    for (Delivery& d : m_deliveries) d.data.deleteData();
  }
  void setResult(VxTypedDataPtr data) override { m_deliveries.push_back({data, m_firstFlag, m_secondFlag}); }

  int size() const { return static_cast<int>(m_deliveries.size()); }
  const VxTypedDataPtr& at(int i) const { return m_deliveries[static_cast<size_t>(i)].data; }
  // The object delivered at i when it has type T, else null.
  template <class T>
  T* as(int i) const {
    const VxTypedDataPtr& d = at(i);
    return d.getType() == T::getDataClassType() ? static_cast<T*>(d.getPtr()) : nullptr;
  }
  std::vector<Delivery> m_deliveries;
};

// A mesh of the given points and faces, each face a list of loops (outer first).
inline VxFaceSetData meshOf(std::initializer_list<Vector3f> points,
                            std::initializer_list<std::initializer_list<std::initializer_list<int>>> faces) {
  VxFaceSetData mesh;
  mesh.m_points = points;
  mesh.m_faces.clear();
  mesh.m_loops.clear();
  mesh.m_vertices.clear();
  mesh.m_faces.push_back(0);
  mesh.m_loops.push_back(0);
  for (const auto& face : faces) {
    for (const auto& loop : face) {
      for (int v : loop) mesh.m_vertices.push_back(v);
      mesh.m_loops.push_back(mesh.m_vertices.size());
    }
    mesh.m_faces.push_back(mesh.m_loops.size() - 1);
  }
  return mesh;
}

// The axis-aligned box from lo to hi, six quads facing out.
inline VxFaceSetData boxMesh(const Vector3f& lo, const Vector3f& hi) {
  const float x0 = lo.x(), y0 = lo.y(), z0 = lo.z(), x1 = hi.x(), y1 = hi.y(), z1 = hi.z();
  return meshOf({{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1},
                 {x0, y1, z1}},
                {{{0, 3, 2, 1}}, {{4, 5, 6, 7}}, {{0, 1, 5, 4}}, {{1, 2, 6, 5}}, {{2, 3, 7, 6}}, {{3, 0, 4, 7}}});
}

// n x n unit quads in z = 0 from the origin, facing +z.
inline VxFaceSetData gridMesh(int n) {
  VxFaceSetData grid;
  grid.m_faces.clear();
  grid.m_loops.clear();
  grid.m_faces.push_back(0);
  grid.m_loops.push_back(0);
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) grid.m_points.push_back(Vector3f(static_cast<float>(i), static_cast<float>(j), 0));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int a = j * (n + 1) + i;
      for (int v : {a, a + 1, a + n + 2, a + n + 1}) grid.m_vertices.push_back(v);
      grid.m_loops.push_back(grid.m_vertices.size());
      grid.m_faces.push_back(grid.m_loops.size() - 1);
    }
  return grid;
}

// Six times the enclosed volume (positive when the faces face out).
inline double volume6(const VxFaceSetData& mesh) {
  double volume = 0.0;
  for (int f = 0; f < mesh.getNumFaces(); ++f)
    for (int l = 0; l < mesh.getNumLoops(f); ++l) {
      const int* v = mesh.getPtrVertices(f, l);
      for (int k = 1; k + 1 < mesh.getNumVertices(f, l); ++k)
        volume += mesh.m_points[v[0]].dotD(mesh.m_points[v[k]].cross(mesh.m_points[v[k + 1]]));
    }
  return volume;
}

// Every edge, taken between positions rounded to 1e-4, is run as often in one direction as in the
// other: the faces close a volume and agree on their orientation (an edge two solids share is
// used by four faces).
inline bool closedAndOriented(const VxFaceSetData& mesh) {
  using Key = std::tuple<long, long, long>;
  auto key = [](const Vector3f& p) {
    return Key(std::lround(p.x() * 1e4f), std::lround(p.y() * 1e4f), std::lround(p.z() * 1e4f));
  };
  std::map<std::pair<Key, Key>, int> directed;
  for (int f = 0; f < mesh.getNumFaces(); ++f)
    for (int l = 0; l < mesh.getNumLoops(f); ++l) {
      const int* v = mesh.getPtrVertices(f, l);
      const int n = mesh.getNumVertices(f, l);
      for (int k = 0; k < n; ++k) {
        const Key a = key(mesh.m_points[v[k]]), b = key(mesh.m_points[v[(k + 1) % n]]);
        if (a != b) ++directed[{a, b}];
      }
    }
  if (directed.empty()) return false;
  for (const auto& [edge, count] : directed) {
    const auto back = directed.find({edge.second, edge.first});
    if (back == directed.end() || back->second != count) return false;
  }
  return true;
}

}  // namespace BooleanTests
