/*
 * Tells on which side of a plane or a line a point lies, as a sign. Both predicates subtract a
 * reference point, d or c, and return at once when the plain determinant is larger than its
 * possible rounding error. Otherwise they split each difference into its rounded value and the
 * error of that rounding, multiply the parts out and gather the products in an Expansion, whose
 * largest component gives the sign. No state outlives a call.
 */
#include "platform/kit/IwPolyPredicates.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

// a + b = s + e exactly.
inline void twoSum(double a, double b, double& s, double& e) {
  // Neither operand need be the larger. The steps must run as written: reassociating them as if
  // they were real-number algebra would reduce e to zero.
  s = a + b;
  const double bv = s - a;
  const double av = s - bv;
  e = (a - av) + (b - bv);
}

// a · b = p + e exactly (no underflow assumed).
inline void twoProduct(double a, double b, double& p, double& e) {
  p = a * b;
  // fma rounds once, after the subtraction, so it yields just what rounding p lost.
  e = std::fma(a, b, -p);
}

// An exact sum of doubles kept as a nonoverlapping expansion, smallest component first.
class Expansion {
public:
  void add(double b) {
    if (b == 0.0) return;
    std::size_t out = 0;
    double q = b;
    // Compacting in place is sound because each component read writes back at most one, so out
    // never passes the read position. Adding 1, 2^−60 and −1 leaves {2^−60}, where plain doubles
    // would give 0.
    for (double e : m_parts) {
      double s, err;
      twoSum(q, e, s, err);
      q = s;
      if (err != 0.0) m_parts[out++] = err;
    }
    m_parts.resize(out);
    if (q != 0.0) m_parts.push_back(q);
  }
  // Adds a · b · c exactly.
  void addProduct(double a, double b, double c) {
    double p, e;
    twoProduct(a, b, p, e);
    double p1, e1, p2, e2;
    twoProduct(p, c, p1, e1);
    twoProduct(e, c, p2, e2);
    add(p1), add(e1), add(p2), add(e2);
  }
  int sign() const {
    // Zeros are never stored, so empty means exactly zero, and the last component outweighs all
    // the smaller ones together.
    if (m_parts.empty()) return 0;
    return m_parts.back() > 0.0 ? 1 : -1;
  }

private:
  std::vector<double> m_parts;
};

int signOf(double x) { return x > 0.0 ? 1 : x < 0.0 ? -1 : 0; }

}  // namespace

int iwOrient3d(const IwPoint3d& a, const IwPoint3d& b, const IwPoint3d& c, const IwPoint3d& d) {
  const double adx = a.x() - d.x(), bdx = b.x() - d.x(), cdx = c.x() - d.x();
  const double ady = a.y() - d.y(), bdy = b.y() - d.y(), cdy = c.y() - d.y();
  const double adz = a.z() - d.z(), bdz = b.z() - d.z(), cdz = c.z() - d.z();
  const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
  const double cdxady = cdx * ady, adxcdy = adx * cdy;
  const double adxbdy = adx * bdy, bdxady = bdx * ady;
  const double det = adz * (bdxcdy - cdxbdy) + bdz * (cdxady - adxcdy) + cdz * (adxbdy - bdxady);
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * std::fabs(adz) +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * std::fabs(bdz) +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * std::fabs(cdz);
  // The bound of the plain evaluation (7 + 56ε)ε, ε = 2^−53.
  const double eps = std::numeric_limits<double>::epsilon() * 0.5;
  const double bound = (7.0 + 56.0 * eps) * eps * permanent;
  // Strict comparisons send a zero determinant with a zero bound to the exact sum, which alone may
  // answer 0.
  if (det > bound || -det > bound) return signOf(det);

  // Exact: each difference is hi + lo exactly; the determinant expands into products of three
  // such parts.
  double dx[3][2], dy[3][2], dz[3][2];
  const IwPoint3d* p[3] = {&a, &b, &c};
  for (int k = 0; k < 3; ++k) {
    twoSum(p[k]->x(), -d.x(), dx[k][0], dx[k][1]);
    twoSum(p[k]->y(), -d.y(), dy[k][0], dy[k][1]);
    twoSum(p[k]->z(), -d.z(), dz[k][0], dz[k][1]);
  }
  // det = Σ over the even permutations (i, j, k) of x_i y_j z_k minus the odd ones.
  static const int kPermutations[6][4] = {{0, 1, 2, 1}, {1, 2, 0, 1}, {2, 0, 1, 1},
                                          {0, 2, 1, -1}, {2, 1, 0, -1}, {1, 0, 2, -1}};
  Expansion sum;
  // Six permutations with eight choices of parts give 48 products; the factor ±1 is exact.
  for (const auto& perm : kPermutations)
    for (int u = 0; u < 2; ++u)
      for (int v = 0; v < 2; ++v)
        for (int w = 0; w < 2; ++w)
          sum.addProduct(perm[3] * dx[perm[0]][u], dy[perm[1]][v], dz[perm[2]][w]);
  return sum.sign();
}

int iwOrient2d(const IwPoint3d& a, const IwPoint3d& b, const IwPoint3d& c, int i, int j) {
  // Swapping i and j flips the sign. For (0,0), (1,0), (0,1), left is 0 and right −1, so det is 1,
  // a left turn.
  const double acx = a[i] - c[i], bcx = b[i] - c[i], acy = a[j] - c[j], bcy = b[j] - c[j];
  const double left = acx * bcy, right = acy * bcx;
  const double det = left - right;
  const double eps = std::numeric_limits<double>::epsilon() * 0.5;
  const double bound = (3.0 + 16.0 * eps) * eps * (std::fabs(left) + std::fabs(right));
  if (det > bound || -det > bound) return signOf(det);
  double ax[2], bx[2], ay[2], by[2];
  twoSum(a[i], -c[i], ax[0], ax[1]);
  twoSum(b[i], -c[i], bx[0], bx[1]);
  twoSum(a[j], -c[j], ay[0], ay[1]);
  twoSum(b[j], -c[j], by[0], by[1]);
  Expansion sum;
  for (int u = 0; u < 2; ++u)
    for (int v = 0; v < 2; ++v) {
      sum.addProduct(ax[u], by[v], 1.0);
      sum.addProduct(-ay[u], bx[v], 1.0);
    }
  return sum.sign();
}
