#pragma once

#include "core/MatAff4fBase.h"

class Quaternion;

// Rigid motions: a rotation (orthonormal 3x3 block) followed by a translation, built from axes
// and angles, directions, frames, Euler angles (Rz(e2) * Ry(e1) * Rx(e0)) or quaternions.
class MatRot4f : public MatAff4fBase {
public:
  MatRot4f() = default;
  MatRot4f(const MatRot4f&) = default;
  MatRot4f& operator=(const MatRot4f&) = default;
  MatRot4f(const Vector3f& axis, float angle, const Vector3f& t);
  MatRot4f(float e0, float e1, float e2, const Vector3f& t);
  MatRot4f(const Vector3f& from, const Vector3f& to, const Vector3f& t);

  // Rotation about the (normalised) axis, then the translation elements set to t; an axis
  // shorter than 0.0001 gives no rotation.
  void setValue(const Vector3f& axis, float angle, const Vector3f& t);
  void setValue(float e0, float e1, float e2, const Vector3f& t);
  void setValue(const Quaternion& q, const Vector3f& t);
  // The rotation taking the direction from onto to: none for equal directions, a half turn about
  // a perpendicular axis for opposite ones.
  void setValue(const Vector3f& from, const Vector3f& to, const Vector3f& t);

  // The rotation about the point ctr: T(ctr) * R * T(-ctr).
  void setRotateAround(const Vector3f& axis, float angle, const Vector3f& ctr);
  void setRotateAround(float e0, float e1, float e2, const Vector3f& ctr);
  void setRotateAround(const Vector3f& from, const Vector3f& to, const Vector3f& ctr);
  // T(toPt) * R(fromDir -> toDir) * T(-fromPt): maps fromPt onto toPt.
  void setFromTo(const Vector3f& fromDir, const Vector3f& toDir, const Vector3f& fromPt,
                 const Vector3f& toPt);
  // Maps the X, Y, Z frame at the origin onto the frame (a, b, c) at o.
  void setFromXYZ2Axis(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& o);
  // The inverse of setFromXYZ2Axis for an orthonormal frame.
  void setFromAxis2XYZ(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& o);
  // Maps the frame (a1, b1, c1) at o1 onto the frame (a2, b2, c2) at o2.
  void setFromAxis2Axis(const Vector3f& a1, const Vector3f& b1, const Vector3f& c1,
                        const Vector3f& a2, const Vector3f& b2, const Vector3f& c2,
                        const Vector3f& o1, const Vector3f& o2);
  // Copies m when its rotational part is orthonormal (within 0.0001); else false, unchanged.
  bool setFromMatrix4f(const Mat4fBase& m);

  void getEuler(float* e) const;
  void getEuler(float& e0, float& e1, float& e2) const;

  // Rotation transposed, translation -R^T t.
  const MatRot4f& inverse();
  const MatRot4f& transpose3();
  // ok is always true; out's projective row keeps its values.
  void getInverse(MatRot4f& out, bool& ok) const;
  void getTranspose3(MatRot4f& out) const;

  // this = a * this.
  void multLeftBy(const MatRot4f& a);
  // this = this * a.
  void multRightBy(const MatRot4f& a);
  MatRot4f& operator*=(const MatRot4f& a);
  void multLeftByTranslate(const Vector3f& v);
  void multRightByTranslate(const Vector3f& v);
};

MatRot4f operator*(const MatRot4f& a, const MatRot4f& b);
