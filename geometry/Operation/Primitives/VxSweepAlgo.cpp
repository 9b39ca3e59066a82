/*
 * Places a base profile along a path by computing affine matrices from the path points.
 * matricesFromPath prepares tangents, normals and the point where path and profile touch, then
 * matricesFromGoodPath walks outward from there; in modes 1, 2 and 32 a frame is a step from the
 * previous one. QMDataFromPath runs this before it builds the grid. Taper and twist arrays must be
 * in place first with one value per path point, the shape computeTaperScale and computeTwist
 * produce; otherwise no frame is made.
 */
#include "geometry/Operation/Primitives/VxSweepAlgo.h"

#include "core/MatRot4f.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxPolylineGeometry.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxSequenceTangents.h"

#include <algorithm>

namespace {

const Vector3f kSweepZero(0.0f, 0.0f, 0.0f);

MatAff4f rotationBetween(const Vector3f& from, const Vector3f& to) { return MatAff4f(MatRot4f(from, to, kSweepZero)); }

Vector3f sweepApply(const MatAff4f& m, const Vector3f& p) {
  Vector3f out;
  m.multRightVec3f(out, p);
  return out;
}

}  // namespace

// Bit 32 outranks the two low bits: 37 gives 32, while 7 gives 3 and 20 gives 0.
int VxSweepAlgo::getMainMode(const Mode& mode) { return (mode & 32) ? 32 : (mode & 3); }

// Left multiplications act in the order written: origin goes to zero, scale and rotation leave it
// there, and the last step puts it at origin + offset. Origin (1, 0, 0) with offset (0, 0, 5)
// lands on (1, 0, 5).
void VxSweepAlgo::computeMatrix(MatAff4f& m, const Vector3f& origin, const Vector3f& offset, const Vector3f& fromDir,
                                const Vector3f& toDir, float scale) {
  m = MatAff4f::translate(-origin);
  m.multLeftByScale(Vector3f(scale, scale, scale));
  m.multLeftBy(rotationBetween(fromDir, toDir));
  m.multLeftByTranslate(origin + offset);
}

void VxSweepAlgo::matrixRelPushBack(QsArray<MatAff4f>& frames, const Vector3f& origin, const Vector3f& offset,
                                    const Vector3f& dir, const Vector3f& toDir, float scale, float angle) {
  if (frames.empty()) return;
  const MatAff4f last = frames.back();
  Vector3f c;
  // dir belongs to the untransformed profile; c is where the last frame has turned it, and both
  // the twist and the turn start from c.
  last.multRightVec3fAsDir(c, dir);
  MatAff4f m = MatAff4f::translate(-origin);
  if (scale != 1.0f) m.multLeftByScale(Vector3f(scale, scale, scale));
  if (angle != 0.0f) m.multLeftByRotate(c, angle);
  m.multLeftBy(rotationBetween(c, toDir));
  m.multLeftByTranslate(origin + offset);
  // Makes last act first, so the stored matrix takes the base profile straight to its new place.
  m.multRightBy(last);
  frames.push_back(m);
}

void VxSweepAlgo::matricesFromGoodPath(QsArray<MatAff4f>& frames, int count, const Vector3f* points,
                                       const Vector3f* tangents, const Vector3f* normals, const float* scales,
                                       const float* twists, int mode, const VxPolylineDataPtr&,
                                       const Vector3f& baseNormal, const Vector3f& origin) {
  const int n = count;
  if (n <= 0) return;
  const int main = getMainMode(mode);
  Vector3f current = baseNormal;
  // Without bit 4 the profile starts where it stands; with it, the first frame brings origin to
  // points[0].
  if (!(mode & 4)) {
    frames.push_back(MatAff4f::identity());
  } else if (main == 3) {
    frames.push_back(MatAff4f::translate(points[0] - origin));
  } else {
    const Vector3f d0 = n < 2 ? baseNormal : tangents[0];
    MatAff4f first;
    computeMatrix(first, origin, points[0] - origin, baseNormal, d0, main == 2 ? 1.0f : scales[0]);
    frames.push_back(first);
    current = d0;
  }
  for (int i = 1; i < n; ++i) {
    const Vector3f r = points[i] - points[i - 1];
    // A tangent that turns right back keeps the direction instead of turning the profile over.
    const Vector3f direction = isZero(tangents[i] + current) ? current : tangents[i];
    // Scales 1, 1.5, 3 give ratios 1.5 and 2, whose product is the full 3. A previous scale of 0
    // cannot be divided by, so the ratio is then 1.
    const float ratio = scales[i - 1] == 0.0f ? 1.0f : scales[i] / scales[i - 1];
    const float twistStep = twists[i] - twists[i - 1];
    const MatAff4f last = frames.back();
    switch (main) {
      case 1:
        matrixRelPushBack(frames, sweepApply(last, origin), r, baseNormal, direction, ratio, twistStep);
        break;
      case 2: {
        MatAff4f m;
        m.setIdentity();
        // Slides the profile parallel to r onto the plane through points[i] normal to direction.
        // With direction (0, 0, 1) and both r and points[i] at (0, 0, 5), the plane term is -5 and
        // points move along Z until z = 5.
        m.setProjection(direction, -direction.dot(points[i]), r);
        MatAff4f scaling;
        scaling.setScaleAround(Vector3f(ratio, ratio, ratio), points[i]);
        m.multLeftBy(scaling);
        if (twistStep != 0.0f) {
          MatAff4f twist;
          twist.setRotateAround(direction, twistStep, points[i]);
          m.multLeftBy(twist);
        }
        VxExtrudeLinearAlgo::matrixRelPushBack(frames, m);
        break;
      }
      case 3: {
        // Built from the base profile and not from the last frame, so the full scales[i] and
        // twists[i] apply instead of the steps. The profile does not turn with the tangents.
        MatAff4f m = MatAff4f::identity();
        if (scales[i] != 1.0f) m.setScaleAround(Vector3f(scales[i], scales[i], scales[i]), origin);
        if (twists[i] != 0.0f) {
          MatAff4f twist;
          twist.setRotateAround(baseNormal, twists[i], origin);
          m.multLeftBy(twist);
        }
        m.multLeftByTranslate(points[i] - origin);
        frames.push_back(m);
        break;
      }
      case 32: {
        const Vector3f o = sweepApply(last, origin);
        MatAff4f m = last;
        // Moves the pivot to zero so that scale and twist act about it; carry then brings it to o
        // + r.
        m.multLeftByTranslate(-o);
        if (ratio != 1.0f) m.multLeftByScale(Vector3f(ratio, ratio, ratio));
        if (twists) m.multLeftByRotate(tangents[i - 1], twistStep);
        Vector3f b0 = tangents[i - 1].cross(normals[i - 1]);
        Vector3f b1 = tangents[i].cross(normals[i]);
        b0.normalize();
        b1.normalize();
        MatRot4f carry;
        carry.setFromAxis2Axis(tangents[i - 1], normals[i - 1], b0, tangents[i], normals[i], b1, kSweepZero, o + r);
        m.multLeftBy(MatAff4f(carry));
        frames.push_back(m);
        break;
      }
      default:
        break;
    }
    if (main == 1 || main == 2 || main == 32) current = direction;
  }
}

void VxSweepAlgo::matricesFromPath(const VxPolylineDataPtr& path, int mode, int touchIndex, Vector3f touchPoint) {
  // Replaces the whole mode, so 48 becomes 1 and bit 16 is dropped along with bit 32.
  if ((mode & 32) && !(mode & 4)) mode = 1;
  const int n = path.size();
  const bool taperValid = m_taperScale && m_taperScale->size() == n;
  const bool twistValid = m_twist && m_twist->size() == n;
  m_frames.clear();
  m_frames.reserve(n);
  // m_frames is already cleared, so an array of the wrong size leaves no frames rather than old
  // ones.
  if (n == 0 || !taperValid || !twistValid) return;
  const Vector3f* points = path.m_begin;

  QsArray<Vector3f> tangents(n);
  computeAllTangents(tangents.begin(), points, n, path.m_closed, VxInterpolatedTypeEnum::e_straightBisector, 1.0f);
  if (!normalizeAndFillNullVectors(tangents.begin(), n)) {
    tangents[0] = Vector3f(1.0f, 0.0f, 0.0f);
    normalizeAndFillNullVectors(tangents.begin(), n);
  }
  QsArray<Vector3f> normals(n, kSweepZero);
  if (mode & 32) {
    computeAllNormals(normals.begin(), points, n, path.m_closed);
    if (!normalizeAndFillNullVectors(normals.begin(), n)) {
      tangents[0].findOrthogonalVector(normals[0]);
      normalizeAndFillNullVectors(normals.begin(), n);
    }
    // Neighbouring normals pointing opposite ways would turn the profile half round between two
    // points in mode 32.
    propagateTheSameOrientation(normals.begin(), n);
  }

  const VxPolylineDataPtr base(m_base);
  // Bit 16 searches even if an index was passed. If nothing touches, m_center becomes the pivot
  // and the path is walked in one go from its first point.
  if ((mode & 16) || touchIndex == -1) {
    int index = -1;
    Vector3f closest;
    if (pointsTouchPolyline(base, points, points + n, index, closest) && index >= 0) {
      mode |= 8;
      touchIndex = index;
      touchPoint = points[index];
    } else {
      touchIndex = -1;
      touchPoint = m_center;
    }
  }
  if (touchIndex >= n) touchIndex = -1;
  m_origin = touchPoint;

  // The flip stays in the members, so later calls start from the turned normal.
  if (m_normal.dot(tangents[touchIndex == -1 ? 0 : touchIndex]) < 0.0f) {
    m_normal = -m_normal;
    m_flipped = !m_flipped;
    if (m_allowReverse) m_baseOrder = !m_baseOrder;
  }

  const float* taper = m_taperScale->begin();
  const float* twist = m_twist->begin();
  if (touchIndex == -1) {
    matricesFromGoodPath(m_frames, n, points, tangents.begin(), normals.begin(), taper, twist, mode, base, m_normal,
                         m_origin);
    return;
  }
  const int m = touchIndex;
  // With n = 5 and m = 2 the halves are points 2 1 0 and 2 3 4. Both start at the touch point,
  // where the profile stands.
  const int secondCount = n - m;
  if (m >= 1) {
    // Points m down to 0, walked backwards with the normal reversed.
    const int count = m + 1;
    QsArray<Vector3f> p(count), t(count), nn(count);
    QsArray<float> s(count), w(count);
    for (int k = 0; k < count; ++k) {
      p[k] = points[m - k];
      // Travel is reversed on this half, which matches the negated normal passed below.
      t[k] = -tangents[m - k];
      nn[k] = normals[m - k];
      s[k] = taper[m - k];
      w[k] = twist[m - k];
    }
    QsArray<MatAff4f> back;
    matricesFromGoodPath(back, count, p.begin(), t.begin(), nn.begin(), s.begin(), w.begin(), mode, base, -m_normal,
                         m_origin);
    std::reverse(back.vbegin(), back.vend());
    // Drops the touch point's frame if the second half adds it again: in the example 0 1 remain
    // and 2 3 4 follow. When m is the last index no second half runs, so the frame is kept.
    if (secondCount > 1 && !back.empty()) back.pop_back();
    m_frames.insert(m_frames.vend(), back.vbegin(), back.vend());
  }
  if (secondCount > 1)
    matricesFromGoodPath(m_frames, secondCount, points + m, tangents.begin() + m, normals.begin() + m, taper + m,
                         twist + m, mode, base, m_normal, m_origin);
}

void VxSweepAlgo::QMDataFromPath(VxQuadMeshData& grid, const VxPolylineDataPtr& path, int mode, int touchIndex,
                                 const Vector3f& touchPoint) {
  matricesFromPath(path, mode, touchIndex, touchPoint);
  buildQMData(grid);
  closureFromPath(grid.m_closure, VxPolylineDataPtr(m_base), path);
}

// Scale changes linearly with the length travelled, not with the index. Points at 0, 1 and 4 on a
// line with endScale 3 give 1, 1.5 and 3. The closing edge of a closed path is not counted, and a
// path shorter than 0.0001 keeps 1 throughout, which avoids dividing by a vanishing total.
void VxSweepAlgo::computeTaperScale(QsArray<float>& taper, float endScale, const VxPolylineDataPtr& path) {
  const int n = path.size();
  taper.assign(n, 1.0f);
  if (n < 2) return;
  float total = 0.0f;
  for (int i = 0; i + 1 < n; ++i) total += (path.m_begin[i + 1] - path.m_begin[i]).norm();
  if (total < 0.0001f) return;
  float along = 0.0f;
  for (int i = 1; i < n; ++i) {
    along += (path.m_begin[i] - path.m_begin[i - 1]).norm();
    taper[i] = 1.0f + along * (endScale - 1.0f) / total;
  }
}

// Unlike the taper, the angle grows per point whatever the spacing: a step of 0.1 over 3 points
// gives 0, 0.1 and 0.2.
void VxSweepAlgo::computeTwist(QsArray<float>& twist, float angleStep, const VxPolylineDataPtr& path) {
  const int n = path.size();
  twist.resize(n);
  float angle = 0.0f;
  for (int i = 0; i < n; ++i) {
    twist[i] = angle;
    angle += angleStep;
  }
}
