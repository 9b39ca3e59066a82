// The consistency check of a b-rep's links.

#include "platform/kit/IwBrep.h"

#include <unordered_set>

// Checks the links from both sides without changing them. The listed faces, edges and vertices go
// into sets first; then vertices, edges and, from each face down, its uses, loops and edge uses
// are tested, and the first broken link ends the check with IW_FAILURE.
IwStatus IwBrep::ValidatePointers() const {
  const std::unordered_set<const IwFace*> faces(m_faces.begin(), m_faces.end());
  const std::unordered_set<const IwEdge*> edges(m_edges.begin(), m_edges.end());
  const std::unordered_set<const IwVertex*> vertices(m_vertices.begin(), m_vertices.end());
  // A set drops repeats, so a list of three with one pointer twice gives a set of two and fails
  // here.
  if (faces.size() != m_faces.GetSize() || edges.size() != m_edges.GetSize() ||
      vertices.size() != m_vertices.GetSize())
    return IW_FAILURE;
  for (const IwVertex* vertex : m_vertices)
    if (!vertex || vertex->m_brep != this) return IW_FAILURE;
  for (const IwEdge* edge : m_edges) {
    // End vertices are looked up by address, so one already removed from the list is caught
    // without being read.
    if (!edge || edge->m_brep != this || !vertices.count(edge->m_start) || !vertices.count(edge->m_end))
      return IW_FAILURE;
    for (const IwEdgeuse* use : edge->m_uses)
      if (!use || use->m_edge != edge) return IW_FAILURE;
  }
  for (const IwFace* face : m_faces) {
    if (!face || face->m_brep != this) return IW_FAILURE;
    const IwFaceuse* a = face->m_uses[0];
    const IwFaceuse* b = face->m_uses[1];
    if (!a || !b || a->m_face != face || b->m_face != face || a->m_mate != b || b->m_mate != a) return IW_FAILURE;
    for (const IwLoop* loop : face->m_loops)
      if (!loop || loop->m_face != face) return IW_FAILURE;
    for (const IwFaceuse* faceuse : {a, b})
      for (const IwLoopuse* loopuse : faceuse->m_loopuses) {
        if (!loopuse || loopuse->m_faceuse != faceuse || !loopuse->m_mate || loopuse->m_mate->m_mate != loopuse ||
            loopuse->m_mate->m_faceuse != faceuse->m_mate || !loopuse->m_loop || loopuse->m_loop->m_face != face)
          return IW_FAILURE;
        for (const IwEdgeuse* use : loopuse->m_uses) {
          // Membership comes first because the lines below read through m_edge.
          if (!use || use->m_loopuse != loopuse || !edges.count(use->m_edge)) return IW_FAILURE;
          if (!use->m_mate || use->m_mate->m_mate != use || use->m_mate->m_edge != use->m_edge) return IW_FAILURE;
          if (use->m_radial && use->m_radial->m_edge != use->m_edge) return IW_FAILURE;
          // The edge loop above proved that listed uses name their edge; this proves the converse.
          bool listed = false;
          for (const IwEdgeuse* known : use->m_edge->m_uses) listed = listed || known == use;
          if (!listed) return IW_FAILURE;
        }
      }
  }
  return IW_SUCCESS;
}
