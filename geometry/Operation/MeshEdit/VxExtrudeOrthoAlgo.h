#pragma once

#include "geometry/Operation/MeshEdit/VxExtrudeLinearAlgo.h"

// Frames from a path that acts as a profile: the base keeps its orientation, follows the path
// and scales with the path's distance from the base's axis (the line through the centre along
// the normal), about the touch point (the base point nearest to the path).
class VxExtrudeOrthoAlgo : public VxExtrudeLinearAlgo {
public:
  VxExtrudeOrthoAlgo() = default;

  // Scales by scale about the centre, then moves by height along the normal.
  void matrixPushBack(float height, float scale);
  using VxExtrudeLinearAlgo::matrixPushBack;
  // One frame per path point; a path of fewer than two points gives none.
  void matricesFromPath(const VxPolylineDataPtr& path);
  // matricesFromPath, the mesh, and its closure from the base and the path; false when no frame
  // came out (the mesh is then 0 x 0).
  bool QMDataFromPath(VxQuadMeshData& mesh, const VxPolylineDataPtr& path);

  // With fixed set and an index other than -1 the touch is not searched again.
  void setTouch(int index, bool fixed) {
    m_touchIndex = index;
    m_fixedTouch = fixed;
  }
  int getTouchIndex() const { return m_touchIndex; }
  const Vector3f& getTouchPoint() const { return m_touchPoint; }

private:
  int m_touchIndex = -1;
  bool m_fixedTouch = false;
  Vector3f m_touchPoint{0, 0, 0};
};
