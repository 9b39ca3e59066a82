/*
 * Builds lines whose direction passes through setDir, which skips the division when the length is
 * near zero.
 */
#include "core/QsLine.h"

QsLine::QsLine() : origin(0.0f, 0.0f, 0.0f), direction(0.0f, 0.0f, 1.0f) {}

QsLine::QsLine(const Vector3f& p, const Vector3f& q, bool isDirection)
    : origin(p), direction(0.0f, 0.0f, 0.0f) {
  setDir(isDirection ? q : q - p);
}

void QsLine::setDir(const Vector3f& v) {
  const float n = v.norm();
  if (isZero(n)) return;
  direction = v / n;
}
