/*
 * Edits the object at the end of a path through its tail link, leaving the path's own list of
 * links unchanged.
 */
#include "applayer/corvane/VxObject.h"

#include "applayer/corvane/VxNodeLink.h"

bool VxObject::replaceByNode(VxNode* node) {
  if (!node || !m_path.isValid()) return false;
  return m_path.getTailLink()->replaceChild(node);
}

bool VxObject::setGlobalMatrix(const MatAff4f& m) {
  if (!m_path.isValid()) return false;
  MatAff4f above;
  MatAff4f link;
  m_path.getTransform(above, link);
  bool ok = false;
  MatAff4f inverse;
  above.getInverse(inverse, ok);
  if (!ok) return false;
  // World is above * link, so the new link is the inverse of above times m.
  inverse.multRightBy(m);
  m_path.getTailLink()->setTransform(inverse);
  return true;
}
