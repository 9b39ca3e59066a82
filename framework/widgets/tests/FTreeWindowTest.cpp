/*
 * Drives a tree widget over a small in-memory model and checks its rows, tree lines, context menu
 * and row drag and drop, with mouse events built by hand and passed straight to the rows. The
 * fixture owns a collapsed root with two children and builds the tree on it, so a test has to
 * expand the root before it can ask for a child's row. Later changes go through the model, whose
 * notifications bring the tree up to date, and the outcome is read back from the windows. A drag
 * ends in calls on the dragged node, which notes them as text.
 */
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FStringConvert.h"
#include "framework/services/FMenuSelectionServer.h"
#include "framework/widgets/FButton.h"
#include "framework/widgets/FMenuItem.h"
#include "framework/widgets/FPopupMenu.h"
#include "framework/widgets/FToggleButton.h"
#include "framework/widgets/FTreeNodeWindow.h"
#include "framework/widgets/FTreeWindow.h"
#include "framework/widgets/tests/WidgetTestSupport.h"
#include "kernel/KTreeModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A node with children it owns, that records the moves asked of it.
class TestNode : public KTreeModel {
public:
  explicit TestNode(const std::string& name, TestNode* parent = nullptr) : m_name(name), m_parent(parent) {}

  // The child is stored before onChildAdded() goes out, so that getChild() already finds it under
  // the announced index, size minus one. The returned pointer stays good while more children are
  // added, as the vector moves only the unique_ptrs.
  TestNode* add(const std::string& name) {
    m_children.push_back(std::make_unique<TestNode>(name, this));
    onChildAdded(static_cast<int>(m_children.size()) - 1);
    return m_children.back().get();
  }
  // The opposite order to add(): onRemoveChild() goes out while the child still exists, then
  // erase() destroys it together with its own children. Pointers a test holds to it dangle from
  // then on. The index is not checked.
  void remove(int index) {
    onRemoveChild(index);
    m_children.erase(m_children.begin() + index);
  }
  int getNumChildren() const override { return static_cast<int>(m_children.size()); }
  const KTreeModel* getParent() const override { return m_parent; }
  const KTreeModel* getChild(int i) const override {
    return i >= 0 && i < getNumChildren() ? m_children[static_cast<size_t>(i)].get() : nullptr;
  }
  KString getName() const override { return toKString(m_name); }
  bool isSelected() const override { return m_selected; }
  void select() override { m_selected = true; }
  bool isPublic() const override { return m_public; }
  // The receiver is the node being dragged and the argument is the node it lands on. Of the three
  // moves this is the one that can be refused, through m_acceptIn.
  bool dropModelIn(KTreeModel* t) override { return moved("in", t, m_acceptIn); }
  bool dropModelBefore(KTreeModel* t) override { return moved("before", t, true); }
  bool dropModelAfter(KTreeModel* t) override { return moved("after", t, true); }

  std::vector<std::string> moves;
  bool m_public = true;
  bool m_acceptIn = true;

private:
  // Notes the move before the answer is known to the caller, so a refused attempt stays in the
  // list ahead of its fallback.
  bool moved(const char* how, KTreeModel* target, bool accept) {
    moves.push_back(std::string(how) + " " + static_cast<TestNode*>(target)->m_name);
    return accept;
  }

  std::string m_name;
  TestNode* m_parent;
  bool m_selected = false;
  std::vector<std::unique_ptr<TestNode>> m_children;
};

class FTreeWindowTest : public ::testing::Test {
protected:
  FTreeWindowTest() {
    a = root.add("a");
    b = root.add("b");
    root.collapse();
    tree->setTreeModel(&root);
    tree->build();
  }
  // The tree goes first because it shows root, which is a plain member of the fixture and dies
  // with it.
  ~FTreeWindowTest() override { tree.reset(); }
  // Usable only when the tree has that child's row: the result of getChildTreeWindow() is
  // dereferenced without a check.
  FTreeNodeWindow* row(int child) { return tree->getChildTreeWindow(child)->getNodeWindow(); }

  TestNode root{"root"};
  TestNode* a;
  TestNode* b;
  HeldWindow<FTreeWindow> tree;
};

// A context menu that records the models it is rebuilt for and gets one item when told to.
class RecordingContextMenu : public FTreeContextMenu {
public:
  using FTreeContextMenu::FTreeContextMenu;
  void rebuild(KTreeModel* model) override {
    rebuiltFor.push_back(model);
    // The count check keeps a second rebuild from adding a second item.
    if (withItem && getNumberOfMenuItems() == 0) add(new FMenuItem(this, "item", wxString(), nullptr), -1);
  }
  std::vector<KTreeModel*> rebuiltFor;
  bool withItem = false;
};

}  // namespace

// A right press on a child's row opens the root's menu rebuilt for that child's node, and only
// when the menu then has an item.
TEST_F(FTreeWindowTest, RightPressOpensTheRootsContextMenuWhenItHasItems) {
  root.expand();
  HeldWindow<RecordingContextMenu> menu(tree.get());
  EXPECT_EQ(tree->getContextMenu(), nullptr);
  tree->setContextMenu(menu.get());
  // The menu stays with the root's tree window; a child's has none of its own, so the press on
  // row(1) has to find the menu further up.
  EXPECT_EQ(tree->getChildTreeWindow(0)->getContextMenu(), nullptr);
  FMouseEvent press(row(1)->getNameButton());
  press.setMouseEvent(6);
  press.setMouseButton(3);
  row(1)->onMousePressed(press);
  // The rebuild happens even though the menu ends up empty, since only the rebuild can tell
  // whether there is an item to show.
  EXPECT_EQ(menu->rebuiltFor, std::vector<KTreeModel*>{b});
  EXPECT_FALSE(menu->isVisible());
  EXPECT_NE(FMenuSelectionServer::getSelection(), static_cast<FMenuElement*>(menu.get()));

  menu->withItem = true;
  row(1)->onMousePressed(press);
  EXPECT_EQ(menu->rebuiltFor.size(), 2u);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(FMenuSelectionServer::getSelection(), static_cast<FMenuElement*>(menu.get()));
  // The selection is static and the fixture's tree outlives this local menu, so both have to let
  // go of it before the test ends and the menu is destroyed.
  menu->setVisible(false);
  FMenuSelectionServer::setSelection(nullptr);
  tree->setContextMenu(nullptr);
}

TEST_F(FTreeWindowTest, RowsAreMadeOnceAtTheFirstExpansion) {
  EXPECT_EQ(tree->getNumChildrenTreeWindows(), 0);
  EXPECT_TRUE(tree->isLocked());
  EXPECT_EQ(tree->getNodeWindow()->getNameButton()->getText(), "root");
  root.expand();
  ASSERT_EQ(tree->getNumChildrenTreeWindows(), 2);
  // The address is kept to tell reuse from replacement when the root is expanded a second time.
  FTreeWindow* first = tree->getChildTreeWindow(0);
  EXPECT_EQ(first->getTreeModel(), a);
  EXPECT_EQ(first->getDepth(), 1);
  EXPECT_TRUE(tree->areChildrenShown());
  root.collapse();
  EXPECT_FALSE(tree->areChildrenShown());
  EXPECT_EQ(tree->getNumChildrenTreeWindows(), 2);  // kept, only hidden
  root.expand();
  EXPECT_EQ(tree->getChildTreeWindow(0), first);
}

TEST_F(FTreeWindowTest, AChildAddedWhileCollapsedAppearsAtExpansion) {
  // The notification for "c" arrives while the tree has no rows. The expansion then makes them
  // from the model as it stands, which gives three rows and not a doubled "c".
  root.add("c");
  EXPECT_EQ(tree->getNumChildrenTreeWindows(), 0);
  root.expand();
  ASSERT_EQ(tree->getNumChildrenTreeWindows(), 3);
  EXPECT_EQ(row(2)->getNameButton()->getText(), "c");
}

TEST_F(FTreeWindowTest, TreeLinesFollowTheLastChild) {
  root.expand();
  EXPECT_EQ(row(0)->getIndentationButton(0)->getIconId(), "st-t");
  EXPECT_EQ(row(1)->getIndentationButton(0)->getIconId(), "st-l");
  root.add("c");
  ASSERT_EQ(tree->getNumChildrenTreeWindows(), 3);
  EXPECT_EQ(row(1)->getIndentationButton(0)->getIconId(), "st-t");
  EXPECT_EQ(row(2)->getIndentationButton(0)->getIconId(), "st-l");
  // A grandchild under the last child has no bar for its parent's level.
  TestNode* grandchild = b->add("b1");
  (void)grandchild;
  // b1 was added while "c" still followed b. Its column for b's level is blank only once b is last
  // again, so this removal has to count for rows a level deeper too.
  root.remove(2);
  ASSERT_EQ(tree->getNumChildrenTreeWindows(), 2);
  FTreeNodeWindow* deep = tree->getChildTreeWindow(1)->getChildTreeWindow(0)->getNodeWindow();
  EXPECT_EQ(deep->getIndentationButton(0)->getIconId(), "st-blank");
  EXPECT_EQ(deep->getIndentationButton(1)->getIconId(), "st-l");
  EXPECT_EQ(row(1)->getIndentationButton(0)->getIconId(), "st-l");
}

TEST_F(FTreeWindowTest, AHiddenNodeTakesNoHeightAndShowsNothing) {
  // Set before the expansion, since that is when the rows are made.
  a->m_public = false;
  root.expand();
  FTreeNodeWindow* hidden = row(0);
  int w = 0, h = 0;
  hidden->computePreferredSize(w, h);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(hidden->getPreferredHeight(), 0);
  EXPECT_EQ(hidden->getNameButton()->getText(), "");
  EXPECT_FALSE(hidden->getNameButton()->isEnabled());
}

TEST_F(FTreeWindowTest, RightPressSelectsTheNode) {
  root.expand();
  FMouseEvent press(row(0)->getNameButton());
  press.setMouseEvent(6);
  press.setMouseButton(3);
  // No context menu is set here, so selecting does not depend on a menu opening.
  row(0)->onMousePressed(press);
  EXPECT_TRUE(a->isSelected());
}

TEST_F(FTreeWindowTest, DropsByWhereTheyLand) {
  root.expand();
  // Rows count as 20 high. At y = 1 and y = 19, near the edges, the drop means before and after.
  // At 5 and 15 it asks for a move into b; if that is refused the half decides, so 5 falls back to
  // before and 15 to after.
  struct Case {
    int y;
    bool acceptIn;
    const char* move;
  } cases[] = {{1, true, "before b"}, {5, true, "in b"}, {5, false, "before b"}, {15, true, "in b"}, {15, false, "after b"},
               {19, true, "after b"}};
  for (const Case& c : cases) {
    a->moves.clear();
    a->m_acceptIn = c.acceptIn;
    FTreeNodeWindow::beginRowDrag(row(0));
    FTreeNodeWindow::recordDrop(row(1), c.y, 20);
    FTreeNodeWindow::endRowDrag();
    ASSERT_FALSE(a->moves.empty()) << c.y;
    // Only the last move counts: for y = 5 with m_acceptIn false the list is "in b", then "before
    // b".
    EXPECT_EQ(a->moves.back(), c.move) << c.y;
  }
  // On itself, or a drop from elsewhere with no row drag: nothing moves, then or later.
  a->moves.clear();
  FTreeNodeWindow::beginRowDrag(row(0));
  FTreeNodeWindow::recordDrop(row(0), 5, 20);
  FTreeNodeWindow::endRowDrag();
  // Recorded with no drag under way; the empty drag that follows must not take it for its own
  // drop.
  FTreeNodeWindow::recordDrop(row(1), 5, 20);
  FTreeNodeWindow::beginRowDrag(row(0));
  FTreeNodeWindow::endRowDrag();
  EXPECT_TRUE(a->moves.empty());
}
