/*
 * Fills the primitive's points and optional normals and marks it valid.
 */
#include "geometry/Data/Geometry/VxDisplayPointPrimitive.h"

void VxDisplayPointPrimitive::buildArrays(const QsArray<Vector3f>& points,
                                          const QsArray<Vector3f>* normals) {
  // Arrays are compared by address: passing the primitive's own array back skips the copy and
  // leaves its count unchanged.
  if (&points != &m_points) {
    m_points = points;
    m_numPoints = m_points.size();
  }
  if (normals == &m_normals) {
    m_hasNormals = true;
  } else if (normals) {
    m_normals = *normals;
    m_numNormals = m_normals.size();
    m_hasNormals = true;
  } else {
    m_normals.clear();
    m_numNormals = 0;
    m_hasNormals = false;
  }
  m_valid = true;
  m_pointsValid = true;
}
