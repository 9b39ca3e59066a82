#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

#include <cstdint>

class VxPolylineData;
class VxPolylineDataPtr;

// Tangents, normals, offset directions and point insertion along a sequence of points P[0] ...
// P[n - 1], open or closed (closed: a segment joins the last point back to the first, which is
// not repeated). For point i, A is the previous point, B = P[i] and C the next point; u(v) is v
// normalised, a zero vector staying zero.

struct VxInterpolatedTypeEnum {
  // A tangent rule, and the rule by which addPointsToPolyline places inserted points.
  enum e_interpolateType : int32_t {
    e_unitBisector = 0,       // u(C - B) + u(B - A); straight insertion
    e_userTangents = 1,       // the caller's tangents; Hermite insertion with them
    e_cardinal = 2,           // t (C - A); Hermite insertion with t = 0.5
    e_weightedChords = 3,     // t (B - A) + (1 - t)(C - B); Hermite insertion with t = 0.5
    e_unitBisectorAlt = 4,    // as 0
    e_straightBisector = 5,   // as 0, but u(B - A) where the two directions are parallel
    e_cardinalUnit = 6,       // as 2 with t = 1 in computeAllTangents; straight insertion
  };
};

// One tangent per point. Type 6 is type 2 with t = 1; type 1 and unknown types leave T as it is.
// Two points give P[1] - P[0] at both.
void computeAllTangents(Vector3f* T, const Vector3f* P, int n, bool closed,
                        VxInterpolatedTypeEnum::e_interpolateType type, float t);
// The tangent of point i alone; at an open end the missing neighbour is the point itself.
void computeTangent(Vector3f& T, int i, const Vector3f* P, int n, bool closed,
                    VxInterpolatedTypeEnum::e_interpolateType type, float t);
// (B - A) x (C - B) at every point, not normalised; zero at open ends and for fewer than 3 points.
void computeAllNormals(Vector3f* N, const Vector3f* P, int n, bool closed);
// Bn[i] = T[i] x N[i].
void computeAllBinormals(Vector3f* Bn, const Vector3f* T, const Vector3f* N, int n);
// Normalises the vectors, a vector shorter than 0.0001 taking its predecessor's value and the
// first taking the first one longer than 0.0001. False when every vector is zero (V unchanged),
// for a null V or a negative n.
bool normalizeAndFillNullVectors(Vector3f* V, int n);
// Turns every vector that points away from its (corrected) predecessor.
bool propagateTheSameOrientation(Vector3f* V, int n);
// The unit tangent at the first or last point of an open sequence of at least 2 points; with
// mirror the end tangent is mirrored about the direction at the neighbouring point.
Vector3f ExtremityTangent(const Vector3f* P, int n, bool atStart, bool mirror);
// The unit direction of travel at point i.
Vector3f Tangente(const Vector3f* P, int n, int i, bool open, bool mirror);
// Unit tangents of the points first ... last (included); a run of points where the path turns
// back takes the chord to the next point with a direction.
void Tangentes(QsArray<Vector3f>& out, const Vector3f* first, const Vector3f* last, bool closed, bool mirror);
// The direction in which each point of a planar outline moves when the outline is offset in its
// plane, all on one side; with miter scaled so that offset sides stay parallel to the outline.
void Courbures(QsArray<Vector3f>& out, const Vector3f* first, const Vector3f* last, bool closed, bool invert,
               bool miter);

// Mode 1: the cubic Hermite point between P0 and P1 with tangents T0 and T1 (straight when a
// tangent is missing); any other mode: (1 - x) P0 + x P1.
void interpolate(Vector3f& out, const Vector3f& P0, const Vector3f& P1, const Vector3f* T0, const Vector3f* T1,
                 float x, int mode);
// The point at x on segment `segment` (the closing one is n - 1 when closed). Types 1 and 2 are
// Hermite with the tangents T (straight without them, or type 2 with at most two points).
void interpolate(Vector3f& out, const Vector3f* P, int n, bool closed, int segment, float x, int type,
                 const Vector3f* T);
// Spreads total new points over the segments (n - 1, or n when closed) by their lengths.
void dispatchPoints(int* counts, const Vector3f* P, int n, bool closed, int total);
// Writes the points with counts[k] new points inside segment k.
void addPointsToPolyline(Vector3f* out, const Vector3f* P, int n, bool closed, const int* counts, int total,
                         VxInterpolatedTypeEnum::e_interpolateType type, const Vector3f* T);
// Spreads total points (dispatchPoints) and writes the n + total points; countsOut receives the
// counts.
void addPointsToPolyline(Vector3f* out, QsArray<int>* countsOut, const Vector3f* P, int n, bool closed, int total,
                         VxInterpolatedTypeEnum::e_interpolateType type, const Vector3f* T);
// total1 points spread over the segments up to P[split], total2 over those after it.
void addPointsToPolyline(Vector3f* out, const Vector3f* P, int n, bool closed, int total1, int total2, int split,
                         VxInterpolatedTypeEnum::e_interpolateType type, const Vector3f* T);
// out becomes src with total points inserted; with type 1, T holds one tangent per point of src
// (a missing T makes it type 2; a T of another length leaves out unchanged).
void addPointsToPolyline(VxPolylineData& out, QsArray<int>* countsOut, const VxPolylineDataPtr& src, int total,
                         VxInterpolatedTypeEnum::e_interpolateType type, const QsArray<Vector3f>* T);
