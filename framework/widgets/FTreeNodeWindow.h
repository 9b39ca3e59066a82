#pragma once

#include "framework/foundation/FEventListener.h"
#include "framework/widgets/FWindow.h"

#include <vector>

class FButton;
class FToggleButton;
class FTreeWindow;
class KTreeModel;

// One row of a tree: tool buttons (or the two DG buttons of a DG node), tree lines, the
// expand toggle and the node's name. A row whose node is not public is empty and takes no
// height. Clicks go to the model; rows are dragged onto rows to move nodes.
class FTreeNodeWindow : public FWindow, public FActionListener, public FMouseListener, public FMouseMotionListener {
public:
  explicit FTreeNodeWindow(FTreeWindow* tree);

  void build() override;
  virtual void rebuild();
  virtual void fillButtons();
  virtual Color getSelectionColor() const;
  virtual Color getHighlightColor() const;
  virtual Color getSeparatorColor() const;
  virtual Color getLockedColor() const;
  // Height 0 while the row is not shown.
  bool computePreferredSize(int& w, int& h) override;
  void getPreferredSize(int& w, int& h) const override;
  int getPreferredWidth() const override { return FWindow::getPreferredWidth(); }
  int getPreferredHeight() const override { return m_shown ? FWindow::getPreferredHeight() : 0; }

  void onActionPerformed(FActionEvent& e) override;
  void onMouseEntered(FMouseEvent&) override {}
  void onMouseExited(FMouseEvent&) override {}
  // The right button selects the node and asks for the context menu.
  void onMousePressed(FMouseEvent& e) override;
  // Dragging the name starts a row drag.
  void onMouseDragged(FMouseEvent& e) override;

  KTreeModel* getTreeModel() const;
  FTreeWindow* getTreeWindow() const { return m_tree; }
  bool isShown() const { return m_shown; }
  FButton* getNameButton() const { return m_nameButton; }
  FToggleButton* getExpandToggle() const { return m_expandToggle; }
  FButton* getIndentationButton(int level) const;
  int getNumberOfToolButtons() const;
  FButton* getToolButton(int index) const;

  // The row drag shared by every tree: the source row, and what a text dropped on a row
  // recorded. A drop with no row drag under way records nothing.
  static void beginRowDrag(FTreeNodeWindow* source);
  // A drop at y on a row of height h: before or after it, and in it unless near the edge.
  static bool recordDrop(FTreeNodeWindow* target, int y, int h);
  // Moves the source node by the record, then clears the record.
  static void endRowDrag();

protected:
  ~FTreeNodeWindow() override = default;

private:
  FButton* makeToolButton(const wxString& tooltipKey);
  bool isOneOf(void* source, FWindow* button) const;
  FTreeWindow* rootTree() const;

  bool m_shown = false;
  FTreeWindow* m_tree;
  FButton* m_dgCollapseButton = nullptr;
  FButton* m_dgRemoveButton = nullptr;
  FButton* m_uncloneButton = nullptr;
  FButton* m_lockButton = nullptr;
  FButton* m_hiddenFacesButton = nullptr;
  FButton* m_visibilityButton = nullptr;
  std::vector<FButton*> m_indentationButtons;
  FToggleButton* m_expandToggle = nullptr;
  FButton* m_nameButton = nullptr;
  FWindow* m_toolsPanel = nullptr;
  FWindow* m_nameRow = nullptr;
};
