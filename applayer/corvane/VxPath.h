#pragma once

#include "core/MatAff4f.h"

#include <vector>

class VxNode;
class VxNodeLink;
class VxNodePath;
class VxSceneGraph;

// A path from a scene graph's root down to one node, as the list of links crossed (one
// reference each). Links, not child indices: a node replaced inside its link, or children added
// or removed beside it, leave the path valid. A path is valid while each of its links is still
// attached under the previous one, starting under a scene graph's root.
class VxPath {
public:
  VxPath() = default;
  VxPath(const VxPath& other);
  VxPath& operator=(const VxPath& other);
  ~VxPath();

  bool operator==(const VxPath& other) const { return m_links == other.m_links; }
  bool operator!=(const VxPath& other) const { return !(*this == other); }

  // Appends the tail node's child link i (the current scene graph's root's when empty); false,
  // nothing changed, out of range.
  bool push(int i);
  void pushLink(VxNodeLink* link);
  // Drops the last level; false when empty.
  bool pop();
  void clear();

  int getLength() const { return static_cast<int>(m_links.size()); }
  bool isEmpty() const { return m_links.empty(); }
  VxNodeLink* getLink(int i) const;
  VxNodeLink* getTailLink() const { return m_links.empty() ? nullptr : m_links.back(); }
  VxNode* getTailNode() const;
  // The scene graph whose root the first link leaves, or null.
  VxSceneGraph* getSceneGraph() const;
  bool isValid() const;

  // A new selectable object for this path (count 0).
  VxNodePath* getObject() const;

  // World transform: the product of the link transforms from the root down.
  void getTransform(MatAff4f& world) const;
  // The parent levels' product (object matrix) and the last link's transform.
  void getTransform(MatAff4f& object, MatAff4f& link) const;

private:
  std::vector<VxNodeLink*> m_links;
};
