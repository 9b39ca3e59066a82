#pragma once

#include "framework/foundation/FEventListener.h"
#include "framework/widgets/FWindow.h"
#include "kernel/KTreeModel.h"

#include <vector>

class FBoxLayout;
class FTreeContextMenu;
class FTreeLayout;
class FTreeNodeWindow;

// A tree of KTreeModel nodes as a column of rows: the window holds one node's row and, below
// it, a window with one child tree per child node. Child rows are made only when a node is
// first expanded (a collapsed node stays locked); a later collapse only hides them. The tree
// follows its model's events, and every tree window lays out the whole tree from its root.
class FTreeWindow : public FWindow, public KTreeModelListener {
public:
  // A root tree, locked until its node is expanded.
  explicit FTreeWindow(FWindow* parent);
  // A child tree in parent's children window, listening to model.
  FTreeWindow(FTreeWindow* parent, KTreeModel* model);

  void build() override;
  virtual void setTreeModel(KTreeModel* model);
  virtual void expand();
  virtual void collapse();
  // The root's context menu, rebuilt for this window's model, opens when it then has an item.
  virtual void showContextMenu();
  virtual wxString getNodeName() const;
  virtual Color getSelectionColor() const;
  virtual Color getHighlightColor() const;
  virtual Color getSeparatorColor() const;
  virtual Color getLockedColor() const;
  virtual FTreeNodeWindow* createNodeWindow(FTreeWindow* tree);
  virtual FTreeWindow* createChildWindow(FTreeWindow* parent, KTreeModel* model);
  // From the root: every preferred size and layout of the tree cleared, laid out, and the
  // root's height made its column's.
  virtual void relayoutAll();

  void onTreeModelChildAdded(KTreeModelEvent& e) override;
  void onTreeModelRemoveChild(KTreeModelEvent& e) override;
  void onTreeModelRemoveNode(KTreeModelEvent& e) override;
  void onTreeModelSelectionChanged(KTreeModelEvent& e) override;
  void onTreeModelHighlightChanged(KTreeModelEvent& e) override;
  void onTreeModelNameChanged(KTreeModelEvent& e) override;
  void onTreeModelStateChanged(KTreeModelEvent& e) override;
  void onTreeModelExpandChanged(KTreeModelEvent& e) override;

  // Kept by the root tree only (not owned); every row of the tree opens the root's.
  FTreeContextMenu* getContextMenu() const { return m_contextMenu; }
  void setContextMenu(FTreeContextMenu* menu) { m_contextMenu = menu; }
  KTreeModel* getTreeModel() const { return m_model; }
  int getDepth() const { return m_depth; }
  FTreeWindow* getParentTreeWindow() const { return m_parentTree; }
  FTreeWindow* getRootTreeWindow();
  FTreeNodeWindow* getNodeWindow() const { return m_nodeWindow; }
  FWindow* getChildrenWindow() const { return m_childrenWindow; }
  int getNumChildrenTreeWindows() const;
  FTreeWindow* getChildTreeWindow(int index) const;
  bool isExpanded() const { return m_model && m_model->isExpanded(); }
  // Whether this tree's node is the last child of its parent's node, leaving out a child the
  // parent's node is removing.
  bool isLastChild() const;
  void lock() { ++m_lockCount; }
  // From 1 to 0 with the children not built: rebuilds.
  void unlock();
  bool isLocked() const { return m_lockCount > 0; }
  bool areChildrenBuilt() const { return m_childrenBuilt; }
  bool areChildrenShown() const { return m_childrenShown; }
  void rebuild();
  void rebuildAllNodes();

protected:
  ~FTreeWindow() override;

private:
  void rebuildChildren();
  void rebuildExpandChildren();
  void invalidAllLayout();
  void listenTo(KTreeModel* model);
  void rebuildNodeRow();
  // The node's own looks changed: its row is filled again and the tree laid out.
  void rowChanged();
  static KTreeModel* childOf(KTreeModel* model, int index);

  int m_depth = 0;
  FTreeWindow* m_parentTree = nullptr;
  KTreeModel* m_model = nullptr;             // not owned; listened to
  FTreeNodeWindow* m_nodeWindow = nullptr;   // held by the box layout
  FWindow* m_childrenWindow = nullptr;       // one reference held
  FBoxLayout* m_box = nullptr;               // held as the window's layout
  FTreeLayout* m_treeLayout = nullptr;       // held as the children window's layout
  int m_lockCount = 1;
  FTreeContextMenu* m_contextMenu = nullptr;  // not owned
  bool m_childrenBuilt = false;
  bool m_childrenShown = false;
  // The child the model is reporting as removed, still among its children meanwhile.
  int m_removingChild = -1;
};
