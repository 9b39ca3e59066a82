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
