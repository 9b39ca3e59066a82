/*
 * Shows a tree window over a small model, clicks the root row's expand toggle and checks that the
 * model opens and child rows appear. The model is a root with three leaves, collapsed before the
 * tree receives it, so the tree starts without child windows. Pictures are registered before the
 * tree is built, because the toggle needs a size to be clicked.
 */
#include "framework/foundation/FStringConvert.h"
#include "framework/services/FMouseServer.h"
#include "framework/widgets/FButton.h"
#include "framework/widgets/FInternalTextDropTarget.h"
#include "framework/widgets/FToggleButton.h"
#include "framework/widgets/FTreeNodeWindow.h"
#include "framework/widgets/FTreeWindow.h"
#include "framework/widgets/tests/WidgetTestSupport.h"
#include "framework/widgets/tests/gui/GuiHarness.h"
#include "kernel/KTreeModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A node with a fixed list of leaf children.
class ScreenNode : public KTreeModel {
public:
  // Each child is made with a count of 0, so the recursion ends after one level: ("scene", 3) owns
  // "leaf 0" to "leaf 2".
  ScreenNode(const wxString& name, int children) : m_name(name) {
    for (int i = 0; i < children; ++i) m_children.push_back(std::make_unique<ScreenNode>(wxString::Format("leaf %d", i), 0));
  }
  int getNumChildren() const override { return static_cast<int>(m_children.size()); }
  const KTreeModel* getChild(int i) const override {
    // An index outside the list, negative ones included, answers null; the node keeps ownership of
    // what it returns.
    return i >= 0 && i < getNumChildren() ? m_children[static_cast<size_t>(i)].get() : nullptr;
  }
  KString getName() const override { return toKString(m_name); }

private:
  wxString m_name;
  std::vector<std::unique_ptr<ScreenNode>> m_children;
};

}  // namespace

// On screen the rows have peers, each name takes row drops, and a click on the expand toggle
// opens the node.
TEST(FTreeWindowWxTest, AClickOnTheToggleExpandsTheNode) {
  FMouseServer::build();
  // The row's pictures, so that its buttons take room.
  ImageTable images;
  wxImage picture(16, 16);
  for (const char* id : {"st-plus", "st-moins", "st-blank", "st-l", "st-t", "st-b", "st-b-h", "st-freeze",
                         "st-visible", "st-blank-tools"})
    images.set(id, &picture);
  HeldWindow<GuiHarness::RootFrame> root;
  root->build();
  root->setVisible(true);
  ScreenNode model("scene", 3);
  model.collapse();
  HeldWindow<FTreeWindow> tree(root.get());
  tree->setTreeModel(&model);
  tree->build();
  tree->setPosition(0, 0);
  // The height of 10 is less than the 16 of a row's picture; the tree must outgrow its row once
  // expanded, as checked at the end.
  tree->setSize(300, 10);
  tree->setVisible(true);
  tree->relayoutAll();
  GuiHarness::pump(200);
  FTreeNodeWindow* row = tree->getNodeWindow();
  ASSERT_NE(row->getNameButton()->getWxWindow(), nullptr);
  // The cast gives null both for a missing drop target and for one of another type, so this one
  // check covers both.
  EXPECT_NE(dynamic_cast<FInternalTextDropTarget*>(row->getNameButton()->getWxWindow()->GetDropTarget()), nullptr);
  EXPECT_EQ(tree->getNumChildrenTreeWindows(), 0);

  FToggleButton* toggle = row->getExpandToggle();
  ASSERT_GT(toggle->getWidth(), 0);
  GuiHarness::clickAt(toggle, toggle->getWidth() / 2, toggle->getHeight() / 2);
  EXPECT_TRUE(model.isExpanded());
  EXPECT_EQ(tree->getNumChildrenTreeWindows(), 3);
  EXPECT_GT(tree->getHeight(), row->getHeight());
  // Releases the tree before the mouse server goes; the model, declared earlier, is still alive at
  // this point.
  tree.reset();
  FMouseServer::destroy();
}
