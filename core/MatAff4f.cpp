/*
 * Builds, combines and decomposes affine transforms held in the inherited sixteen floats, mostly
 * through the current math-function set. The compound setters first overwrite the matrix with one
 * simple factor, then multiply others onto it, so their call order fixes the result. In-place
 * operations pass a copy of the old value as source, and the decompositions read the scale from
 * the column lengths.
 */
#include "core/MatAff4f.h"

#include <cmath>

#include "core/CurrentMath.h"
#include "core/MatRot4f.h"
#include "core/Vector2s.h"
#include "core/Vector3f.h"

using CurrentMath::emf;

MatAff4f MatAff4f::identity() { return MatAff4f(); }

MatAff4f MatAff4f::translate(const Vector3f& v) {
  MatAff4f m;
  m.setTranslate(v);
  return m;
}

MatAff4f MatAff4f::scale(const Vector3f& v) {
  MatAff4f m;
  m.setScale(v);
  return m;
}

void MatAff4f::setTranslate(const Vector3f& v) { emf()->setTranslate(m_m, v.getValue()); }

void MatAff4f::setScale(const Vector3f& v) { emf()->setScale(m_m, v.getValue()); }

void MatAff4f::setRotate(float e0, float e1, float e2) {
  const float e[3] = {e0, e1, e2};
  emf()->eulerToMatrix(m_m, e);
}

void MatAff4f::setScale(const Vector3f& dir, float f) {
  // The result is fromX * S(f, 1, 1) * toX: turn dir onto the x axis, scale there, turn back. With
  // dir (0, 1, 0) and f = 3, the point (5, 2, 0) keeps its x and gets y = 6.
  const MatRot4f toX(dir, Vector3f(1, 0, 0), Vector3f::m_zero);
  MatRot4f fromX(toX);
  fromX.inverse();
  setScale(Vector3f(f, 1, 1));
  multRightBy(toX);
  multLeftBy(fromX);
}

void MatAff4f::setScaleAround(const Vector3f& s, const Vector3f& ctr) {
  // Each later factor goes on the left and so acts after the earlier ones. Scaling by 2 about x =
  // 1 takes x = 3 to 2, then 4, then 5, while the centre stays put.
  setTranslate(-ctr);
  multLeftByScale(s);
  multLeftByTranslate(ctr);
}

void MatAff4f::setRotateAround(const Vector3f& axis, float angle, const Vector3f& ctr) {
  setTranslate(-ctr);
  multLeftByRotate(axis, angle);
  multLeftByTranslate(ctr);
}

void MatAff4f::multLeftByScale(const Vector3f& v) { emf()->multLeftByScale(m_m, v.getValue()); }

void MatAff4f::multLeftByTranslate(const Vector3f& v) {
  emf()->multLeftByTranslate(m_m, v.getValue());
}

void MatAff4f::multLeftBy(const MatAff4fBase& a) {
  // The product is written over m_m, so the old value must be read from a copy. Only this matrix
  // is copied; a has to be a different object.
  const MatAff4f copy(*this);
  emf()->multAffineMatrices(m_m, a.getValue(), copy.m_m);
}

void MatAff4f::multRightBy(const MatAff4fBase& a) {
  const MatAff4f copy(*this);
  emf()->multAffineMatrices(m_m, copy.m_m, a.getValue());
}

MatAff4f& MatAff4f::operator*=(const MatAff4fBase& a) {
  multRightBy(a);
  return *this;
}

void MatAff4f::setMultOf(const MatAff4fBase& a, const MatAff4fBase& b) {
  emf()->multAffineMatrices(m_m, a.getValue(), b.getValue());
}

void MatAff4f::setProjection(const Vector3f& n, float d, const Vector3f& dir) {
  emf()->setProjection(m_m, n.getValue(), d, dir.getValue());
}

void MatAff4f::multLeftByRotate(const Vector3f& axis, float angle) {
  const MatAff4f copy(*this);
  emf()->multLeftByRotate(m_m, copy.m_m, axis.getValue(), angle);
}

void MatAff4f::multRightByRotate(const Vector3f& axis, float angle) {
  const MatAff4f copy(*this);
  emf()->multRightByRotate(m_m, copy.m_m, axis.getValue(), angle);
}

MatAff4f& MatAff4f::operator*=(float f) {
  multLeftByScale(Vector3f(f, f, f));
  return *this;
}

const MatAff4f& MatAff4f::inverse(bool& ok) {
  const MatAff4f copy(*this);
  ok = emf()->inverseAffine(m_m, copy.m_m);
  return *this;
}

void MatAff4f::getInverse(MatAff4f& out, bool& ok) const {
  ok = emf()->inverseAffine(out.m_m, m_m);
}

const MatAff4f& MatAff4f::transpose3() {
  const MatAff4f copy(*this);
  emf()->transposeAffine(m_m, copy.m_m);
  return *this;
}

void MatAff4f::setNormalized2Viewport(const Vector2s& size) {
  const float w = size.x() * 0.5f, h = size.y() * 0.5f;
  // For 640 x 480, w = 320 and h = 240: x = -1 gives -320 + 320 = 0 and x = 1 gives 640.
  setValue(w, 0, 0, 0, 0, h, 0, 0, 0, 0, 0.5f, 0, w, h, 0.5f, 1);
}

void MatAff4f::setBase(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& o) {
  setValue(a.x(), a.y(), a.z(), 0, b.x(), b.y(), b.z(), 0, c.x(), c.y(), c.z(), 0, o.x(), o.y(),
           o.z(), 1);
}

void MatAff4f::getTMSDecomp(Vector3f& t, MatAff4f& m, Vector3f& s) const {
  t.setValue(m_m[12], m_m[13], m_m[14]);
  for (int j = 0; j < 3; ++j) {
    const float len = Vector3f(m_m + 4 * j).norm();
    // A negative diagonal element moves the sign into s: column (-2, 0, 0) gives s = -2 and the
    // unit column (1, 0, 0). Columns must have nonzero length, as they are divided by s below.
    s[j] = m_m[5 * j] < 0.0f ? -len : len;
  }
  float* o = m.getValue();
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) o[4 * j + i] = m_m[4 * j + i] / s[j];
  o[3] = o[7] = 0.0f;
  o[11] = o[12] = o[13] = o[14] = 0.0f;
  o[15] = 1.0f;
}

bool MatAff4f::getRSDecomp(MatRot4f& r, Vector3f& s) const {
  Vector3f c[3] = {Vector3f(m_m), Vector3f(m_m + 4), Vector3f(m_m + 8)};
  const Vector3f t(m_m + 12);
  Vector3f lengths;
  for (int j = 0; j < 3; ++j) {
    lengths[j] = c[j].norm();
    // A zero column stays zero, which avoids a division by zero and passes the orthogonality test
    // with scale 0.
    if (lengths[j] != 0.0f)
      for (int i = 0; i < 3; ++i) c[j][i] /= lengths[j];
  }
  // The nonzero columns have unit length here, so the dot products are cosines and the tolerance
  // does not depend on the scale.
  if (std::fabs(c[0].dot(c[1])) > tol || std::fabs(c[0].dot(c[2])) > tol ||
      std::fabs(c[1].dot(c[2])) > tol)
    return false;
  s = lengths;
  r.setFromXYZ2Axis(c[0], c[1], c[2], t);
  return true;
}

bool MatAff4f::getTRSDecomp(Vector3f& t, MatRot4f& r, Vector3f& s) const {
  if (!getRSDecomp(r, s)) return false;
  float* m = r.getValue();
  t.setValue(m[12], m[13], m[14]);
  // getRSDecomp left the translation in r; it is cleared once t holds it, or T(t) * r would apply
  // it twice.
  m[12] = m[13] = m[14] = 0.0f;
  return true;
}
