#pragma once

#include "core/MatAff4f.h"
#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector3f.h"
#include "applayer/corvane/VxBaseClass.h"
#include "applayer/corvane/VxPath.h"

class BoundingBox;
class VxGeom;
class VxMaterial;
class VxNode;
class VxNodeLink;

// The sub-object marks of one selected object: one bit per point, edge (numbered as the
// geometry's edge cache) and face.
class VxSelectionContext {
public:
  QsBoolArray& getSelectedPoints(bool = false) { return m_points; }
  QsBoolArray& getSelectedEdges(bool = false) { return m_edges; }
  QsBoolArray& getSelectedFaces(bool = false) { return m_faces; }
  const QsBoolArray& getSelectedPoints(bool = false) const { return m_points; }
  const QsBoolArray& getSelectedEdges(bool = false) const { return m_edges; }
  const QsBoolArray& getSelectedFaces(bool = false) const { return m_faces; }
  bool hasSelectedPoints() const;
  bool hasSelectedEdges() const;
  bool hasSelectedFaces(bool = true) const;
  bool isEmpty() const { return !hasSelectedPoints() && !hasSelectedEdges() && !hasSelectedFaces(); }
  void clear();

private:
  QsBoolArray m_points;
  QsBoolArray m_edges;
  QsBoolArray m_faces;
};

// A selectable object: a path to a node with its selection context. Reference counted; the
// selection's items hold one reference each.
class VxNodePath : public VxBaseClass {
  K_DECLARE_CLASS(VxNodePath)

  // Geometry kinds of getGeomType.
  enum GeomType : int32_t { e_noGeom = 0, e_curve = 2, e_faces = 4 };

  VxNodePath() = default;
  // A deep copy: path and selection context.
  VxNodePath(const VxNodePath& other)
      : KClass(), MultiRefObject(), VxBaseClass(other), m_path(other.m_path), m_context(other.m_context) {}
  VxNodePath& operator=(const VxNodePath&) = delete;

  void setPath(const VxPath& path) { m_path = path; }
  void getPath(VxPath& out) const { out = m_path; }
  const VxPath& getPath() const { return m_path; }
  bool isValid() const { return m_path.isValid(); }
  // The tail is a plain group node.
  bool isGroup() const;
  VxNode* getNode() const { return m_path.getTailNode(); }
  VxNodeLink* getLink() const { return m_path.getTailLink(); }
  void getTransform(MatAff4f& world) const { m_path.getTransform(world); }

  // The tail shape's geometry, or null.
  VxGeom* getGeom() const;
  // The object's material: that of the tail shape's first material domain (the default surface
  // material for a shape without domains of its own); null when the tail is not a shape.
  VxMaterial* getMaterial() const;
  // The tail is a shape that shows a child of its own (a dynamic shape's result).
  bool isDynamic() const;
  // A new object (count 0) for the tail's child link i; null when there is no such child.
  VxNodePath* getChildObject(int i) const;
  int getGeomType() const;
  // The geometry's points in its own space; false without points.
  bool getPoints(QsArray<Vector3f>& points) const;
  // Local box of the geometry, and the same box carried into the world; false without one.
  bool getLocalBBox(BoundingBox& box) const;
  bool getBBox(BoundingBox& box) const;

  VxSelectionContext& getSelectionContext() { return m_context; }
  const VxSelectionContext& getSelectionContext() const { return m_context; }

protected:
  ~VxNodePath() override = default;

private:
  VxPath m_path;
  VxSelectionContext m_context;
};
