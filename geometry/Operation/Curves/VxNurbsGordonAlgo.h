#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Operation/Curves/GA_GORDON_INTER.h"
#include "geometry/Operation/Curves/VxNurbsOrPolylineData.h"
#include "platform/kit/IwTA.h"

#include <cstdint>

class IwBSplineCurve;
class IwBSplineSurface;
class IwContext;
class VxIwBrepData;
struct curve;
struct point;
struct stacks;
struct surface;

// The NURBS Gordon surface of a network of curves: a family of u-curves and one of v-curves, each
// u-curve crossing each v-curve once, give one surface through all of them (the Boolean sum of the
// skins through either family less the surface through the crossings).
//
// setCurves prepares the network on kit curves (taper detection, the crossing table, cutting to
// the crossings, snapping of near-misses, orientation and ordering); when that preparation
// declines the network (a closed family facing at most two curves, or a family tapered at both
// ends facing none) the records take its place with the older steps. buildSurface makes the
// surface from whichever preparation ran and puts it into a b-rep as its only face.
//
// Connect options, how near-misses are repaired: 1 (default) both curves move half the gap, 2
// only the u-curves, 3 only the v-curves, others nothing.
class VxNurbsGordonAlgo {
public:
  VxNurbsGordonAlgo() = default;
  // Frees the kit curves still held (a preparation never built).
  ~VxNurbsGordonAlgo();
  VxNurbsGordonAlgo(const VxNurbsGordonAlgo&) = delete;
  VxNurbsGordonAlgo& operator=(const VxNurbsGordonAlgo&) = delete;

  // Empties the records, the table and the parameter ranges; option 1, tolerance 0.001, the
  // flags and taper bits cleared. The kit curves and whether the new preparation was used stay.
  void reset();
  void setConnectOption(int option) { m_connectOption = option; }
  bool getUsedNewAlgo() const { return m_usedNewAlgo; }
  bool getAllConnected() const { return m_allConnected; }
  bool getConnectedByAlgo() const { return m_connectedByAlgo; }
  const QsArray<QsArray<GA_GORDON_INTER>>& getInterconnections() const { return m_interconnections; }

  // Prepares the network; the getters tell the outcome. Kit curves of an earlier preparation that
  // was never built are freed.
  void setCurves(const QsArray<VxNurbsOrPolylineData>& uSections, const QsArray<VxNurbsOrPolylineData>& vSections);
  // The surface of the prepared network into brep as its only face; true on success. The kit
  // curves are used up: a second surface needs a second setCurves (the records of the older
  // preparation stay and can be built again).
  bool buildSurface(VxIwBrepData& brep);

  // The taper bits of a family: 0x01 when every curve has an end within 1e-3 (kit curves: squared
  // distance below 1e-6; records: 0.00001 per coordinate) of the first curve's start, 0x10 the
  // same at its end; 0 for fewer than two curves.
  static int areTapered(const QsArray<IwBSplineCurve*>& curves);
  static int areTapered(const QsArray<VxNurbsCurveData>& curves);
  // Each curve cut to [minParams[i], maxParams[i]] where that lies more than 0.00005 inside its
  // interval (an end outside the curve is reported as 1007 and kept); false only when the sizes
  // differ.
  static bool newCutCurves(QsArray<IwBSplineCurve*>& curves, const QsArray<double>& minParams,
                           const QsArray<double>& maxParams);

  // 0 when the two uParam (vParam) values differ by at most 0.0001, else 1 when a's is the greater
  // and -1 otherwise.
  static int newCmpParamU(GA_GORDON_INTER* const& a, GA_GORDON_INTER* const& b);
  static int newCmpParamV(GA_GORDON_INTER* const& a, GA_GORDON_INTER* const& b);
  // One reverse flag per row (a curve of the family; the row points at its records with the
  // other family's curves in their index order). Curve 0 is the reference; skipped curves stay.
  // The own parameters (uParam when ownIsU) taken in order must rise (keep) or fall (reverse):
  // open: strictly both ways over the scan, equal steps neutral; closed (the first crossing at
  // the seam): rising = p0 <= p1, falling = p0 <= p(m-1), then each step p(k) <= p(k+1) clears
  // falling, else rising. Both or neither: false, the flags set so far stay. A closed family
  // needs at least two entries in order.
  static bool newOrientCurves(QsArray<bool>& reverse, const QsArray<int>& order,
                              const QsArray<QsArray<GA_GORDON_INTER*>>& rows, const QsArray<bool>& skip, bool closed,
                              bool ownIsU);
  // Each flagged curve runs backwards over its own natural interval; always true.
  static bool newReverseCurves(QsArray<IwBSplineCurve*>& curves, const QsArray<bool>& reverse);
  // Entry k becomes the old entry order[k]; always true.
  static bool newOrderCurves(QsArray<IwBSplineCurve*>& curves, const QsArray<int>& order);

  // The first derivatives of s across its u-sides (u at its first and last knot) at v = vValues[i],
  // i = 0 … last, copied into pool from used on; derivatives[0][i] and [1][i] point at them.
  static void computeBoundDerU(point*** derivatives, surface* s, double* vValues, uint32_t last, point* pool,
                               uint32_t& used, stacks* work);
  // The same across the v-sides at u = uValues[i]: derivatives[i][0] and [i][1].
  static void computeBoundDerV(point*** derivatives, surface* s, double* uValues, uint32_t last, point* pool,
                               uint32_t& used, stacks* work);
  // Knots U[0 … n] nearer than tolerance to the one before (but not equal) take its value.
  static void snapNearKnots(int32_t n, double* knots, double tolerance);
  // A copy of the kit curve on the stack (a rational one approximated within tolerance); null, with
  // 1001 reported, on failure.
  static curve* toNLibCurve(stacks* stack, const IwBSplineCurve& kitCurve, double tolerance);

private:
  // Deletes the kit curves of both families.
  void freeKitCurves();

  bool newSetCurves(const QsArray<VxNurbsOrPolylineData>& uSections, const QsArray<VxNurbsOrPolylineData>& vSections);
  void oldSetCurves(const QsArray<VxNurbsOrPolylineData>& uSections, const QsArray<VxNurbsOrPolylineData>& vSections);
  // Empties both kit families and lets setCurves fall back on the records: false.
  bool declineNetwork();
  bool newCheckTaperedCurves();
  bool newAnalyseGordonNetwork();
  bool analyseGordonNetwork();
  bool newCutCurves();
  bool newAutoSnapGordonNetwork();
  void autoSnapGordonNetwork();
  bool newOrientAndOrderGordonCurves();
  void orientAndOrderGordonCurves();
  bool buildFromKitCurves(VxIwBrepData& brep);
  bool buildFromRecords(VxIwBrepData& brep);
  // The surface through the network, 1000 and a new surface, or 1001 (or a kit status), surface
  // untouched. Reads the taper bits and closedness.
  int32_t CreateGordonSurface(IwContext& context, const IwTA<IwBSplineCurve*>& uCurves,
                              const IwTA<IwBSplineCurve*>& vCurves, bool useParameters, IwBSplineSurface*& surface);

  QsArray<VxNurbsCurveData> m_uData;
  QsArray<VxNurbsCurveData> m_vData;
  QsArray<IwBSplineCurve*> m_uCurves;
  QsArray<IwBSplineCurve*> m_vCurves;
  float m_tolerance = 0.001f;
  int32_t m_connectOption = 1;
  QsArray<QsArray<GA_GORDON_INTER>> m_interconnections;
  QsArray<double> m_uMinParam;
  QsArray<double> m_uMaxParam;
  QsArray<double> m_vMinParam;
  QsArray<double> m_vMaxParam;
  bool m_uClosed = false;
  bool m_vClosed = false;
  int32_t m_uTaper = 0;
  int32_t m_vTaper = 0;
  bool m_allConnected = false;
  bool m_connectedByAlgo = false;
  bool m_canFallBack = false;
  bool m_usedNewAlgo = false;
};

// The Boolean sum of the skin S1 through the v-curves (across them in u, at uOfV), the skin S2
// through the u-curves (across them in v, at vOfU) and the surface T through the crossing grid
// (midpoints of the two curves' points): S1 + S2 - T, control point by control point after the
// three are made compatible. Curves of each family compatible and non-rational. method 1 uses
// the given parameters, 0 lets the kit choose. 1 on failure (the kit's error 13 or 14 named
// "my_N_ASCGOR" for a bad method or family), 0 otherwise.
short my_N_ascgor(curve** uCurves, double* vOfU, int32_t uLast, curve** vCurves, double* uOfV,
                  int32_t vLast, short degU1, short degV1, short degU2, short degV2, short method,
                  surface* result, stacks* work, stacks* output, bool uClosed, bool vClosed);
