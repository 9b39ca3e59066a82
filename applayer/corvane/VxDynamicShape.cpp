#include "applayer/corvane/VxDynamicShape.h"

#include "geometry/Data/Geometry/VxGeomModif.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxUndoManager.h"

#include <algorithm>

K_DEFINE_CLASS_TYPE(VxDynamicShape, "VxDynamicShape", VxShape)
KClass* VxDynamicShape::copyClone() const { return nullptr; }
KClass* VxDynamicShape::emptyClone() const { return nullptr; }
KClass* VxDynamicShape::classBuilder() { return nullptr; }

VxNodeLink* VxDynamicShape::addInput(VxNode* input, const MatAff4f& transform) {
  VxNodeLink* link = addChild(input, transform);
  if (link) link->setVisible(false);
  return link;
}

void VxDynamicShape::swapResultFaces(VxFaceSetData& data) {
  auto* geom = VxFaceSetGeom::cast(getGeometry());
  if (!geom) {
    geom = new VxFaceSetGeom;
    setGeometry(geom);
  }
  VxGeomModif modif;
  modif.setUndefinedModif();
  geom->swapData(data, modif);
}

void VxDynamicShape::parametersChanging() {
  if (!VxUndoManager::wantsRecord(this, VxUndoManager::e_shapeData)) return;
  if (std::unique_ptr<VxUndoRecord> record = createParameterRecord()) VxUndoManager::addRecord(std::move(record));
}

bool VxDynamicShape::update() {
  if (m_computing) return false;
  m_computing = true;
  m_inputsChanged = false;
  // Inside the bracket the geometry's changes do not notify one by one; the scene hears once.
  startEdition();
  const bool done = compute();
  ++m_computes;
  endEdition(false);
  m_computing = false;
  if (done) notifyChanged();
  return done;
}

int VxDynamicShape::getDynamicDepth(const VxNode* node) {
  const auto* shape = VxShape::cast(node);
  if (!shape || !shape->isDynamic()) return 0;
  int below = 0;
  for (int i = 0; i < node->getNumChildren(); ++i) below = std::max(below, getDynamicDepth(node->getChild(i)));
  return below + 1;
}

void VxDynamicShape::onEditionEnd() {
  if (m_computing) return;
  if (m_computedAtClose) {
    m_computedAtClose = false;
    return;
  }
  update();
}

void VxDynamicShape::onEditionClosed() {
  // An input changed while the bracket was open: compute at the close even when it does not
  // notify, the result must follow its inputs (and only once when it does).
  m_computedAtClose = false;
  if (m_computing || !m_inputsChanged) return;
  update();
  m_computedAtClose = true;
}

void VxDynamicShape::childChanged(VxNode*) {
  if (m_computing) return;
  if (isInEdition()) {
    m_inputsChanged = true;
    return;
  }
  update();
}

std::unique_ptr<VxUndoRecord> VxDynamicShape::createParameterRecord() { return nullptr; }
