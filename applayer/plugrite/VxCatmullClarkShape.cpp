#include "applayer/plugrite/VxCatmullClarkShape.h"

#include "applayer/corvane/VxFSSubdivCache.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/plugrite/VxFaceDomainManager.h"

// The bridge to the companion tells this shape by its type name: it stays "CatmullClarkShape".
K_DEFINE_CLASS_TYPE(VxCatmullClarkShape, "CatmullClarkShape", VxSmoothingShape)
// The refinement reads the control through a view of the shape's own copy: no copies of shapes.
KClass* VxCatmullClarkShape::copyClone() const { return nullptr; }
KClass* VxCatmullClarkShape::emptyClone() const { return new VxCatmullClarkShape; }
KClass* VxCatmullClarkShape::classBuilder() { return new VxCatmullClarkShape; }

VxCatmullClarkShape::VxCatmullClarkShape() { getSubdivCache()->setSubdivided(true); }

bool VxCatmullClarkShape::compute() {
  VxShape* control = VxShape::cast(getControl());
  const auto* faces = VxFaceSetGeom::cast(control ? control->getGeometry() : nullptr);
  if (!faces || faces->getNumFaces() <= 0) return false;
  m_control.copyData(faces->getFaceSetData());
  if (m_control.m_allQuads) m_control.generateFacesLoopsForQuadSet();
  m_controlView.init(m_control);
  m_algo.reset();
  m_algo.setControl(m_controlView);
  m_algo.setRange(getRange());
  if (!m_algo.buildSmoothing()) return false;

  VxFaceSetData result;
  result.copyData(m_algo.getSmoothingResult(getRange()));
  if (result.m_allQuads) result.generateFacesLoopsForQuadSet();
  swapResultFaces(result);
  const QsArray<int>& controlFaces = m_algo.getFaceCtrlIndex(getRange());
  getFaceDomainManager()->assignFrom(*control->getFaceDomainManager(), &controlFaces);
  return true;
}
