#pragma once

#include "core/MatAff4f.h"
#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Operation/MeshEdit/VxExtrudeLinearAlgo.h"

class VxPolylineDataPtr;
class VxQuadMeshData;

// Sweeps the base polyline (the profile) along a path polyline: one affine frame per path point,
// which the linear extrusion turns into a quad grid, one row per frame. Along the path the
// profile can be scaled (taper law, one scale per path point) and turned about the path (twist
// law, one angle in radians per path point). The laws are borrowed and must outlive the calls.
//
// Mode word: bits 0-1 the main mode (0 orthogonal extrusion, which the NURBS sweep handles
// itself; 1 relative frames; 2 mitred frames; 3 translated frames); bit 2 (4) places the base at
// the start of the path; bit 3 (8) is set when the base touches the path; bit 4 (16) looks for
// the path point the base touches; bit 5 (32) carries the frames by tangents and normals, only
// together with bit 2 (without it the mode becomes 1).
//
// A missing or wrongly sized law, or an empty path, gives no frame and so an empty grid.
class VxSweepAlgo : public VxExtrudeLinearAlgo {
public:
  using Mode = int;

  VxSweepAlgo() = default;

  void setTaperScale(const QsArray<float>* taper) { m_taperScale = taper; }
  void setTwist(const QsArray<float>* twist) { m_twist = twist; }
  const Vector3f& getOrigin() const { return m_origin; }

  // 32 when bit 5 is set, else mode & 3.
  static int getMainMode(const Mode& mode);
  // p -> R(fromDir -> toDir)(scale (p - origin)) + origin + offset.
  static void computeMatrix(MatAff4f& m, const Vector3f& origin, const Vector3f& offset, const Vector3f& fromDir,
                            const Vector3f& toDir, float scale);
  // Appends T(offset) T(origin) R(c -> toDir) Rot(c, angle) S(scale) T(-origin) L, with L the
  // last frame and c = L(dir) as a direction; nothing without a last frame.
  static void matrixRelPushBack(QsArray<MatAff4f>& frames, const Vector3f& origin, const Vector3f& offset,
                                const Vector3f& dir, const Vector3f& toDir, float scale, float angle);
  // Appends the count frames of one path run.
  static void matricesFromGoodPath(QsArray<MatAff4f>& frames, int count, const Vector3f* points,
                                   const Vector3f* tangents, const Vector3f* normals, const float* scales,
                                   const float* twists, int mode, const VxPolylineDataPtr& base,
                                   const Vector3f& baseNormal, const Vector3f& origin);
  // Replaces the frame list by one frame per path point. A touch index of -1 (or bit 4) looks
  // for the path point the base touches; the path is then swept both ways from it. May reverse
  // the base normal and toggle the flipped and base-order flags.
  void matricesFromPath(const VxPolylineDataPtr& path, int mode, int touchIndex, Vector3f touchPoint);
  // The frames, the grid from the base and the frames, and its closure (columns with the path,
  // rows with the base).
  void QMDataFromPath(VxQuadMeshData& grid, const VxPolylineDataPtr& path, int mode, int touchIndex,
                      const Vector3f& touchPoint);

  // One scale per path point growing linearly with the length along the path from 1 to
  // endScale; all 1 for a path shorter than 0.0001.
  static void computeTaperScale(QsArray<float>& taper, float endScale, const VxPolylineDataPtr& path);
  // One angle per path point: 0, step, 2 step, ...
  static void computeTwist(QsArray<float>& twist, float angleStep, const VxPolylineDataPtr& path);

private:
  const QsArray<float>* m_taperScale = nullptr;
  const QsArray<float>* m_twist = nullptr;
  // The point that follows the path: where the base touches it, or the base centre.
  Vector3f m_origin{0.0f, 0.0f, 0.0f};
};
