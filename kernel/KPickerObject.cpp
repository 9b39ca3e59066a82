#include "kernel/KPickerObject.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "core/Distances.h"
#include "core/EnhancedMathFunctions.h"
#include "core/Intersection.h"
#include "core/MatAff4f.h"
#include "core/Matrix4f.h"
#include "core/PlanarGeometry.h"
#include "core/Plane.h"
#include "core/QsLine.h"
#include "kernel/KCamera.h"
#include "kernel/KCameraServer.h"
#include "kernel/KPickableElement.h"

namespace {

// A distance that no enable radius reaches: the element is not hit.
constexpr float kNoHit = FLT_MAX;
// The depth of an element that has none of its own, behind every real depth.
constexpr float kNoDepth = 2.0f;

// Squared distance in the xy plane, each difference rounded to float.
float xyDist2(const Vector3f& a, float x, float y) {
  const float dx = a.x() - x;
  const float dy = a.y() - y;
  return dx * dx + dy * dy;
}

EnhancedMathFunctions& mathFunctions() { return *EnhancedMathFunctions::getCurrent(); }

// Projective transform of a point, divided by w (the zero vector when w is 0).
Vector3f project(const Mat4fBase& m, const Vector3f& p) {
  Vector3f q;
  mathFunctions().multMatrixVec3f(q.getValue(), m.getValue(), p.getValue());
  return q;
}

// The direction v carried by the affine matrix m (or left as it is), normalised.
Vector3f carryDirection(const MatAff4f* m, const Vector3f& v) {
  Vector3f out = v;
  if (m) mathFunctions().multAffineMatrixVec3fAsDir(out.getValue(), m->getValue(), v.getValue());
  out.normalize();
  return out;
}

// The numbers a candidate is ranked by.
struct Rank {
  float distance;
  float priorityRadius;
  float enableRadius;
  int layer;
};

// Whether a sub-element of a box at distance d, with radii pr and er and layer, takes over from
// the box's current sub-result.
bool subElementWins(const Rank& current, float d, float pr, float er, float layer) {
  if (!(er >= d)) return false;
  return (current.distance - current.priorityRadius) > (d - pr) ||
         (layer < static_cast<float>(current.layer) && er > d);
}

// The picker's per-pick state: the camera's line under the mouse, the mouse in window
// coordinates and scratch storage for projected polygons.
struct PickContext {
  QsLine line;
  float mouse[2];
  std::vector<Vector3f> scratch;
};

void measureVertex(KPickableVertexElement& e, const Matrix4f& m, const PickContext& ctx, float& d) {
  d = std::sqrt(xyDist2(project(m, e.getVertex()), ctx.mouse[0], ctx.mouse[1]));
}

void measureEdge(KPickableEdgeElement& e, const Matrix4f& m, const PickContext& ctx, float& d) {
  const Vector3f a = project(m, e.getStartPoint());
  const Vector3f b = project(m, e.getEndPoint());
  float t = 0.0f;
  Vector2f closest;
  d = std::sqrt(distance2PointSegment2D(t, closest, a.getValue(), b.getValue(), ctx.mouse));
}

void measureFace(KPickableFaceElement& e, const Matrix4f& m, PickContext& ctx, float& d, float& z) {
  const uint32_t n = e.getNumOfPoints();
  ctx.scratch.resize(n);
  double depthSum = 0.0;
  for (uint32_t k = 0; k < n; ++k) {
    ctx.scratch[k] = project(m, e.getPoint(k));
    depthSum += ctx.scratch[k].z();
  }
  if (pointIn2DPolygon(ctx.mouse, ctx.scratch.data(), ctx.scratch.data() + n)) {
    d = 0.0f;
    z = static_cast<float>(depthSum / n);
  }
}

// Circles and half circles are measured where the pick line meets their plane: the point of the
// circle in that direction from the centre, projected. A circle without a matrix is taken to be
// in world space.
void measureCircle(KPickableCircleElement& e, const Matrix4f& p, const PickContext& ctx, float& d,
                   float& angle) {
  const MatAff4f* placement = e.getMatrix();
  const MatAff4f identity;
  const MatAff4f& m = placement ? *placement : identity;
  const Vector3f n = carryDirection(&m, e.getCircleNormal());
  const Vector3f c = m * e.getCircleCenter();

  Plane plane;
  plane.setFromNormalPoint(n, c);
  Vector3f hit;
  float t = 0.0f;
  if (interLinePlane(hit, t, ctx.line, plane) != e_intersection) return;

  Vector3f x;
  mathFunctions().multAffineMatrixVec3fAsDir(x.getValue(), m.getValue(), e.getCircleX().getValue());
  const float r = x.norm() * e.getCircleRadius();
  x.normalize();
  Vector3f w = hit - c;

  if (e.getType() == 5) {
    const auto& half = static_cast<const KPickableHalfCircleElement&>(e);
    const Vector3f h = carryDirection(&m, half.getHalfDirection());
    w.normalize();
    if (h.dot(w) < -half.getTol()) return;
  }

  angle = x.angleOrient(w, n);
  w.normalize(r);
  d = std::sqrt(xyDist2(p * (c + w), ctx.mouse[0], ctx.mouse[1]));
}

// The box's vertices, edges and faces compete among themselves, each kind with its own radii and
// layer; the winner's numbers replace the element's in the ranking. A box without an inverse
// matrix is taken to be in world space.
void measureBox(KPickableBBoxElement& b, const Matrix4f& m, const PickContext& ctx, Rank& rank) {
  b.setPickedType(-1);
  const Vector3f* vertices = b.getBBoxVertices();
  Vector3f projected[8];
  for (int k = 0; k < 8; ++k) projected[k] = m * vertices[k];

  Rank current{kNoHit, rank.priorityRadius, rank.enableRadius, rank.layer};

  int nearestVertex = 0;
  float nearest2 = FLT_MAX;
  for (int k = 0; k < 8; ++k) {
    const float d2 = xyDist2(projected[k], ctx.mouse[0], ctx.mouse[1]);
    if (d2 < nearest2) {
      nearest2 = d2;
      nearestVertex = k;
    }
  }
  const float dv = std::sqrt(nearest2);
  if (subElementWins(current, dv, b.getVertexPR(), b.getVertexER(), b.getVertexLayer())) {
    current = Rank{dv, b.getVertexPR(), b.getVertexER(), static_cast<int>(b.getVertexLayer())};
    b.setPickedType(0);
    b.setPickedPointsFromPointInd(nearestVertex);
  }

  int nearestEdge = 0;
  nearest2 = FLT_MAX;
  for (int k = 0; k < 12; ++k) {
    float t = 0.0f;
    Vector2f closest;
    const float d2 = distance2PointSegment2D(t, closest, projected[b.getBBoxEdgesA()[k]].getValue(),
                                             projected[b.getBBoxEdgesB()[k]].getValue(), ctx.mouse);
    if (d2 < nearest2) {
      nearest2 = d2;
      nearestEdge = k;
    }
  }
  const float de = std::sqrt(nearest2);
  if (subElementWins(current, de, b.getEdgePR(), b.getEdgeER(), b.getEdgeLayer())) {
    current = Rank{de, b.getEdgePR(), b.getEdgeER(), static_cast<int>(b.getEdgeLayer())};
    b.setPickedType(1);
    b.setXYZFromEdgeInd(nearestEdge);
    b.setPickedPointsFromEdgeInd(nearestEdge);
  }

  // The face test works in the box's own space. The slab test there misses a line that runs
  // parallel to a pair of faces outside them, as every pick line of an orthographic front, top or
  // side view runs past an axis-aligned box beside it.
  const MatAff4f* inverse = b.getInvMatrix();
  QsLine boxLine;
  boxLine.origin = ctx.line.origin;
  if (inverse)
    mathFunctions().multAffineMatrixVec3f(boxLine.origin.getValue(), inverse->getValue(),
                                          ctx.line.origin.getValue());
  boxLine.direction = carryDirection(inverse, ctx.line.direction);
  float tIn = 0.0f;
  float tOut = 0.0f;
  int fx = 0;
  int fy = 0;
  int fz = 0;
  float df = kNoHit;
  if (interLineBoundingBox(tIn, tOut, fx, fy, fz, boxLine, b.getBBox())) {
    df = 0.0f;
    if (b.getPickFaceCenterMode()) {
      Vector3f centre;
      b.getFaceCenterFromFaceXYZ(centre, fx, fy, fz);
      Vector3f nearest;
      distancePointLine(centre, boxLine, nearest);
      df = (project(m, nearest) - project(m, centre)).norm();
    }
  }
  if (subElementWins(current, df, b.getFacePR(), b.getFaceER(), b.getFaceLayer())) {
    current = Rank{df, b.getFacePR(), b.getFaceER(), static_cast<int>(b.getFaceLayer())};
    b.setPickedType(2);
    b.setPickedXYZ(fx, fy, fz);
    b.setPickedPointsFromFaceXYZ();
  }

  rank = current;
}

// The point of the segment a..b where coordinate k equals value, the others interpolated.
Vector3f crossing(const Vector3f& a, const Vector3f& b, int k, float value) {
  const double s = (static_cast<double>(value) - a[k]) / (static_cast<double>(b[k]) - a[k]);
  Vector3f r;
  for (int c = 0; c < 3; ++c)
    r[c] = static_cast<float>(a[c] + s * (static_cast<double>(b[c]) - a[c]));
  r[k] = value;
  return r;
}

// Keeps the part of the segment p..q whose coordinate k lies in lo..hi (p and q may swap); false
// when none does.
bool clipSegment(Vector3f& p, Vector3f& q, int k, float lo, float hi) {
  if (p[k] > q[k]) std::swap(p, q);
  if (q[k] < lo || p[k] > hi) return false;
  const Vector3f a = p;
  const Vector3f b = q;
  if (a[k] < lo) p = crossing(a, b, k, lo);
  if (b[k] > hi) q = crossing(a, b, k, hi);
  return true;
}

// One Sutherland-Hodgman pass of the closed polygon against the slab lo <= v[k] <= hi, all bounds
// included. Each edge runs from the previous vertex to the current one, starting from the last
// vertex, and emits, in the order met along it, where it enters the slab, where it leaves it and
// the current vertex when that lies inside.
template <class Emit>
void clipPass(const std::vector<Vector3f>& in, int k, float lo, float hi, Emit emit) {
  if (in.empty()) return;
  const Vector3f* prev = &in.back();
  for (const Vector3f& cur : in) {
    const float a = (*prev)[k];
    const float b = cur[k];
    if (a < lo && b > lo) emit(crossing(*prev, cur, k, lo));
    if (a > hi && b < hi) emit(crossing(*prev, cur, k, hi));
    if (a < hi && b > hi) emit(crossing(*prev, cur, k, hi));
    if (a > lo && b < lo) emit(crossing(*prev, cur, k, lo));
    if (lo <= b && b <= hi) emit(cur);
    prev = &cur;
  }
}

}  // namespace

void KPickerObject::pick(KPickingContainer& result, int x, int y, float, KCamera* camera) {
  if (!camera) camera = KCameraServer::getCurrentCamera();
  if (!camera) return;

  PickContext ctx;
  camera->getLine3D(ctx.line, camera->getNormalizedPosition(
                                  Vector2s(static_cast<int16_t>(x), static_cast<int16_t>(y))));
  // Mouse rows grow downwards from the top; window rows grow upwards from the bottom.
  const int height = camera->getViewportSize().y();
  ctx.mouse[0] = static_cast<float>(x);
  ctx.mouse[1] = static_cast<float>((height - 1) - y);

  Matrix4f projection;
  computeProjectionMatrix(projection, camera);

  Matrix4f elementProjection;
  Rank best{kNoHit, 0.0f, 0.0f, 10000000};
  float bestDepth = kNoDepth;
  KPickableElement* winner = nullptr;

  const uint32_t count = m_container.getNumOfPickableElements();
  for (uint32_t i = 0; i < count; ++i) {
    KPickableElement* e = m_container.getPickableElement(i);
    if (!e || !e->getPickableFlag()) continue;
    Rank rank{kNoHit, e->getPriorityRadius(), e->getEnableRadius(), e->getLayer()};
    // A winner well inside its own reach is not challenged by higher layers.
    if (rank.layer > best.layer && best.enableRadius > best.distance) continue;

    const Matrix4f* placed = &projection;
    if (e->getMatrix()) {
      elementProjection = projection * *e->getMatrix();
      placed = &elementProjection;
    }
    const Matrix4f& m = *placed;
    float depth = kNoDepth;
    switch (e->getType()) {
      case 1:
        measureVertex(static_cast<KPickableVertexElement&>(*e), m, ctx, rank.distance);
        break;
      case 2:
        measureEdge(static_cast<KPickableEdgeElement&>(*e), m, ctx, rank.distance);
        break;
      case 3:
        measureFace(static_cast<KPickableFaceElement&>(*e), m, ctx, rank.distance, depth);
        break;
      case 4:
      case 5: {
        auto& circle = static_cast<KPickableCircleElement&>(*e);
        measureCircle(circle, projection, ctx, rank.distance, circle.m_pickedAngle);
        break;
      }
      case 6:
        measureBox(static_cast<KPickableBBoxElement&>(*e), m, ctx, rank);
        break;
      default:
        break;
    }

    if (!(rank.enableRadius >= rank.distance)) continue;
    const float bestKey = best.distance - best.priorityRadius;
    const float key = rank.distance - rank.priorityRadius;
    if (bestKey > key || (bestKey == key && bestDepth > depth) ||
        (rank.layer < best.layer && rank.distance < rank.enableRadius)) {
      best = rank;
      bestDepth = depth;
      winner = e;
    }
  }
  if (winner) result.addPickableElement(winner);
}

void KPickerObject::destroyPickableElement(KPickableElement* e) { delete e; }

bool KPickerObject::computeProjectionMatrix(Matrix4f& out, KCamera* camera) {
  if (!camera) return false;
  const Vector2s& size = camera->getViewportSize();
  const float w = static_cast<float>(size.x()) / 2.0f;
  const float h = static_cast<float>(size.y()) / 2.0f;
  // Normalised x and y from -1..1 to 0..width and 0..height; depth unchanged.
  const Matrix4f viewport(w, 0, 0, 0, 0, h, 0, 0, 0, 0, 1, 0, w, h, 0, 1);
  const Matrix4f& view = camera->getMatrix();
  mathFunctions().multMatrices(out.getValue(), viewport.getValue(), view.getValue());
  return true;
}

float KPickerObject::computeXYDist2(const Vector3f& a, const Vector3f& b) {
  return computeXYDist2(a, b.x(), b.y());
}

float KPickerObject::computeXYDist2(const Vector3f& a, int x, int y) {
  return computeXYDist2(a, static_cast<float>(x), static_cast<float>(y));
}

float KPickerObject::computeXYDist2(const Vector3f& a, float x, float y) {
  return xyDist2(a, x, y);
}

float KPickerObject::computeXYDist2(const Vector2s& a, int x, int y) {
  const int dx = a.x() - x;
  const int dy = a.y() - y;
  return static_cast<float>(dx * dx + dy * dy);
}

float KPickerObject::computeXYDist(const Vector3f& a, const Vector3f& b) {
  return std::sqrt(computeXYDist2(a, b));
}

float KPickerObject::computeXYDist(const Vector3f& a, int x, int y) {
  return std::sqrt(computeXYDist2(a, x, y));
}

float KPickerObject::computeXYDist(const Vector3f& a, float x, float y) {
  return std::sqrt(computeXYDist2(a, x, y));
}

float KPickerObject::computeXYDist(const Vector2s& a, int x, int y) {
  return std::sqrt(computeXYDist2(a, x, y));
}

bool KPickerObject::computeClippingBox(BoundingBox& box, int x, int y, float r) {
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  box = BoundingBox(Vector3f(fx - r, fy - r, -1.0f), Vector3f(fx + r, fy + r, 1.0f));
  return box.max.x() >= box.min.x();
}

float KPickerObject::computeRadius(float s) { return s * 32.0f; }

float KPickerObject::computePointDepth(int i, const Vector3f* points, const BoundingBox& box) {
  if (!points || i < 0) return kNoDepth;
  const Vector3f& p = points[i];
  const bool inside =
      box.min.x() <= p.x() && p.x() <= box.max.x() && box.min.y() <= p.y() && p.y() <= box.max.y();
  return inside ? p.z() : kNoDepth;
}

void KPickerObject::computeEdgeDepth(int i, int j, const Vector3f* points, const BoundingBox& box,
                                     float& minDepth, float& maxDepth, float& meanDepth) {
  if (!points || i < 0 || j < 0) return;
  Vector3f p = points[i];
  Vector3f q = points[j];
  // Depth first, then x, then y.
  if (!clipSegment(p, q, 2, box.min.z(), box.max.z()) ||
      !clipSegment(p, q, 0, box.min.x(), box.max.x()) ||
      !clipSegment(p, q, 1, box.min.y(), box.max.y())) {
    minDepth = maxDepth = meanDepth = kNoDepth;
    return;
  }
  minDepth = std::min(p.z(), q.z());
  maxDepth = std::max(p.z(), q.z());
  meanDepth = (p.z() + q.z()) * 0.5f;
}

void KPickerObject::computeLoopDepth(int n, const int* loop, const Vector3f* points,
                                     const BoundingBox& box, float& minDepth, float& maxDepth,
                                     float& meanDepth) {
  if (!loop || !points || n <= 0) return;
  std::vector<Vector3f> polygon(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) polygon[k] = points[loop[k]];

  // Depth, then x: each pass builds the clipped polygon.
  std::vector<Vector3f> clipped;
  const int axes[2] = {2, 0};
  for (int axis : axes) {
    clipped.clear();
    clipPass(polygon, axis, box.min[axis], box.max[axis],
             [&clipped](const Vector3f& v) { clipped.push_back(v); });
    if (clipped.empty()) {
      minDepth = maxDepth = meanDepth = kNoDepth;
      return;
    }
    polygon.swap(clipped);
  }

  // The y pass only gathers the depths of what it would keep. The extremes start at 1 and -1,
  // the ends of the depth range.
  float count = 0.0f;
  float sum = 0.0f;
  float lowest = 1.0f;
  float highest = -1.0f;
  clipPass(polygon, 1, box.min.y(), box.max.y(), [&](const Vector3f& v) {
    count += 1.0f;
    sum += v.z();
    lowest = std::min(lowest, v.z());
    highest = std::max(highest, v.z());
  });
  if (count == 0.0f) {
    minDepth = maxDepth = meanDepth = kNoDepth;
    return;
  }
  minDepth = lowest;
  maxDepth = highest;
  meanDepth = sum / count;
}
