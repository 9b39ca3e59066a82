#pragma once

#include "core/QsArray.h"
#include "geometry/Operation/Curves/GA_GORDON_INTER.h"

class IwBSplineCurve;

// The NURBS Gordon surface of a network of curves. So far its shared crossing comparators and the
// orientation check, which the polygonal Gordon surface calls with its own crossing table.
class VxNurbsGordonAlgo {
public:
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
};
