#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Operation/Curves/GA_GORDON_INTER.h"

#include <cstdint>

class VxPolylineData;
class VxQuadMeshData;

// The polygonal Gordon surface: one quad mesh spanned by a network of polylines, the u-curves
// crossing the v-curves. setCurves takes the polylines over (the object deletes them), finds
// where each pair crosses (nearest vertices), adds point-curves at the poles of families that all
// end in one point, snaps near-misses, orients and orders both families; buildSurface makes one
// bicubic Coons cell per mesh of the network, the pieces of a strip densified straight to its
// densest count, and joins the cells on shared seams.
//
// Two preparations: the new one (swaps the caller's arrays with the object's, orders by crossing
// parameters and may fail, which then stands) and the old one, taken only when the new one
// refuses a closed family facing two curves or fewer (orders by point indices, never fails).
// The crossing table has one spare row and column; record [i][j] is u-curve i with v-curve j.
class VxGordonAlgo {
public:
  // A candidate crossing of the analysis: the midpoint of two near vertices.
  struct _PENTA {
    Vector3f point{0, 0, 0};
    int32_t indexU = -1;
    int32_t indexV = -1;
    int32_t curveU = -1;
    int32_t curveV = -1;
  };

  VxGordonAlgo();
  ~VxGordonAlgo();
  VxGordonAlgo(const VxGordonAlgo&) = delete;
  VxGordonAlgo& operator=(const VxGordonAlgo&) = delete;

  // Deletes the polylines held and empties the table; scales 1, flags and taper bits cleared.
  // fallBackToOld and useNewAlgorithm keep their values.
  void reset();
  // Takes the polylines over (the caller's arrays come back empty); an object already used is
  // reset first. The new preparation's result, or true from the old one.
  bool setCurves(QsArray<VxPolylineData*>& curvesU, QsArray<VxPolylineData*>& curvesV);
  // The mesh of the prepared network (rows along the u-curves). False, result untouched, for an
  // empty family or polyline, a network without a cell, or crossings that do not bound cells
  // (pieces running backwards in a network whose ordering failed).
  bool buildSurface(VxQuadMeshData& result);

  // For a closed polyline of n points restarted at start, the new index of point index; an
  // open polyline's index is unchanged.
  static int toNewAfterChangeClosure(const VxPolylineData& polyline, int start, int index);
  // 1 when every curve has an end within 0.00001 of the first curve's first point, + 16 for its
  // last point; 0 for fewer than two curves.
  static int areTapered(const QsArray<VxPolylineData*>& curves);
  // No point, one point, or every point within 0.00001 of the first.
  static bool isPointCurve(const VxPolylineData& polyline);
  // A new polyline (the caller's) of count copies of point.
  static VxPolylineData* makePointCurve(int count, const Vector3f& point, bool closed);

  QsArray<VxPolylineData*> curvesU;
  QsArray<VxPolylineData*> curvesV;
  float twistScaleU = 1;
  float twistScaleV = 1;
  QsArray<QsArray<int>> indicesU;
  QsArray<QsArray<int>> indicesV;
  bool closedU = false;
  bool closedV = false;
  int32_t taperU = 0;
  int32_t taperV = 0;
  bool fallBackToOld = false;
  bool useNewAlgorithm = false;
  QsArray<QsArray<GA_GORDON_INTER>> interconnections;

protected:
  bool newSetCurves(QsArray<VxPolylineData*>& curvesU, QsArray<VxPolylineData*>& curvesV);
  bool oldSetCurves(QsArray<VxPolylineData*>& curvesU, QsArray<VxPolylineData*>& curvesV);
  // Nearest vertices of every pair: status 2 within 0.001, else 1 (then false).
  bool oldAnalyseGordonNetwork();
  // The same; with fixPointCurves, the crossings on a tapered family's point-curve get point
  // index k for the k-th curve.
  bool newAnalyseGordonNetwork(bool fixPointCurves);
  // Both nearest vertices of every pair that stays apart move to their midpoint.
  void oldAutoSnapGordonNetwork();
  bool newAutoSnapGordonNetwork();
  bool newCheckTaperedCurves();
  bool computeClosure(bool& closedU, bool& closedV) const;

  bool newOrientAndOrderGordonCurves();
  static bool newReverseCurves(QsArray<VxPolylineData*>& curves, const QsArray<bool>& reverse);
  static bool newOrderCurves(QsArray<VxPolylineData*>& curves, const QsArray<int>& order);
  void oldOrientAndOrderGordonCurves();

  bool buildQMs(QsArray<VxQuadMeshData>& cells, QsArray<VxPolylineData>& unused);
  bool computeMax(QsArray<int>& rowPoints, QsArray<int>& columnPoints);
  void computeTangents(QsArray<Vector3f>& tangentsU, QsArray<Vector3f>& tangentsV);
  void computeTwistVectors(QsArray<Vector3f>& twists, const QsArray<Vector3f>& tangentsU,
                           const QsArray<Vector3f>& tangentsV);
  void concatQuadMeshs(VxQuadMeshData& result, const QsArray<VxQuadMeshData>& cells);

private:
  int cellRows() const;
  int cellColumns() const;
  // Every polyline has points and every crossing of the table names a point of its curves.
  bool crossingsValid() const;
};
