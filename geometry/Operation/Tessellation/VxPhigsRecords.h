#pragma once

// The C records of the plain PHIGS-style tessellator: a non-uniform B-spline surface with its
// trimming loops, each loop a list of trimming curves in the surface's parameter plane. Every
// array inside them is allocated with malloc by whoever fills the record and released with free
// (VxSMLibDataConvertor's free operations); the records themselves belong to the caller. Field
// order is the tessellator's.

// How a trimming curve is approximated: for type 2 a step count, for types 3 to 11 a value.
union Ptrim_approx_value {
  int count;
  float value;
};

// One trimming curve: order, expanded knot vector, parameter range and control points
// (rational: w·u, w·v, w per point; non-rational: u, v).
struct Ptrim_curve {
  int first;  // always 1
  int approxType;
  Ptrim_approx_value approxValue;
  int fourth;  // always 1
  int order;
  int knotCount;
  float* knots;
  float tmin;
  float tmax;
  int rationality;  // 0 rational, 1 non-rational
  int pointCount;
  float* points;
};

// A closed loop of trimming curves, in order, and the list of a face's loops; the crack-free
// form (VxPhigsCrackFreeTess.h) has the same records over its own trimming curve.
template <class Curve>
struct Ptrim_loop_of {
  int curveCount;
  Curve* curves;
};

template <class Curve>
struct Ptrim_loops_of {
  int loopCount;
  Ptrim_loop_of<Curve>* loops;
};

// A non-uniform B-spline surface: orders, expanded knot vectors, control points with u running
// fastest (point (i, j) at i + j·uPointCount; rational: w·x, w·y, w·z, w; non-rational: x, y, z)
// and its trimming loops (null: untrimmed).
template <class Curve>
struct Pid_nubss_data_of {
  int uOrder;
  int vOrder;
  int uKnotCount;
  float* uKnots;
  int vKnotCount;
  float* vKnots;
  int rationality;  // 0 rational, 1 non-rational
  int uPointCount;
  int vPointCount;
  float* points;
  Ptrim_loops_of<Curve>* trimming;
};

using Ptrim_loop = Ptrim_loop_of<Ptrim_curve>;
using Ptrim_loops = Ptrim_loops_of<Ptrim_curve>;
using Pid_nubss_data = Pid_nubss_data_of<Ptrim_curve>;

// Plane and space values of the tessellator; normals are unit length.
struct Ppoint {
  float x;
  float y;
};

struct Ppoint3 {
  float x;
  float y;
  float z;
};

struct Pvec3 {
  float x;
  float y;
  float z;
};

// A counted list of point indices: one polygon or one contour.
struct Pint_list {
  int num_ints;
  int* ints;
};

// A NURBS space curve (rationality 1: x, y, z per point; otherwise x·w, y·w, z·w, w).
struct Pcurve_geom_spline {
  int order;
  int num_knots;
  float* knots;
  float tmin;
  float tmax;
  int rationality;
  int num_points;
  float* points;
};

// A polyline in space.
struct Ppoint_list3 {
  int num_points;
  Ppoint3* points;
};

// Outputs; the caller owns every array they point to and releases it with free.
//
// The grid of an untrimmed patch: num_u × num_v samples, u running fastest; normals null when
// they were not asked for, (0, 0, 0) where one could not be computed.
struct Pid_quad_data {
  int num_u;
  int num_v;
  Ppoint3* points;
  Pvec3* normals;
};

// The polygons of a trimmed patch over one vertex pool; the polygons' ints lie in one flat
// array, polygon k's after polygon k − 1's. Polygons may be concave.
struct Pid_polygon_data {
  Ppoint3* points;
  Pvec3* normals;
  int num_polygons;
  Pint_list* polygons;
  Pvec3* polygon_normals;
};

// Polylines; the array holds one record more than num_polylines. Trimming polylines point into
// the vertex pool of their patch's polygons, iso-parameter polylines own their points.
struct Ppolyline {
  int num_points;
  int start;
  Ppoint3* points;
  Pvec3* normals;
};

struct Pid_polyline_data {
  int num_polylines;
  Ppolyline* polylines;
};

// One sample of a parameter direction: its parameter, the knot interval its basis is evaluated
// in, the interval it starts (for the trimming walk) and its order basis values and derivatives
// (the derivatives are the true ones divided by the degree).
struct Px_nurbs_axis {
  float t;
  int span;
  int interval;
  float* b;
  float* db;
};

// One passage of a trimming loop through a grid cell: where it enters (index of the point in
// its loop, parameters, side) and leaves. Sides: 0 bottom, 1 right, 2 top, 3 left.
struct Px_trim_seg {
  int loop;
  int in_index;
  float in_u;
  float in_v;
  int out_index;
  float out_u;
  float out_v;
  short in_side;
  short out_side;
  int used;
};

// The cell whose lower-left corner is grid node (i, j). Without segments num_segs holds the
// cell's state (0 outside, −1 inside); corner_state is −1 when a crossed cell's upper-right
// corner is kept; vertex caches the node's pool index plus one (0: not evaluated yet).
struct Px_nurbs_quad {
  int num_segs;
  int corner_state;
  int vertex;
  Px_trim_seg* segs;
};

// The working list of one trimmed patch; its arrays become the Pid_polygon_data.
struct Ptrim_list {
  int* loop_count;
  int* loop_start;
  int max_points;
  int num_points;
  Ppoint3* points;
  Pvec3* normals;
  int max_polygons;
  int num_polygons;
  Pint_list* polygons;
  Pvec3* polygon_normals;
  int max_indices;
  int num_indices;
  int* indices;
};

// A vector of the (u, v) plane.
struct Pvec {
  float x;
  float y;
};

// A fill-area set: several contours over one point array.
struct Pcontour_set {
  int num_contours;
  Pint_list* contours;
};
