/*
 * Finds the object, face, edge or vertex under a pixel, and the elements inside a screen polygon.
 * Both searches use LevelWalk, which goes down from the root with the path and the accumulated
 * world transform and decides where a dynamic shape stands for itself or for its inputs. For a
 * pixel, Picker tests each geometry it is handed and keeps the best candidate, which pick then
 * copies into the result. For a polygon, PolygonMarker first projects a geometry's points and then
 * answers which elements to mark. Edge numbers are counted alike in both searches, so an index
 * from one fits the other.
 */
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
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxSelectionServer.h"
#include "applayer/corvane/VxShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The walk of the pickable objects at the current dynamic level: a dynamic shape d levels deep
// is an object while the level is at most d, else its inputs are walked instead (their links
// are hidden: the result shows them). The level applies to every object with the scene scope,
// else only under the selected objects' top links.
class LevelWalk {
public:
  // Reads the level and the selection once, so a walk keeps to the state it started with. At level
  // 0 the scope makes no difference, and no top links are gathered. With a narrowed scope and
  // nothing selected, m_tops stays empty and level 0 applies everywhere.
  static LevelWalk current() {
    LevelWalk walk;
    walk.m_level = VxSelectionServer::getDynamicLevel();
    if (walk.m_level > 0 && !VxSelectionServer::isDynamicLevelScopeScene()) {
      walk.m_scoped = true;
      if (VxSceneGraph* graph = VxSceneGraph::getCurrentSceneGraph()) {
        const VxSelection* sel = graph->getVxSelection();
        for (int i = 0; i < sel->getNumItems(); ++i)
          if (VxNodeLink* top = sel->getSelectionItem(i)->getPath().getLink(0)) walk.m_tops.push_back(top);
      }
    }
    return walk;
  }

  // Calls f(object, path, world) for every pickable object under node (path is node's).
  template <class F>
  void forEachChild(const VxNode* node, VxPath& path, const MatAff4f& world, F&& f) const {
    walkLevel(node, path, world, 0, m_level, f);
  }

private:
  // depth counts the dynamic shapes already entered on the way down. With level 1, an outermost
  // dynamic shape has depth 0, and 1 > 0 enters it; a dynamic shape among its inputs has depth 1,
  // and 1 > 1 fails, so that one is handed to f. Nodes that are not dynamic are handed to f and
  // then walked as well.
  template <class F>
  void walkLevel(const VxNode* node, VxPath& path, const MatAff4f& world, int depth, int level, F& f) const {
    const bool inputs = VxSDK::isDynamic(node);
    for (int i = 0; i < node->getNumChildren(); ++i) {
      VxNodeLink* link = node->getChildLink(i);
      if (!link->getChild() || (!link->isVisible() && !inputs)) continue;
      MatAff4f childWorld = world;
      childWorld.multRightBy(link->getTransform());
      // One path object serves the whole walk and is popped again after the child, so f must copy
      // it to keep it.
      path.pushLink(link);
      // A path of length 1 is a link directly under the start node, which is where the scope is
      // decided. The walk must therefore start with an empty path at the root. A top link outside
      // the selection gets level 0, and the recursion passes that on to all below it.
      const int childLevel = path.getLength() == 1 && m_scoped && std::find(m_tops.begin(), m_tops.end(), link) == m_tops.end() ? 0 : level;
      const VxNode* child = link->getChild();
      if (VxSDK::isDynamic(child)) {
        if (childLevel > depth)
          walkLevel(child, path, childWorld, depth + 1, childLevel, f);
        else
          f(child, path, childWorld);
      } else {
        f(child, path, childWorld);
        walkLevel(child, path, childWorld, depth, childLevel, f);
      }
      path.pop();
    }
  }

  int m_level = 0;
  bool m_scoped = false;
  std::vector<VxNodeLink*> m_tops;
};

// The infinite start values let the first offered hit win without a special case.
struct Candidate {
  bool found = false;
  float pixels = std::numeric_limits<float>::infinity();  // screen distance (0 for a face hit)
  float depth = std::numeric_limits<float>::infinity();
  int index = -1;
  VxPath path;
  Vector3f point;
};

class Picker {
public:
  // Keeps references to the camera and the list, so both must outlive the picker.
  Picker(const KCamera& camera, const Vector2s& pixel, int kind, const std::vector<VxPath>* only)
      : m_camera(camera), m_pixel(pixel), m_kind(kind), m_only(only), m_levels(LevelWalk::current()) {
    m_camera.getLine3D(m_ray, pixel);
  }

  void walk(const VxNode* node, VxPath& path, const MatAff4f& world) {
    m_levels.forEachChild(node, path, world, [this](const VxNode* child, const VxPath& at, const MatAff4f& w) {
      // A path has to equal an entry of the list; lying below one is not enough. The walk still
      // goes down through objects that are not listed, so a listed path deeper in the tree is
      // reached.
      if (!m_only || std::find(m_only->begin(), m_only->end(), at) != m_only->end()) visit(child, at, w);
    });
  }

  Candidate m_best;

private:
  // Shapes without geometry are passed over. The default branch, used for whole objects, accepts
  // both faces and curves.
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

  // The smaller screen distance wins, and depth decides only between equal distances: 2 pixels at
  // depth 0.9 beats 3 pixels at depth 0.1. On a full tie the earlier candidate stays, so the walk
  // order settles it.
  void offer(const VxPath& path, float pixels, float depth, int index, const Vector3f& point) {
    if (pixels > m_best.pixels || (pixels == m_best.pixels && depth >= m_best.depth)) return;
    m_best.found = true;
    m_best.point = point;
    m_best.pixels = pixels;
    m_best.depth = depth;
    m_best.index = index;
    m_best.path = path;
  }

  // The ray is brought into the geometry's own space, where the pick tree works, instead of moving
  // the geometry to the world. The hit is then taken back to the world and its depth measured
  // along the world ray, so that objects with different scales can be compared. A transform
  // without an inverse gives no hit.
  void pickFace(const VxFaceSetGeom& geom, const VxPath& path, const MatAff4f& world) {
    MatAff4f inverse;
    bool ok = false;
    world.getInverse(inverse, ok);
    if (!ok) return;
    Vector3f origin;
    Vector3f direction;
    inverse.multRightVec3f(origin, m_ray.origin);
    // Transformed as a direction, so that the translation of the object does not enter.
    inverse.multRightVec3fAsDir(direction, m_ray.direction);
    float t = 0.0f;
    const int face = geom.getPickTree().firstHit(origin, direction, t);
    if (face < 0) return;
    Vector3f hit;
    world.multRightVec3f(hit, origin + direction * t);
    offer(path, 0.0f, (hit - m_ray.origin).dot(m_ray.direction), face, hit);
  }

  // Window position of p, false behind the eye or beyond the far plane.
  bool project(const Vector3f& p, float& x, float& y, float& depth) const {
    const Vector2s w = m_camera.world2window(p, depth);
    // Written as a negated range test so that a NaN depth is refused too, since any comparison
    // with NaN is false.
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
      if (d <= VxScenePick::kPixelRadius) offer(path, d, depth, i, p);
    }
  }

  // Finds the nearest place on the segment as drawn in the window, with s running from 0 at a to 1
  // at b. For a segment from (0,0) to (10,0) and the pixel (3,4), s = 30 / 100 = 0.3, the nearest
  // place is (3,0) and the distance 4. Clamping keeps s on the segment when the pixel lies past an
  // end. A segment is dropped whole when either end cannot be projected.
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
    // Both ends can fall on the same window position; s then stays 0, which avoids a division by
    // zero.
    if (length2 > 0.0f) s = std::clamp(((m_pixel.x() - ax) * dx + (m_pixel.y() - ay) * dy) / length2, 0.0f, 1.0f);
    const float d = std::hypot(ax + s * dx - m_pixel.x(), ay + s * dy - m_pixel.y());
    if (d <= VxScenePick::kPixelRadius) offer(path, d, az + s * (bz - az), index, pa + (pb - pa) * s);
  }

  void pickFaceSetEdge(const VxFaceSetGeom& geom, const VxPath& path, const MatAff4f& world) {
    const QsArray<VxEdgeData>& edges = geom.getEdges();
    const Vector3f* points = geom.getPointsPtr();
    const int n = geom.getNumPoints();
    for (int e = 0; e < edges.size(); ++e) {
      const int a = edges[e].getFirst();
      const int b = edges[e].getSecond();
      // Edges with an index outside the points are skipped but keep their number, so e still
      // indexes getEdges.
      if (a < 0 || b < 0 || a >= n || b >= n) continue;
      pickSegment(points[a], points[b], world, path, e);
    }
  }

  // Edge numbers run on across the polylines, and a closing segment comes last in its own
  // polyline. An open polyline of 3 points gives edges 0 and 1; a closed one of 3 points after it
  // gives 2, 3 and 4. Polylines with fewer than 2 points use no number. markInPolygon has to count
  // in the same way.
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
  const std::vector<VxPath>* m_only;
  LevelWalk m_levels;
  QsLine m_ray;
};

// Window position of a world point; false behind the eye or beyond the far plane.
bool projectToWindow(const KCamera& camera, const Vector3f& p, float& x, float& y) {
  float depth = 0.0f;
  const Vector2s w = camera.world2window(p, depth);
  if (!(depth >= -1.0f && depth <= 1.0f)) return false;
  x = w.x();
  y = w.y();
  return true;
}

// The tail geometry of a path and its world transform; null without one.
const VxGeom* tailGeometry(const VxPath& path, MatAff4f& world) {
  const VxShape* shape = VxShape::cast(path.getTailNode());
  if (!shape) return nullptr;
  path.getTransform(world);
  return shape->getGeometry();
}

// The vertex of the path's geometry nearest the pixel in the window, -1 without one in front of
// the eye.
int nearestVertex(const KCamera& camera, const VxPath& path, const Vector2s& pixel) {
  MatAff4f world;
  const auto* points = VxGeomWithPoints::cast(tailGeometry(path, world));
  if (!points) return -1;
  const Vector3f* p = points->getPointsPtr();
  int best = -1;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (int i = 0; i < points->getNumPoints(); ++i) {
    Vector3f q;
    world.multRightVec3f(q, p[i]);
    float x, y;
    if (!projectToWindow(camera, q, x, y)) continue;
    const float d = std::hypot(x - pixel.x(), y - pixel.y());
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// Marks the elements of one geometry inside a screen polygon.
class PolygonMarker {
public:
  // Camera and polygon are kept by reference and must outlive the marker.
  PolygonMarker(const KCamera& camera, const QsArray<Vector2s>& polygon, bool entirely)
      : m_camera(camera), m_polygon(polygon), m_entirely(entirely) {}

  // Window positions of the geometry's points and whether each is inside.
  void project(const Vector3f* points, int n, const MatAff4f& world) {
    m_inside.assign(n, 0);
    m_visible.assign(n, 0);
    for (int i = 0; i < n; ++i) {
      Vector3f q;
      world.multRightVec3f(q, points[i]);
      float x, y;
      if (!projectToWindow(m_camera, q, x, y)) continue;
      m_visible[i] = 1;
      m_inside[i] = VxScenePick::insidePolygon(m_polygon, x, y) ? 1 : 0;
    }
  }

  // Whether an element of these point indices is taken.
  bool takes(const int* indices, int n) const {
    if (n <= 0) return false;
    bool any = false;
    bool all = true;
    for (int k = 0; k < n; ++k) {
      const int i = indices[k];
      if (i < 0 || i >= static_cast<int>(m_inside.size()) || !m_visible[i]) return false;
      any = any || m_inside[i];
      all = all && m_inside[i];
    }
    return m_entirely ? all : any;
  }

private:
  const KCamera& m_camera;
  const QsArray<Vector2s>& m_polygon;
  bool m_entirely;
  std::vector<char> m_inside;
  std::vector<char> m_visible;
};

// Leaves marks untouched when nothing is taken; walkForPolygon reads a size of 0 as "no item".
void markInPolygon(PolygonMarker& marker, const VxGeom& geom, const MatAff4f& world, int kind,
                   QsBoolArray& marks) {
  const auto* withPoints = VxGeomWithPoints::cast(&geom);
  if (!withPoints) return;
  marker.project(withPoints->getPointsPtr(), withPoints->getNumPoints(), world);
  const auto* faces = VxFaceSetGeom::cast(&geom);
  const auto* curves = VxPolylineSetGeom::cast(&geom);
  if (kind == KSelectionModeServer::e_points) {
    for (int i = 0; i < withPoints->getNumPoints(); ++i)
      if (marker.takes(&i, 1)) marks.setAutoResize(i);
  } else if (kind == KSelectionModeServer::e_edges && faces) {
    const QsArray<VxEdgeData>& edges = faces->getEdges();
    for (int e = 0; e < edges.size(); ++e) {
      const int ends[2] = {edges[e].getFirst(), edges[e].getSecond()};
      if (marker.takes(ends, 2)) marks.setAutoResize(e);
    }
  } else if (kind == KSelectionModeServer::e_edges && curves) {
    // Curve edges are numbered as the pick numbers them: the segments of each polyline in turn.
    const VxPolylineSetData& set = curves->getPolylineSetData();
    int edge = 0;
    // first is where the polyline starts in the geometry's common point array. It advances for
    // short polylines too, while edge does not. With an open polyline of 3 points, a single point
    // and a closed polyline of 4, the last starts at point 4 and has edges 2 to 5; edge 5 joins
    // points 7 and 4 through the modulo.
    int first = 0;
    for (int i = 0; i < set.getNumPolylines(); ++i) {
      const int n = set.getNumPoints(i);
      if (n >= 2) {
        const int segments = set.getClosure(i) ? n : n - 1;
        for (int k = 0; k < segments; ++k, ++edge) {
          const int ends[2] = {first + k, first + (k + 1) % n};
          if (marker.takes(ends, 2)) marks.setAutoResize(edge);
        }
      }
      first += n;
    }
  } else if (kind == KSelectionModeServer::e_faces && faces) {
    const VxFaceSetData& data = faces->getFaceSetData();
    for (int f = 0; f < data.getNumFaces(); ++f) {
      // The indices of a face end where those of the next begin, so the difference of the two
      // pointers is its corner count.
      const int* begin = data.getPtrVertices(f, 0);
      const int* end = data.getPtrVertices(f + 1, 0);
      if (marker.takes(begin, static_cast<int>(end - begin))) marks.setAutoResize(f);
    }
  }
}

void walkForPolygon(const VxNode* root, PolygonMarker& marker, int kind, const std::vector<VxPath>* only,
                    std::vector<VxPolygonPickItem>& out) {
  VxPath path;
  LevelWalk::current().forEachChild(root, path, MatAff4f::identity(),
                                    [&](const VxNode* node, const VxPath& at, const MatAff4f& world) {
    const VxShape* shape = VxShape::cast(node);
    const VxGeom* geom = shape ? shape->getGeometry() : nullptr;
    // The list is checked before marking, so geometry that is not asked for is never projected.
    if (!geom || (only && std::find(only->begin(), only->end(), at) == only->end())) return;
    VxPolygonPickItem item;
    markInPolygon(marker, *geom, world, kind, item.marks);
    if (item.marks.size() > 0) {
      item.path = at;
      out.push_back(std::move(item));
    }
  });
}

}  // namespace

// When nothing is hit, out is not touched. A kind other than points, edges or faces is reported as
// objects with index -1.
bool VxScenePick::pick(VxSceneGraph& graph, const KCamera& camera, const Vector2s& pixel, int kind,
                       VxPickResult& out, const std::vector<VxPath>* only, bool nearestPoint) {
  Picker picker(camera, pixel, kind, only);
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
  out.point = picker.m_best.point;
  out.nearestPoint = -1;
  // A picked vertex is its own nearest point. For the other kinds the picked path's whole geometry
  // is searched, not just the picked face or edge.
  if (nearestPoint)
    out.nearestPoint = out.kind == KSelectionModeServer::e_points ? out.index
                                                                   : nearestVertex(camera, out.path, pixel);
  return true;
}

int VxScenePick::pickInPolygon(VxSceneGraph& graph, const KCamera& camera,
                               const QsArray<Vector2s>& polygon, int kind, bool entirely,
                               std::vector<VxPolygonPickItem>& out, const std::vector<VxPath>* only) {
  // Emptied before the checks, so that a return of 0 always comes with an empty list.
  out.clear();
  if (polygon.size() < 3) return 0;
  if (kind != KSelectionModeServer::e_points && kind != KSelectionModeServer::e_edges &&
      kind != KSelectionModeServer::e_faces)
    return 0;
  PolygonMarker marker(camera, polygon, entirely);
  walkForPolygon(graph.getRoot(), marker, kind, only, out);
  return static_cast<int>(out.size());
}

// Even-odd rule: counts the polygon's sides that cross the horizontal line through the point to
// its right. For the square (0,0), (10,0), (10,10), (0,10) and the point (5,5), the side at x = 10
// flips the result and the side at x = 0 does not, so it is inside. The order of the corners,
// clockwise or not, does not matter.
bool VxScenePick::insidePolygon(const QsArray<Vector2s>& polygon, float x, float y) {
  bool inside = false;
  const int n = polygon.size();
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const float xi = polygon[i].x(), yi = polygon[i].y();
    const float xj = polygon[j].x(), yj = polygon[j].y();
    // The first test passes only when the ends lie on different sides of y, so horizontal sides
    // never reach the division by yj - yi.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}
