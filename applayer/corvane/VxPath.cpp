/*
 * Keeps a chain of referenced links from a scene graph's root down to a node, and works out
 * validity and transforms from the links at each call instead of storing them. Each entry in the
 * list carries one reference taken by this path, so adding an entry refs its link and dropping it
 * unrefs the link.
 */
#include "applayer/corvane/VxPath.h"

#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxSceneGraph.h"

VxPath::VxPath(const VxPath& other) : m_links(other.m_links) {
  for (VxNodeLink* link : m_links) link->ref();
}

VxPath& VxPath::operator=(const VxPath& other) {
  if (this == &other) return *this;
  // The other path's links are referenced before this path's are released, so a link both share
  // never drops to zero in between.
  for (VxNodeLink* link : other.m_links) link->ref();
  clear();
  m_links = other.m_links;
  return *this;
}

VxPath::~VxPath() { clear(); }

void VxPath::clear() {
  std::vector<VxNodeLink*> links;
  // The list is emptied before the unrefs, so whatever they trigger finds this path already empty.
  links.swap(m_links);
  for (VxNodeLink* link : links) link->unref();
}

bool VxPath::push(int i) {
  VxNode* tail = getTailNode();
  if (m_links.empty()) {
    VxSceneGraph* graph = VxSceneGraph::getCurrentSceneGraph();
    tail = graph ? graph->getRoot() : nullptr;
  }
  VxNodeLink* link = tail ? tail->getChildLink(i) : nullptr;
  if (!link) return false;
  pushLink(link);
  return true;
}

void VxPath::pushLink(VxNodeLink* link) {
  if (!link) return;
  link->ref();
  m_links.push_back(link);
}

bool VxPath::pop() {
  if (m_links.empty()) return false;
  VxNodeLink* link = m_links.back();
  m_links.pop_back();
  link->unref();
  return true;
}

VxNodeLink* VxPath::getLink(int i) const {
  return i >= 0 && i < getLength() ? m_links[i] : nullptr;
}

VxNode* VxPath::getTailNode() const { return m_links.empty() ? nullptr : m_links.back()->getChild(); }

VxSceneGraph* VxPath::getSceneGraph() const {
  if (m_links.empty() || !m_links.front()->getParent()) return nullptr;
  VxNode* root = m_links.front()->getParent();
  VxSceneGraph* graph = root->getSceneGraph();
  // A parent that is not its graph's root gives null, which makes a path starting lower down
  // invalid.
  return graph && graph->getRoot() == root ? graph : nullptr;
}

bool VxPath::isValid() const {
  if (!getSceneGraph()) return false;
  const VxNode* above = m_links.front()->getParent();
  for (const VxNodeLink* link : m_links) {
    if (!link->isAttached() || link->getParent() != above || !link->getChild()) return false;
    above = link->getChild();
  }
  return true;
}

VxNodePath* VxPath::getObject() const {
  auto* object = new VxNodePath;
  object->setPath(*this);
  return object;
}

void VxPath::getTransform(MatAff4f& world) const {
  world = MatAff4f::identity();
  for (const VxNodeLink* link : m_links) world.multRightBy(link->getTransform());
}

void VxPath::getTransform(MatAff4f& object, MatAff4f& link) const {
  object = MatAff4f::identity();
  link = MatAff4f::identity();
  // Stops one short of the tail: for links A, B, C object is A * B and link is C; with a single
  // link object stays identity.
  for (int i = 0; i + 1 < getLength(); ++i) object.multRightBy(m_links[i]->getTransform());
  if (!m_links.empty()) link = m_links.back()->getTransform();
}
