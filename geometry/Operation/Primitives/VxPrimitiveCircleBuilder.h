#pragma once

#include "core/Vector2f.h"
#include "core/Vector3f.h"

class MatRot4f;
class VxNurbsCurveData;
class VxPolylineData;

// Brings angle into [0, 2 pi) by steps of 2 pi rounded to single precision (6.2831854820251465):
// an angle from 6.283185308 up is reduced, so the single-precision 2 pi itself becomes 0. An
// angle that is not finite is left as it is.
void moveAngleIn2PI(float& angle);

// Circles, ellipses and arcs in the XY plane or in space, as polylines or NURBS curves. Arcs are
// first described by a record (ArcEllipse in space, ArcEllipseXY in the plane), then turned into
// points or a curve. Angles are radians, counter-clockwise about the record's normal.
//
// The builders that start from points go through the two static scratch records, which keep the
// last arc described: one caller at a time. A builder that finds no arc (collinear or coincident
// points, a tangent along last - first) returns false and leaves its record, the scratch records
// and its outputs as they were.
//
// Polylines get trunc(|end - start| density + base) points; the forms taking a float density
// truncate it first, except the plane centre-and-two-points arc and the full circle through
// three points.
class VxPrimitiveCircleBuilder {
public:
  VxPrimitiveCircleBuilder() = delete;

  struct ArcEllipseXY;

  // An arc of ellipse in space; radiusY lies along normal x xAxis. The default end angle is one
  // radian, not a full turn.
  struct ArcEllipse {
    float radiusX = 1.0f;
    float radiusY = 1.0f;
    Vector3f xAxis = Vector3f(1.0f, 0.0f, 0.0f);
    Vector3f normal = Vector3f(0.0f, 0.0f, 1.0f);
    Vector3f center = Vector3f(0.0f, 0.0f, 0.0f);
    float startAngle = 0.0f;
    float endAngle = 1.0f;

    // Radii and angles of the plane arc, centre (x, y, 0), X axis and normal Z.
    void setValues(const ArcEllipseXY& xy);
  };

  struct ArcEllipseXY {
    float radiusX = 1.0f;
    float radiusY = 1.0f;
    Vector2f center = Vector2f(0.0f, 0.0f);
    float startAngle = 0.0f;
    float endAngle = 1.0f;
  };

  static ArcEllipse m_arcEllipse;
  static ArcEllipseXY m_arcEllipseXY;

  // Shifts one end by a turn so that middle lies between start and end.
  static void forceInterAngle(float* start, float* end, float middle);

  // Arc records. --------------------------------------------------------------------------------
  // From first to last through `through`.
  static bool makeArcCircleXYFrom3Pts(ArcEllipseXY& arc, const Vector2f& first, const Vector2f& last,
                                      const Vector2f& through);
  // From first, leaving it along tangent, to last.
  static bool makeArcCircleXYFromPtTgtPt(ArcEllipseXY& arc, const Vector2f& first, const Vector2f& tangent,
                                         const Vector2f& last);
  // The same in space: the points are turned into the XY plane (normal onto Z), the plane arc
  // built there (planeArc receives it) and taken back (toSpace receives the map back).
  static bool makeArcCircleFrom3Pts(ArcEllipse& arc, const Vector3f& first, const Vector3f& last,
                                    const Vector3f& through, ArcEllipseXY* planeArc, MatRot4f* toSpace);
  static bool makeArcCircleFromPtTgtPt(ArcEllipse& arc, const Vector3f& first, const Vector3f& tangent,
                                       const Vector3f& last, ArcEllipseXY* planeArc, MatRot4f* toSpace);
  // Around a centre from first towards last. centreMode 2 projects the centre onto the plane
  // bisecting first and last (centreOut receives it); the radius is |last - centre| in mode 0,
  // |first - centre| otherwise. With shortWay the arc is the short one to last, otherwise the
  // long one (its normal reversed so that it still ends on the direction of last).
  static bool makeArcCircleFromCenter2Pts(ArcEllipse& arc, const Vector3f& first, const Vector3f& last,
                                          const Vector3f& centre, bool shortWay, int centreMode,
                                          Vector3f* centreOut);
  // The same with the normal turned to agree with refNormal (sameSide) or to oppose it;
  // refNormal receives the normal used.
  static bool makeArcCircleFromCenter2Pts(ArcEllipse& arc, const Vector3f& first, const Vector3f& last,
                                          const Vector3f& centre, bool sameSide, Vector3f& refNormal,
                                          int centreMode, Vector3f* centreOut);

  // Polylines. ----------------------------------------------------------------------------------
  // count points from startAngle to endAngle around center (null: the origin); one point is the
  // start point; no point (count < 1) gives an empty line and false.
  static bool makeArcEllipseXY(VxPolylineData& line, float radiusX, float radiusY, int count, float startAngle,
                               float endAngle, const float* center);
  static bool makeArcEllipseXY(VxPolylineData& line, const ArcEllipseXY& arc, int base, int density);
  static bool makeArcEllipse(VxPolylineData& line, const ArcEllipse& arc, int base, int density);
  static bool makeArcCircleXYFrom3Pts(VxPolylineData& line, const Vector2f& first, const Vector2f& last,
                                      const Vector2f& through, int base, float density);
  static bool makeArcCircleXYFromPtTgtPt(VxPolylineData& line, const Vector2f& first, const Vector2f& tangent,
                                         const Vector2f& last, int base, float density);
  // direction 0 counter-clockwise, 1 clockwise, 2 the shorter way; others as the angles come.
  static bool makeArcCircleXYFromCenter2Pts(VxPolylineData& line, const float* first, const float* last,
                                            const float* centre, int base, float density, int direction);
  static bool makeArcCircleFrom3Pts(VxPolylineData& line, const Vector3f& first, const Vector3f& last,
                                    const Vector3f& through, int base, float density);
  static bool makeArcCircleFromPtTgtPt(VxPolylineData& line, const Vector3f& first, const Vector3f& tangent,
                                       const Vector3f& last, int base, float density);
  static bool makeArcCircleFromCenter2Pts(VxPolylineData& line, const Vector3f& first, const Vector3f& last,
                                          const Vector3f& centre, int base, float density, bool shortWay,
                                          int centreMode, Vector3f* centreOut);
  static bool makeArcCircleFromCenter2Pts(VxPolylineData& line, const Vector3f& first, const Vector3f& last,
                                          const Vector3f& centre, int base, float density, bool sameSide,
                                          Vector3f& refNormal, int centreMode, Vector3f* centreOut);
  // Closed ellipse of count points in the plane through centre with the given normal; count < 1
  // or a zero normal: false, line as it was.
  static bool makeEllipse(VxPolylineData& line, float radiusX, float radiusY, const Vector3f& centre,
                          const Vector3f& normal, int count);
  static bool makeCircleXY(VxPolylineData& line, float radius, const Vector3f& centre, int count, float);
  // The full circle through three plane points.
  static bool makeCircleXYFrom3Pts(VxPolylineData& line, const Vector2f& first, const Vector2f& last,
                                   const Vector2f& through, int base, float density);

  // NURBS curves (the kit's rational ellipse; segments is handed to it). ----------------------
  // An open arc over [0, sweep in degrees]; a start at or after the end runs clockwise (Y
  // reversed, 360 - sweep). Angles or radii that are not finite: false, curve as it was.
  static bool makeNurbsArcEllipse(VxNurbsCurveData& curve, const ArcEllipse& arc, int segments);
  // The whole ellipse in the XY plane, closed.
  static bool makeNurbsEllipse(VxNurbsCurveData& curve, float radiusX, float radiusY, const Vector3f& centre,
                               int segments);
  static bool makeNurbsArcCircleFrom3Pts(VxNurbsCurveData& curve, const Vector3f& first, const Vector3f& last,
                                         const Vector3f& through, int segments);
  static bool makeNurbsArcCircleFromPtTgtPt(VxNurbsCurveData& curve, const Vector3f& first, const Vector3f& tangent,
                                            const Vector3f& last, int segments);
  static bool makeNurbsArcCircleFromCenter2Pts(VxNurbsCurveData& curve, const Vector3f& first, const Vector3f& last,
                                               const Vector3f& centre, int segments, bool shortWay, int centreMode,
                                               Vector3f* centreOut);
  static bool makeNurbsArcCircleFromCenter2Pts(VxNurbsCurveData& curve, const Vector3f& first, const Vector3f& last,
                                               const Vector3f& centre, int segments, bool sameSide,
                                               Vector3f& refNormal, int centreMode, Vector3f* centreOut);
};
