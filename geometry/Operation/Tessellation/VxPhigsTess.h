#pragma once

#include "geometry/Operation/Tessellation/VxPhigsRecords.h"

// The plain PHIGS-style tessellator: evaluation of B-spline bases, patch points and normals,
// and the tessellation of a NURBS patch into a quad grid. Reals are floats throughout.
//
// The working state (sample arrays, basis pools) is static and grows from call to call, so one
// tessellation runs at a time in the whole process.
//
// Bad records (orders below 2, knot counts other than points + order, decreasing or non-finite
// knots, non-finite control points, unknown rationality, null arrays, counts too large to
// allocate) give empty outputs. Negative counts count as 0.

// flags of the patch entries.
enum : int { PX_NORMALS = 1, PX_BEST_SUBDIV = 2 };

// The degree + 1 non-zero basis values at s.t in knot interval s.span into s.b (and their
// derivatives over the degree into s.db).
void Px_Compute_B_vector(Px_nurbs_axis* s, int with_derivative, int degree, float* knots);

// The step count near steps for [k0, k1] that puts a node nearest to target.
int pxComputeBestSubdiv(float k0, float k1, float target, int steps);

// The quad grid of a patch, ignoring its trimming loops; every non-empty knot interval is cut
// into count + 1 equal steps.
void pxComputeSimpleNURBS(Pid_nubss_data* patch, int u_count, int v_count, int flags, Pid_quad_data* quads);

// Moves the last knot of every interior run of at least order equal knots right by a thousandth
// of the interval before it (in place), for both directions of the patch.
void pxNormaliseKnots(Pid_nubss_data* patch);

// A polyline of a space curve: count extra samples per knot interval inside [tmin, tmax].
void pxComputeNURBSCurve(Pcurve_geom_spline* spline, int count, Ppoint_list3* out);

// The patch entry: knots normalised as pxNormaliseKnots does, then the quad grid of an untrimmed
// patch into quads. Trimmed patches are not tessellated yet and leave polygons, trims and isos
// empty. Only the outputs of the path taken are written.
void pxComputeNURBS(Pid_nubss_data* patch, int u_count, int v_count, int flags, Pid_quad_data* quads,
                    Pid_polygon_data* polygons, Pid_polyline_data* trims, Pid_polyline_data* isos);

// Releases the arrays of the outputs and zeroes them.
void pxFreeQuadData(Pid_quad_data* quads);
