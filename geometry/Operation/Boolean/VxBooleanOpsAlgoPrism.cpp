// Prisms of curves drawn over a surface: the surface-curve booleans cut the surface with them.

#include <algorithm>
#include <cmath>

#include "core/BoundingBox.h"
#include "core/BoundingBoxAlgo.h"
#include "core/Intersection.h"
#include "core/MatAff4f.h"
#include "core/MatRot4f.h"
#include "core/QsLine.h"
#include "geometry/Data/Geometry/VxFaceReversal.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxPolygonMeasures.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxPolylineGeometry.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxSolidaneLog.h"
#include "geometry/Operation/Boolean/VxBooleanOpsAlgo.h"
#include "geometry/Operation/MeshEdit/VxExtrudeLinearAlgo.h"
#include "geometry/Operation/Primitives/VxRuledSurfaceAlgo.h"

namespace {

// A direction too short (or not a number) to turn: +z, which turns nothing.
Vector3f usablePrismDirection(const Vector3f& direction) {
  return direction.norm() >= 0.0001f ? direction : Vector3f(0, 0, 1);
}

// The segments of the flattened outline fold back on one another (opposite and parallel).
bool foldsBack(const Vector3f& a, const Vector3f& b) { return a * b < 0.0f && a.cross(b).norm2() < 1e-8f; }

// The flattened outline folds back or crosses itself. Segment k runs from point k to point
// k + 1 (modulo n). Neighbouring segments are tested for folding back, the others for a
// crossing; on a closed outline the closing segment is tested for crossings as every other one,
// its neighbours being the last open segment and segment 0. (A closing segment folding back onto
// segment 0 always also touches another segment or folds with its other neighbour.)
bool outlineCrossesItself(const VxPolylineData& outline) {
  const QsArray<Vector3f>& p = outline.m_points;
  const int n = p.size();
  const int count = outline.m_closed ? n : n - 1;
  if (count < 2) return false;
  auto segment = [&](int k) { return QsSegment(p[k], p[(k + 1) % n]); };
  auto vector = [&](int k) { return p[(k + 1) % n] - p[k]; };
  for (int i = 0; i + 1 < count; ++i) {
    if (foldsBack(vector(i), vector(i + 1))) return true;
    const QsSegment si = segment(i);
    for (int m = i + 2; m < count; ++m) {
      if (outline.m_closed && i == 0 && m == count - 1) continue;  // neighbours through point 0
      Vector3f at;
      float t = 0.0f;
      if (interSegmentSegment(at, t, si, segment(m)) == e_intersection) return true;
    }
  }
  return false;
}

// The volume the faces enclose (positive when they face out).
float enclosedVolume(VxFaceSetData& mesh) {
  QsArray<Vector3f> normals;
  for (int f = 0; f < mesh.getNumFaces(); ++f) normals.push_back(mesh.getFaceNormal(f));
  return computeVolume(VxFaceSetDesc(mesh), normals);
}

}  // namespace

void VxBooleanOpsAlgo::computeExtrudeExtremities(Vector3f& first, Vector3f& second, const BoundingBox& curveBox,
                                                 const BoundingBox& surfaceBox, const Vector3f& direction) {
  const Vector3f c = curveBox.isInitialized() ? curveBox.getCenter() : Vector3f(0, 0, 0);
  MatRot4f q;
  q.setRotateAround(usablePrismDirection(direction), Vector3f(0, 0, 1), c);
  MatRot4f qi = q;
  qi.inverse();
  const Vector3f p = q * c;
  // An empty box has no extent to reach beyond.
  float zLow = p.z(), zHigh = p.z();
  bool any = false;
  for (const BoundingBox* box : {&curveBox, &surfaceBox}) {
    if (!box->isInitialized()) continue;
    BoundingBox turned;
    BoundingBoxAlgo::transformBBox(turned, *box, q);
    zLow = any ? std::min(zLow, turned.min.z()) : turned.min.z();
    zHigh = any ? std::max(zHigh, turned.max.z()) : turned.max.z();
    any = true;
  }
  first = qi * Vector3f(p.x(), p.y(), zLow - 1.0f);
  second = qi * Vector3f(p.x(), p.y(), zHigh + 1.0f);
}

bool VxBooleanOpsAlgo::cleanAndProjectPolyline(VxPolylineData& out, MatRot4f& backRotation,
                                               const VxPolylineDataPtr& polyline, const BoundingBox& curveBox,
                                               const Vector3f& direction, const BoundingBox& surfaceBox,
                                               bool cleanClosure, bool extendEnds, bool checkCrossings) {
  if (polyline.size() < 2) return false;
  const Vector3f centre = curveBox.isInitialized() ? curveBox.getCenter() : Vector3f(0, 0, 0);
  MatRot4f r;
  r.setFromTo(usablePrismDirection(direction), Vector3f(0, 0, 1), centre, Vector3f(0, 0, 0));
  backRotation = r;
  backRotation.inverse();

  out.clearData();
  out.m_closed = polyline.m_closed;
  for (const Vector3f* p = polyline.m_begin; p != polyline.m_end; ++p) {
    Vector3f flat = r * *p;
    flat.z() = 0.0f;
    out.m_points.push_back(flat);
  }
  if (cleanClosure) ::cleanClosure(out);

  if (extendEnds && !out.m_closed && surfaceBox.isInitialized()) {
    BoundingBox turned;
    BoundingBoxAlgo::transformBBox(turned, surfaceBox, r);
    const float reach = (turned.max - turned.min).norm();
    BoundingBox2D extent;
    extent.set(turned);
    QsArray<Vector3f>& p = out.m_points;
    const int n = p.size();
    // Both ends are judged before either is extended; an end segment of no length gives no
    // direction to extend along.
    const bool extendFirst = extent.contains(p[0]);
    const bool extendLast = extent.contains(p[n - 1]);
    Vector3f before = p[0] - p[1];
    Vector3f after = p[n - 1] - p[n - 2];
    const bool firstHasDirection = before.normalize() > 0.0f;
    const bool lastHasDirection = after.normalize() > 0.0f;
    const Vector3f last = p[n - 1];
    if (extendFirst && firstHasDirection) p.insert(0, p[0] + before * reach);
    if (extendLast && lastHasDirection) p.push_back(last + after * reach);
  }

  if (checkCrossings && outlineCrossesItself(out)) {
    VxSolidaneLog::out("BOOL : INTERSECTION");
    return false;
  }
  return true;
}

bool VxBooleanOpsAlgo::computePolylineExtrusion(VxFaceSetData& out, const VxPolylineSetData& polylines,
                                                const BoundingBox& curveBox, const BoundingBox& surfaceBox,
                                                const Vector3f& first, const Vector3f& second) {
  out.clearData();
  Vector3f d = second - first;
  if (!(d.normalize() >= 0.0001f)) d = Vector3f(1, 0, 0);
  const Vector3f c = curveBox.isInitialized() ? curveBox.getCenter() : Vector3f(0, 0, 0);
  for (int i = 0; i < polylines.getNumPolylines(); ++i) {
    VxPolylineData flat;
    MatRot4f back;
    if (!cleanAndProjectPolyline(flat, back, VxPolylineDataPtr(polylines, i), curveBox, d, surfaceBox, true, true,
                                 true)) {
      out.clearData();
      return false;
    }
    // Each frame puts the flat outline back into the plane through the curve box's centre
    // across d, then moves that centre onto an extremity.
    VxExtrudeLinearAlgo extrusion;
    extrusion.setBase(VxPolylineDataPtr(flat), nullptr);
    extrusion.matrixPushBack(MatAff4f::translate(first - c) * back);
    extrusion.matrixPushBack(MatAff4f::translate(second - c) * back);
    VxQuadMeshData grid;
    extrusion.buildQMData(grid);
    if (flat.m_closed) VxRuledSurfaceAlgo::fillTopBottom(grid, true, true);
    VxFaceSetData prism;
    prism.addData(grid);
    // The winding of the outline decides which way the walls face: a capped prism must face
    // out for the boolean to tell its inside.
    if (flat.m_closed && enclosedVolume(prism) < 0.0f) reverseFaces(prism, nullptr);
    out.addData(prism);
  }
  return true;
}
