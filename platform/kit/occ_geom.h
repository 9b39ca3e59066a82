#pragma once

// The kit's bridge to OpenCASCADE's curves: records become Geom_BSplineCurve for the edits
// OpenCASCADE does, and the results become records again. No OpenCASCADE type appears here; the
// geometry is held behind OccCurve. Every function catches OpenCASCADE's exceptions: a failure
// is null (or false), never an exception.

#include "platform/kit/NLib.h"

#include <vector>

struct OccCurve;

// The OpenCASCADE curve of a valid record, or null.
OccCurve* occ_makeCurve(const curve* record);
void occ_freeCurve(OccCurve* geometry);

// New record blocks from pool (freed with iwos_Free), or null when OpenCASCADE refuses.
// The piece over [t0, t1], clamped at both ends.
curve* occ_curveSegment(const OccCurve* geometry, double t0, double t1, const IwMemPool* pool);
// values[i] inserted multiplicities[i] times (only up to the degree).
curve* occ_curveInsertKnots(const OccCurve* geometry, const double* values,
                            const int* multiplicities, int count, const IwMemPool* pool);
curve* occ_curveIncreaseDegree(const OccCurve* geometry, int degree, const IwMemPool* pool);
// A polynomial curve of degree at most maxDegree (raised to exactly that degree) within tol of
// the curve on at most maxSegments spans; null when that fails.
curve* occ_curveApproximate(const OccCurve* geometry, int maxDegree, int maxSegments, double tol,
                            const IwMemPool* pool);
// Interior knots removed one multiplicity at a time while the curve stays within tol of itself.
curve* occ_curveRemoveKnots(const curve* record, double tol, const IwMemPool* pool);

// The parameters at which OpenCASCADE's tangential deflection divides the curve over [t0, t1]
// (angle in radians, chord a length; at least minPoints points, steps not below minLength), in
// increasing order and with both ends; false when it fails.
bool occ_curveTangentialDeflection(const OccCurve* geometry, double t0, double t1, double angle,
                                   double chord, int minPoints, double minLength,
                                   std::vector<double>& parameters);
