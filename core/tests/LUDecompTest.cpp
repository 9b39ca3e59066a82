/*
 * Checks the in-place triangularisation, back substitution and matrix inversion of LUDecomp on
 * small systems whose results can be worked out by hand. Matrices are flat arrays stored row by
 * row. Triangularisation must run first, because it rewrites both the matrix and the right-hand
 * side that the back substitution then reads. Each stage reports singular input separately,
 * through a returned bool, an ok flag or a null pointer. Results of the point solver are released
 * with std::free and inverses with delete[].
 */
#include "core/LUDecomp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using Matrix = std::vector<double>;

// Takes A and b by value, so the in-place elimination works on copies and callers can pass
// literals. The back substitution runs even when triangularisation returned false, which lets a
// test look at both flags. The n results are copied into a vector before returning.
std::vector<double> solve(Matrix A, std::vector<double> b, bool* triangular, bool* ok) {
  int n = static_cast<int>(b.size());
  *triangular = LUDecomp::Triangularise_matrice(A.data(), b.data(), n);
  double* x = LUDecomp::Resoud_matrice(A.data(), b.data(), n, ok);
  return std::vector<double>(x, x + n);
}

}  // namespace

TEST(LUDecompTest, IdentitySolvesToItsRightHandSide) {
  Matrix A = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<double> b = {1, 2, 3};
  EXPECT_TRUE(LUDecomp::Triangularise_matrice(A.data(), b.data(), 3));
  EXPECT_EQ(A, (Matrix{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(b, (std::vector<double>{1, 2, 3}));
  bool ok = false;
  double* x = LUDecomp::Resoud_matrice(A.data(), b.data(), 3, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(std::vector<double>(x, x + 3), (std::vector<double>{1, 2, 3}));
}

TEST(LUDecompTest, GeneralSystem) {
  // 2x + y - z = 8, -3x - y + 2z = -11, -2x + y + 2z = -3: (2, 3, -1).
  bool triangular, ok;
  std::vector<double> x = solve({2, 1, -1, -3, -1, 2, -2, 1, 2}, {8, -11, -3}, &triangular, &ok);
  EXPECT_TRUE(triangular);
  EXPECT_TRUE(ok);
  EXPECT_NEAR(x[0], 2.0, 1e-12);
  EXPECT_NEAR(x[1], 3.0, 1e-12);
  EXPECT_NEAR(x[2], -1.0, 1e-12);
}

// The pivot 0 in row 0 forces an exchange with row 1, and the right-hand side has to move with it:
// 5, 6 becomes 6, 5.
TEST(LUDecompTest, ZeroPivotExchangesRows) {
  Matrix A = {0, 1, 0, 2, 0, 0, 0, 0, 1};
  std::vector<double> b = {5, 6, 7};
  EXPECT_TRUE(LUDecomp::Triangularise_matrice(A.data(), b.data(), 3));
  EXPECT_EQ(A, (Matrix{2, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(b, (std::vector<double>{6, 5, 7}));
}

TEST(LUDecompTest, SmallPivotWithoutBetterRowStays) {
  // No entry of column 0 below reaches 1e-4: no exchange, no elimination in column 0.
  Matrix A = {5e-5, 1, 5e-6, 1};
  std::vector<double> b = {1, 2};
  EXPECT_TRUE(LUDecomp::Triangularise_matrice(A.data(), b.data(), 2));
  // The 5e-6 below the pivot is set to 0 without subtracting a row. A real elimination with factor
  // 0.1 would have left 0.9 in the corner and 1.9 in b.
  EXPECT_EQ(A, (Matrix{5e-5, 1, 0, 1}));
  EXPECT_EQ(b, (std::vector<double>{1, 2}));

  Matrix C = {5e-6, 1, 0, 1};
  std::vector<double> c = {1, 2};
  EXPECT_FALSE(LUDecomp::Triangularise_matrice(C.data(), c.data(), 2));
}

// A row of zeros stays zero under elimination, so a usable pivot is missing whatever rows are
// exchanged.
TEST(LUDecompTest, ZeroRowIsSingular) {
  bool triangular, ok;
  solve({1, 2, 3, 0, 0, 0, 4, 5, 7}, {1, 2, 3}, &triangular, &ok);
  EXPECT_FALSE(triangular);
}

TEST(LUDecompTest, BackSubstitutionPivots) {
  bool ok = true;
  // A small diagonal entry above the last row stops the solve.
  Matrix U = {5e-5, 1, 0, 2};
  double b[] = {1, 4};
  LUDecomp::Resoud_matrice(U.data(), b, 2, &ok);
  EXPECT_FALSE(ok);
  // The same value in the last row is still a divisor.
  Matrix V = {2, 1, 0, 5e-5};
  // Reuses b, so the first solve must have left b[1] at 4; the expected result is 4 / 5e-5 =
  // 80000.
  double* x = LUDecomp::Resoud_matrice(V.data(), b, 2, &ok);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(x[1], 4 / 5e-5);
}

TEST(LUDecompTest, SingularLastPivotFails) {
  struct Case {
    double lastPivot;
    double lastRhs;
  };
  // The quotients are 1/0, 0/0 and 1e300/1e-310, which overflows a double: none is finite, so ok
  // must become false.
  for (Case c : {Case{0.0, 1.0}, Case{0.0, 0.0}, Case{1e-310, 1e300}}) {
    Matrix U = {1, 0, 0, c.lastPivot};
    double b[] = {1, c.lastRhs};
    bool ok = true;
    LUDecomp::Resoud_matrice(U.data(), b, 2, &ok);
    EXPECT_FALSE(ok) << c.lastPivot << " " << c.lastRhs;
  }
  // Through the whole solve: a matrix whose last row vanishes in elimination.
  bool triangular, ok = true;
  // Row 1 is twice row 0, so elimination leaves 0 as the last pivot, with or without an exchange.
  solve({1, 2, 2, 4}, {1, 2}, &triangular, &ok);
  EXPECT_FALSE(triangular);
  EXPECT_FALSE(ok);
}

TEST(LUDecompTest, PointSystems) {
  Matrix A = {0, 2, 0, 4, 0, 0, 0, 0, 1};
  POINT3D b[] = {{2, 4, 6}, {4, 8, 12}, {1, 1, 1}};
  LUDecomp::Triangularise_Pmatrice(A.data(), b, 3);
  EXPECT_EQ(A, (Matrix{4, 0, 0, 0, 2, 0, 0, 0, 1}));
  EXPECT_EQ(b[0].x, 4.0f);  // the points were exchanged with the rows
  bool ok = false;
  // Each coordinate is solved on its own: (4, 8, 12) / 4 and (2, 4, 6) / 2 both give (1, 2, 3).
  POINT3D* x = LUDecomp::Resoud_Pmatrice(A.data(), b, 3, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(x[0].x, 1.0f);
  EXPECT_EQ(x[0].z, 3.0f);
  EXPECT_EQ(x[1].y, 2.0f);
  EXPECT_EQ(x[2].z, 1.0f);
  std::free(x);

  Matrix U = {1, 1, 0, 0};
  POINT3D c[] = {{1, 2, 3}, {4, 5, 6}};
  // The last pivot is 0. The failed solve still returns an array, filled with zero points, which
  // the caller has to free.
  x = LUDecomp::Resoud_Pmatrice(U.data(), c, 2, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(x[0].x, 0.0f);
  EXPECT_EQ(x[1].z, 0.0f);
  std::free(x);

  POINT3D p{1, 2, 3};
  POINT3D half = Div3D(&p, 2.0);
  EXPECT_EQ(half.x, 0.5f);
  EXPECT_EQ(half.z, 1.5f);
}

TEST(LUDecompTest, Inverse) {
  Matrix D = {2, 0, 0, 0, 4, 0, 0, 0, 8};
  double* inverse = LUDecomp::Inverse_Matrix(D.data(), 3);
  ASSERT_NE(inverse, nullptr);
  EXPECT_EQ(Matrix(inverse, inverse + 9), (Matrix{0.5, 0, 0, 0, 0.25, 0, 0, 0, 0.125}));
  delete[] inverse;

  Matrix P = {0, 1, 0, 1, 0, 0, 0, 0, 1};  // exchanges columns 0 and 1
  inverse = LUDecomp::Inverse_Matrix(P.data(), 3);
  ASSERT_NE(inverse, nullptr);
  EXPECT_EQ(Matrix(inverse, inverse + 9), (Matrix{0, 1, 0, 1, 0, 0, 0, 0, 1}));
  delete[] inverse;

  // The determinant is 4 * 6 - 7 * 2 = 10, so the inverse is (6, -7, -2, 4) / 10.
  Matrix G = {4, 7, 2, 6};  // inverse (0.6, -0.7, -0.2, 0.4)
  inverse = LUDecomp::Inverse_Matrix(G.data(), 2);
  ASSERT_NE(inverse, nullptr);
  Matrix expected = {0.6, -0.7, -0.2, 0.4};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(inverse[i], expected[i], 1e-12);
  delete[] inverse;

  Matrix S = {1, 2, 3, 0, 1e-7, 0, 1, 1, 1};  // row 1 has no entry above 1e-6 from column 1
  EXPECT_EQ(LUDecomp::Inverse_Matrix(S.data(), 3), nullptr);
}

TEST(LUDecompTest, WorksAgainAfterTrash) {
  bool triangular, ok;
  solve({1, 0, 0, 1}, {1, 2}, &triangular, &ok);
  Matrix A = {1, 0, 1, 0, 1, 0, 0, 0, 1};
  POINT3D b[] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  LUDecomp::Triangularise_Pmatrice(A.data(), b, 3);
  std::vector<double> r = {1, 1, 1, 0};
  // Exchanges rows 0 and 1 of the 2 x 2 matrix: (1, 1), (1, 0) becomes (1, 0), (1, 1).
  LUDecomp::Permut_lignes(r.data(), 2, 2, 0, 1, 0);
  EXPECT_EQ(r, (std::vector<double>{1, 0, 1, 1}));
  LUDecomp::trashRESNUM();
  // Solves a 3 x 3 system after the earlier 2 x 2 one, with trashRESNUM called in between. The
  // divisors are powers of two, so exact comparison holds.
  std::vector<double> x = solve({2, 0, 0, 0, 4, 0, 0, 0, 8}, {2, 4, 8}, &triangular, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(x, (std::vector<double>{1, 1, 1}));
}
