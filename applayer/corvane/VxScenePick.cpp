#include "applayer/corvane/VxScenePick.h"

#include "core/QsLine.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "kernel/KCamera.h"
#include "kernel/KSelectionModeServer.h"
#include "applayer/corvane/VxFacePickTree.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxPolylineSetGeom.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Candidate {
  bool found = false;
  float pixels = std::numeric_limits<float>::infinity();  // screen distance (0 for a face hit)
  float depth = std::numeric_limits<float>::infinity();
  int index = -1;
  VxPath path;
};

class Picker {
public:
  Picker(const KCamera& camera, const Vector2s& pixel, int kind) : m_camera(camera), m_pixel(pixel), m_kind(kind) {
    m_camera.getLine3D(m_ray, pixel);
  }

  void walk(const VxNode* node, VxPath& path, const MatAff4f& world) {
    for (int i = 0; i < node->getNumChildren(); ++i) {
      VxNodeLink* link = node->getChildLink(i);
      if (!link->isVisible() || !link->getChild()) continue;
      MatAff4f childWorld = world;
      childWorld.multRightBy(link->getTransform());
      path.pushLink(link);
      visit(link->getChild(), path, childWorld);
      walk(link->getChild(), path, childWorld);
      path.pop();
    }
  }

  Candidate m_best;

private:
  void visit(const VxNode* node, const VxPath& path, const MatAff4f& world) {
    const VxShape* shape = VxShape::cast(node);
    VxGeom* geom = shape ? shape->getGeometry() : nullptr;
    if (!geom) return;
    auto* faces = VxFaceSetGeom::cast(geom);
    auto* curves = VxPolylineSetGeom::cast(geom);
    switch (m_kind) {
      case KSelectionModeServer::e_faces:
        if (faces) pickFace(*faces, path, world);
        break;
      case KSelectionModeServer::e_points:
        if (auto* points = VxGeomWithPoints::cast(geom)) pickPoint(*points, path, world);
        break;
      case KSelectionModeServer::e_edges:
        if (faces) pickFaceSetEdge(*faces, path, world);
        if (curves) pickCurveEdge(*curves, path, world);
        break;
      default:
        if (faces) pickFace(*faces, path, world);
        if (curves) pickCurveEdge(*curves, path, world);
        break;
    }
  }

  void offer(const VxPath& path, float pixels, float depth, int index) {
    if (pixels > m_best.pixels || (pixels == m_best.pixels && depth >= m_best.depth)) return;
    m_best.found = true;
    m_best.pixels = pixels;
    m_best.depth = depth;
    m_best.index = index;
    m_best.path = path;
  }

  void pickFace(const VxFaceSetGeom& geom, const VxPath& path, const MatAff4f& world) {
    MatAff4f inverse;
    bool ok = false;
    world.getInverse(inverse, ok);
    if (!ok) return;
    Vector3f origin;
    Vector3f direction;
    inverse.multRightVec3f(origin, m_ray.origin);
    inverse.multRightVec3fAsDir(direction, m_ray.direction);
    float t = 0.0f;
    const int face = geom.getPickTree().firstHit(origin, direction, t);
    if (face < 0) return;
    Vector3f hit;
    world.multRightVec3f(hit, origin + direction * t);
    offer(path, 0.0f, (hit - m_ray.origin).dot(m_ray.direction), face);
  }

  // Window position of p, false behind the eye or beyond the far plane.
  bool project(const Vector3f& p, float& x, float& y, float& depth) const {
    const Vector2s w = m_camera.world2window(p, depth);
    if (!(depth >= -1.0f && depth <= 1.0f)) return false;
    x = w.x();
    y = w.y();
    return true;
  }

  void pickPoint(const VxGeomWithPoints& geom, const VxPath& path, const MatAff4f& world) {
    const Vector3f* points = geom.getPointsPtr();
    for (int i = 0; i < geom.getNumPoints(); ++i) {
      Vector3f p;
      world.multRightVec3f(p, points[i]);
      float x, y, depth;
      if (!project(p, x, y, depth)) continue;
      const float d = std::hypot(x - m_pixel.x(), y - m_pixel.y());
      if (d <= VxScenePick::kPixelRadius) offer(path, d, depth, i);
    }
  }

  void pickSegment(const Vector3f& a, const Vector3f& b, const MatAff4f& world, const VxPath& path, int index) {
    Vector3f pa, pb;
    world.multRightVec3f(pa, a);
    world.multRightVec3f(pb, b);
    float ax, ay, az, bx, by, bz;
    if (!project(pa, ax, ay, az) || !project(pb, bx, by, bz)) return;
    const float dx = bx - ax;
    const float dy = by - ay;
    const float length2 = dx * dx + dy * dy;
    float s = 0.0f;
    if (length2 > 0.0f) s = std::clamp(((m_pixel.x() - ax) * dx + (m_pixel.y() - ay) * dy) / length2, 0.0f, 1.0f);
    const float d = std::hypot(ax + s * dx - m_pixel.x(), ay + s * dy - m_pixel.y());
    if (d <= VxScenePick::kPixelRadius) offer(path, d, az + s * (bz - az), index);
  }

  void pickFaceSetEdge(const VxFaceSetGeom& geom, const VxPath& path, const MatAff4f& world) {
    const QsArray<VxEdgeData>& edges = geom.getEdges();
    const Vector3f* points = geom.getPointsPtr();
    const int n = geom.getNumPoints();
    for (int e = 0; e < edges.size(); ++e) {
      const int a = edges[e].getFirst();
      const int b = edges[e].getSecond();
      if (a < 0 || b < 0 || a >= n || b >= n) continue;
      pickSegment(points[a], points[b], world, path, e);
    }
  }

  void pickCurveEdge(const VxPolylineSetGeom& geom, const VxPath& path, const MatAff4f& world) {
    const VxPolylineSetData& set = geom.getPolylineSetData();
    int edge = 0;
    for (int i = 0; i < set.getNumPolylines(); ++i) {
      const Vector3f* points = set.getPoints(i);
      const int n = set.getNumPoints(i);
      if (n < 2 || !points) continue;
      for (int k = 0; k + 1 < n; ++k) pickSegment(points[k], points[k + 1], world, path, edge++);
      if (set.getClosure(i)) pickSegment(points[n - 1], points[0], world, path, edge++);
    }
  }

  const KCamera& m_camera;
  Vector2s m_pixel;
  int m_kind;
  QsLine m_ray;
};

}  // namespace

bool VxScenePick::pick(VxSceneGraph& graph, const KCamera& camera, const Vector2s& pixel, int kind,
                       VxPickResult& out) {
  Picker picker(camera, pixel, kind);
  VxPath path;
  picker.walk(graph.getRoot(), path, MatAff4f::identity());
  if (!picker.m_best.found) return false;
  out.path = picker.m_best.path;
  out.kind = kind == KSelectionModeServer::e_points || kind == KSelectionModeServer::e_edges ||
                     kind == KSelectionModeServer::e_faces
                 ? kind
                 : static_cast<int>(KSelectionModeServer::e_objects);
  out.index = out.kind == KSelectionModeServer::e_objects ? -1 : picker.m_best.index;
  out.depth = picker.m_best.depth;
  return true;
}
