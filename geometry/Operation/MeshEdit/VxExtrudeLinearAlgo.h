#pragma once

#include "core/MatAff4f.h"
#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxPolylineData.h"

class VxPolylineDataPtr;
class VxQuadMeshClosure;
class VxQuadMeshData;

// A base polyline and a list of affine frames become a quad mesh: one row per frame, each row
// the base transformed by its frame. Rows take the base reversed unless the base order flag is
// set; reversing the normal to face a path toggles that flag and the flipped flag. The engine
// under extrusions, prisms and sweeps.
class VxExtrudeLinearAlgo {
public:
  VxExtrudeLinearAlgo();
  // Virtual: the NURBS sweep hands its frame maker back through a base-class pointer.
  virtual ~VxExtrudeLinearAlgo() = default;
  VxExtrudeLinearAlgo(const VxExtrudeLinearAlgo&) = default;
  VxExtrudeLinearAlgo& operator=(const VxExtrudeLinearAlgo&) = default;

  // Copies the base; its normal (valid when longer than 0.0001 before normalising) and its
  // centre (the given one, or the middle of its bounding box). Clears the flipped flag.
  void setBase(const VxPolylineDataPtr& base, const Vector3f* centre);
  void allowReverseBase(bool allow) { m_allowReverse = allow; }
  // The rows do not follow the base order.
  bool QMRowsReversed() const { return !m_baseOrder; }
  void matrixPushBack(const MatAff4f& frame) { m_frames.push_back(frame); }
  static void matrixPushBack(QsArray<MatAff4f>& frames, const MatAff4f& frame) { frames.push_back(frame); }
  // Appends m, or m times the last frame (m relative to it) when there is one.
  static void matrixRelPushBack(QsArray<MatAff4f>& frames, const MatAff4f& m);
  // frames x base points; no frame gives an empty 0 x 0 mesh (closure kept). Always true.
  static bool buildQMData(VxQuadMeshData& mesh, const VxPolylineDataPtr& base, const QsArray<MatAff4f>& frames,
                          bool reverse);
  bool buildQMData(VxQuadMeshData& mesh) const;
  // Columns closed with the path, rows with the base.
  static void closureFromPath(VxQuadMeshClosure& closure, const VxPolylineDataPtr& base,
                              const VxPolylineDataPtr& path);
  // Reverses the base and negates the normal when the normal points away from direction.
  static void orientateBase(VxPolylineData& base, Vector3f& normal, const Vector3f& direction);
  // (top, bottom) are passed on in this order as the (down, up) flags of the ruled surface.
  static void fillTopBottom(VxQuadMeshData& mesh, bool top, bool bottom);
  // A base without a valid normal (a straight one) gets the direction from the path's first
  // point to its farthest point, made perpendicular to the base's first real segment.
  void updateNormalIfNull(const VxPolylineDataPtr& path);

  const VxPolylineData& getBase() const { return m_base; }
  const QsArray<MatAff4f>& getFrames() const { return m_frames; }
  QsArray<MatAff4f>& getFrames() { return m_frames; }
  const Vector3f& getNormal() const { return m_normal; }
  const Vector3f& getCenter() const { return m_center; }
  bool isNormalValid() const { return m_normalValid; }
  bool isFlipped() const { return m_flipped; }

protected:
  VxPolylineData m_base;
  QsArray<MatAff4f> m_frames;
  Vector3f m_normal{0, 0, 0};
  Vector3f m_center{0, 0, 0};
  bool m_normalValid = false;
  bool m_centerGiven = false;
  bool m_flipped = false;
  bool m_baseOrder = false;
  bool m_allowReverse = true;
};
