/*
 * Builds lines, rectangles, boxes, Platonic solids and geodesic spheres, the larger shapes being
 * put together from the smaller ones. A box is a rectangle extruded along a vertical line, with
 * two flat grids as caps, and its seams close only because side and caps are divided at the same
 * places. Platonic solids come from point and face tables, or as the dual of another solid, and
 * are then scaled into place. A geodesic sphere starts as a divided box or a split solid whose
 * points are pushed onto the sphere last. No state is kept between calls.
 */
#include "core/Distances.h"
#include "core/MatAff4f.h"
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Operation/MeshEdit/VxExtrudeOrthoAlgo.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgo.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "geometry/Operation/Primitives/VxRuledSurfaceAlgo.h"
#include "geometry/Operation/Primitives/VxSweepNurbsAlgo.h"

#include <cmath>

// Polylines, rectangles, boxes, Platonic solids and geodesic spheres.

namespace {

// More points than a primitive may hold: refused like a negative count.
constexpr int kMaxShapeCount = 1 << 22;

// The limit of 4194304 also keeps the later sums inside int: 2 * (nx + ny) reaches 16777216 at the
// most.
bool badCount(int n) { return n < 0 || n > kMaxShapeCount; }

// The point array and m_numAddedPoints have to change together, so the line builders here set
// their size through this function.
void resizeLine(VxPolylineData& line, int count) {
  line.m_points.resize(count);
  line.m_numAddedPoints = count;
}

// t is not clamped, and at t = 1 rounding in a + (b - a) can miss b by a little; callers that need
// the end exactly write it themselves.
Vector3f lerpPoint(const Vector3f& a, const Vector3f& b, float t) { return a + (b - a) * t; }

// The box side: the base extruded straight up along the path, as a quad grid.
bool extrudeBoxSide(VxQuadMeshData& grid, const VxPolylineData& base, const VxPolylineData& path) {
  VxExtrudeOrthoAlgo extrusion;
  extrusion.setBase(VxPolylineDataPtr(base), nullptr);
  return extrusion.QMDataFromPath(grid, VxPolylineDataPtr(path));
}

// The side grid becomes the face set; the cap grid is added as the bottom, then mirrored in X
// inside the footprint (which turns its faces over) and lifted to the top; coincident points
// are merged.
bool assembleBox(VxFaceSetData& box, VxQuadMeshData& side, VxQuadMeshData& cap, const Vector3f& size) {
  if (!box.replaceData(side, false)) return false;
  box.addData(cap);
  // A cap point (x, y, 0) becomes (size[0] - x, y, size[2]): for a size of (4, 2, 3), (1, 0, 0)
  // goes to (3, 0, 3). The bottom has to be added before this, since the same cap object is
  // changed in place and used again.
  MatAff4f m = MatAff4f::scale(Vector3f(-1.0f, 1.0f, 1.0f));
  m.multLeftByTranslate(Vector3f(size[0], 0.0f, size[2]));
  cap.transformPoints(m, -1);
  box.addData(cap);
  box.cleanFaceSet(true, nullptr, nullptr);
  return true;
}

// Points of the face set placed by p -> k (p + centre), component-wise.
void placeSolid(VxFaceSetData& solid, const Vector3f& k, const Vector3f& centre) {
  // The translation comes first and the scale second, so the centre is scaled as well: p = 0.5,
  // centre = 1 and k = 2 give 3, not 2.
  MatAff4f m = MatAff4f::translate(centre);
  m.multLeftByScale(k);
  solid.transformData(m);
}

// A complete face set of one loop per face from unit points and face lists of n points each.
void writeSolid(VxFaceSetData& solid, const Vector3f* points, int pointCount, const int* faces, int faceCount,
                int perFace) {
  solid.clearData();
  solid.m_points.assign(points, points + pointCount);
  // Both tables hold start positions plus one closing entry, so face f ends where f + 1 begins.
  // For the cube, m_loops runs 0, 4, 8 up to 24 and m_faces runs 0 to 6, the last entries being
  // the ends.
  solid.m_faces.resize(faceCount + 1);
  solid.m_loops.resize(faceCount + 1);
  for (int f = 0; f <= faceCount; ++f) {
    solid.m_faces[f] = f;
    solid.m_loops[f] = f * perFace;
  }
  solid.m_vertices.assign(faces, faces + faceCount * perFace);
}

// A cube of edge 1 about the origin. Each face lists its corners counter-clockwise as seen from
// outside; a new or reordered face must keep that direction or its normal turns inward.
void unitHexaedre(VxFaceSetData& solid) {
  const Vector3f p[8] = {Vector3f(-0.5f, 0.5f, 0.5f),   Vector3f(0.5f, 0.5f, 0.5f),   Vector3f(0.5f, 0.5f, -0.5f),
                         Vector3f(-0.5f, 0.5f, -0.5f),  Vector3f(-0.5f, -0.5f, 0.5f), Vector3f(0.5f, -0.5f, 0.5f),
                         Vector3f(0.5f, -0.5f, -0.5f), Vector3f(-0.5f, -0.5f, -0.5f)};
  const int faces[24] = {0, 4, 5, 1, 1, 5, 6, 2, 2, 6, 7, 3, 3, 7, 4, 0, 0, 1, 2, 3, 7, 6, 5, 4};
  writeSolid(solid, p, 8, faces, 6, 4);
}

// Half the golden ratio.
constexpr float kIcoG = 0.809017f;

// Twelve points on three crossed rectangles of sides 1 and 2g, which gives edges of length 1. The
// points lie about 0.951 from the origin, not 1, so icosaedre divides by that distance.
void unitIcosaedre(VxFaceSetData& solid) {
  const float g = kIcoG;
  const Vector3f p[12] = {Vector3f(0, g, -0.5f), Vector3f(g, 0.5f, 0),  Vector3f(-g, 0.5f, 0),  Vector3f(0, g, 0.5f),
                          Vector3f(0, -g, 0.5f), Vector3f(-0.5f, 0, g), Vector3f(0.5f, 0, g),   Vector3f(0, -g, -0.5f),
                          Vector3f(0.5f, 0, -g), Vector3f(-0.5f, 0, -g), Vector3f(g, -0.5f, 0), Vector3f(-g, -0.5f, 0)};
  const int faces[60] = {0,  3, 1, 0, 2, 3, 3, 5,  6, 4, 6,  5, 0, 8, 9, 7, 9,  8, 4, 7,
                         10, 4, 11, 7, 11, 5, 2, 11, 2, 9, 1, 10, 8, 1, 6, 10, 2, 5, 3, 6,
                         1,  3, 1,  8, 0, 9, 2, 0, 9, 7, 11, 5, 11, 4, 8, 10, 7, 10, 6, 4};
  writeSolid(solid, p, 12, faces, 20, 3);
}

// The dual of a unit solid, scaled so that its first point lies at distance size.
void placeDual(VxFaceSetData& solid, const VxFaceSetData& unit, const Vector3f& size, const Vector3f& centre) {
  unit.dual(solid);
  // One point is enough to measure because the points of a regular solid's dual are equally far
  // from the origin. An empty dual, or a first point at the origin, is left unplaced since the
  // division below would have no meaning.
  const float first = solid.getNumPoints() > 0 ? solid.m_points[0].norm() : 0.0f;
  if (first == 0.0f) return;
  placeSolid(solid, size / first, centre);
}

}  // namespace

void VxPrimitiveBuilder::makeTessLine(VxPolylineData& line, const Vector3f& from, const Vector3f& to,
                                      int interiorPoints) {
  if (badCount(interiorPoints)) return;
  const int n = interiorPoints;
  resizeLine(line, n + 2);
  // n interior points make n + 1 spans: from 0 to 10 with n = 4 the step is 2 and the points are
  // 0, 2, 4, 6, 8, 10. With n = 0 the divisor is 1.
  const Vector3f step = (to - from) / static_cast<float>(n + 1);
  line.m_points[0] = from;
  // Each point is computed from the start, not from the one before, so rounding does not build up
  // along the line.
  for (int k = 1; k <= n; ++k) line.m_points[k] = from + step * static_cast<float>(k);
  line.m_points[n + 1] = to;
  line.m_closed = false;
}

void VxPrimitiveBuilder::makeTessLine(VxPolylineData& line, const Vector3f& from, const Vector3f& to,
                                      const QsArray<float>& params) {
  const int n = params.size();
  if (n < 2) return;
  resizeLine(line, n);
  for (int i = 0; i < n; ++i) line.m_points[i] = lerpPoint(from, to, params[i]);
  // The comparison is exact: a last parameter just short of 1 keeps its interpolated point, and
  // the line then ends short of to.
  if (params[n - 1] == 1.0f) line.m_points[n - 1] = to;
  line.m_closed = false;
}

bool VxPrimitiveBuilder::makeRectXY(VxPolylineData& rect, float width, float height, int segmentsX, int segmentsY) {
  if (badCount(segmentsX) || badCount(segmentsY)) {
    resizeLine(rect, 0);
    return false;
  }
  const int nx = segmentsX;
  const int ny = segmentsY;
  const Vector3f c[4] = {Vector3f(0, 0, 0), Vector3f(width, 0, 0), Vector3f(width, height, 0), Vector3f(0, height, 0)};
  resizeLine(rect, 2 * (nx + ny));
  Vector3f* out = rect.m_points.begin();
  // Even sides run along X and odd ones along Y, each leaving its end corner to the next side.
  // With nx = 2, ny = 1, width 4 and height 2 the points are (0,0), (2,0), (4,0), (4,2), (2,2),
  // (0,2). A count of 0 skips the loop and with it the division by n.
  for (int side = 0; side < 4; ++side) {
    const int n = side % 2 == 0 ? nx : ny;
    for (int i = 0; i < n; ++i) *out++ = lerpPoint(c[side], c[(side + 1) % 4], static_cast<float>(i) / n);
  }
  rect.m_closed = true;
  return true;
}

bool VxPrimitiveBuilder::makeRectXY(VxPolylineData& rect, float width, float height, const QsArray<float>& us,
                                    const QsArray<float>& vs) {
  // The last parameter is not counted, as its corner is the first point of the next side. Fewer
  // than two parameters give no points on the two sides concerned.
  const int nu = us.size() >= 2 ? us.size() - 1 : 0;
  const int nv = vs.size() >= 2 ? vs.size() - 1 : 0;
  const Vector3f c0(0, 0, 0);
  const Vector3f c1(width, 0, 0);
  const Vector3f c2(width, height, 0);
  const Vector3f c3(0, height, 0);
  resizeLine(rect, 2 * (nu + nv));
  Vector3f* out = rect.m_points.begin();
  for (int i = 0; i < nu; ++i) *out++ = lerpPoint(c0, c1, us[i]);
  for (int i = 0; i < nv; ++i) *out++ = lerpPoint(c1, c2, vs[i]);
  // Interpolating from c3 to c2 with the parameters read backwards starts at c2 and gives the top
  // the same abscissas as the bottom: us = {0, 0.25, 1} puts points at 0 and 0.25 width below,
  // then at width and 0.25 width above.
  for (int i = 0; i < nu; ++i) *out++ = lerpPoint(c3, c2, us[nu - i]);
  for (int i = 0; i < nv; ++i) *out++ = lerpPoint(c0, c3, vs[nv - i]);
  rect.m_closed = true;
  return true;
}

bool VxPrimitiveBuilder::makeNurbsRectXY(VxNurbsCurveData& curve, float width, float height) {
  curve.clearData();
  VxPolylineData cvs;
  const float w = width;
  const float h = height;
  cvs.m_points = {Vector3f(0, 0, 0), Vector3f(w / 2, 0, 0), Vector3f(w, 0, 0), Vector3f(w, h / 2, 0),
                  Vector3f(w, h, 0), Vector3f(w / 2, h, 0), Vector3f(0, h, 0), Vector3f(0, h / 2, 0),
                  Vector3f(0, 0, 0)};
  cvs.m_numAddedPoints = 9;
  cvs.m_closed = true;
  QsArray<float> knots = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  // The multiplicities add up to 12, which is 9 control points + degree 2 + 1. An inner
  // multiplicity of 2 equals the degree, so the curve passes through the corners and bends there;
  // the middle control point of each side keeps that side straight.
  QsArray<int> mults = {3, 2, 2, 2, 3};
  curve.setDegree(2);
  curve.setCVs(cvs, true);
  curve.setKnots(knots, mults, true);
  return true;
}

bool VxPrimitiveBuilder::makeHelicoid(VxPolylineData& helix, float radius, float startAngle, float endAngle,
                                      float height, int interiorPoints) {
  if (badCount(interiorPoints)) {
    resizeLine(helix, 0);
    return false;
  }
  const int n = interiorPoints;
  resizeLine(helix, n + 2);
  const float angleStep = (endAngle - startAngle) / static_cast<float>(n + 1);
  const float heightStep = height / static_cast<float>(n + 1);
  float angle = startAngle;
  float z = 0.0f;
  // Angle and height are summed step by step, so the last point reaches endAngle and height up to
  // rounding. From 0 to 2 pi with 3 interior points, the five points are a quarter turn and a
  // quarter of the height apart.
  for (int k = 0; k < n + 2; ++k) {
    helix.m_points[k] = Vector3f(radius * std::cos(angle), radius * std::sin(angle), z);
    angle += angleStep;
    z += heightStep;
  }
  helix.m_closed = false;
  return true;
}

bool VxPrimitiveBuilder::makeNurbsGridXY(VxNurbsSurfaceData& surface, float stepX, float stepY, int columns,
                                         int rows) {
  VxQuadMeshData grid;
  makeGridXY(grid, stepX, stepY, columns, rows);
  return surface.setCanonical(grid, 2, 2, true);
}

bool VxPrimitiveBuilder::makeTessCube(VxFaceSetData& box, const Vector3f& size, int divisions) {
  if (divisions < 0 || divisions >= 2048) {
    box.clearData();
    return false;
  }
  const int n = divisions;
  VxPolylineData base;
  // n + 1 points per side, the next corner left out, match the n + 2 points per side of the cap
  // below. With divisions = 1 the ring has 8 points, the path 3 levels and the cap 3 x 3 points,
  // whose rim falls on the ring so that the merge can close the box.
  makeRectXY(base, size[0], size[1], n + 1, n + 1);
  VxPolylineData path;
  makeTessLine(path, Vector3f(0, 0, 0), Vector3f(0, 0, size[2]), n);
  VxQuadMeshData side;
  extrudeBoxSide(side, base, path);
  VxQuadMeshData cap;
  // makeGridXY takes the spacing between neighbours here, hence the division by n + 1.
  makeGridXY(cap, size[0] / static_cast<float>(n + 1), size[1] / static_cast<float>(n + 1), n + 2, n + 2);
  return assembleBox(box, side, cap, size);
}

bool VxPrimitiveBuilder::makeTessCube(VxFaceSetData& box, const Vector3f& size, const QsArray<float>& us,
                                      const QsArray<float>& vs, const QsArray<float>& ws) {
  VxPolylineData base;
  makeRectXY(base, size[0], size[1], us, vs);
  VxPolylineData path;
  makeTessLine(path, Vector3f(0, 0, 0), Vector3f(0, 0, size[2]), ws);
  VxQuadMeshData side;
  extrudeBoxSide(side, base, path);
  VxQuadMeshData cap;
  // This overload multiplies the parameters by the full size, so the cap gets size and not a step.
  // The us and vs must be the ones given to the base, or the rims do not meet.
  makeGridXY(cap, size[0], size[1], us, vs);
  return assembleBox(box, side, cap, size);
}

bool VxPrimitiveBuilder::makeNurbsCube(VxNurbsSurfaceData& surface, const Vector3f& size) {
  VxNurbsCurveData profile;
  makeNurbsRectXY(profile, size[0], size[1]);
  VxPolylineData line;
  // One interior point gives three control points, the fewest a degree-2 path can have.
  makeTessLine(line, Vector3f(0, 0, 0), Vector3f(0, 0, size[2]), 1);
  VxNurbsCurveData path;
  path.setCanonical(line, 2, true, VxFillKnotsMode::e_clampedUniform);
  VxTrimmedSurfaceData swept;
  QsArray<float> taper;
  QsArray<float> twist;
  VxExtrudeLinearAlgo* extrusion = nullptr;
  bool orthogonal = false;
  const bool made = VxSweepNurbsAlgo::sweepNurbs(swept, profile, path, nullptr, nullptr, 0, true, true, true, taper,
                                                 twist, extrusion, orthogonal);
  // Freed before the result is tested, so both ways out release it; deleting a null pointer does
  // nothing. The caller's surface is changed only after a successful sweep.
  delete extrusion;
  if (!made) return false;
  surface.swapData(swept);
  return true;
}

bool VxPrimitiveBuilder::makeCube(VxQuadMeshData& grid, const Vector3f& size) {
  VxPolylineData base;
  // One segment per side leaves just the four corners, and a path without interior points has two
  // levels, so the side grid needs no more than the eight box corners.
  makeRectXY(base, size[0], size[1], 1, 1);
  VxPolylineData path;
  makeTessLine(path, Vector3f(0, 0, 0), Vector3f(0, 0, size[2]), 0);
  extrudeBoxSide(grid, base, path);
  VxRuledSurfaceAlgo::fillTopBottom(grid, true, true);
  return true;
}

// A point at the centre has no direction to be pushed along: it stays at the new centre.
void VxPrimitiveBuilder::spherisePoints(QsArray<Vector3f>& points, float radius, float exponent1, float exponent2,
                                        const Vector3f& centre, const Vector3f& newCentre) {
  const bool round = exponent1 == 2.0f && exponent2 == 2.0f;
  // exponent1 acts along Z and exponent2 along both X and Y; the order of the arguments is not the
  // order of the axes.
  const Vector3f exponents(exponent2, exponent2, exponent1);
  for (Vector3f& p : points) {
    Vector3f q = p - centre;
    // Coordinates that are not numbers fail this test too and pass on without being pushed.
    if (q.norm2() > 0.0f) {
      if (round)
        spherisePoint(q, q, radius);
      else
        spherisePoint(q, q, radius, exponents);
    }
    p = q + newCentre;
  }
}

bool VxPrimitiveBuilder::makeGeodesicSphere(VxFaceSetData& sphere, float radius, int level, float exponent1,
                                            float exponent2) {
  if (level < 0 || level >= 2048) {
    sphere.clearData();
    return false;
  }
  QsArray<float> t(level + 2);
  t[0] = 0.0f;
  // Equal angles, not equal lengths, keep the cells from bunching up on the sphere. With level = 2
  // the tangents of 15 and -15 degrees give t = 0.366 and 0.634. The values mirror about 0.5,
  // which lets the top cap, mirrored in X by assembleBox, still meet the side. The ends are
  // written directly to be exactly 0 and 1.
  for (int i = 1; i <= level; ++i)
    t[i] = static_cast<float>((1.0 - std::tan(3.141592653589793 / 4 - i * (3.141592653589793 / 2) / (level + 1))) / 2);
  t[level + 1] = 1.0f;
  const float r = radius;
  // The box runs from the origin to 2r, so its centre is (r, r, r); the push below takes that
  // centre away and leaves the sphere about the origin.
  makeTessCube(sphere, Vector3f(2 * r, 2 * r, 2 * r), t, t, t);
  spherisePoints(sphere.m_points, radius, exponent1, exponent2, Vector3f(r, r, r), Vector3f(0, 0, 0));
  return true;
}

int VxPrimitiveBuilder::geodesicPassCount(int level) {
  if (level <= 1) return 0;
  // The cast drops the fraction: level 5 gives 2.32 and so 2 passes. Levels of 1 or less are
  // answered above because the logarithm of 0 or a negative number is of no use here.
  return static_cast<int>(std::log(static_cast<float>(level)) / std::log(2.0f));
}

namespace {

using SolidBuilder = void (*)(VxFaceSetData&, const Vector3f&, const Vector3f&);

// The solid of size radius, its faces split at their edge middles once per pass, then pushed
// onto the sphere.
bool geodesicFromSolid(VxFaceSetData& sphere, SolidBuilder solid, float radius, int level, float exponent1,
                       float exponent2) {
  if (level >= 2048) {
    sphere.clearData();
    return false;
  }
  solid(sphere, Vector3f(radius, radius, radius), Vector3f(0, 0, 0));
  const int passes = VxPrimitiveBuilder::geodesicPassCount(level);
  for (int pass = 0; pass < passes; ++pass) {
    // The selection is made anew in every pass, since the split changes the number of faces and
    // the array must cover them all.
    QsBoolArray all(sphere.getNumFaces(), true);
    if (!VxTessSurfAlgo::buildTesselation(sphere, 2, &all)) {
      sphere.clearData();
      return false;
    }
  }
  // The push comes once, after the last pass, so the edge middles are taken on the flat faces of
  // the solid and not on the sphere.
  VxPrimitiveBuilder::spherisePoints(sphere.m_points, radius, exponent1, exponent2, Vector3f(0, 0, 0),
                                     Vector3f(0, 0, 0));
  return true;
}

}  // namespace

bool VxPrimitiveBuilder::makeGeodesicSphereIco(VxFaceSetData& sphere, float radius, int level, float exponent1,
                                               float exponent2) {
  return geodesicFromSolid(sphere, &icosaedre, radius, level, exponent1, exponent2);
}

bool VxPrimitiveBuilder::makeGeodesicSphereOcta(VxFaceSetData& sphere, float radius, int level, float exponent1,
                                                float exponent2) {
  return geodesicFromSolid(sphere, &octaedre, radius, level, exponent1, exponent2);
}

void VxPrimitiveBuilder::tetraedre(VxFaceSetData& solid, const Vector3f& size, const Vector3f& centre) {
  const float s30 = static_cast<float>(std::sin(3.141592653589793 / 6));
  const float c30 = static_cast<float>(std::cos(3.141592653589793 / 6));
  // A regular tetrahedron of edge 1.5 with its base at y = -0.5 and its tip on the Y axis at about
  // 0.725. The origin is inside but is not its centre of gravity.
  const Vector3f p[4] = {Vector3f(1.5f * s30, -0.5f, s30 * c30), Vector3f(0, -0.5f, -c30),
                         Vector3f(-1.5f * s30, -0.5f, s30 * c30), Vector3f(0, std::sqrt(1.5f) - 0.5f, 0)};
  const int faces[12] = {0, 2, 1, 1, 2, 3, 0, 3, 2, 0, 1, 3};
  writeSolid(solid, p, 4, faces, 4, 3);
  // The base corners lie sqrt(3) / 2 from the Y axis, so this factor puts them at distance 1 for a
  // size of 1.
  placeSolid(solid, size * (2.0f / std::sqrt(3.0f)), centre);
}

void VxPrimitiveBuilder::hexaedre(VxFaceSetData& solid, const Vector3f& size, const Vector3f& centre) {
  unitHexaedre(solid);
  // Doubling the half-unit corners makes size the half edge. The centre is doubled too: size 1 and
  // a centre of 1 along X give a cube from 1 to 3.
  placeSolid(solid, size * 2.0f, centre);
}

void VxPrimitiveBuilder::octaedre(VxFaceSetData& solid, const Vector3f& size, const Vector3f& centre) {
  VxFaceSetData cube;
  // The size of this cube does not matter, as placeDual measures the dual and rescales it; its
  // centre has to be the origin for that measure to hold.
  hexaedre(cube, Vector3f(1, 1, 1), Vector3f(0, 0, 0));
  placeDual(solid, cube, size, centre);
}

void VxPrimitiveBuilder::icosaedre(VxFaceSetData& solid, const Vector3f& size, const Vector3f& centre) {
  unitIcosaedre(solid);
  placeSolid(solid, size / solid.m_points[0].norm(), centre);
}

void VxPrimitiveBuilder::dodecaedre(VxFaceSetData& solid, const Vector3f& size, const Vector3f& centre) {
  VxFaceSetData ico;
  // The twenty faces of the icosahedron become the twenty points of the dodecahedron, and its
  // twelve points the twelve pentagons.
  icosaedre(ico, Vector3f(1, 1, 1), Vector3f(0, 0, 0));
  placeDual(solid, ico, size, centre);
}

void VxPrimitiveBuilder::platonicSolid(VxFaceSetData& solid, int type, const Vector3f& size, const Vector3f& centre) {
  switch (type) {
    case 1: hexaedre(solid, size, centre); break;
    case 2: octaedre(solid, size, centre); break;
    case 3: dodecaedre(solid, size, centre); break;
    case 4: icosaedre(solid, size, centre); break;
    default: tetraedre(solid, size, centre); break;
  }
}
