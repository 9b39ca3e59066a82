#pragma once

#include "kernel/KEvent.h"
#include "kernel/KEventListener.h"
#include "kernel/KEventSource.h"
#include "kernel/KListenerArray.h"
#include "kernel/KString.h"

#include <cstdint>

class KTreeModel;

// A change of a tree node; the source is the node, the event id says what changed and the
// child index which child it concerns (-1 when none).
class KTreeModelEvent : public KEvent {
public:
  enum : int32_t {
    e_childAdded = 1,
    e_removeChild = 2,
    e_removeNode = 3,
    e_selectionChanged = 4,
    e_highlightChanged = 5,
    e_nameChanged = 6,
    e_stateChanged = 7,
    e_expandChanged = 8
  };

  KTreeModelEvent() = default;
  KTreeModelEvent(KTreeModel* node, int id, int childIndex);
  KTreeModelEvent(const KTreeModelEvent&) = default;
  KTreeModelEvent& operator=(const KTreeModelEvent&) = default;
  ~KTreeModelEvent() override = default;

  // Null when there is no source or the source is not a tree model.
  KTreeModel* getSourceTreeModel() const;
  void setSourceTreeModel(KTreeModel* node);
  int getTreeChildIndex() const { return m_treeChildIndex; }
  void setTreeChildIndex(int index) { m_treeChildIndex = index; }

private:
  int32_t m_treeChildIndex = -1;
};

// Told of the changes of a tree node; one operation per event id, all doing nothing by default.
class KTreeModelListener : public virtual KEventListener {
public:
  virtual void onTreeModelChildAdded(KTreeModelEvent&) {}
  virtual void onTreeModelRemoveChild(KTreeModelEvent&) {}
  virtual void onTreeModelRemoveNode(KTreeModelEvent&) {}
  virtual void onTreeModelSelectionChanged(KTreeModelEvent&) {}
  virtual void onTreeModelHighlightChanged(KTreeModelEvent&) {}
  virtual void onTreeModelNameChanged(KTreeModelEvent&) {}
  virtual void onTreeModelStateChanged(KTreeModelEvent&) {}
  virtual void onTreeModelExpandChanged(KTreeModelEvent&) {}
};

// A node of a tree shown and edited by the user interface without knowing the application's
// node classes: the application's nodes override the queries and actions, and the base class
// answers with neutral defaults. A tree widget listens to each node it shows. The node keeps its
// own expanded state.
class KTreeModel : public KEventSource {
  K_DECLARE_CLASS(KTreeModel)

public:
  KTreeModel() = default;
  // Copies the expanded state and the listeners (leaving out entries emptied by a notification
  // in progress).
  KTreeModel(const KTreeModel& other);
  KTreeModel& operator=(const KTreeModel& other);
  ~KTreeModel() override = default;

  virtual int getNumChildren() const { return 0; }
  virtual const KTreeModel* getParent() const { return nullptr; }
  virtual const KTreeModel* getChild(int) const { return nullptr; }
  virtual KString getName() const { return KString(); }
  virtual bool canSelect() const { return true; }
  virtual bool isSelected() const { return false; }
  virtual void select() {}
  virtual bool isDGModel() const { return false; }
  virtual bool canCollapseDG() const { return false; }
  virtual void collapseDG() {}
  virtual bool canRemoveLastDGLevel() const { return false; }
  virtual void removeLastDGLevel() {}
  virtual bool canUnclone() const { return false; }
  virtual void unclone() {}
  virtual bool isLocked() const { return false; }
  virtual void setLocked(bool) {}
  virtual bool isVisible() const { return true; }
  virtual void setVisible(bool) {}
  virtual bool hasHiddenFaces() const { return false; }
  virtual void showHiddenFaces() {}
  virtual bool isPublic() const { return true; }
  virtual void highlight(bool) {}
  virtual bool isHighlighted() const { return false; }
  virtual bool dropModelIn(KTreeModel*) { return false; }
  virtual bool dropModelBefore(KTreeModel*) { return false; }
  virtual bool dropModelAfter(KTreeModel*) { return false; }
  virtual void onClick(bool, bool) { select(); }

  bool isExpanded() const { return m_expanded; }
  // Each fires an expand-changed event when the state changes, nothing otherwise.
  void expand();
  void collapse();

  // A null listener is ignored; one added twice is notified twice.
  void addTreeModelListener(KTreeModelListener* listener) { m_listeners.addListener(listener); }
  void removeTreeModelListener(KTreeModelListener* listener) { m_listeners.removeListener(listener); }
  // Delivers the event by its id until a listener consumes it.
  void fireTreeModelEvent(KTreeModelEvent& event);

protected:
  // Fires child-added on this node.
  virtual void onChildAdded(int index);
  // Fires remove-node on the child (when there is one), then remove-child on this node.
  virtual void onRemoveChild(int index);

private:
  void fireExpandChanged();

  bool m_expanded = true;
  KListenerArray<KTreeModelListener> m_listeners;
};
