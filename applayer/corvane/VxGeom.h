#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "applayer/corvane/VxBaseClass.h"
#include "applayer/corvane/VxUndoManager.h"

#include <memory>

class BoundingBox;
class VxShape;

// The geometry holder of a shape. Its record is exchanged whole (each kind's swapData) or edited
// in place between prepareForModif and validateModif; either way the first change of a step is
// recorded for undo and the derived caches are dropped.
class VxGeom : public VxBaseClass {
  K_DECLARE_CLASS(VxGeom)

  // Kinds of getGeomType, as the selectable objects answer them.
  enum GeomType : int32_t { e_none = 0, e_curve = 2, e_faces = 4 };

  VxGeom() = default;
  VxGeom(const VxGeom&) = delete;
  VxGeom& operator=(const VxGeom&) = delete;

  virtual int getGeomType() const { return e_none; }
  VxShape* getShape() const { return m_shape; }
  void setShape(VxShape* shape) { m_shape = shape; }

  // Opens an edit in place: the record is copied for undo (at its first change in the step).
  void prepareForModif(int type);
  // Closes it: caches dropped, the shape told.
  void validateModif();

  virtual bool getLocalBBox(BoundingBox&) const { return false; }

protected:
  ~VxGeom() override = default;
  // A record that puts back the present data; null when the kind keeps no history.
  virtual std::unique_ptr<VxUndoRecord> createUndoRecord() { return nullptr; }
  virtual void clearCaches() {}
  void recordForUndo();
  // Caches dropped and the shape told.
  void dataChanged();

private:
  VxShape* m_shape = nullptr;  // the owner, not referenced
  int32_t m_modifType = 0;
};

// A geometry made of points.
class VxGeomWithPoints : public VxGeom {
  K_DECLARE_CLASS(VxGeomWithPoints)

  virtual int getNumPoints(bool = true) const { return 0; }
  virtual const Vector3f* getPointsPtr() const { return nullptr; }
  // The points in the geometry's space; false without any.
  bool getPoints(QsArray<Vector3f>& points, bool = true) const;
  bool getLocalBBox(BoundingBox& box) const override;

protected:
  ~VxGeomWithPoints() override = default;
};

// A geometry with faces.
class VxGeomWithFaces : public VxGeomWithPoints {
  K_DECLARE_CLASS(VxGeomWithFaces)

protected:
  ~VxGeomWithFaces() override = default;
};
