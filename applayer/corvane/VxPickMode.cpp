/*
 * Resolves a pick mode's flags to one element kind, with the kernel's selection mode as fallback.
 */
#include "applayer/corvane/VxPickMode.h"

#include "kernel/KSelectionModeServer.h"

int VxPickMode::getPrimitive() const {
  // Highest bit first: flags 6 (edge and face) give 4, face.
  for (int bit : {KSelectionModeServer::e_objects, KSelectionModeServer::e_faces,
                  KSelectionModeServer::e_edges, KSelectionModeServer::e_points})
    if (m_flags & bit) return bit;
  const int mode = KSelectionModeServer::getSelectionMode();
  for (int bit : {KSelectionModeServer::e_points, KSelectionModeServer::e_edges,
                  KSelectionModeServer::e_faces})
    if (mode == bit) return bit;
  return KSelectionModeServer::e_objects;
}
