#pragma once

#include "core/MatAff4f.h"
#include "geometry/Data/Geometry/VxTypedDataPtr.h"
#include "applayer/corvane/VxBaseClass.h"

#include <map>
#include <string>
#include <vector>

class BoundingBox;
class VxNodeLink;
class VxSceneGraph;

// A node of the scene graph. It owns one reference on each of its child links; a link holds
// one reference on its child, so a node lives while some link (attached, or kept by a path or an
// undo record) leads to it. Builders give nodes with count 0.
//
// Closing a node's outermost change bracket with notification marks it dirty and tells the
// scene graph it belongs to (through its first parents up to the root).
class VxNode : public VxBaseClass {
  K_DECLARE_CLASS(VxNode)

  VxNode() = default;
  VxNode(const VxNode&) = delete;
  VxNode& operator=(const VxNode&) = delete;

  const std::string& getName() const { return m_name; }
  void setName(const std::string& name) { m_name = name; }

  // Parents through the attached links that lead here; null out of range.
  int getNumParents() const { return static_cast<int>(m_parentLinks.size()); }
  VxNodeLink* getParentLink(int i) const;
  VxNode* getParent(int i) const;
  // Children in order; null out of range.
  int getNumChildren() const { return static_cast<int>(m_childLinks.size()); }
  VxNodeLink* getChildLink(int i) const;
  VxNode* getChild(int i) const;
  int findChildLink(const VxNodeLink* link) const;

  bool isTopoLocked() const { return m_topoLocked; }
  void setTopoLocked(bool locked) { m_topoLocked = locked; }
  void enableSnap(bool onPoints, bool onEdges) {
    m_snapPoints = onPoints;
    m_snapEdges = onEdges;
  }
  bool isSnapOnPoints() const { return m_snapPoints; }
  bool isSnapOnEdges() const { return m_snapEdges; }

  bool hasBuildErrors() const { return m_buildErrors; }
  void setBuildErrors(bool errors) { m_buildErrors = errors; }
  void setBuildErrorsDisplayState(bool shown) { m_showErrors = shown; }
  void setBuildWarningsDisplayState(bool shown) { m_showWarnings = shown; }

  // Adds the node's own box (in its space) and, with children, each visible child's box
  // carried through its link; false when nothing was added.
  virtual bool getNodeBoundingBox(BoundingBox& box, bool withChildren, bool visibleOnly) const;

  // Data records the node keeps by kind, for the drawers and the tools (paths of edges, for
  // one): record index of a kind, or a null record (null pointer and type) out of range.
  virtual VxTypedDataPtr getTypedData(int kind, int index) const;
  int getNumTypedData(int kind) const;
  // Takes the record (deleted through its type with the node or by clearTypedData); false, the
  // record not taken, for a null pointer or type.
  bool addTypedData(int kind, const VxTypedDataPtr& record);
  void clearTypedData(int kind);

  bool isDirty() const { return m_dirty; }
  void clearDirty() { m_dirty = false; }

  // The scene graph whose root this node is or lies under (first parents), or null.
  VxSceneGraph* getSceneGraph() const;

  // ---- Child editing; the scene graph records these for undo before calling them ----
  // A new link from this node to child with the given transform (the link is returned; the node
  // holds it). Null for a null child or a child that is this node or one of its ancestors.
  VxNodeLink* addChild(VxNode* child, const MatAff4f& transform);
  // Detaches the link (it stays alive while a path or record holds it); false if not a child.
  bool removeChildLink(VxNodeLink* link);
  // Exchanges the child-link list with links (each entry holding one reference), attaching the
  // links that come in and detaching those that go out.
  void swapChildLinks(std::vector<VxNodeLink*>& links);

protected:
  ~VxNode() override;
  void onEditionEnd() override;
  // Geometry changed below: the node is dirty, its scene graph is told, then its parents.
  void notifyChanged();
  // A child told of a change; dynamic shapes compute again.
  virtual void childChanged(VxNode*) {}

private:
  friend class VxNodeLink;
  friend class VxSceneGraph;

  bool isAncestorOrSelf(const VxNode* node) const;

  std::string m_name;
  std::map<int, std::vector<VxTypedDataPtr>> m_typedData;  // owned records
  std::vector<VxNodeLink*> m_childLinks;   // one reference each
  std::vector<VxNodeLink*> m_parentLinks;  // attached links leading here, not referenced
  VxSceneGraph* m_sceneGraph = nullptr;    // set on a scene graph's root only
  bool m_topoLocked = false;
  bool m_snapPoints = true;
  bool m_snapEdges = true;
  bool m_buildErrors = false;
  bool m_showErrors = true;
  bool m_showWarnings = true;
  bool m_dirty = false;
};

// A node that only groups its children; the root of every scene graph is one.
class VxGroupNode : public VxNode {
  K_DECLARE_CLASS(VxGroupNode)

  VxGroupNode() = default;

protected:
  ~VxGroupNode() override = default;
};
