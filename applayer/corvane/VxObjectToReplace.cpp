/*
 * Holds a reference on a path's tail node while that node is replaced, then tells whether the path
 * now ends in another node; init, beforeReplaceNode and afterReplaceNode run in that order.
 */
#include "applayer/corvane/VxObjectToReplace.h"

#include "applayer/corvane/VxNode.h"

VxObjectToReplace::~VxObjectToReplace() { release(); }

void VxObjectToReplace::release() {
  if (m_replaced) m_replaced->unref();
  m_replaced = nullptr;
}

bool VxObjectToReplace::init(const VxPath& path) {
  release();
  m_path.clear();
  if (!path.isValid()) return false;
  m_path = path;
  return true;
}

bool VxObjectToReplace::beforeReplaceNode(VxNode* node) {
  if (!node || !m_path.isValid() || m_path.getTailNode() != node) return false;
  // Referenced before release, which could otherwise drop the last reference when the same node is
  // already held.
  node->ref();
  release();
  m_replaced = node;
  return true;
}

bool VxObjectToReplace::afterReplaceNode() {
  const bool replaced = m_replaced && m_path.isValid() && m_path.getTailNode() != m_replaced;
  release();
  return replaced;
}

VxNodePath* VxObjectToReplace::getObject() const { return m_path.isValid() ? m_path.getObject() : nullptr; }
