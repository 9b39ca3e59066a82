#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "platform/kit/NLib.h"

#include <cstdint>

class IwMemPool;
class VxNurbsCurveData;
class VxNurbsSurfaceData;

// Bridge between the library's NURBS records and the kit's C layer: record allocation, filling
// and reading, and the B-spline basis that the surface and volume records evaluate with.
// Statuses are 1000 success and 1001 failure.
//
// Control nets: the library's grids hold u index i and v index j at i + j·(n + 1) (u fastest),
// the C records by row i and column j. A point whose weight slot holds NLIB_NONRATIONAL is
// non-rational: it reads back with weight 1 and its coordinates as they stand; any other weight
// w divides the stored (w-multiplied) coordinates.
class VxNLibDataConvertor {
public:
  VxNLibDataConvertor() = delete;

  // Allocation. One zeroed block per record (headers, knots, 8-aligned points) from pool (the
  // kit's default one when null), freed with iwos_Free; null for a negative count, sizes that
  // overflow or an exhausted pool. n and m are last indices; rows of a surface start m + 1
  // points apart.
  static curve* allocate_nurb_curve(int32_t n, short degree, int32_t m, const IwMemPool* pool);
  static surface* allocate_nurb_surface(int32_t n, int32_t m, short uDegree, short vDegree, int32_t mu, int32_t mv,
                                        const IwMemPool* pool);

  // Records from the library's curves and surfaces.
  // The record is filled with storage from stack; 1001 (record untouched) for a curve without
  // control points, else the status of building the kit curve.
  static int VxToGw(curve* record, const VxNurbsCurveData& data, stacks* stack);
  // Without a stack the record must already hold storage of the curve's sizes (as an allocated
  // record does), which is filled in place; 1001 otherwise, since storage taken from a stack of
  // this call would be gone when it returns.
  static int VxToGw(curve* record, const VxNurbsCurveData& data);
  // The record sized on stack for the grid, knots expanded by their multiplicities, the net
  // written with the non-rational mark. 1001 when the counts of the record disagree.
  static int VxToGw(surface* record, const VxNurbsSurfaceData& data, stacks* stack);
  // In place, into a record that already holds storage of the surface's sizes; 1001 otherwise.
  static int VxToGw(surface* record, const VxNurbsSurfaceData& data);

  // Nets, values and knots.
  // Homogeneous net of (n + 1) × (m + 1) points: w-multiplied with one weight per point, else
  // marked non-rational when markNonRational, else the weight slots left as they are. 1001 when
  // the point count differs.
  static int VxToGw(cpoint** rows, int32_t n, int32_t m, const QsArray<Vector3f>& points, const QsArray<float>* weights,
                    bool markNonRational);
  static int VxToGw(point** rows, int32_t n, int32_t m, const QsArray<Vector3f>& points);
  static int VxToGw(double* out, const QsArray<float>& values);
  // Each knot written as often as its multiplicity; 1001 when the lists differ in length or a
  // multiplicity is negative.
  static int VxToGw(double* out, const QsArray<float>& knots, const QsArray<int>& multiplicities);

  // Library records from C records. 1001 for a null or invalid record.
  static int GwToVx(VxNurbsCurveData& data, const curve* record);
  // Knots come back as the full vectors, every value with multiplicity 1.
  static int GwToVx(VxNurbsSurfaceData& data, const surface* record);
  static int GwToVx(QsArray<Vector3f>& points, QsArray<float>* weights, const cpoint* const* rows, int32_t n,
                    int32_t m);
  static int GwToVx(QsArray<Vector3f>& points, const point* const* rows, int32_t n, int32_t m);
  // The m + 1 values of in.
  static int GwToVx(QsArray<float>& values, const double* in, int m);

  // Basis. knots is a full knot vector (every value repeated by its multiplicity). Writes the
  // degree + 1 non-zero basis values at t into values, the first for control point span -
  // degree; false, nothing written, when the kit refuses (t outside the knots or NaN, too few
  // knots, knots decreasing where the basis reads them, a degree outside 0 ... the kit's
  // highest).
  static bool basisFuns(float t, int degree, const QsArray<float>& knots, double* values, int32_t& span);
  // The same, with ders[0] receiving the basis values and ders[1] their first derivatives in t.
  static bool dersBasisFuns(float t, int degree, const QsArray<float>& knots, double** ders, int32_t& span);
  // The knot span containing t, or -1 when the kit refuses.
  static int32_t findSpan(const QsArray<float>& knots, float t, int degree);
};
