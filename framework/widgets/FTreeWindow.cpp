/*
 * Keeps a tree of windows in step with a tree of model nodes. Requests such as expand() only
 * change the model; its events then come back to the handlers here, which refill rows, add or
 * remove child trees and lay out again from the root. A lock count decides when child windows are
 * made: while it is above 0, changes to the children only mark them as not built, and the unlock
 * that brings it to 0 builds them. build() must run before a child is created, because children
 * live in the window it makes.
 */
#include "framework/widgets/FTreeWindow.h"

#include "framework/foundation/FStringConvert.h"
#include "framework/widgets/FBoxLayout.h"
#include "framework/widgets/FPopupMenu.h"
#include "framework/widgets/FTreeLayout.h"
#include "framework/widgets/FTreeNodeWindow.h"

#include <algorithm>

FTreeWindow::FTreeWindow(FWindow* parent) : FWindow(parent) {}

// The child starts one lock above its parent. An expanded parent is at 0, so its new child starts
// at 1 and makes no rows of its own until it is expanded.
FTreeWindow::FTreeWindow(FTreeWindow* parent, KTreeModel* model)
    : FWindow(parent ? parent->getChildrenWindow() : nullptr),
      m_depth(parent ? parent->m_depth + 1 : 0),
      m_parentTree(parent),
      m_lockCount(parent ? parent->m_lockCount + 1 : 1) {
  setPainted(false);
  listenTo(model);
}

// Leaves the model's listeners first, so the model keeps no pointer to a destroyed window, then
// gives back the reference taken in build().
FTreeWindow::~FTreeWindow() {
  listenTo(nullptr);
  if (m_childrenWindow) m_childrenWindow->unref();
}

// The one place where m_model changes, which keeps the registration and the pointer together. Null
// just stops listening.
void FTreeWindow::listenTo(KTreeModel* model) {
  if (m_model) m_model->removeTreeModelListener(this);
  m_model = model;
  if (m_model) m_model->addTreeModelListener(this);
}

KTreeModel* FTreeWindow::childOf(KTreeModel* model, int index) {
  // The tree acts on the nodes it shows; the model hands them out read-only.
  return model ? const_cast<KTreeModel*>(model->getChild(index)) : nullptr;
}

void FTreeWindow::showContextMenu() {
  FTreeContextMenu* menu = getRootTreeWindow()->getContextMenu();
  if (!menu) return;
  menu->rebuild(m_model);
  // A menu that got no item for this node is not opened.
  if (menu->getNumberOfMenuItems() > 0) menu->open();
}

FTreeWindow* FTreeWindow::getRootTreeWindow() {
  FTreeWindow* root = this;
  while (root->m_parentTree) root = root->m_parentTree;
  return root;
}

int FTreeWindow::getNumChildrenTreeWindows() const { return m_treeLayout ? m_treeLayout->getNumChildrenTree() : 0; }

FTreeWindow* FTreeWindow::getChildTreeWindow(int index) const {
  return m_treeLayout ? m_treeLayout->getChildTree(index) : nullptr;
}

bool FTreeWindow::isLastChild() const {
  const KTreeModel* parent = m_parentTree ? m_parentTree->m_model : nullptr;
  if (!parent || !m_model) return false;
  // With three children and index 2 being removed, last goes from 2 to 1, so the middle child
  // already counts as the last. A root has no parent and is never a last child.
  int last = parent->getNumChildren() - 1;
  if (last == m_parentTree->m_removingChild) --last;
  return last >= 0 && parent->getChild(last) == m_model;
}

void FTreeWindow::build() {
  FWindow::build();
  if (m_nodeWindow) return;
  m_box = new FBoxLayout(VERTICAL, 0);
  setLayout2(m_box);
  m_nodeWindow = createNodeWindow(this);
  m_nodeWindow->build();
  m_nodeWindow->setVisible(true);
  m_box->addContainer(m_nodeWindow, ALIGN_CENTER, FILL_HORIZONTAL, 0);
  m_childrenWindow = new FWindow(this);
  m_childrenWindow->setPainted(false);
  m_childrenWindow->build();
  // This reference keeps the window valid while rebuildExpandChildren() takes it out of the box
  // and puts it back.
  m_childrenWindow->ref();
  m_treeLayout = new FTreeLayout(this);
  m_childrenWindow->setLayout2(m_treeLayout);
  // A tree normally arrives here locked. If its model is already expanded, rebuildExpandChildren()
  // shows the children window and unlocks, and that builds the child rows.
  if (m_lockCount < 1) {
    rebuildChildren();
    m_childrenBuilt = true;
  } else {
    m_childrenBuilt = false;
    rebuildExpandChildren();
  }
}

void FTreeWindow::setTreeModel(KTreeModel* model) {
  if (model == m_model) return;
  listenTo(model);
  rebuildNodeRow();
  // While locked, the old child windows are only marked as outdated, and the next unlock to 0
  // rebuilds them. While unlocked they are given their new models at once.
  if (isLocked()) {
    m_childrenBuilt = false;
    rebuildExpandChildren();
  } else if (m_childrenBuilt) {
    rebuildChildren();
  }
}

void FTreeWindow::rebuildNodeRow() {
  if (m_nodeWindow) m_nodeWindow->rebuild();
}

void FTreeWindow::expand() {
  // The rows do not change here; they follow when the model reports back through
  // onTreeModelExpandChanged().
  if (m_model) m_model->expand();
}

void FTreeWindow::collapse() {
  if (m_model) m_model->collapse();
}

void FTreeWindow::unlock() {
  --m_lockCount;
  // Expanding again after a plain collapse finds the children still built and just shows them.
  if (m_lockCount == 0 && !m_childrenBuilt) rebuild();
}

wxString FTreeWindow::getNodeName() const { return m_model ? toWxString(m_model->getName()) : wxString(); }
Color FTreeWindow::getSelectionColor() const { return Color(Color::BLUE, 1.0f); }
Color FTreeWindow::getHighlightColor() const { return Color(Color::GRAY, 1.0f); }
Color FTreeWindow::getSeparatorColor() const { return Color(Color::BLACK, 1.0f); }
Color FTreeWindow::getLockedColor() const { return Color::NULL_COLOR; }

FTreeNodeWindow* FTreeWindow::createNodeWindow(FTreeWindow* tree) { return new FTreeNodeWindow(tree); }

FTreeWindow* FTreeWindow::createChildWindow(FTreeWindow* parent, KTreeModel* model) {
  return new FTreeWindow(parent, model);
}

void FTreeWindow::rebuild() {
  rebuildNodeRow();
  rebuildChildren();
  m_childrenBuilt = true;
}

void FTreeWindow::rebuildAllNodes() {
  rebuildNodeRow();
  if (m_childrenBuilt)
    for (int i = 0; i < getNumChildrenTreeWindows(); ++i)
      if (FTreeWindow* child = getChildTreeWindow(i)) child->rebuildAllNodes();
  relayoutAll();
}

// Matches windows to children by position: the shared range is given new models, missing windows
// are appended and spare ones removed. With five windows and three children, three are reused and
// indices 4 and 3 are removed.
void FTreeWindow::rebuildChildren() {
  if (!m_treeLayout) return;
  const int a = getNumChildrenTreeWindows();
  int n = m_model ? m_model->getNumChildren() : 0;
  // A model that gives no child for an index below its count ends the rows there.
  for (int i = 0; i < std::min(a, n); ++i) {
    KTreeModel* child = childOf(m_model, i);
    if (!child) {
      n = i;
      break;
    }
    getChildTreeWindow(i)->setTreeModel(child);
  }
  for (int i = a; i < n; ++i) {
    KTreeModel* child = childOf(m_model, i);
    if (!child) {
      n = i;
      break;
    }
    FTreeWindow* window = createChildWindow(this, child);
    window->build();
    m_treeLayout->addChildTree(window);
    if (isExpanded()) window->setVisible(true);
  }
  // Runs from the end, so removing an item does not shift those still to be removed.
  for (int i = getNumChildrenTreeWindows() - 1; i >= n; --i) m_treeLayout->removeChildTree(i);
  relayoutAll();
  rebuildExpandChildren();
}

void FTreeWindow::rebuildExpandChildren() {
  if (!m_childrenWindow || !m_box) return;
  // Without a model the present state is kept, so neither branch below runs.
  const bool expanded = m_model ? m_model->isExpanded() : m_childrenShown;
  if (expanded && !m_childrenShown) {
    m_box->addContainer(m_childrenWindow, ALIGN_LEFT, FILL_BOTH, 0);
    m_childrenWindow->setVisible(true);
    // Must be set before unlock(), which can rebuild the children and come back into this method;
    // the nested call then finds nothing left to change.
    m_childrenShown = true;
    unlock();
  } else if (!expanded && m_childrenShown) {
    m_childrenWindow->setVisible(false);
    // The children window is added after the node's row, so it is the last item while shown.
    m_box->removeItem(m_box->getNumberOfItems() - 1);
    m_childrenShown = false;
    lock();
  } else {
    return;
  }
  relayoutAll();
}

void FTreeWindow::invalidAllLayout() {
  auto clear = [](FContainer* c) {
    if (!c) return;
    c->invalidatePreferredSize();
    c->invalidateLayout();
    if (FLayout* l = c->getLayout2()) {
      l->invalidatePreferredSize();
      l->invalidateLayout();
    }
  };
  clear(this);
  clear(m_nodeWindow);
  clear(m_childrenWindow);
  for (int i = 0; i < getNumChildrenTreeWindows(); ++i)
    if (FTreeWindow* child = getChildTreeWindow(i)) child->invalidAllLayout();
}

// A change of height in one tree moves the rows below it in others, so a child passes the call up
// to the root. Cached sizes are cleared before the layout, and the root keeps its width.
void FTreeWindow::relayoutAll() {
  if (m_parentTree) {
    getRootTreeWindow()->relayoutAll();
    return;
  }
  invalidAllLayout();
  layout();
  int w = 0, h = 0;
  if (m_box) m_box->computePreferredSize(w, h);
  setSize(getWidth(), h);
}

void FTreeWindow::onTreeModelChildAdded(KTreeModelEvent& e) {
  // Refilled even while locked, since a first child turns a leaf's icon into the expand toggle.
  rebuildNodeRow();
  if (isLocked()) {
    m_childrenBuilt = false;
    return;
  }
  if (!m_childrenBuilt || !m_treeLayout) return;
  const int k = e.getTreeChildIndex();
  KTreeModel* child = childOf(m_model, k);
  if (!child) return;
  FTreeWindow* window = createChildWindow(this, child);
  window->build();
  m_treeLayout->insertChildTree(window, k);
  const int count = m_model->getNumChildren();
  // A new last child changes the tree lines of the one before it.
  if (k + 1 == count)
    if (FTreeWindow* before = getChildTreeWindow(count - 2)) before->rebuildAllNodes();
  if (isExpanded()) window->setVisible(true);
  relayoutAll();
}

void FTreeWindow::onTreeModelRemoveChild(KTreeModelEvent& e) {
  rebuildNodeRow();
  if (isLocked()) {
    m_childrenBuilt = false;
    return;
  }
  if (!m_childrenBuilt || !m_treeLayout || !m_model) return;
  const int k = e.getTreeChildIndex();
  m_treeLayout->removeChildTree(k);
  const int count = m_model->getNumChildren();
  // The model tells before the child leaves it: the lines are drawn as if it had gone.
  if (k + 1 == count) {
    // The count still includes the leaving child. With three children and k = 2, this mark makes
    // isLastChild() true for index 1 while its rows are refilled, and it is cleared straight
    // after.
    m_removingChild = k;
    if (FTreeWindow* before = getChildTreeWindow(count - 2)) before->rebuildAllNodes();
    m_removingChild = -1;
  }
  relayoutAll();
}

// Drops the pointer along with the registration, so that the destructor does not call a node that
// has gone.
void FTreeWindow::onTreeModelRemoveNode(KTreeModelEvent&) { listenTo(nullptr); }

void FTreeWindow::rowChanged() {
  rebuildNodeRow();
  relayoutAll();
}

void FTreeWindow::onTreeModelSelectionChanged(KTreeModelEvent&) { rowChanged(); }

void FTreeWindow::onTreeModelHighlightChanged(KTreeModelEvent&) { rowChanged(); }

void FTreeWindow::onTreeModelNameChanged(KTreeModelEvent&) { rowChanged(); }

void FTreeWindow::onTreeModelStateChanged(KTreeModelEvent&) { rowChanged(); }

void FTreeWindow::onTreeModelExpandChanged(KTreeModelEvent&) { rebuildExpandChildren(); }
