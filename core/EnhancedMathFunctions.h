#pragma once

#include <cstdint>

// The replaceable set of numeric kernels behind every matrix, quaternion and cross-product
// operation. Kernels work on plain float arrays: sixteen floats for a 4x4 matrix in the order
// OpenGL loads it (m[4c + r] is row r, column c; translation in m[12..14]; A*B applies B first),
// three for a vector, four for a quaternion (w, x, y, z). Each kernel reads floats, computes in
// double and rounds what it stores to float. Unless an operation says so, a result array must not
// overlap an input array.
//
// One set is current at a time. A caller may install an object of a derived class (created with
// new; the library then owns it) through setDefault(); composite operations call their building
// blocks through the virtual table, so an override changes them too.
class EnhancedMathFunctions {
public:
  EnhancedMathFunctions();

  // The current set; creates the default set on first use. Never null.
  static EnhancedMathFunctions* getCurrent();
  // Installs this object as the current set and destroys the one it replaces. Installing the set
  // that is already current changes nothing.
  void setDefault() const;

  float det2(float a, float b, float c, float d) const;
  // a . (b x c): the determinant of the 3x3 matrix with rows a, b, c (minors rounded to float).
  double det3(const float* a, const float* b, const float* c) const;
  float dot3(const float* a, const float* b) const;
  // Polar factorisation of m's 3x3 block A = u * r^T * diag(s) * r; false for a (nearly) singular
  // block, leaving r, s and u untouched (proj and t are written).
  bool factor(float* r, float* s, float* u, float* t, float* proj, const float* m) const;

  virtual float* getMat4fCopy(const float* m);
  virtual void copyMat4fTo(float* const r, const float* m);
  virtual void copyVec3fTo(float* const r, const float* v);
  virtual void cross(float* const r, const float* a, const float* b);
  virtual void setIdentity(float* const r);
  virtual void setZero(float* const r);
  virtual void addMatrices(float* const r, const float* a, const float* b);
  virtual void subMatrices(float* const r, const float* a, const float* b);
  virtual void multMatrices(float* const r, const float* a, const float* b);
  virtual void multMatrixVec3f(float* const r, const float* m, const float* v);
  virtual void multMatrixVec4f(float* const r, const float* m, const float* v);
  virtual void multMatrixScalar(float* const r, const float* m, float k);
  virtual bool inverseMatrix(float* const r, const float* m);
  virtual void neg(float* const r, const float* m);
  virtual void transpose(float* const r, const float* m);
  virtual void abs(float* const r, const float* m);
  virtual float det4(const float* m);
  virtual void setScale(float* const r, const float* v);
  virtual void setTranslate(float* const r, const float* v);
  virtual void setRotate(float* const r, const float* euler);
  virtual void setRotate(float* const r, const float* axis, float angle);
  virtual void setProjection(float* const r, const float* n, float d, const float* dir);
  virtual float det3(const float* m);
  virtual void multAffineMatrices(float* const r, const float* a, const float* b);
  virtual void multAffineMatrixVec3f(float* const r, const float* m, const float* v);
  virtual void multAffineMatrixVec3fAsDir(float* const r, const float* m, const float* v);
  virtual void multAffineColRow(float* const r, const float* c, const float* w);
  virtual void transposeAffine(float* const r, const float* m);
  virtual void multLeftByRotate(float* const r, const float* m, const float* axis, float angle);
  virtual void multRightByRotate(float* const r, const float* m, const float* axis, float angle);
  virtual void multLeftByRotateX(float* const m, float a);
  virtual void multRightByRotateX(float* const m, float a);
  virtual void multLeftByRotateY(float* const m, float a);
  virtual void multRightByRotateY(float* const m, float a);
  virtual void multLeftByRotateZ(float* const m, float a);
  virtual void multRightByRotateZ(float* const m, float a);
  virtual void multLeftByTranslate(float* const m, const float* v);
  virtual void multRightByTranslate(float* const m, const float* v);
  virtual void multLeftByScale(float* const m, const float* v);
  virtual void multRightByScale(float* const m, const float* v);
  virtual bool inverse3(float* const r, const float* m);
  virtual bool inverseAffine(float* const r, const float* m);
  virtual bool inverseScale(float* const m);
  virtual bool inverseScale(float* const r, const float* m);
  virtual bool inverseTranslate(float* const m);
  virtual bool inverseTranslate(float* const r, const float* m);
  virtual bool inverseRotate(float* const r, const float* m);
  virtual bool inverseRotateAndTr(float* const r, const float* m);
  virtual void addQuaternions(float* const r, const float* a, const float* b);
  virtual void subQuaternions(float* const r, const float* a, const float* b);
  // r may be a or b.
  virtual void multQuaternions(float* const r, const float* a, const float* b);
  // r = a * conj(b); r may be a or b.
  virtual void divQuaternionsU(float* const r, const float* a, const float* b);
  virtual void conjugateQuaternion(float* const r, const float* q);
  virtual void inverseQuaternion(float* const r, const float* q);
  virtual void inverseQuaternionU(float* const r, const float* q);
  virtual void applyQuatOn(float* const r, const float* q, const float* v);
  virtual void dotQuaternions(float* r, const float* a, const float* b);
  // Not normalised: for unit inputs the result has length sin(omega), except for (nearly) equal
  // inputs, which give their linear interpolation.
  virtual void quaternionSLERP(float* const r, const float* a, const float* b, float t);
  virtual void quaternionLERP(float* const r, const float* a, const float* b, float t);
  virtual void axisToQuaternion(float* const r, const float* axis, float angle);
  virtual void axisToQuaternionU(float* const r, const float* axis, float angle);
  virtual void quaternionToAxis(float* const axis, float* angle, const float* q);
  virtual void quaternionToMatrix(float* const r, const float* q);
  virtual int RotMatrixToQuaternion(float* const r, const float* m);
  virtual void eulerToQuaternion(float* const r, const float* euler);
  virtual void quaternionToEuler(float* const euler, const float* q);
  virtual void eulerToMatrix(float* const r, const float* euler);
  virtual int matrixToEuler(float* const euler, const float* m);
  virtual void axisToMatrix(float* const r, const float* axis, float angle);
  virtual int matrixToAxis(float* const axis, float* angle, const float* m);
  virtual float invSqrt(float x, int n);
  virtual float invSqrt(float x);
  virtual float msqrt(float x, int n);
  virtual float msqrt(float x);
  virtual void jacobi3(float* evalues, float (*evectors)[3], int& count, const float* m);

  // The plain functions behind the default multMatrices, multMatrixVec3f and inverseMatrix: the
  // fastest form the processor runs, or with portable the baseline one. Every form gives the same
  // bits.
  struct MatrixKernels {
    void (*multMatrices)(float* r, const float* a, const float* b);
    void (*multMatrixVec3f)(float* r, const float* m, const float* v);
    bool (*inverseMatrix)(float* r, const float* m);
  };
  static const MatrixKernels& matrixKernels(bool portable = false);

protected:
  virtual void ref();
  virtual void unref();
  virtual ~EnhancedMathFunctions() = default;

private:
  static EnhancedMathFunctions* initDefaultMathFunctions();
  static uint8_t* initInvSqrtTable();

  static EnhancedMathFunctions* m_current;
  static uint8_t* m_invSqrtTable;
};

double absDouble(double x);
void swapPDouble(double*& a, double*& b);
