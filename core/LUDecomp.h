#pragma once

// A 3-D point with float components, the right-hand side of the point solves.
struct POINT3D {
  float x, y, z;
};

// Each component of p divided by d (computed in double, stored as float).
POINT3D Div3D(const POINT3D* p, double d);

// Solves small dense linear systems in double precision by Gaussian elimination (forward
// triangularisation, then back substitution), for right-hand sides of numbers or of 3-D points,
// and inverts square matrices by Gauss-Jordan elimination on columns. Matrices are n x n,
// row-major. The work arrays are static, grow on demand and are kept between calls until
// trashRESNUM(), so the solves are not re-entrant.
class LUDecomp {
public:
  // Reduces A x = b in place to an upper-triangular system with the same solution; false when a
  // diagonal entry of the result is below 1e-5 (singular).
  static bool Triangularise_matrice(double* A, double* b, int n);
  // Back substitution on an upper-triangular system. The result belongs to the library and is
  // overwritten by the next solve; ok is false when a pivot is missing (partial solution).
  static double* Resoud_matrice(const double* U, const double* b, int n, bool* ok);
  static void Triangularise_Pmatrice(double* A, POINT3D* b, int n);
  // Back substitution for points: a new calloc'ed array of n points that the caller frees with
  // free(), also when ok is false.
  static POINT3D* Resoud_Pmatrice(const double* U, const POINT3D* b, int n, bool* ok);
  // A new n x n inverse (released with delete[]), or null when a pivot is missing. A is
  // destroyed: it ends reduced to its diagonal.
  static double* Inverse_Matrix(double* A, int n);
  // Exchanges the elements firstCol ... cols - 1 of rows r1 and r2 of a matrix with rows cols
  // long. rows is not used.
  static void Permut_lignes(double* M, int rows, int cols, int r1, int r2, int firstCol);
  static void Permut_POINT3D(POINT3D* v, int i, int j);
  // Frees the work arrays; the next solve allocates them again.
  static void trashRESNUM();

private:
  static double* m_ligne;        // scratch row of Permut_lignes
  static int m_lignem;
  static double* m_newMat;       // two n x n work matrices of Triangularise_matrice
  static double* m_newFloat;     // and its two right-hand sides
  static int m_triangn;
  static double* m_newPmat;      // the same for Triangularise_Pmatrice
  static POINT3D* m_newPoint3D;
  static int m_ptriangn;
  static double* m_coeff;        // the solution of Resoud_matrice
  static int m_resoudn;
};
