#include "geometry/Data/Geometry/VxNLibDataConvertor.h"

#include "platform/kit/NLib.h"

#include <vector>

namespace {

// The kit reads knots as doubles. Short vectors (every usual curve and surface) are converted on
// the stack: the basis is evaluated once per point and direction, and a heap vector would cost
// as much as the basis itself.
class DoubleKnots {
public:
  explicit DoubleKnots(const QsArray<float>& knots) {
    const int n = knots.size();
    double* out = m_local;
    if (n > kLocal) {
      m_heap.resize(n);
      out = m_heap.data();
    }
    const float* in = knots.begin();
    for (int i = 0; i < n; ++i) out[i] = in[i];
    m_vector.m = n - 1;
    m_vector.U = out;
  }
  const knotvector* get() const { return &m_vector; }

private:
  static constexpr int kLocal = 64;
  double m_local[kLocal];
  std::vector<double> m_heap;
  knotvector m_vector;
};

bool degreeAccepted(int degree) { return degree >= 0 && degree <= NLIB_MAX_DEGREE; }

}  // namespace

bool VxNLibDataConvertor::basisFuns(float t, int degree, const QsArray<float>& knots, double* values, int32_t& span) {
  if (!degreeAccepted(degree)) return false;
  const DoubleKnots U(knots);
  return N_kntalb(U.get(), static_cast<short>(degree), t, 1, values, &span) == 0;
}

bool VxNLibDataConvertor::dersBasisFuns(float t, int degree, const QsArray<float>& knots, double** ders,
                                        int32_t& span) {
  if (!degreeAccepted(degree)) return false;
  const DoubleKnots U(knots);
  return N_kntadb(U.get(), static_cast<short>(degree), t, 1, 1, ders, &span) == 0;
}
