#include "applayer/corvane/VxBrepShape.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModif.h"
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNurbsExt.h"
#include "applayer/corvane/VxUndoManager.h"

#include <memory>

K_DEFINE_CLASS(VxBrepShape, "VxBrepShape", VxShape)

namespace {

// The b-rep as it was before the step's first exchange. The face set it was shown with has its
// own record (the tessellation's exchange), so a restore only exchanges the b-rep back.
using BrepRecord = VxDataRecord<VxBrepShape, VxIwBrepData, &VxBrepShape::restoreBrep>;

}  // namespace

VxBrepShape::VxBrepShape() : m_ext(new VxNurbsExt) {
  m_ext->ref();
  m_ext->setBuiltByNurbs(VxNurbsExt::e_brep);
}

VxBrepShape::~VxBrepShape() { m_ext->unref(); }

void VxBrepShape::swapBrep(VxIwBrepData& brep) {
  if (VxUndoManager::wantsRecord(this, VxUndoManager::e_shapeData))
    VxUndoManager::addRecord(std::make_unique<BrepRecord>(this, m_brep));
  m_brep.swapData(brep);
  updateGeometry();
}

void VxBrepShape::restoreBrep(VxIwBrepData& brep) {
  m_brep.swapData(brep);
  notifyChanged();
}

void VxBrepShape::setTessDriver(const VxTessDriver& driver) {
  m_ext->setTessDriver(driver);
  updateGeometry();
}

bool VxBrepShape::updateGeometry() {
  VxFaceSetData faces;
  QsArray<int> faceStarts;
  VxNurbsSurfaceAlgo::TessResultCurves curves;
  VxNurbsSurfaceAlgo algo;
  if (!algo.setBrepData(&m_brep)) return false;
  // A driver without count laws asks for the fixed step counts: the PHIGS-style tessellator
  // honours them; otherwise the kit's own.
  const VxTessDriver& driver = m_ext->getTessDriver();
  algo.m_tessMethod = driver.m_useCountLaws ? 0 : 1;
  algo.tesselateFromIwBrep(faces, faceStarts, curves, nullptr, nullptr, nullptr, driver, nullptr);
  if (faces.getNumFaces() == 0) return false;
  if (auto* geom = VxFaceSetGeom::cast(getGeometry())) {
    VxGeomModif modif;
    modif.setUndefinedModif();
    geom->swapData(faces, modif);
  } else {
    auto* fresh = new VxFaceSetGeom;
    fresh->restoreData(faces);
    setGeometry(fresh);
  }
  return true;
}
