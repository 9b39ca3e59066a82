#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Operation/Curves/GA_GORDON_INTER.h"

#include <cstdint>

class IwBSplineCurve;

// The NURBS Gordon surface of a network of curves. So far the object with its settings and
// getters, the shared crossing comparators and the orientation check (which the polygonal Gordon
// surface calls with its own crossing table), and the reversal and reordering of kit curves; the
// preparations and the construction are still to come.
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

private:
  // Deletes the kit curves of both families.
  void freeKitCurves();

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
