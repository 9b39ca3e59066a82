#pragma once

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "applayer/corvane/VxShape.h"

class VxNurbsExt;
class VxTessDriver;

// A NURBS b-rep node: it owns its b-rep, its NURBS extension holds the tessellation driver, and
// its face-set geometry holds the b-rep tessellated with that driver (what the views draw and
// pick). Each exchange of the b-rep, and each new driver, tessellates it again. Both are recorded
// for undo: the b-rep as it was at the step's first exchange, the face set like any other.
class VxBrepShape : public VxShape {
  K_DECLARE_CLASS(VxBrepShape)

  VxBrepShape();

  VxIwBrepData& getBrepData() { return m_brep; }
  const VxIwBrepData& getBrepData() const { return m_brep; }
  VxNurbsExt* getNurbsExt() const { return m_ext; }
  // Exchanges the b-rep with brep (recorded for undo) and tessellates the new one.
  void swapBrep(VxIwBrepData& brep);
  // Undo's exchange: the b-rep only (the face set has its own record).
  void restoreBrep(VxIwBrepData& brep);
  // Hands the extension a new driver and tessellates again.
  void setTessDriver(const VxTessDriver& driver);
  // Tessellates the b-rep into the face-set geometry (made on first use); false, geometry as it
  // was, when the tessellation gives no face.
  bool updateGeometry();

  bool isBrepControl() const override { return true; }

protected:
  ~VxBrepShape() override;

private:
  VxIwBrepData m_brep;
  VxNurbsExt* m_ext;  // one reference
};
