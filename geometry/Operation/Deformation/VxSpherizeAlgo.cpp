/*
 * Pulls points towards a sphere in place, measuring each distance before normalising the direction
 * discards it.
 */
#include "geometry/Operation/Deformation/VxSpherizeAlgo.h"

#include "geometry/Data/Geometry/VxPolyhedricData.h"

void VxSpherizeAlgo::spherise() {
  if (!m_points) return;
  for (Vector3f& p : m_points->m_points) {
    Vector3f direction = p - m_centre;
    const float d = direction.norm();
    // Distance 4, radius 2 and alpha 0.5 give 3.
    const float e = d + (m_radius - d) * m_alpha;
    direction.normalize();
    p = m_centre + direction * e;
  }
}
