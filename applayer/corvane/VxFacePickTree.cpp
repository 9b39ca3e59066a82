/*
 * Finds the nearest face along a ray. The constructor fills parallel arrays, three corners and one
 * face number per triangle, and build then reorders them in place so that the triangles of a leaf
 * are contiguous. firstHit walks the nodes with its own stack and shortens the search at each
 * closer hit. Nothing is updated after construction, so the tree describes the face set as it was
 * then.
 */
#include "applayer/corvane/VxFacePickTree.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxTrianglesCacheData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

constexpr int kLeafSize = 4;

// Möller-Trumbore; the hit distance along the ray or -1.
float rayTriangle(const Vector3f& o, const Vector3f& d, const Vector3f& a, const Vector3f& b,
                  const Vector3f& c) {
  const Vector3f e1 = b - a;
  const Vector3f e2 = c - a;
  const Vector3f p = d.cross(e2);
  const float det = e1.dot(p);
  // A determinant near zero means the ray runs parallel to the triangle or the triangle has no
  // area. Either sign passes, so a face can be hit from both sides.
  if (std::fabs(det) < 1e-20f) return -1.0f;
  const float inv = 1.0f / det;
  const Vector3f s = o - a;
  const float u = s.dot(p) * inv;
  if (u < 0.0f || u > 1.0f) return -1.0f;
  const Vector3f q = s.cross(e1);
  const float v = d.dot(q) * inv;
  if (v < 0.0f || u + v > 1.0f) return -1.0f;
  const float t = e2.dot(q) * inv;
  // The distance is in multiples of d, which need not be a unit vector; a hit behind the origin is
  // refused.
  return t >= 0.0f ? t : -1.0f;
}

// Entry distance of the ray into the box, or infinity when it misses it before tMax.
float rayBox(const float* lo, const float* hi, const Vector3f& o, const float* inv, float tMax) {
  // Starting at 0 drops boxes behind the origin and makes the entry distance 0 when the origin is
  // inside the box.
  float t0 = 0.0f;
  float t1 = tMax;
  for (int k = 0; k < 3; ++k) {
    float a = (lo[k] - o[k]) * inv[k];
    float b = (hi[k] - o[k]) * inv[k];
    if (a > b) std::swap(a, b);
    // NaN (0 · infinity on a slab plane) keeps the ray in the slab.
    if (a > t0) t0 = a;
    if (b < t1) t1 = b;
    if (t0 > t1) return std::numeric_limits<float>::infinity();
  }
  return t0;
}

}  // namespace

VxFacePickTree::VxFacePickTree(const VxFaceSetData& data) {
  if (!addTriangulation(data)) addFans(data);
  if (m_faces.empty()) return;
  std::vector<Vector3f> centres(m_faces.size());
  for (size_t i = 0; i < m_faces.size(); ++i)
    centres[i] = (m_corners[3 * i] + m_corners[3 * i + 1] + m_corners[3 * i + 2]) / 3.0f;
  // An estimate that the tree may outgrow: 20 triangles reserve 12 nodes but split into 15.
  m_nodes.reserve(2 * m_faces.size() / kLeafSize + 2);
  build(0, static_cast<int>(m_faces.size()), centres);
}

bool VxFacePickTree::addTriangulation(const VxFaceSetData& data) {
  if (data.m_faces.size() < 2) return false;  // the all-quad layout: fans are exact there
  VxTrianglesCacheData cache;
  const QsArray<int>* triangles =
      cache.getTrianglesAsPointIndices(&data.m_points, &data.m_faces, &data.m_loops, &data.m_vertices);
  const QsArray<int>* offsets =
      cache.getFace2Triangles(&data.m_points, &data.m_faces, &data.m_loops, &data.m_vertices);
  const int numFaces = data.getNumFaces();
  // Face f owns triangles offsets[f] up to offsets[f + 1], so a quad and a triangle give offsets
  // 0, 2, 3 and nine indices. Tables that disagree are refused before anything is stored.
  if (!triangles || !offsets || offsets->size() != numFaces + 1 || (*offsets)[numFaces] * 3 != triangles->size())
    return false;
  const int numPoints = cache.getNumTrianglePoints();
  const Vector3f* points = cache.getTrianglePoints();
  for (int f = 0; f < numFaces; ++f)
    for (int t = (*offsets)[f]; t < (*offsets)[f + 1]; ++t) {
      const int* corner = triangles->begin() + 3 * t;
      // A bad corner drops only its own triangle, while addFans drops the whole face.
      if (corner[0] < 0 || corner[1] < 0 || corner[2] < 0 || corner[0] >= numPoints || corner[1] >= numPoints ||
          corner[2] >= numPoints)
        continue;
      for (int k = 0; k < 3; ++k) m_corners.push_back(points[corner[k]]);
      m_faces.push_back(f);
    }
  return true;
}

void VxFacePickTree::addFans(const VxFaceSetData& data) {
  m_corners.clear();
  m_faces.clear();
  const int numPoints = data.getNumPoints();
  const Vector3f* points = data.getPoints();
  for (int f = 0; f < data.getNumFaces(); ++f) {
    const int n = data.getNumVertices(f, 0);
    const int* loop = data.getPtrVertices(f, 0);
    if (n < 3 || !loop) continue;
    bool inRange = true;
    for (int i = 0; i < n; ++i) inRange = inRange && loop[i] >= 0 && loop[i] < numPoints;
    if (!inRange) continue;
    for (int i = 1; i + 1 < n; ++i) {
      m_corners.push_back(points[loop[0]]);
      m_corners.push_back(points[loop[i]]);
      m_corners.push_back(points[loop[i + 1]]);
      m_faces.push_back(f);
    }
  }
}

// Appends the node of a range, then its subtrees depth first, and returns the node's index. With 9
// triangles the root is node 0, its left leaf of 4 is node 1, and the right child of 5 is node 2
// with leaves 3 and 4.
int VxFacePickTree::build(int first, int count, std::vector<Vector3f>& centres) {
  const int index = static_cast<int>(m_nodes.size());
  // Holds the place, so that the left child lands at index + 1, where firstHit looks for it. The
  // finished node is written by index at the end because the recursion can reallocate m_nodes.
  m_nodes.push_back(Node());
  Node node;
  for (int k = 0; k < 3; ++k) {
    node.lo[k] = std::numeric_limits<float>::infinity();
    node.hi[k] = -std::numeric_limits<float>::infinity();
  }
  for (int i = first * 3; i < (first + count) * 3; ++i)
    for (int k = 0; k < 3; ++k) {
      node.lo[k] = std::min(node.lo[k], m_corners[i][k]);
      node.hi[k] = std::max(node.hi[k], m_corners[i][k]);
    }
  if (count <= kLeafSize) {
    node.first = first;
    node.count = count;
    m_nodes[index] = node;
    return index;
  }
  // Split at the median centre along the box's longest side.
  int axis = 0;
  for (int k = 1; k < 3; ++k)
    if (node.hi[k] - node.lo[k] > node.hi[axis] - node.lo[axis]) axis = k;
  std::vector<int> order(count);
  std::iota(order.begin(), order.end(), first);
  const int half = count / 2;
  // The split is by count, not by coordinate, so triangles sharing one centre still divide and the
  // recursion ends.
  std::nth_element(order.begin(), order.begin() + half, order.end(),
                   [&](int a, int b) { return centres[a][axis] < centres[b][axis]; });
  // The indices in order refer to positions before the move, so the new arrangement is gathered in
  // temporaries first. Corners, faces and centres must move together, as one triangle index ties
  // them.
  std::vector<Vector3f> corners(3 * count);
  std::vector<int32_t> faces(count);
  std::vector<Vector3f> moved(count);
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < 3; ++c) corners[3 * i + c] = m_corners[3 * order[i] + c];
    faces[i] = m_faces[order[i]];
    moved[i] = centres[order[i]];
  }
  std::copy(corners.begin(), corners.end(), m_corners.begin() + 3 * first);
  std::copy(faces.begin(), faces.end(), m_faces.begin() + first);
  std::copy(moved.begin(), moved.end(), centres.begin() + first);
  build(first, half, centres);
  node.first = build(first + half, count - half, centres);
  node.count = 0;
  m_nodes[index] = node;
  return index;
}

int VxFacePickTree::firstHit(const Vector3f& origin, const Vector3f& direction, float& t) const {
  if (m_nodes.empty()) return -1;
  float inv[3];
  for (int k = 0; k < 3; ++k) inv[k] = 1.0f / direction[k];
  float best = std::numeric_limits<float>::infinity();
  int bestFace = -1;
  int stack[128];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = m_nodes[stack[--top]];
    // Tested again on leaving the stack, since best may have shrunk after the push.
    if (rayBox(node.lo, node.hi, origin, inv, best) == std::numeric_limits<float>::infinity()) continue;
    if (node.count > 0) {
      for (int i = node.first; i < node.first + node.count; ++i) {
        const float hit = rayTriangle(origin, direction, m_corners[3 * i], m_corners[3 * i + 1],
                                      m_corners[3 * i + 2]);
        // Strict, so of two triangles at the same distance the first one tested keeps the hit.
        if (hit >= 0.0f && hit < best) {
          best = hit;
          bestFace = m_faces[i];
        }
      }
      continue;
    }
    const int left = static_cast<int>(&node - m_nodes.data()) + 1;
    const int right = node.first;
    const float dl = rayBox(m_nodes[left].lo, m_nodes[left].hi, origin, inv, best);
    const float dr = rayBox(m_nodes[right].lo, m_nodes[right].hi, origin, inv, best);
    // The nearer child is visited first; the stack is deep enough for a median-split tree
    // (depth below 2 · log2 of the triangle count).
    if (dl <= dr) {
      // The farther child goes in first so that the nearer one is popped next; the limit of 127
      // keeps a slot for the nearer.
      if (dr != std::numeric_limits<float>::infinity() && top < 127) stack[top++] = right;
      if (dl != std::numeric_limits<float>::infinity()) stack[top++] = left;
    } else {
      if (dl != std::numeric_limits<float>::infinity() && top < 127) stack[top++] = left;
      if (dr != std::numeric_limits<float>::infinity()) stack[top++] = right;
    }
  }
  if (bestFace >= 0) t = best;
  return bestFace;
}
