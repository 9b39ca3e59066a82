// The topology and smooth-normal caches around points of high valence (a cone's apex and its
// base's centre, each the hub of a fan) and on a closed mesh with non-manifold and degenerate
// places, against straightforward references: a comparison sort of the slots' edges for the
// topology, and a flood fill of the faces around each point for the smooth-normal groups. Both
// must match entry for entry and the normals bit for bit.
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxNormalsCacheData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Case {
  std::string name;
  VxFaceSetData fs;
};

std::vector<int> ints(const QsArray<int>& a) { return std::vector<int>(a.vbegin(), a.vend()); }

std::vector<int> raw(const QsArray<DirIndex>& a) {
  std::vector<int> out;
  for (const DirIndex& d : a) out.push_back(d.getRaw());
  return out;
}

// Faces given as loops of points.
VxFaceSetData faceSet(const std::vector<Vector3f>& points, const std::vector<std::vector<std::vector<int>>>& faces) {
  VxFaceSetData fs;
  fs.m_points.assign(points.data(), points.data() + points.size());
  fs.m_faces = {0};
  fs.m_loops = {0};
  for (const auto& face : faces) {
    for (const std::vector<int>& loop : face) {
      for (int p : loop) fs.m_vertices.push_back(p);
      fs.m_loops.push_back(fs.m_vertices.size());
    }
    fs.m_faces.push_back(fs.m_loops.size() - 1);
  }
  return fs;
}

// A cone of n segments: apex 0, rim 1 to n, base centre n + 1; its side faces around the apex,
// then its base faces around the centre, each listed in the order of segments given.
VxFaceSetData cone(int n, const std::vector<int>& segments) {
  std::vector<Vector3f> points{Vector3f(0.0f, 0.0f, 1.0f)};
  for (int k = 0; k < n; ++k) {
    const double a = 2 * M_PI * k / n;
    points.push_back(Vector3f(float(std::cos(a)), float(std::sin(a)), 0.0f));
  }
  points.push_back(Vector3f());
  auto rim = [n](int k) { return 1 + k % n; };
  std::vector<std::vector<std::vector<int>>> faces;
  for (int k : segments) faces.push_back({{0, rim(k), rim(k + 1)}});
  for (int k : segments) faces.push_back({{n + 1, rim(k + 1), rim(k)}});
  return faceSet(points, faces);
}

// An octahedron with a fin on one of its edges (three faces there), a triangle touching it at
// one point only, a face using a point twice, a two-point face, a face with a hole, and a
// quad folded across a diagonal.
VxFaceSetData closedMeshWithFlaws() {
  std::vector<Vector3f> points{{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},    {0, -1, 0},   {0, 0, 1},   {0, 0, -1},
                               {2, 2, 0},  {0, 0, 3},  {1, 1, 3},    {-1, 1, 3},   {4, 0, 0},   {5, 0, 0},
                               {4, 1, 0},  {4, 0, 2},  {4.2f, 0.2f, 0}, {4.4f, 0.2f, 0}, {4.2f, 0.4f, 0}};
  return faceSet(points, {{{0, 2, 4}},
                          {{2, 1, 4}},
                          {{1, 3, 4}},
                          {{3, 0, 4}},
                          {{2, 0, 5}},
                          {{1, 2, 5}},
                          {{3, 1, 5}},
                          {{0, 3, 5}},
                          {{0, 2, 6}},              // the fin: edge (0, 2) has three faces
                          {{4, 8, 9}},              // touches the octahedron at its top only
                          {{8, 9, 8, 7}},           // uses point 8 twice
                          {{10, 11}},               // two points
                          {{10, 11, 12}, {14, 15, 16}},  // a hole
                          {{10, 12, 13, 11}}});     // folded
}

std::vector<Case> cases() {
  const int n = 200;  // well above the size of a bucket sorted in place
  std::vector<int> ascending(n), descending(n), shuffled(n);
  for (int k = 0; k < n; ++k) ascending[k] = descending[n - 1 - k] = shuffled[k] = k;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(51));
  std::vector<Case> out;
  out.push_back({"cone, faces along the rim", cone(n, ascending)});
  out.push_back({"cone, faces against the rim", cone(n, descending)});
  out.push_back({"cone, faces shuffled", cone(n, shuffled)});
  // The side alone: an open fan, in the order that runs against the numbering.
  VxFaceSetData fan = cone(n, descending);
  fan.m_faces.resize(n + 1);
  fan.m_loops.resize(n + 1);
  fan.m_vertices.resize(3 * n);
  out.push_back({"open fan", fan});
  out.push_back({"closed mesh with flaws", closedMeshWithFlaws()});
  // The same flawed mesh with a fan glued to it: large and small buckets in one pass.
  VxFaceSetData both = closedMeshWithFlaws();
  const VxFaceSetData side = cone(n, shuffled);
  const int shift = both.m_points.size();
  for (const Vector3f& p : side.m_points) both.m_points.push_back(p + Vector3f(0.0f, 0.0f, 5.0f));
  for (int f = 0; f < 2 * n; ++f) {
    for (int s = 3 * f; s < 3 * f + 3; ++s) both.m_vertices.push_back(side.m_vertices[s] + shift);
    both.m_loops.push_back(both.m_vertices.size());
    both.m_faces.push_back(both.m_loops.size() - 1);
  }
  out.push_back({"flawed mesh and a cone", both});
  return out;
}

// Calls visit(face, slot, next slot) for every slot, faces, loops and slots in order.
template <class Visit>
void forEachSlot(const VxFaceSetData& fs, Visit visit) {
  for (int f = 0; f + 1 < fs.m_faces.size(); ++f)
    for (int l = fs.m_faces[f]; l < fs.m_faces[f + 1]; ++l) {
      const int begin = fs.m_loops[l], end = fs.m_loops[l + 1];
      for (int s = begin; s < end; ++s) visit(f, s, s + 1 < end ? s + 1 : begin);
    }
}

struct Topology {
  std::vector<int> edges;  // first, second, first, second, ...
  std::vector<int> faceAsEdges, edge2FaceOffsets, edge2Faces;
  std::vector<int> point2FaceOffsets, point2Faces, point2EdgeOffsets, point2Edges;
};

// The parts by their definitions: every slot's edge, sorted by (first, second) with equal
// edges kept in walk order; the faces of every point once each, ascending; the edges of every
// point ascending, directed away from it.
Topology referenceTopology(const VxFaceSetData& fs) {
  struct Use {
    int first, second, slot, face, dir;
  };
  std::vector<Use> uses;
  forEachSlot(fs, [&](int f, int s, int next) {
    const int a = fs.m_vertices[s], b = fs.m_vertices[next];
    uses.push_back({std::min(a, b), std::max(a, b), s, f, a < b ? 0 : 1});
  });
  std::stable_sort(uses.begin(), uses.end(), [](const Use& x, const Use& y) {
    return std::tie(x.first, x.second) < std::tie(y.first, y.second);
  });
  Topology t;
  t.faceAsEdges.assign(fs.m_vertices.size(), 0);
  const int numPoints = fs.m_points.size();
  std::vector<std::vector<int>> edgesAt(numPoints), facesAt(numPoints);
  for (int i = 0; i < static_cast<int>(uses.size()); ++i) {
    const Use& u = uses[i];
    if (i == 0 || u.first != uses[i - 1].first || u.second != uses[i - 1].second) {
      const int e = static_cast<int>(t.edges.size() / 2);
      t.edges.insert(t.edges.end(), {u.first, u.second});
      t.edge2FaceOffsets.push_back(i);
      edgesAt[u.first].push_back(2 * e);
      edgesAt[u.second].push_back(2 * e + 1);
    }
    t.faceAsEdges[u.slot] = 2 * (static_cast<int>(t.edges.size() / 2) - 1) + u.dir;
    t.edge2Faces.push_back(2 * u.face + u.dir);
  }
  t.edge2FaceOffsets.push_back(static_cast<int>(uses.size()));
  forEachSlot(fs, [&](int f, int s, int) {
    std::vector<int>& faces = facesAt[fs.m_vertices[s]];
    if (faces.empty() || faces.back() != f) faces.push_back(f);
  });
  auto flatten = [](const std::vector<std::vector<int>>& lists, std::vector<int>& offsets, std::vector<int>& flat) {
    for (const std::vector<int>& list : lists) {
      offsets.push_back(static_cast<int>(flat.size()));
      flat.insert(flat.end(), list.begin(), list.end());
    }
    offsets.push_back(static_cast<int>(flat.size()));
  };
  flatten(facesAt, t.point2FaceOffsets, t.point2Faces);
  flatten(edgesAt, t.point2EdgeOffsets, t.point2Edges);
  return t;
}

std::vector<uint32_t> bits(const QsArray<Vector3f>& normals) {
  std::vector<uint32_t> out;
  for (const Vector3f& n : normals)
    for (int k = 0; k < 3; ++k) out.push_back(std::bit_cast<uint32_t>(n[k]));
  return out;
}

struct SmoothNormals {
  bool oneNormalPerPoint = false;
  std::vector<int> pointNormalOffsets, vertexNormalIndices;
  QsArray<Vector3f> vertexNormals;
};

void normalizeOrUp(Vector3f& n) {
  n.normalize();
  if (n.equalsEps(Vector3f::m_zero, 0.00001f)) n = Vector3f(0.0f, 1.0f, 0.0f);
}

// The smooth normals by their definition. Without a crease, one normal per point: the
// normalised sum of the normals of its faces in the order of its face list. Otherwise, around
// each point, the faces joined by a chain of the point's smooth edges form a group (found by
// flood fill), groups are numbered by their first face in the point's face list, and each
// group's normal is the normalised sum of its faces' normals in that list's order.
SmoothNormals referenceSmoothNormals(const VxFaceSetData& fs, const VxFaceSetTopologyCacheData& topo,
                                     const QsArray<Vector3f>& faceNormals, float threshold) {
  const QsArray<int>& e2fOffsets = topo.m_edge2Faces.m_offsets;
  const QsArray<DirIndex>& e2f = topo.m_edge2Faces.m_faces;
  auto smooth = [&](int e) {
    const int begin = e2fOffsets[e], count = e2fOffsets[e + 1] - begin;
    return count < 2 || (count == 2 && Vector3f::dot(faceNormals[e2f[begin].getIndex()],
                                                      faceNormals[e2f[begin + 1].getIndex()]) >= threshold);
  };
  const QsArray<int>& p2fOffsets = topo.m_point2Faces.getOffsets();
  const QsArray<int>& p2f = topo.m_point2Faces.getList();
  const QsArray<int>& p2eOffsets = topo.m_point2Edges.getOffsets();
  const QsArray<DirIndex>& p2e = topo.m_point2Edges.getList();
  const int numPoints = fs.m_points.size();
  SmoothNormals out;
  out.oneNormalPerPoint = true;
  for (int e = 0; e + 1 < e2fOffsets.size(); ++e) out.oneNormalPerPoint = out.oneNormalPerPoint && smooth(e);
  if (out.oneNormalPerPoint) {
    for (int p = 0; p < numPoints; ++p) {
      Vector3f sum;
      for (int k = p2fOffsets[p]; k < p2fOffsets[p + 1]; ++k) sum += faceNormals[p2f[k]];
      normalizeOrUp(sum);
      out.vertexNormals.push_back(sum);
    }
    return out;
  }
  std::vector<std::vector<std::pair<int, int>>> groupOf(numPoints);  // (face, normal) per point
  std::vector<Vector3f> sums;
  for (int p = 0; p < numPoints; ++p) {
    out.pointNormalOffsets.push_back(static_cast<int>(sums.size()));
    std::vector<int> faces(p2f.begin() + p2fOffsets[p], p2f.begin() + p2fOffsets[p + 1]);
    std::vector<std::vector<int>> neighbours(faces.size());
    auto local = [&](int f) { return static_cast<int>(std::find(faces.begin(), faces.end(), f) - faces.begin()); };
    for (int k = p2eOffsets[p]; k < p2eOffsets[p + 1]; ++k) {
      const int e = p2e[k].getIndex();
      if (!smooth(e)) continue;
      for (int j = e2fOffsets[e] + 1; j < e2fOffsets[e + 1]; ++j) {
        const int a = local(e2f[j - 1].getIndex()), b = local(e2f[j].getIndex());
        neighbours[a].push_back(b);
        neighbours[b].push_back(a);
      }
    }
    std::vector<int> group(faces.size(), -1);
    for (size_t k = 0; k < faces.size(); ++k) {
      if (group[k] >= 0) continue;
      const int h = static_cast<int>(sums.size());
      sums.push_back(Vector3f());
      std::vector<int> stack{static_cast<int>(k)};
      group[k] = h;
      while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        for (int next : neighbours[at])
          if (group[next] < 0) {
            group[next] = h;
            stack.push_back(next);
          }
      }
    }
    for (size_t k = 0; k < faces.size(); ++k) {
      sums[group[k]] += faceNormals[faces[k]];
      groupOf[p].push_back({faces[k], group[k]});
    }
  }
  out.pointNormalOffsets.push_back(static_cast<int>(sums.size()));
  for (Vector3f& n : sums) {
    normalizeOrUp(n);
    out.vertexNormals.push_back(n);
  }
  forEachSlot(fs, [&](int f, int s, int) {
    for (const auto& [face, h] : groupOf[fs.m_vertices[s]])
      if (face == f) out.vertexNormalIndices.push_back(h);
  });
  return out;
}

}  // namespace

TEST(VxHighValenceCachesTest, TopologyMatchesItsDefinition) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    VxFaceSetTopologyCacheData cache;
    cache.buildCache(31, c.fs);
    const Topology expected = referenceTopology(c.fs);
    std::vector<int> edges;
    for (const VxEdgeData& e : cache.m_edges.getEdges()) edges.insert(edges.end(), {e.getFirst(), e.getSecond()});
    EXPECT_EQ(edges, expected.edges);
    EXPECT_EQ(raw(cache.m_faceAsEdges.m_entries), expected.faceAsEdges);
    EXPECT_EQ(ints(cache.m_edge2Faces.m_offsets), expected.edge2FaceOffsets);
    EXPECT_EQ(raw(cache.m_edge2Faces.m_faces), expected.edge2Faces);
    EXPECT_EQ(ints(cache.m_point2Faces.getOffsets()), expected.point2FaceOffsets);
    EXPECT_EQ(ints(cache.m_point2Faces.getList()), expected.point2Faces);
    EXPECT_EQ(ints(cache.m_point2Edges.getOffsets()), expected.point2EdgeOffsets);
    EXPECT_EQ(raw(cache.m_point2Edges.getList()), expected.point2Edges);
  }
}

TEST(VxHighValenceCachesTest, SmoothNormalGroupsMatchTheirDefinition) {
  for (const Case& c : cases())
    for (float threshold : {0.5f, 0.9999f}) {
      SCOPED_TRACE(c.name + ", threshold " + std::to_string(threshold));
      VxFaceSetTopologyCacheData topo;
      topo.buildCache(31, c.fs);
      VxNormalsCacheData cache;
      for (int pass = 0; pass < 2; ++pass)
        cache.buildCache(3, &c.fs.m_points, &c.fs.m_faces, &c.fs.m_loops, &c.fs.m_vertices, &topo.m_point2Faces,
                         &topo.m_point2Edges, &topo.m_edge2Faces, threshold);
      ASSERT_EQ(cache.m_validMask, 3);
      const VxSmoothNormalsCacheData& smooth = cache.m_smoothNormals;
      const SmoothNormals expected =
          referenceSmoothNormals(c.fs, topo, cache.m_faceNormals.m_normals, threshold);
      ASSERT_EQ(smooth.usesMeshVertices(), expected.oneNormalPerPoint);
      EXPECT_EQ(ints(smooth.m_pointNormalOffsets), expected.pointNormalOffsets);
      if (!expected.oneNormalPerPoint) {
        EXPECT_EQ(ints(smooth.m_vertexNormalIndices), expected.vertexNormalIndices);
      }
      EXPECT_EQ(bits(smooth.m_vertexNormals), bits(expected.vertexNormals));
    }
}
