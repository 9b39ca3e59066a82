#pragma once

#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwTree.h"

// Welds corners into the vertices of one polygonal b-rep: a corner within the tolerance of a
// vertex made earlier takes that vertex (the first one found in the order they were made), any
// other corner a new vertex. The vertices are filed in a spatial tree over the box given, grown by
// the tolerance. Over an empty or non-finite box the tree is not valid (IsValid false): every
// corner then gets a vertex of its own. Kit-internal.
class IwPolyWeld {
public:
  IwPolyWeld(IwPolyBrep& brep, const IwExtent3d& box, double tolerance)
      : m_brep(brep),
        m_tolerance(tolerance),
        m_grow(tolerance, tolerance, tolerance),
        m_tree(IwExtent3d(box.GetMin() - m_grow, box.GetMax() + m_grow), 1024) {}

  bool IsValid() const { return m_tree.IsValid(); }

  IwPolyVertex* VertexAt(const IwPoint3d& p) {
    if (m_tree.IsValid()) {
      m_near.RemoveAll();
      m_tree.GetObjectsInBox(IwExtent3d(p - m_grow, p + m_grow), m_near);
      const double t2 = m_tolerance * m_tolerance;
      for (IwObject* o : m_near) {
        IwPolyVertex* v = static_cast<IwPolyVertex*>(o);
        const IwVector3d d = v->GetPoint() - p;
        if (d.Dot(d) < t2) return v;
      }
    }
    IwPolyVertex* vertex = m_brep.AddVertex(p, m_tolerance);
    if (m_tree.IsValid()) m_tree.AddToSpatialTree(IwExtent3d(p, p), vertex, 0);
    return vertex;
  }

private:
  IwPolyBrep& m_brep;
  double m_tolerance;
  IwVector3d m_grow;
  IwTree m_tree;
  IwTA<IwObject*> m_near;
};
