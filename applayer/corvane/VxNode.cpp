/*
 * Keeps nodes joined by links as a scene graph and makes changes to it undoable. A parent holds
 * one reference on each child link, and a link holds one on its child; the way back, m_parent and
 * m_parentLinks, is not counted, and a link stands in its child's m_parentLinks only while it has
 * a parent itself. Edits record the old state first, then change it and notify. A notification
 * marks the node, tells its scene graph and goes on to the parents. Undo swaps the recorded state
 * with the live one.
 */
#include "applayer/corvane/VxNode.h"

#include "core/BoundingBox.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxUndoManager.h"

#include <algorithm>

K_DEFINE_CLASS(VxNode, "VxNode", VxBaseClass)
K_DEFINE_CLASS(VxGroupNode, "VxGroupNode", VxNode)
K_DEFINE_CLASS(VxNodeLink, "VxNodeLink", VxBaseClass)

namespace {

// A parent's child-link list as it was at the first touch in a step.
class ChildLinksRecord : public VxUndoRecord {
public:
  // The references keep removed links alive with their transform and child, so that a restore puts
  // back the very same link objects.
  explicit ChildLinksRecord(VxNode* parent) : m_parent(parent) {
    m_parent->ref();
    for (int i = 0; i < parent->getNumChildren(); ++i) {
      VxNodeLink* link = parent->getChildLink(i);
      link->ref();
      m_links.push_back(link);
    }
  }
  ~ChildLinksRecord() override {
    for (VxNodeLink* link : m_links) link->unref();
    m_parent->unref();
  }
  // The swap leaves the replaced list in m_links together with its references. A second restore
  // therefore brings the step back, and the destructor releases whichever list the record holds by
  // then.
  void restore() override { m_parent->swapChildLinks(m_links); }

private:
  VxNode* m_parent;
  std::vector<VxNodeLink*> m_links;
};

// A link's transform, visibility and child as they were at the first touch in a step.
class LinkRecord : public VxUndoRecord {
public:
  explicit LinkRecord(VxNodeLink* link)
      : m_link(link), m_transform(link->getTransform()), m_visible(link->isVisible()),
        m_child(link->getChild()) {
    m_link->ref();
    if (m_child) m_child->ref();
  }
  ~LinkRecord() override {
    if (m_child) m_child->unref();
    m_link->unref();
  }
  void restore() override { m_link->swapState(m_transform, m_visible, m_child); }

private:
  VxNodeLink* m_link;
  MatAff4f m_transform;
  bool m_visible;
  VxNode* m_child;  // one reference
};

void recordChildLinks(VxNode* parent) {
  if (VxUndoManager::wantsRecord(parent, VxUndoManager::e_childLinks))
    VxUndoManager::addRecord(std::make_unique<ChildLinksRecord>(parent));
}

}  // namespace

// ---- VxNode ----

VxNode::~VxNode() {
  for (auto& kind : m_typedData)
    for (VxTypedDataPtr& record : kind.second) record.deleteData();
  m_sceneGraph = nullptr;
  // Swapping in an empty list clears the links' m_parent before the node's references are dropped,
  // so a link that someone else keeps alive does not point at a dead parent.
  std::vector<VxNodeLink*> none;
  swapChildLinks(none);
  for (VxNodeLink* link : none) link->unref();
}

VxTypedDataPtr VxNode::getTypedData(int kind, int index) const {
  const auto it = m_typedData.find(kind);
  VxTypedDataPtr none;
  none.clear();
  if (it == m_typedData.end() || index < 0 || index >= static_cast<int>(it->second.size())) return none;
  return it->second[static_cast<size_t>(index)];
}

int VxNode::getNumTypedData(int kind) const {
  const auto it = m_typedData.find(kind);
  return it == m_typedData.end() ? 0 : static_cast<int>(it->second.size());
}

// On true the node owns the data and frees it in clearTypedData or in its destructor; on false it
// stays with the caller.
bool VxNode::addTypedData(int kind, const VxTypedDataPtr& record) {
  if (!record.getPtr() || !record.getType()) return false;
  m_typedData[kind].push_back(record);
  return true;
}

void VxNode::clearTypedData(int kind) {
  const auto it = m_typedData.find(kind);
  if (it == m_typedData.end()) return;
  for (VxTypedDataPtr& record : it->second) record.deleteData();
  m_typedData.erase(it);
}

VxNodeLink* VxNode::getParentLink(int i) const {
  return i >= 0 && i < getNumParents() ? m_parentLinks[i] : nullptr;
}

VxNode* VxNode::getParent(int i) const {
  VxNodeLink* link = getParentLink(i);
  return link ? link->getParent() : nullptr;
}

VxNodeLink* VxNode::getChildLink(int i) const {
  return i >= 0 && i < getNumChildren() ? m_childLinks[i] : nullptr;
}

VxNode* VxNode::getChild(int i) const {
  VxNodeLink* link = getChildLink(i);
  return link ? link->getChild() : nullptr;
}

int VxNode::findChildLink(const VxNodeLink* link) const {
  auto it = std::find(m_childLinks.begin(), m_childLinks.end(), link);
  return it == m_childLinks.end() ? -1 : static_cast<int>(it - m_childLinks.begin());
}

// A plain node has no extent of its own, so the box comes from its children alone. The box is
// extended, not reset, and false means that it was left untouched.
bool VxNode::getNodeBoundingBox(BoundingBox& box, bool withChildren, bool visibleOnly) const {
  if (!withChildren) return false;
  bool any = false;
  for (VxNodeLink* link : m_childLinks) {
    if (!link->getChild() || (visibleOnly && !link->isVisible())) continue;
    BoundingBox child;
    if (!link->getChild()->getNodeBoundingBox(child, true, visibleOnly)) continue;
    const Vector3f& lo = child.getMin();
    const Vector3f& hi = child.getMax();
    for (int corner = 0; corner < 8; ++corner) {
      // Bits 0, 1 and 2 of corner choose the high x, y and z: corner 5 (binary 101) is high x, low
      // y, high z. The eight corners are all transformed, since after a rotation a different one
      // may be the outermost.
      Vector3f p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(),
                 (corner & 4) ? hi.z() : lo.z());
      Vector3f q;
      link->getTransform().multRightVec3f(q, p);
      box.add(q);
    }
    any = true;
  }
  return any;
}

VxSceneGraph* VxNode::getSceneGraph() const {
  const VxNode* node = this;
  // Bounded by the number of distinct nodes: a cycle cannot be built through addChild.
  while (node) {
    if (node->m_sceneGraph) return node->m_sceneGraph;
    // Only the first parent is followed, so a node under several parents answers with what that
    // one chain leads to.
    node = node->getParent(0);
  }
  return nullptr;
}

bool VxNode::isAncestorOrSelf(const VxNode* node) const {
  if (node == this) return true;
  for (VxNodeLink* link : m_parentLinks)
    if (link->getParent() && link->getParent()->isAncestorOrSelf(node)) return true;
  return false;
}

VxNodeLink* VxNode::addChild(VxNode* child, const MatAff4f& transform) {
  // Refusing the node itself and its ancestors keeps cycles out; the upward walks and the
  // recursive bounding box would not end on one.
  if (!child || isAncestorOrSelf(child)) return nullptr;
  recordChildLinks(this);
  auto* link = new VxNodeLink;
  link->ref();
  link->m_transform = transform;
  // m_parent is still null here, so setChildNoRecord leaves the child's m_parentLinks alone and
  // the link is entered just once, below.
  link->setChildNoRecord(child);
  link->m_parent = this;
  child->m_parentLinks.push_back(link);
  m_childLinks.push_back(link);
  notifyChanged();
  return link;
}

bool VxNode::removeChildLink(VxNodeLink* link) {
  const int index = findChildLink(link);
  if (index < 0) return false;
  recordChildLinks(this);
  // swapChildLinks needs a list that owns one reference per entry, and hands the old list back the
  // same way. With links A and B and B removed, A's count goes from 1 to 2 and back to 1; B's goes
  // 1, 2, 1 and then 0, unless an undo record or another holder keeps it.
  std::vector<VxNodeLink*> links = m_childLinks;
  for (VxNodeLink* l : links) l->ref();
  links.erase(links.begin() + index);
  link->unref();  // the copy's reference of the removed link
  swapChildLinks(links);
  for (VxNodeLink* l : links) l->unref();
  notifyChanged();
  return true;
}

void VxNode::swapChildLinks(std::vector<VxNodeLink*>& links) {
  m_childLinks.swap(links);
  for (VxNodeLink* gone : links) {
    if (std::find(m_childLinks.begin(), m_childLinks.end(), gone) != m_childLinks.end()) continue;
    gone->m_parent = nullptr;
    if (VxNode* child = gone->m_child) {
      auto& parents = child->m_parentLinks;
      parents.erase(std::remove(parents.begin(), parents.end(), gone), parents.end());
    }
  }
  for (VxNodeLink* link : m_childLinks) {
    if (link->m_parent == this) continue;
    link->m_parent = this;
    if (link->m_child) link->m_child->m_parentLinks.push_back(link);
  }
  notifyChanged();
}

void VxNode::onEditionEnd() { notifyChanged(); }

void VxNode::notifyChanged() {
  m_dirty = true;
  if (VxSceneGraph* graph = getSceneGraph()) graph->nodeChanged(this);
  // A copy: a parent's answer may change the links.
  std::vector<VxNode*> parents;
  for (VxNodeLink* link : m_parentLinks)
    if (link->getParent()) parents.push_back(link->getParent());
  for (VxNode* parent : parents) parent->childChanged(this);
}

// ---- VxNodeLink ----

VxNodeLink::~VxNodeLink() {
  if (m_child) {
    auto& parents = m_child->m_parentLinks;
    parents.erase(std::remove(parents.begin(), parents.end(), this), parents.end());
    m_child->unref();
  }
}

void VxNodeLink::recordForUndo() {
  if (VxUndoManager::wantsRecord(this, VxUndoManager::e_link))
    VxUndoManager::addRecord(std::make_unique<LinkRecord>(this));
}

void VxNodeLink::changed() {
  if (m_parent) m_parent->notifyChanged();
}

void VxNodeLink::setTransform(const MatAff4f& transform) { setLocalTransform(transform, true); }

void VxNodeLink::setLocalTransform(const MatAff4f& transform, bool notify) {
  recordForUndo();
  m_transform = transform;
  // Without notify neither the scene graph nor the parents hear of the new transform, so the
  // caller has to see to that.
  if (notify) changed();
}

void VxNodeLink::setVisible(bool visible) {
  if (visible == m_visible) return;
  recordForUndo();
  m_visible = visible;
  changed();
}

void VxNodeLink::copyParameters(const VxNodeLink& other) {
  recordForUndo();
  m_transform = other.m_transform;
  m_visible = other.m_visible;
  changed();
}

bool VxNodeLink::replaceChild(VxNode* node) {
  if (!node) return false;
  if (node == m_child) return true;
  if (m_parent && m_parent->isAncestorOrSelf(node)) return false;
  recordForUndo();
  setChildNoRecord(node);
  changed();
  return true;
}

void VxNodeLink::setChildNoRecord(VxNode* node) {
  if (node == m_child) return;
  // The new child is referenced before the old one is released, because that release may free the
  // last holder of the new one.
  if (node) node->ref();
  if (m_child) {
    auto& parents = m_child->m_parentLinks;
    parents.erase(std::remove(parents.begin(), parents.end(), this), parents.end());
    m_child->unref();
  }
  m_child = node;
  if (m_child && m_parent) m_child->m_parentLinks.push_back(this);
}

void VxNodeLink::swapState(MatAff4f& transform, bool& visible, VxNode*& child) {
  std::swap(m_transform, transform);
  std::swap(m_visible, visible);
  VxNode* previous = m_child;
  if (previous) previous->ref();  // survives setChildNoRecord's release
  // When both children are the same node this returns at once, and the reference taken above
  // balances the one released below.
  setChildNoRecord(child);
  if (child) child->unref();  // the caller's reference now held by the link
  child = previous;           // the caller takes the reference taken above
  changed();
}
