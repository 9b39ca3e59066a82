#pragma once

#include "core/Vector3f.h"

#include <cstdint>

class VxNodePath;
class VxShape;

// The modelling symmetry of one shape: whether it is on, and its plane (a point of it and its
// unit normal, in the shape's own space).
class VxSymmetryCacheData {
public:
  bool isSymmetryEnabled() const { return m_enabled; }
  // Every change of the flag or the plane is noted (VxSymmetryServer::getGeneration), so that
  // the views show it.
  void setSymmetryEnabled(bool on);
  const Vector3f& getSymmetryPlaneCenter() const { return m_center; }
  const Vector3f& getSymmetryPlaneAxis() const { return m_axis; }
  // The axis is kept normalised; a zero or non-finite axis leaves the plane as it was (false).
  bool setSymmetryPlane(const Vector3f& center, const Vector3f& axis);

  // 0, 1 or 2 for a plane perpendicular to the x, y or z axis (the axis along it, either way),
  // -1 for any other plane.
  static int computePlaneType(const Vector3f& axis);

private:
  bool m_enabled = false;
  Vector3f m_center{0.0f, 0.0f, 0.0f};
  Vector3f m_axis{1.0f, 0.0f, 0.0f};
};

// The symmetry services of the scene: each shape's symmetry (kept by the shape, made on first
// use) and the process-wide context flags that tools set while they run.
class VxSymmetryServer {
public:
  VxSymmetryServer() = delete;

  // The shape's symmetry; with create 0 null when the shape has none yet, otherwise made (off,
  // plane x = 0) when missing. Null for a null shape.
  static VxSymmetryCacheData* getSymmetryCacheData(VxShape* shape, int create);
  // The same for the shape at the end of the path; null when the path ends on no shape.
  static VxSymmetryCacheData* getSymmetryCacheData(const VxNodePath* path, int create);
  static bool isSymmetryEnabled(VxShape* shape);
  static bool hasSymmetryPlane(VxShape* shape);

  // Whether tools work with the symmetry of points and of faces; both false until set. A change
  // is noted like a change of a shape's symmetry (the plane's look follows the flags).
  static void setUseSymmetryContext(bool points, bool faces);
  static void getUseSymmetryContext(bool& points, bool& faces);

  // Grows at each change of a shape's symmetry or of the context flags: the scene graphs rebuild
  // their render objects when it moved.
  static uint32_t getGeneration() { return s_generation; }
  static void noteChanged() { ++s_generation; }

private:
  static bool s_usePoints;
  static bool s_useFaces;
  static uint32_t s_generation;
};
