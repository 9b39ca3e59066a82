// The NURBS Gordon object, and the orientation and ordering of Gordon networks: the crossing
// comparators, the orientation check, reversal and reordering of kit curves.

#include "geometry/Operation/Curves/VxNurbsGordonAlgo.h"

#include "platform/kit/IwCurve.h"

#include <cmath>

namespace {

int compareGordonParams(float a, float b) {
  if (std::fabs(a - b) <= 0.0001f) return 0;
  return a > b ? 1 : -1;
}

}  // namespace

VxNurbsGordonAlgo::~VxNurbsGordonAlgo() { freeKitCurves(); }

void VxNurbsGordonAlgo::freeKitCurves() {
  for (IwBSplineCurve* curve : m_uCurves) delete curve;
  for (IwBSplineCurve* curve : m_vCurves) delete curve;
  m_uCurves.clear();
  m_vCurves.clear();
}

void VxNurbsGordonAlgo::reset() {
  m_uData.clear();
  m_vData.clear();
  m_interconnections.clear();
  m_uMinParam.clear();
  m_uMaxParam.clear();
  m_vMinParam.clear();
  m_vMaxParam.clear();
  m_connectOption = 1;
  m_tolerance = 0.001f;
  m_uClosed = m_vClosed = false;
  m_uTaper = m_vTaper = 0;
  m_allConnected = m_connectedByAlgo = m_canFallBack = false;
}

int VxNurbsGordonAlgo::newCmpParamU(GA_GORDON_INTER* const& a, GA_GORDON_INTER* const& b) {
  return compareGordonParams(a->uParam, b->uParam);
}

int VxNurbsGordonAlgo::newCmpParamV(GA_GORDON_INTER* const& a, GA_GORDON_INTER* const& b) {
  return compareGordonParams(a->vParam, b->vParam);
}

bool VxNurbsGordonAlgo::newOrientCurves(QsArray<bool>& reverse, const QsArray<int>& order,
                                        const QsArray<QsArray<GA_GORDON_INTER*>>& rows, const QsArray<bool>& skip,
                                        bool closed, bool ownIsU) {
  const int n = rows.size();
  const int m = order.size();
  reverse.assign(n, false);
  for (int i = 1; i < n; ++i) {
    if (i < skip.size() && skip[i]) continue;
    auto p = [&](int k) {
      const GA_GORDON_INTER* record = rows[i][order[k]];
      return ownIsU ? record->uParam : record->vParam;
    };
    bool rising = true, falling = true;
    if (!closed) {
      for (int k = 0; k + 1 < m && (rising || falling); ++k) {
        if (p(k + 1) < p(k)) rising = false;
        if (p(k + 1) > p(k)) falling = false;
      }
    } else {
      if (m < 2) return false;
      rising = p(0) <= p(1);
      falling = p(0) <= p(m - 1);
      for (int k = 1; k + 1 < m; ++k) {
        if (p(k) <= p(k + 1))
          falling = false;
        else
          rising = false;
      }
    }
    if (rising == falling) return false;
    reverse[i] = falling;
  }
  return true;
}

bool VxNurbsGordonAlgo::newReverseCurves(QsArray<IwBSplineCurve*>& curves, const QsArray<bool>& reverse) {
  for (int i = 0; i < curves.size() && i < reverse.size(); ++i)
    if (reverse[i] && curves[i]) {
      const IwExtent1d natural = curves[i]->GetNaturalInterval();
      curves[i]->ReverseParameterization(natural, natural);
    }
  return true;
}

bool VxNurbsGordonAlgo::newOrderCurves(QsArray<IwBSplineCurve*>& curves, const QsArray<int>& order) {
  QsArray<IwBSplineCurve*> ordered;
  for (int k : order) ordered.push_back(curves[k]);
  curves.swap(ordered);
  return true;
}
