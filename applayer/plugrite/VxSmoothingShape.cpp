/*
 * Admits one control and a bounded range to a smoothing shape and has the result follow them. A
 * range change runs inside an edition, and its undo record exchanges the old value through
 * restoreRange.
 */
#include "applayer/plugrite/VxSmoothingShape.h"

#include "applayer/corvane/VxUndoManager.h"

#include <utility>

K_DEFINE_CLASS_TYPE(VxSmoothingShape, "VxSmoothingShape", VxDynamicShape)
KClass* VxSmoothingShape::copyClone() const { return nullptr; }
KClass* VxSmoothingShape::emptyClone() const { return nullptr; }
KClass* VxSmoothingShape::classBuilder() { return nullptr; }

bool VxSmoothingShape::setControl(VxNode* control) {
  if (getNumInputs() > 0 || !addInput(control, MatAff4f::identity())) return false;
  return update();
}

bool VxSmoothingShape::setRange(int range) {
  if (range < 1 || range > kMaxRange) return false;
  if (range == m_range) return true;
  startEdition();
  parametersChanging();
  m_range = range;
  endEdition(true);
  return true;
}

std::unique_ptr<VxUndoRecord> VxSmoothingShape::createParameterRecord() {
  return std::make_unique<VxDataRecord<VxSmoothingShape, int, &VxSmoothingShape::restoreRange>>(this, m_range);
}

void VxSmoothingShape::restoreRange(int& range) {
  // The swap leaves the replaced range in the argument, so one function serves both directions:
  // shape 4 and record 2 become 2 and 4, and the next call reverses that.
  std::swap(m_range, range);
  update();
}
