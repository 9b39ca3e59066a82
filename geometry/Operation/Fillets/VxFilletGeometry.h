#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

// Small geometric operations shared by the fillet corners: Bezier arcs of corners, their
// sampling, circular arcs between two points and corner tests on the faces of a control mesh.
// A zero direction never produces NaN: unit() of a zero vector stays zero.

class VxFaceSetData;

// v / |v|, or v itself when its length is 0.
Vector3f filletUnit(const Vector3f& v);
// Half the unsigned angle between a and b; a right angle when either vector is zero.
float filletHalfAngle(const Vector3f& a, const Vector3f& b);
// Tangent length r / tan h, or 0 when h is within 0.01 of a right angle or |tan h| <= 0.01.
float filletTangentLength(float r, float h);

// C + r * unit(dir).
Vector3f pointAlong(const Vector3f& c, const Vector3f& dir, float r);
// A + d * (B - A) / |B - A|; the vector is not scaled when |B - A| <= 0.0001.
Vector3f pointTowards(const Vector3f& a, const Vector3f& b, float d);
// B + d * unit(n x unit(B - A)).
Vector3f stepAcross(const Vector3f& a, const Vector3f& b, const Vector3f& n, float d);
// False when u or v is zero (coordinates within 0.0001); else |u . v| = |u| |v| within 0.0001.
bool areParallel(const Vector3f& u, const Vector3f& v);
// Unit polygon normal of the first loop of face f of control.
Vector3f faceNormalOf(const VxFaceSetData& control, int f);
// Q strictly on the inner side of both edges at V: (N x (V - prev)) . (Q - V) > 0 and
// (N x (next - V)) . (Q - V) > 0.
bool isInCornerSector(const Vector3f& v, const Vector3f& q, const Vector3f& n, const Vector3f& prev,
                      const Vector3f& next);
// isInCornerSector at point v of face f (its first loop holding v; false when none does).
bool isInFaceCorner(const VxFaceSetData& control, int f, const Vector3f& q, int v);
// Appends to out a face of one loop a, b, c and d (unless d is -1).
void addFilletFace(VxFaceSetData& out, int a, int b, int c, int d);
// Appends arcPoints[start ... start + count - 1] to points.
void appendArcPoints(QsArray<Vector3f>& points, const QsArray<Vector3f>& arcPoints, int count, int start);

// Bezier P0 ... P3 of the arc of radius r tangent to the edge directions e1 and e2 at corner c:
// it leaves e1 at the tangent length g from c and joins e2 at the same distance. When e1 is
// zero (coordinates within 0.00005) g and the handle are r.
void cornerBezierArc(Vector3f bezier[4], const Vector3f& e1, const Vector3f& e2, const Vector3f& c, float r);
// C + unit((A - C) + (B - C)) * t / cos h, h half the angle at C; complement receives pi/2 - h.
Vector3f tangentApex(const Vector3f& a, const Vector3f& c, const Vector3f& b, float t, float& complement);
// range > 0: the Bezier at 2 * range + 1 points; range 0: [P0, P3].
void tessBezierOrChord(const Vector3f bezier[4], int range, QsArray<Vector3f>& out);
// cornerBezierArc, then tessBezierOrChord; the Bezier is kept in bezier.
void cornerArcPoints(const Vector3f& e1, const Vector3f& e2, const Vector3f& c, float r, int range,
                     Vector3f bezier[4], QsArray<Vector3f>& out);
// n samples of the circular arc from A to B around c (radius r); n = 1 gives [A, B]. The Bezier
// sampled is written to bezier when given (for n = 1 the chord's).
void circleArcPoints(const Vector3f& c, const Vector3f& a, const Vector3f& b, float r, int n,
                     QsArray<Vector3f>& out, Vector3f* bezier = nullptr);
// n samples of the segment AB through the Bezier (A, 2/3 A + 1/3 B, 1/3 A + 2/3 B, B);
// n = 1 gives [A, B]. The Bezier is written to bezier when given.
void straightPoints(const Vector3f& a, const Vector3f& b, int n, QsArray<Vector3f>& out,
                    Vector3f* bezier = nullptr);
// The arc from A to B tangent to the lines CA and CB (2 * range + 1 points), or the segment
// when the perpendiculars at A and B do not meet; its Bezier goes to bezier when given.
void arcThroughCorner(const Vector3f& a, const Vector3f& b, const Vector3f& c, int range, QsArray<Vector3f>& out,
                      Vector3f* bezier = nullptr);
// 2n + 1 samples of the rational quadratic arc on P0, P1, P2 with the middle weight cos(phi / 2),
// phi the turn between P0 - P1 and P1 - P2 (a circular arc when |P0 - P1| = |P2 - P1|): P0, the
// curve at k / 2n for k = 1 ... 2n - 1, P2. n = 0 gives [P0, P2].
void conicArcPoints(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, int n, QsArray<Vector3f>& out);
// Appends to out a face of one loop through the given point indices (at least three).
void addFilletPolygon(VxFaceSetData& out, const QsArray<int>& loop);
// The ball of radius r touching the three planes through p of normals n0, n1, n2: contact
// points q[0 .. 2] and centre q[3] = q[i] - r * n[i]. False when the system is singular.
bool solveCornerSphere(const Vector3f& p, float r, const Vector3f n[3], Vector3f q[4]);
