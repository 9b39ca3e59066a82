#pragma once

#include "core/MatAff4fBase.h"

class MatRot4f;
class Vector2s;

// Affine transforms: translation, scale, rotation, frames and their decompositions.
class MatAff4f : public MatAff4fBase {
public:
  MatAff4f() = default;
  MatAff4f(const MatAff4fBase& m) : MatAff4fBase(m) {}
  MatAff4f(const MatAff4f&) = default;
  MatAff4f& operator=(const MatAff4f&) = default;

  static MatAff4f identity();
  static MatAff4f translate(const Vector3f& v);
  static MatAff4f scale(const Vector3f& v);

  void setTranslate(const Vector3f& v);
  void setScale(const Vector3f& v);
  // Rz(e2) * Ry(e1) * Rx(e0), no translation.
  void setRotate(float e0, float e1, float e2);
  // Scale by f along the direction dir.
  void setScale(const Vector3f& dir, float f);
  // T(ctr) * S(s) * T(-ctr).
  void setScaleAround(const Vector3f& s, const Vector3f& ctr);
  // T(ctr) * R(axis, angle) * T(-ctr).
  void setRotateAround(const Vector3f& axis, float angle, const Vector3f& ctr);

  void multLeftByScale(const Vector3f& v);
  void multLeftByTranslate(const Vector3f& v);
  // this = a * this.
  void multLeftBy(const MatAff4fBase& a);
  // this = this * a.
  void multRightBy(const MatAff4fBase& a);
  MatAff4f& operator*=(const MatAff4fBase& a);
  // this = a * b; neither may be this matrix.
  void setMultOf(const MatAff4fBase& a, const MatAff4fBase& b);
  // Parallel projection along dir onto the plane n . x + d = 0; unchanged when dir is parallel
  // to the plane.
  void setProjection(const Vector3f& n, float d, const Vector3f& dir);
  // The axis is normalised; one shorter than 0.0001 gives no rotation.
  void multLeftByRotate(const Vector3f& axis, float angle);
  void multRightByRotate(const Vector3f& axis, float angle);
  // Scales the whole transform, translation included: S(f, f, f) * this.
  MatAff4f& operator*=(float f);

  // On failure ok is false and the matrix is unchanged.
  const MatAff4f& inverse(bool& ok);
  void getInverse(MatAff4f& out, bool& ok) const;
  // The 3x3 block transposed, the rest unchanged.
  const MatAff4f& transpose3();

  // Maps the normalised cube [-1, 1]^3 onto [0, w] x [0, h] x [0, 1].
  void setNormalized2Viewport(const Vector2s& size);
  // Columns a, b, c and translation o.
  void setBase(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& o);

  // t = translation; m = the columns divided by their signed lengths s (signed by the diagonal).
  void getTMSDecomp(Vector3f& t, MatAff4f& m, Vector3f& s) const;
  // this = r * S(s) with r a rotation carrying the translation; false (outputs unchanged) when the
  // columns are not orthogonal.
  bool getRSDecomp(MatRot4f& r, Vector3f& s) const;
  // this = T(t) * r * S(s); false (outputs unchanged) as getRSDecomp.
  bool getTRSDecomp(Vector3f& t, MatRot4f& r, Vector3f& s) const;
};
