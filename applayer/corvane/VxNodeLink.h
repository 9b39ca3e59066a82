#pragma once

#include "core/MatAff4f.h"
#include "applayer/corvane/VxBaseClass.h"

#include <cstdint>

class IDGenerator;
class VxNode;

// The edge from a parent node to a child: the child's local transform (column vectors: a point
// of the child maps to transform · point in the parent), its visibility and its ID. It holds one
// reference on its child. A link is attached while its parent lists it; paths are lists of links,
// so replacing the child inside the same link keeps every path to it valid.
class VxNodeLink : public VxBaseClass {
  K_DECLARE_CLASS(VxNodeLink)

  VxNodeLink() = default;
  VxNodeLink(const VxNodeLink&) = delete;
  VxNodeLink& operator=(const VxNodeLink&) = delete;

  VxNode* getParent() const { return m_parent; }
  VxNode* getChild() const { return m_child; }
  bool isAttached() const { return m_parent != nullptr; }

  const MatAff4f& getTransform() const { return m_transform; }
  // Each setter records the link for undo and tells the scene graph.
  void setTransform(const MatAff4f& transform);
  void setLocalTransform(const MatAff4f& transform, bool notify);
  void clearTransform() { setTransform(MatAff4f::identity()); }
  bool isVisible() const { return m_visible; }
  void setVisible(bool visible);
  // Transform and visibility of the other link.
  void copyParameters(const VxNodeLink& other);

  int32_t getID() const { return m_id; }
  void setID(int32_t id) { m_id = id; }
  IDGenerator* getIDGenerator() const { return m_idGenerator; }
  void setIDGenerator(IDGenerator* generator) { m_idGenerator = generator; }

  // Puts node in place of the child (recorded for undo); the link stays where it is. False for
  // a null node.
  bool replaceChild(VxNode* node);

  // Exchanges transform, visibility and child with the values given (undo's restore).
  void swapState(MatAff4f& transform, bool& visible, VxNode*& child);

protected:
  ~VxNodeLink() override;

private:
  friend class VxNode;

  void recordForUndo();
  void changed();
  void setChildNoRecord(VxNode* node);

  VxNode* m_parent = nullptr;  // not referenced: the parent holds the link
  VxNode* m_child = nullptr;   // one reference
  MatAff4f m_transform = MatAff4f::identity();
  bool m_visible = true;
  int32_t m_id = 0;
  IDGenerator* m_idGenerator = nullptr;
};
