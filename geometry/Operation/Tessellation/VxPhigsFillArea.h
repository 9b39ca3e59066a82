#pragma once

#include "geometry/Operation/Tessellation/VxPhigsRecords.h"

// Polygons given as index lists into a point array, in the manner of fill-area sets: the normal
// of a set, convexity (repairing zero-length edges), projection to 2-D and the split of a 2-D
// polygon into convex pieces. Out arrays are calloc'd and belong to the caller. Indices must
// lie in the point arrays.

// Unit normal of the first contour (of at least 3 points) with a non-zero area vector; error
// 505 (normal not written) when there is none.
void pxcgn_set_fill_area_sets3(Ppoint3* points, Pcontour_set* set, int* error, Pvec3* normal);
// The orientation of a 2-D set as normal (0, 0, ±1); error 505 when it has no area.
void pxcgn_set_fill_area_sets(Ppoint* points, Pcontour_set* set, int* error, Pvec3* normal);

// The left turn angle from a to b in (0, π); 0.000001 (collinear 1) when nearly straight or
// a slight right turn; −1 for a right turn.
float px_vect_angle(Pvec* a, Pvec* b, int* collinear);

// Whether the polygon turns one way all round its normal (computed into normal). A zero-length
// edge makes the two slots share one index and one position.
void pxconv_classify_fill_area(int n, int* indices, Ppoint3* points, int* convex, Pvec3* normal);
void pxconv_classify_fill_area_2d(int n, int* indices, Ppoint* points, int* convex, int* counter_clockwise);

// A planar polygon in the 2-D frame of its normal; repeated indices and a closing duplicate are
// dropped. out_indices index out_points (n slots each).
void pxconv_poly_trans_3d_to_2d(int n, int* indices, Ppoint3* points, Pvec3* normal, int* out_n, int** out_indices,
                                Ppoint** out_points);
// The same compaction of a 2-D polygon, mirrored in x unless mode is 1.
void pxconv_poly_trans_2d_to_2d(int n, int* indices, Ppoint* points, int mode, int* out_n, int** out_indices,
                                Ppoint** out_points);

// Convex pieces of a simple counter-clockwise 2-D polygon, as lists of the input indices. error
// −1 when no apex is left (the pieces made so far are returned).
void pxconv_poly_split(int n, int* indices, Ppoint* points, int* error, int* num_pieces, Pint_list** pieces);
