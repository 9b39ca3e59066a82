#pragma once

#include "framework/widgets/FBoxLayout.h"

class FTreeWindow;

// The column of child trees of a tree window: a vertical box with gap 0 whose items are the
// child tree windows, each as wide as the column at its preferred height.
class FTreeLayout : public FBoxLayout {
public:
  explicit FTreeLayout(FTreeWindow* tree) : FBoxLayout(VERTICAL, 0), m_tree(tree) {}

  FTreeWindow* getTreeWindow() const { return m_tree; }
  void addChildTree(FTreeWindow* tree);
  void insertChildTree(FTreeWindow* tree, int index);
  void removeChildTree(int index) { removeItem(index); }
  // Null without an item at the index.
  FTreeWindow* getChildTree(int index) const;
  int getNumChildrenTree() const { return getNumberOfItems(); }

protected:
  ~FTreeLayout() override = default;

private:
  FTreeWindow* m_tree;  // the owner; not referenced
};
