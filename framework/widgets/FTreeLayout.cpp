/*
 * Stacks child trees in a box layout, each filling the width.
 */
#include "framework/widgets/FTreeLayout.h"

#include "framework/widgets/FTreeWindow.h"

void FTreeLayout::addChildTree(FTreeWindow* tree) { insertChildTree(tree, -1); }

void FTreeLayout::insertChildTree(FTreeWindow* tree, int index) {
  if (tree) addContainer(tree, ALIGN_CENTER, FILL_HORIZONTAL, 0, index);
}

// The result is null when the container there is not a tree.
FTreeWindow* FTreeLayout::getChildTree(int index) const { return dynamic_cast<FTreeWindow*>(getContainer(index)); }
