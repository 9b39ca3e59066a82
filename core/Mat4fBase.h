#pragma once

class MatAff4f;
class MatRot4f;
class Vector3f;
class Vector4f;

// Sixteen floats of a 4x4 matrix in the order OpenGL loads them: m[4c + r] is row r, column c,
// the translation lies in m[12..14] and A * B applies B first. The operations that any 4x4
// matrix supports; each goes through the current math-function set. Values without virtual
// operations, so arrays of matrices are arrays of floats.
class Mat4fBase {
public:
  // The identity.
  Mat4fBase();
  Mat4fBase(const Mat4fBase&) = default;
  Mat4fBase& operator=(const Mat4fBase&) = default;
  // The arguments in storage order: the first four are column 0.
  constexpr Mat4fBase(float m0, float m1, float m2, float m3, float m4, float m5, float m6,
                      float m7, float m8, float m9, float m10, float m11, float m12, float m13,
                      float m14, float m15)
      : m_m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15} {}

  const float* getValue() const { return m_m; }
  float* getValue() { return m_m; }
  void getValue(float& m0, float& m1, float& m2, float& m3, float& m4, float& m5, float& m6,
                float& m7, float& m8, float& m9, float& m10, float& m11, float& m12, float& m13,
                float& m14, float& m15) const;
  void setValue(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7,
                float m8, float m9, float m10, float m11, float m12, float m13, float m14,
                float m15);
  void getCopy(float* dst) const;

  // |m_i - other_i| <= tol for all sixteen elements.
  bool equals(const Mat4fBase& other, float tol) const;
  // Projective transform of a point; a zero weight gives the zero vector.
  void multRightVec3f(Vector3f& dst, const Vector3f& src) const;
  void multRightVec4f(Vector4f& dst, const Vector4f& src) const;

  // Factors the matrix (about centre when given) into the translation t and the 3x3 block
  // r * so^T * diag(s) * so, so's rows being the scale axes. A block with determinant below 1e-12
  // in absolute value writes t only.
  void getTransform(Vector3f& t, MatRot4f& r, Vector3f& s, MatRot4f& so,
                    const Vector3f* centre) const;
  // Writes nothing; true.
  bool orthoNormalizeMatrix(MatRot4f& out) const;
  // out's 3x3 block = the normalised columns, out's translation = this translation, scale = the
  // former column lengths. out's projective row is not written. True.
  bool normalizeMatrix(MatAff4f& out, Vector3f& scale) const;

  static const Mat4fBase m_identity;

protected:
  float m_m[16];
};
