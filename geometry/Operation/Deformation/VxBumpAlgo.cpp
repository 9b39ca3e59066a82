#include "geometry/Operation/Deformation/VxBumpAlgo.h"

#include "core/QsBoolArray.h"

void VxBumpAlgo::bump() {
  if (!m_points || !m_normals || !m_coefficients || m_count <= 0) return;
  // Only the bits below the count decide whether anything is selected.
  const bool all = !m_selection || m_selection->findFirst(true) < 0 || m_selection->findFirst(true) >= m_count;
  for (int i = 0; i < m_count; ++i) {
    if (!all && !m_selection->get(i)) continue;
    m_points[i] += m_normals[i] * (m_low + (m_high - m_low) * m_coefficients[i]);
  }
}
