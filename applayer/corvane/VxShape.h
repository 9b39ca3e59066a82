#pragma once

#include "applayer/corvane/VxNode.h"

class VxFaceDomainManager;
class VxFSSubdivCache;
class VxFaceSetData;
class VxGeom;
class VxGeomModif;
class VxSymmetryCacheData;

// A node that holds one geometry (one reference). Changes of the geometry mark the shape dirty
// and reach the scene graph through the shape's change notification.
class VxShape : public VxNode {
  K_DECLARE_CLASS(VxShape)

  VxShape() = default;

  VxGeom* getGeometry() const { return m_geom; }
  // Takes the geometry (one reference) and releases the previous one.
  void setGeometry(VxGeom* geom);
  // Resets the shape's derived state after its geometry was set.
  virtual void initShape() {}
  // Exchanges the face-set record of a face-set geometry; false for another kind.
  bool swapGeomData(VxFaceSetData& data, VxGeomModif& modif);

  virtual bool isBrepControl() const { return false; }
  virtual bool isDynamic() const { return false; }

  bool getNodeBoundingBox(BoundingBox& box, bool withChildren, bool visibleOnly) const override;

  // The material domains of the shape's faces (made on first use).
  VxFaceDomainManager* getFaceDomainManager();
  // The shape's modelling symmetry; made (off) on first use when create is true, else null
  // until then.
  VxSymmetryCacheData* getSymmetryCacheData(bool create);
  // The spatial blocks of the shape's faces for partial redraws (made on first use; its blocks
  // follow every change of the geometry).
  VxFSSubdivCache* getSubdivCache();

  // Called by the geometry after each change.
  virtual void geometryChanged();

protected:
  ~VxShape() override;

private:
  VxGeom* m_geom = nullptr;
  VxFaceDomainManager* m_domains = nullptr;  // owned
  VxSymmetryCacheData* m_symmetry = nullptr;  // owned
  VxFSSubdivCache* m_subdivCache = nullptr;  // owned
};
