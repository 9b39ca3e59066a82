/*
 * Builds a B-spline volume from a box or a control lattice, evaluates points and first derivatives
 * on it, and searches for the parameters of a given point. The builders replace degrees, knots and
 * control points together, because evaluation depends on their counts matching. Points and
 * derivatives all come from evaluate(), which checks those counts first and works in double.
 * computePoint() and computeTan() narrow its results to float, while NewtonOnVolumePt() calls it
 * with derivatives at every step.
 */
#include "geometry/Data/Geometry/VxNurbsVolumeData.h"

#include "core/LUDecomp.h"
#include "geometry/Data/Geometry/VxDataInternals.h"
#include "geometry/Data/Geometry/VxNLibDataConvertor.h"
#include "geometry/Data/Geometry/VxNurbsKnots.h"
#include "platform/kit/NLib.h"

#include <cmath>
#include <memory>

VX_DATA_TYPE_DEFINITIONS(VxNurbsVolumeData, VxNurbsData, "NurbsVolumeData")

void VxNurbsVolumeData::clearData() {
  // After this the volume refuses evaluation: an empty knot vector can never hold size + degree +
  // 1 values.
  m_CVs.clearData();
  m_uDegree = m_vDegree = m_wDegree = 2;
  m_uKnots.clear();
  m_vKnots.clear();
  m_wKnots.clear();
}

void VxNurbsVolumeData::box2nurbsVolume(const Vector3f& min, const Vector3f& max, const int degrees[3],
                                        const int sizes[3]) {
  m_uDegree = degrees[0];
  m_vDegree = degrees[1];
  m_wDegree = degrees[2];
  VxNurbsKnots::fullClamped(m_uKnots, sizes[0], degrees[0]);
  VxNurbsKnots::fullClamped(m_vKnots, sizes[1], degrees[1]);
  VxNurbsKnots::fullClamped(m_wKnots, sizes[2], degrees[2]);
  m_CVs.makeBox(min, max, sizes);
}

// The sizes passed here shape only the knot vectors, while the lattice brings its own dimensions.
// They must be the same, otherwise countsAgree() fails and every later evaluation is refused.
void VxNurbsVolumeData::quadWire2nurbsVolume(const VxQuadWireData& lattice, const int degrees[3], const int sizes[3]) {
  m_uDegree = degrees[0];
  m_vDegree = degrees[1];
  m_wDegree = degrees[2];
  VxNurbsKnots::fullClamped(m_uKnots, sizes[0], degrees[0]);
  VxNurbsKnots::fullClamped(m_vKnots, sizes[1], degrees[1]);
  VxNurbsKnots::fullClamped(m_wKnots, sizes[2], degrees[2]);
  m_CVs.copyData(lattice);
}

bool VxNurbsVolumeData::countsAgree() const {
  const int degrees[3] = {m_uDegree, m_vDegree, m_wDegree};
  const int sizes[3] = {m_CVs.m_nbU, m_CVs.m_nbV, m_CVs.m_nbW};
  const QsArray<float>* knots[3] = {&m_uKnots, &m_vKnots, &m_wKnots};
  int64_t count = 1;
  for (int d = 0; d < 3; ++d) {
    if (degrees[d] < 1 || degrees[d] > NLIB_MAX_DEGREE || sizes[d] < 1) return false;
    // A direction with 4 control points and degree 2 needs 4 + 2 + 1 = 7 knots. The sum is widened
    // to 64 bits so that a size near the int limit cannot wrap round.
    if (knots[d]->size() != int64_t(sizes[d]) + degrees[d] + 1) return false;
    count *= sizes[d];
  }
  return count == m_CVs.m_points.size();
}

using VxDataInternals::clampTo;
using VxDataInternals::kMaxOrder;
using VxDataInternals::kSmallestDivisor;

bool VxNurbsVolumeData::evaluate(float u, float v, float w, bool derivatives, double out[4][3]) const {
  if (!countsAgree()) return false;
  const int p[3] = {m_uDegree, m_vDegree, m_wDegree};
  const float t[3] = {u, v, w};
  const QsArray<float>* knots[3] = {&m_uKnots, &m_vKnots, &m_wKnots};
  // N[d][0] the basis values of direction d, N[d][1] their derivatives.
  double N[3][2][kMaxOrder] = {};
  int32_t span[3] = {};
  for (int d = 0; d < 3; ++d) {
    double* rows[2] = {N[d][0], N[d][1]};
    const bool ok = derivatives ? VxNLibDataConvertor::dersBasisFuns(t[d], p[d], *knots[d], rows, span[d])
                                : VxNLibDataConvertor::basisFuns(t[d], p[d], *knots[d], N[d][0], span[d]);
    if (!ok) return false;
  }
  // A[0] the point sum, A[1 ... 3] with the derivative of the u, v or w basis; W the same sums of
  // the basis products alone.
  double A[4][3] = {}, W[4] = {};
  // Without derivatives only the first row of each N[d] is filled and only A[0] is summed. Rows 1
  // to 3 of the result then come out as zero.
  const int terms = derivatives ? 4 : 1;
  for (int a = 0; a <= p[0]; ++a)
    for (int b = 0; b <= p[1]; ++b)
      for (int c = 0; c <= p[2]; ++c) {
        // Only p + 1 basis functions per direction are non-zero at a parameter, and they end at
        // the span index. With degree 2 and span 4 these are control points 2, 3 and 4, so three
        // directions of degree 2 visit 27 points.
        const Vector3f& P = m_CVs.m_points[m_CVs.getPointIndex(span[0] - p[0] + a, span[1] - p[1] + b, span[2] - p[2] + c)];
        // Each factor depends on one parameter only, so a partial derivative just swaps in the
        // derivative row of its own direction.
        const double products[4] = {
            N[0][0][a] * N[1][0][b] * N[2][0][c], N[0][1][a] * N[1][0][b] * N[2][0][c],
            N[0][0][a] * N[1][1][b] * N[2][0][c], N[0][0][a] * N[1][0][b] * N[2][1][c]};
        for (int k = 0; k < terms; ++k) {
          A[k][0] += products[k] * P.x();
          A[k][1] += products[k] * P.y();
          A[k][2] += products[k] * P.z();
          W[k] += products[k];
        }
      }
  // Every sum is divided by the basis sum, as for the surface (which is 1 inside the knots).
  const bool divide = std::fabs(W[0]) > kSmallestDivisor;
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 3; ++i) out[k][i] = divide ? A[k][i] / W[0] : A[k][i];
  return true;
}

Vector3f VxNurbsVolumeData::computePoint(float u, float v, float w) const {
  double out[4][3];
  if (!evaluate(u, v, w, false, out)) return Vector3f();
  return Vector3f(static_cast<float>(out[0][0]), static_cast<float>(out[0][1]), static_cast<float>(out[0][2]));
}

void VxNurbsVolumeData::computeTan(float u, float v, float w, int what, Vector3f out[4]) const {
  for (int k = 0; k < 4; ++k) out[k] = Vector3f();
  double values[4][3];
  // The mask 14 is 2 + 4 + 8, so the derivative work is skipped when only the point is wanted. For
  // example, what = 5 evaluates derivatives and fills out[0] and out[2].
  if (!evaluate(u, v, w, (what & 14) != 0, values)) return;
  for (int k = 0; k < 4; ++k)
    if (what & (1 << k))
      out[k] = Vector3f(static_cast<float>(values[k][0]), static_cast<float>(values[k][1]),
                        static_cast<float>(values[k][2]));
}

// Convergence is tested before each step, so a start already on the target returns after one
// evaluation. The caller's parameters are overwritten as the steps proceed and stay changed when
// the search fails.
bool VxNurbsVolumeData::NewtonOnVolumePt(const Vector3f& target, float& u, float& v, float& w) const {
  if (!countsAgree()) return false;
  float* t[3] = {&u, &v, &w};
  const QsArray<float>* knots[3] = {&m_uKnots, &m_vKnots, &m_wKnots};
  auto clampAll = [&] {
    // Reading the first and last knot needs non-empty vectors, which countsAgree() has ensured.
    for (int d = 0; d < 3; ++d) *t[d] = clampTo(*t[d], (*knots[d])[0], (*knots[d])[knots[d]->size() - 1]);
  };
  constexpr int kMaxSteps = 6;
  for (int step = 0; step < kMaxSteps; ++step) {
    double S[4][3];
    if (!evaluate(u, v, w, true, S)) return false;
    const Vector3f difference(static_cast<float>(S[0][0] - target.x()), static_cast<float>(S[0][1] - target.y()),
                              static_cast<float>(S[0][2] - target.z()));
    if (isZero(difference, 0.001f)) {
      // On the first pass the caller's parameters have not been clamped yet, so an immediate hit
      // needs it here too.
      clampAll();
      return true;
    }
    // Row r, column c: coordinate r of the derivative along parameter c.
    double J[9];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) J[r * 3 + c] = S[c + 1][r];
    // The unique_ptr frees the returned array on every path; a null result ends the search.
    const std::unique_ptr<double[]> inverse(LUDecomp::Inverse_Matrix(J, 3));
    if (!inverse) return false;
    // Subtracts the inverse matrix times the difference. If x depends on u alone with derivative 2
    // and the point lies 0.5 too far along x, u drops by 0.25.
    for (int d = 0; d < 3; ++d) {
      double delta = 0;
      for (int c = 0; c < 3; ++c) delta += inverse[d * 3 + c] * difference[c];
      *t[d] = static_cast<float>(*t[d] - delta);
    }
    clampAll();
  }
  return false;
}
