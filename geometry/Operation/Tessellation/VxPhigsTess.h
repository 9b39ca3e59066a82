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

// The polygons of a patch inside its trimming loops (outer loops counter-clockwise in (u, v),
// holes clockwise) over one vertex pool, with the visible trimming curves as polylines into that
// pool and, when isos is given, the two middle iso-parameter lines cut by the loops (steps
// per interval made even). Whole cells become quads, crossed cells polygons that follow the
// loops; polygons may be concave.
void pxComputeTrimmedNURBS(Pid_nubss_data* patch, int u_count, int v_count, int flags, Pid_polygon_data* polygons,
                           Pid_polyline_data* trims, Pid_polyline_data* isos);

// The patch entry: knots normalised as pxNormaliseKnots does, then the trimmed polygons when the
// patch has loops, else the quad grid. Only the outputs of the path taken are written.
void pxComputeNURBS(Pid_nubss_data* patch, int u_count, int v_count, int flags, Pid_quad_data* quads,
                    Pid_polygon_data* polygons, Pid_polyline_data* trims, Pid_polyline_data* isos);

// Release the arrays of the outputs and zero them. Trimming polylines point into their
// polygons' pool (ownPoints false); iso polylines own their points.
void pxFreeQuadData(Pid_quad_data* quads);
void pxFreePolygonData(Pid_polygon_data* polygons);
void pxFreePolylineData(Pid_polyline_data* lines, bool ownPoints);
