#include "core/LUDecomp.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

double* LUDecomp::m_ligne = nullptr;
int LUDecomp::m_lignem = 0;
double* LUDecomp::m_newMat = nullptr;
double* LUDecomp::m_newFloat = nullptr;
int LUDecomp::m_triangn = 0;
double* LUDecomp::m_newPmat = nullptr;
POINT3D* LUDecomp::m_newPoint3D = nullptr;
int LUDecomp::m_ptriangn = 0;
double* LUDecomp::m_coeff = nullptr;
int LUDecomp::m_resoudn = 0;

namespace {

// A diagonal entry below this is not taken as a pivot during elimination and back substitution.
constexpr double kPivotThreshold = 1e-4;
// A diagonal entry below this after triangularisation makes the system singular.
constexpr double kSingularThreshold = 1e-5;
// The pivot of the inversion must exceed this.
constexpr double kInversePivotThreshold = 1e-6;

template <class T>
void grow(T*& array, size_t count) {
  array = static_cast<T*>(std::realloc(array, count * sizeof(T)));
}

// Forward elimination shared by the number and point variants. The two copies of the matrix and
// of the right-hand side alternate: each step reads the current one and writes the other.
// eliminateRhs(other, current, i, k, f) writes row i of the other right-hand side.
template <class Rhs, class Eliminate>
void triangularise(double* A, Rhs* b, int n, double* mats, Rhs* rhs, Eliminate eliminateRhs) {
  size_t nn = size_t(n) * n;
  double* cur = mats;
  double* other = mats + nn;
  Rhs* curB = rhs;
  Rhs* otherB = rhs + n;
  std::memcpy(cur, A, nn * sizeof(double));
  std::memcpy(curB, b, n * sizeof(Rhs));
  for (int k = 0; k + 1 < n; ++k) {
    double p = cur[k * n + k];
    bool usable = std::fabs(p) >= kPivotThreshold;
    if (!usable) {
      // The first acceptable row below, not the largest entry.
      for (int r = k + 1; r < n; ++r) {
        if (std::fabs(cur[r * n + k]) >= kPivotThreshold) {
          LUDecomp::Permut_lignes(cur, n, n, k, r, k);
          std::swap(curB[k], curB[r]);
          p = cur[k * n + k];
          usable = true;
          break;
        }
      }
    }
    std::memcpy(other, cur, nn * sizeof(double));
    std::memcpy(otherB, curB, n * sizeof(Rhs));
    for (int i = k + 1; i < n; ++i) {
      if (usable) {
        double f = cur[i * n + k] / p;
        for (int j = k + 1; j < n; ++j) other[i * n + j] = cur[i * n + j] - f * cur[k * n + j];
        eliminateRhs(otherB, curB, i, k, f);
      }
      other[i * n + k] = 0.0;
    }
    std::swap(cur, other);
    std::swap(curB, otherB);
  }
  std::memcpy(A, cur, nn * sizeof(double));
  std::memcpy(b, curB, n * sizeof(Rhs));
}

}  // namespace

POINT3D Div3D(const POINT3D* p, double d) {
  return POINT3D{float(p->x / d), float(p->y / d), float(p->z / d)};
}

bool LUDecomp::Triangularise_matrice(double* A, double* b, int n) {
  if (n > m_triangn) {
    grow(m_newMat, 2 * size_t(n) * n);
    grow(m_newFloat, 2 * size_t(n));
    m_triangn = n;
  }
  triangularise(A, b, n, m_newMat, m_newFloat, [](double* otherB, const double* curB, int i, int k, double f) {
    otherB[i] = curB[i] - f * curB[k];
  });
  for (int i = 0; i < n; ++i)
    if (std::fabs(A[i * n + i]) < kSingularThreshold) return false;
  return true;
}

double* LUDecomp::Resoud_matrice(const double* U, const double* b, int n, bool* ok) {
  if (n > m_resoudn) {
    grow(m_coeff, size_t(n));
    m_resoudn = n;
  }
  double* x = m_coeff;
  *ok = true;
  // A zero last pivot, or one so small that the division overflows, leaves the system unsolved:
  // it must not pass as a solution made of infinities.
  double pivot = U[(n - 1) * n + (n - 1)];
  double last = pivot != 0.0 ? b[n - 1] / pivot : 0.0;
  if (pivot == 0.0 || !std::isfinite(last)) {
    *ok = false;
    return x;
  }
  x[n - 1] = last;
  for (int i = n - 2; i >= 0; --i) {
    double s = 0.0;
    for (int j = i + 1; j < n; ++j) s += U[i * n + j] * x[j];
    if (std::fabs(U[i * n + i]) < kPivotThreshold) {
      *ok = false;
      return x;
    }
    x[i] = (b[i] - s) / U[i * n + i];
  }
  return x;
}

void LUDecomp::Triangularise_Pmatrice(double* A, POINT3D* b, int n) {
  if (n > m_ptriangn) {
    grow(m_newPmat, 2 * size_t(n) * n);
    grow(m_newPoint3D, 2 * size_t(n));
    m_ptriangn = n;
  }
  triangularise(A, b, n, m_newPmat, m_newPoint3D, [](POINT3D* otherB, const POINT3D* curB, int i, int k, double f) {
    otherB[i].x = float(curB[i].x - f * curB[k].x);
    otherB[i].y = float(curB[i].y - f * curB[k].y);
    otherB[i].z = float(curB[i].z - f * curB[k].z);
  });
}

POINT3D* LUDecomp::Resoud_Pmatrice(const double* U, const POINT3D* b, int n, bool* ok) {
  *ok = true;
  auto* x = static_cast<POINT3D*>(std::calloc(n, sizeof(POINT3D)));
  double last = U[(n - 1) * n + (n - 1)];
  if (last == 0.0) {
    *ok = false;
    return x;
  }
  x[n - 1] = Div3D(&b[n - 1], last);
  for (int i = n - 2; i >= 0; --i) {
    // Products and partial sums are rounded to float, as the points are.
    float sx = 0.0f, sy = 0.0f, sz = 0.0f;
    for (int j = i + 1; j < n; ++j) {
      double u = U[i * n + j];
      sx = float(sx + float(u * x[j].x));
      sy = float(sy + float(u * x[j].y));
      sz = float(sz + float(u * x[j].z));
    }
    double d = U[i * n + i];
    if (std::fabs(d) < kPivotThreshold) {
      *ok = false;
      return x;
    }
    x[i] = POINT3D{float((b[i].x - sx) / d), float((b[i].y - sy) / d), float((b[i].z - sz) / d)};
  }
  return x;
}

double* LUDecomp::Inverse_Matrix(double* A, int n) {
  double* B = new double[size_t(n) * n]();
  for (int i = 0; i < n; ++i) B[i * n + i] = 1.0;
  auto swapColumns = [n](double* M, int c1, int c2) {
    for (int r = 0; r < n; ++r) std::swap(M[r * n + c1], M[r * n + c2]);
  };
  // column target -= f * column source, over all rows.
  auto subtractColumn = [n](double* M, int target, int source, double f) {
    for (int r = 0; r < n; ++r) M[r * n + target] -= f * M[r * n + source];
  };
  for (int k = 0; k < n; ++k) {
    int c = -1;
    double best = kInversePivotThreshold;
    for (int j = k; j < n; ++j) {
      if (std::fabs(A[k * n + j]) > best) {
        best = std::fabs(A[k * n + j]);
        c = j;
      }
    }
    if (c < 0) {
      delete[] B;
      return nullptr;
    }
    if (c != k) {
      swapColumns(A, k, c);
      swapColumns(B, k, c);
    }
    for (int i = k + 1; i < n; ++i) {
      double f = A[k * n + i] / A[k * n + k];
      subtractColumn(A, i, k, f);
      subtractColumn(B, i, k, f);
    }
  }
  for (int i = n - 1; i >= 0; --i) {
    for (int j = i - 1; j >= 0; --j) {
      double f = A[i * n + j] / A[i * n + i];
      subtractColumn(A, j, i, f);
      subtractColumn(B, j, i, f);
    }
  }
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < n; ++r) B[r * n + c] /= A[c * n + c];
  return B;
}

void LUDecomp::Permut_lignes(double* M, int, int cols, int r1, int r2, int firstCol) {
  if (r1 == r2) return;
  if (cols > m_lignem) {
    grow(m_ligne, size_t(cols));
    m_lignem = cols;
  }
  int count = cols - firstCol;
  if (count <= 0) return;
  std::memcpy(m_ligne, M + size_t(r1) * cols + firstCol, count * sizeof(double));
  std::memcpy(M + size_t(r1) * cols + firstCol, M + size_t(r2) * cols + firstCol, count * sizeof(double));
  std::memcpy(M + size_t(r2) * cols + firstCol, m_ligne, count * sizeof(double));
}

void LUDecomp::Permut_POINT3D(POINT3D* v, int i, int j) { std::swap(v[i], v[j]); }

void LUDecomp::trashRESNUM() {
  std::free(m_ligne);
  std::free(m_newMat);
  std::free(m_newFloat);
  std::free(m_newPmat);
  std::free(m_newPoint3D);
  std::free(m_coeff);
  m_ligne = m_newMat = m_newFloat = m_newPmat = m_coeff = nullptr;
  m_newPoint3D = nullptr;
  m_lignem = m_triangn = m_ptriangn = m_resoudn = 0;
}
