#include "geometry/Operation/Fillets/VxFilletCurveAlgo.h"

#include "core/Distances.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Operation/Fillets/VxFilletGeometry.h"

#include <cmath>

float Norme_tg_arc(float r, float angle) {
  const float s = std::sin(angle);
  return (s / (1.0f + s)) * (4.0f / 3.0f) * r;
}

bool VxFilletCurveAlgo::buildFilletCurve(VxPolylineSetData& out) {
  if (!m_controlPolyline) return false;
  if (m_radii.empty()) m_radii.assign(m_controlPolyline->getNumPoints(), 0.0f);
  VxPolylineData work;
  QsArray<float> limited;
  for (int i = 0; i < m_controlPolyline->getNumPolylines(); ++i) {
    const Vector3f* first = m_controlPolyline->getFirstPt(i);
    const Vector3f* last = m_controlPolyline->getLastPt(i);
    const bool open = !m_controlPolyline->getClosure(i);
    limitRadius(m_radii, first, last, open, m_cornerFlags, limited, true);
    work.clearData();
    buildFilletPolyline(first, last, open, limited, work);
    out.addPolyline(work.m_points.begin(), work.m_points.size(), work.m_closed);
  }
  return true;
}

void VxFilletCurveAlgo::limitRadius(const QsArray<float>& radii, const Vector3f* first, const Vector3f* last,
                                    bool open, const QsBoolArray&, QsArray<float>& limited, bool reduce) {
  limited = radii;
  if (!first || !last || last < first) return;
  const int n = static_cast<int>(last - first);
  if (limited.size() < n + 1) limited.resize(n + 1, 0.0f);
  // A single point has no segment to limit against (a closed one would wrap onto itself).
  if (n < 1) return;
  auto original = [&](int k) { return k < radii.size() ? radii[k] : 0.0f; };
  // Segment (a, b): when too short for both radii, end `change` gives way to its other end.
  auto test = [&](int a, int b, int change) {
    const int other = change == a ? b : a;
    const float length = distancePointPoint(first[a], first[b]);
    if (length < limited[a] + limited[b])
      limited[change] = reduce ? std::fabs(length - limited[other]) : original(change);
  };
  if (!open) {
    test(n, 0, n);
    test(0, 1, 1);
  }
  for (int i = 1; i <= n - 1; ++i) {
    test(i - 1, i, i - 1);
    test(i, i + 1, i + 1);
  }
  if (!open) {
    const int m = n < 2 ? 1 : n;
    test(m - 1, m, m - 1);
    test(m, 0, 0);
  }
}

void VxFilletCurveAlgo::buildFilletPolyline(const Vector3f* first, const Vector3f* last, bool open,
                                            const QsArray<float>& radii, VxPolylineData& out) const {
  out.setClosure(!open);
  if (!first || !last || last < first) return;
  const int count = static_cast<int>(last - first) + 1;
  QsArray<Vector3f> samples;
  for (int i = 0; i < count; ++i) {
    const Vector3f& c = first[i];
    const bool end = i == 0 || i == count - 1;
    if (count < 2 || !m_cornerFlags.get(i) || (open && end)) {
      out.m_points.push_back(c);
      continue;
    }
    const Vector3f& prev = first[(i + count - 1) % count];
    const Vector3f& next = first[(i + 1) % count];
    Vector3f bezier[4];
    cornerBezierArc(bezier, filletUnit(prev - c), filletUnit(next - c), c, i < radii.size() ? radii[i] : 0.0f);
    if (m_numSegments > 0) {
      VxSMLibDataConvertor::TessBezierCurve(bezier, m_numSegments + 1, samples);
      out.m_points.insert(out.m_points.end(), samples.begin(), samples.end());
    } else {
      out.m_points.push_back(bezier[0]);
      out.m_points.push_back(bezier[3]);
    }
  }
}
