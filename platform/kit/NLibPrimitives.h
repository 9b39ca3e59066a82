#pragma once

// The curve kit's primitive curves and surfaces: spirals, cones and cylinders, ellipsoids.
// Statuses 0 for success, 1 for failure; results live on the work stacks S. Angles in degrees.

#include "platform/kit/NLib.h"

// A conical spiral about Z from (r1, 0, 0): turns turns (negative: clockwise) about the axis,
// rising pitch per turn while the radius goes linearly from r1 to r2; the cubic through
// perTurn points per turn (at least 8), at chord-length parameters. flag and value are accepted
// as passed. 1 for no turn, a radius or pitch that is not finite, or no memory.
int N_appcSpiral(double pitch, double r1, double r2, double turns, int perTurn, int* flag, double* value, curve* out,
                 stacks* S);
// The side of a cone or cylinder, exact: u around the axis x × y through origin from startDeg to
// endDeg (rational quadratic, spans of at most 90 degrees), v along it (degree 1) from the
// circle of radius r1 in the base plane to the circle of radius r2 at height; both over
// [0, 1]. The two options are accepted as passed. 1 for axes that are not independent, an empty
// sweep, values that are not finite or no memory.
int N_cmsccp(const point* origin, const point* x, const point* y, double r1, double r2, double startDeg,
             double endDeg, double height, int option1, int option2, surface* out, stacks* S);
// The ellipsoid x^2/a^2 + y^2/b^2 + z^2/c^2 = 1 about the origin, exact: u down the meridian
// from latitude 90 - fromDeg to 90 - toDeg (the north pole at fromDeg 0), v around the Z axis
// from 0 to aroundDeg; rational biquadratic over [0, 1] x [0, 1]. The options are accepted as
// passed. 1 for a zero or non-finite semi-axis, empty sweeps or no memory.
int N_cmsell(double a, double b, double c, double fromDeg, double toDeg, double aroundDeg, int option1, int option2,
             surface* out, stacks* S);
