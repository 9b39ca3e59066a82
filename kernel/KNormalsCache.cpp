#include "kernel/KNormalsCache.h"

#include "kernel/KDataServer.h"
#include "kernel/KFSData.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

void KNormalsCache::init() {
  m_pointNormalsBuilt = 0;
  m_faceNormalsBuilt = 0;
  m_vertexNormalsBuilt = 0;
}

void KNormalsCache::clear() {
  init();
  m_pointNormals.clear();
  m_faceNormals.clear();
  m_vertexNormals.clear();
}

void KNormalsCache::copy(const KNormalsCache& other) {
  if (&other == this) return;
  m_pointNormalsBuilt = other.m_pointNormalsBuilt;
  m_pointNormals = other.m_pointNormals;
  m_faceNormalsBuilt = other.m_faceNormalsBuilt;
  m_faceNormals = other.m_faceNormals;
  m_vertexNormalsBuilt = other.m_vertexNormalsBuilt;
  m_vertexNormals = other.m_vertexNormals;
}

void KNormalsCache::swap(KNormalsCache& other) {
  std::swap(m_pointNormalsBuilt, other.m_pointNormalsBuilt);
  m_pointNormals.swap(other.m_pointNormals);
  std::swap(m_faceNormalsBuilt, other.m_faceNormalsBuilt);
  m_faceNormals.swap(other.m_faceNormals);
  std::swap(m_vertexNormalsBuilt, other.m_vertexNormalsBuilt);
  m_vertexNormals.swap(other.m_vertexNormals);
}

void KNormalsCache::buildPointNormals(const KFSData&) { m_pointNormalsBuilt = 1; }

void KNormalsCache::buildFaceNormals(const KFSData& data) {
  if (m_faceNormalsBuilt) return;
  m_faceNormalsBuilt = 1;
  const QsArray<Vector3f>& points = data.getPoints();
  const QsArray<int>& faces = data.getFaces();
  if (points.empty() || faces.empty()) {
    m_faceNormals.clear();
    return;
  }
  const QsArray<int>& loops = data.getLoops();
  const int* corners = data.getIndices().data();
  const int numFaces = data.getNumFaces();
  m_faceNormals.assign(numFaces, Vector3f::m_zero);
  for (int f = 0; f < numFaces; ++f) {
    const int outline = faces[f];
    // A face without any loop keeps the zero normal.
    if (outline >= faces[f + 1]) continue;
    KDataServer::buildNormal(m_faceNormals[f], points.data(), corners + loops[outline], corners + loops[outline + 1],
                             true);
  }
}

namespace {

// Points with at most this many faces around them sum the accepted face normals directly, in
// list order; above it the faces of the point are searched through a FaceNormalTree, so that a
// point shared by many faces (a cone's apex, a fan) does not cost the square of its faces.
constexpr int kDirectLimit = 48;

// Directly: the face normals around the point that pass the crease test, in list order.
Vector3f sumAccepted(const Vector3f& own, const QsArray<Vector3f>& faceNormals, const int* first, const int* last,
                     float minCos) {
  Vector3f normal = Vector3f::m_zero;
  for (const int* g = first; g != last; ++g) {
    const Vector3f& other = faceNormals[*g];
    if (minCos <= own.dot(other)) normal += other;
  }
  return normal;
}

// The face normals around one point in a bounding-ball tree: each node holds a run of normals,
// a ball (centre, radius) around them and their sum. A query for one corner adds whole nodes
// whose ball lies inside the accepted cap (with a margin wider than the rounding of the single
// float test), skips those wholly outside and tests the normals of the others one by one with
// the same float test as the direct sum, so exactly the same faces are accepted. Sums are kept
// in double; they differ from the direct float sum only by rounding.
class FaceNormalTree {
public:
  void build(const QsArray<Vector3f>& faceNormals, const int* first, const int* last) {
    m_normals.clear();
    m_odd.clear();
    m_nodes.clear();
    for (const int* g = first; g != last; ++g) {
      const Vector3f& n = faceNormals[*g];
      if (std::isfinite(n.x()) && std::isfinite(n.y()) && std::isfinite(n.z()))
        m_normals.push_back(n);
      else
        m_odd.push_back(n);  // never reliably bounded: always tested one by one
    }
    if (!m_normals.empty()) buildNode(0, static_cast<int>(m_normals.size()));
  }

  void query(const Vector3f& own, float minCos, double sum[3]) const {
    sum[0] = sum[1] = sum[2] = 0.0;
    for (const Vector3f& n : m_odd)
      if (minCos <= own.dot(n)) add(sum, n);
    if (m_nodes.empty()) return;
    const double o[3] = {own.x(), own.y(), own.z()};
    const double ownLength = std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
    if (!std::isfinite(ownLength)) {
      for (const Vector3f& n : m_normals)
        if (minCos <= own.dot(n)) add(sum, n);
      return;
    }
    queryNode(0, o, ownLength, own, minCos, sum);
  }

private:
  struct Node {
    double centre[3];
    double radius;
    double sum[3];
    double reach;  // |centre| + radius: bounds the length of every normal of the node
    int begin, end;
    int left = -1, right = -1;
  };

  static constexpr int kLeafSize = 8;

  static void add(double sum[3], const Vector3f& n) {
    sum[0] += n.x();
    sum[1] += n.y();
    sum[2] += n.z();
  }

  int buildNode(int begin, int end) {
    const int index = static_cast<int>(m_nodes.size());
    m_nodes.push_back(Node{});
    double low[3], high[3];
    for (int k = 0; k < 3; ++k) low[k] = high[k] = m_normals[begin][k];
    double sum[3] = {0.0, 0.0, 0.0};
    for (int i = begin; i < end; ++i) {
      add(sum, m_normals[i]);
      for (int k = 0; k < 3; ++k) {
        low[k] = std::min(low[k], double(m_normals[i][k]));
        high[k] = std::max(high[k], double(m_normals[i][k]));
      }
    }
    Node node;
    double radius2 = 0.0;
    for (int k = 0; k < 3; ++k) {
      node.centre[k] = 0.5 * (low[k] + high[k]);
      node.sum[k] = sum[k];
    }
    for (int i = begin; i < end; ++i) {
      double d2 = 0.0;
      for (int k = 0; k < 3; ++k) {
        const double d = m_normals[i][k] - node.centre[k];
        d2 += d * d;
      }
      radius2 = std::max(radius2, d2);
    }
    node.radius = std::sqrt(radius2);
    node.reach = std::sqrt(node.centre[0] * node.centre[0] + node.centre[1] * node.centre[1] +
                           node.centre[2] * node.centre[2]) +
                 node.radius;
    node.begin = begin;
    node.end = end;
    if (end - begin > kLeafSize && node.radius > 0.0) {
      int axis = 0;
      for (int k = 1; k < 3; ++k)
        if (high[k] - low[k] > high[axis] - low[axis]) axis = k;
      const int middle = begin + (end - begin) / 2;
      std::nth_element(m_normals.begin() + begin, m_normals.begin() + middle, m_normals.begin() + end,
                       [axis](const Vector3f& a, const Vector3f& b) { return a[axis] < b[axis]; });
      node.left = buildNode(begin, middle);
      node.right = buildNode(middle, end);
    }
    m_nodes[index] = node;
    return index;
  }

  void queryNode(int index, const double o[3], double ownLength, const Vector3f& own, float minCos,
                 double sum[3]) const {
    const Node& node = m_nodes[index];
    const double centreDot = o[0] * node.centre[0] + o[1] * node.centre[1] + o[2] * node.centre[2];
    const double spread = ownLength * node.radius;
    // The float dot product of two vectors is within a few units of 2^-24 of |a| |b| of the
    // exact one; the margin is far wider.
    const double margin = 1e-5 * ownLength * node.reach + 1e-30;
    if (centreDot - spread - margin >= minCos) {
      for (int k = 0; k < 3; ++k) sum[k] += node.sum[k];
      return;
    }
    if (centreDot + spread + margin < minCos) return;
    if (node.left < 0) {
      for (int i = node.begin; i < node.end; ++i)
        if (minCos <= own.dot(m_normals[i])) add(sum, m_normals[i]);
      return;
    }
    queryNode(node.left, o, ownLength, own, minCos, sum);
    queryNode(node.right, o, ownLength, own, minCos, sum);
  }

  std::vector<Vector3f> m_normals;
  std::vector<Vector3f> m_odd;
  std::vector<Node> m_nodes;
};

// The corner's normal from the sum of the accepted face normals: normalised, or its own face's
// normal when the sum vanishes.
Vector3f finishCornerNormal(Vector3f normal, const Vector3f& own) {
  normal.normalize();
  if (normal.equalsEps(Vector3f::m_zero, 0.00001f)) normal = own;
  return normal;
}

}  // namespace

void KNormalsCache::buildVertexNormals(const KFSData& data, const QsArray<int>& pointToFacesGroups,
                                       const QsArray<int>& pointToFacesIndices, float minCos) {
  if (m_vertexNormalsBuilt) return;
  m_vertexNormalsBuilt = 1;
  const QsArray<int>& corners = data.getIndices();
  const int numCorners = corners.size();
  if (numCorners == 0) {
    m_vertexNormals.clear();
    return;
  }
  buildFaceNormals(data);
  m_vertexNormals.assign(numCorners, Vector3f::m_zero);

  const QsArray<int>& faces = data.getFaces();
  const QsArray<int>& loops = data.getLoops();
  const int numFaces = std::min(data.getNumFaces(), m_faceNormals.size());
  const int* facesOfPoint = pointToFacesIndices.data();

  // Corners of points with few faces are done at once; those of points with many wait, grouped
  // by point, so that each such point's faces are arranged for searching once.
  std::vector<std::pair<int, int>> crowded;  // (point, corner)
  std::vector<int> cornerFace;
  for (int f = 0; f < numFaces; ++f) {
    const Vector3f& own = m_faceNormals[f];
    for (int l = faces[f]; l < faces[f + 1]; ++l)
      for (int c = loops[l]; c < loops[l + 1]; ++c) {
        const int p = corners[c];
        const int first = pointToFacesGroups[p];
        const int last = pointToFacesGroups[p + 1];
        if (last - first <= kDirectLimit) {
          m_vertexNormals[c] =
              finishCornerNormal(sumAccepted(own, m_faceNormals, facesOfPoint + first, facesOfPoint + last, minCos), own);
          continue;
        }
        if (cornerFace.empty()) cornerFace.assign(numCorners, -1);
        cornerFace[c] = f;
        crowded.emplace_back(p, c);
      }
  }
  if (crowded.empty()) return;

  std::sort(crowded.begin(), crowded.end());
  FaceNormalTree tree;
  for (size_t i = 0; i < crowded.size();) {
    const int p = crowded[i].first;
    tree.build(m_faceNormals, facesOfPoint + pointToFacesGroups[p], facesOfPoint + pointToFacesGroups[p + 1]);
    for (; i < crowded.size() && crowded[i].first == p; ++i) {
      const int c = crowded[i].second;
      const Vector3f& own = m_faceNormals[cornerFace[c]];
      double sum[3];
      tree.query(own, minCos, sum);
      m_vertexNormals[c] = finishCornerNormal(Vector3f(float(sum[0]), float(sum[1]), float(sum[2])), own);
    }
  }
}
