/*
 * Builds and runs a single tree row. build() makes the buttons once, and fillButtons() then copies
 * the model's state onto them each time rebuild() is called. Clicks go to the model or the tree
 * window, and nothing here redraws the row afterwards; that is left to the tree window's handlers
 * of model events. Row dragging uses one record for the whole program: beginRowDrag() opens it,
 * recordDrop() notes the target and the place, and endRowDrag() empties it and moves the node.
 */
#include "framework/widgets/FTreeNodeWindow.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FStringConvert.h"
#include "framework/services/FKeyboardServer.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/widgets/FBorderLayout.h"
#include "framework/widgets/FButton.h"
#include "framework/widgets/FFlowLayout.h"
#include "framework/widgets/FInternalTextDropTarget.h"
#include "framework/widgets/FToggleButton.h"
#include "framework/widgets/FTreeWindow.h"

#include <wx/dataobj.h>
#include <wx/dnd.h>

namespace {

// The row drag under way, shared by every tree.
struct RowDrag {
  // Null means that no row drag is under way, which is how recordDrop() tells a row from a text
  // dragged in from elsewhere.
  FTreeNodeWindow* source = nullptr;
  FTreeNodeWindow* target = nullptr;
  // Can be set together with dropBefore or dropAfter, which exclude each other; the side then
  // serves as the fallback when the model refuses the drop inside.
  bool dropIn = false;
  bool dropBefore = false;
  bool dropAfter = false;
};

// One record is enough, because DoDragDrop() in onMouseDragged() does not return until the drag
// has ended.
RowDrag s_rowDrag;

// Border flags of the row's buttons.
constexpr int kRowBottom = FWindow::BORDER_BOTTOM;
constexpr int kRowBottomLeft = FWindow::BORDER_BOTTOM | FWindow::BORDER_LEFT;

// Parts are made after their parent, so each one is built and shown explicitly instead of relying
// on the row's own build().
void showBuiltRowPart(FWindow* window) {
  window->build();
  window->setVisible(true);
}

}  // namespace

// The number of tree line slots is fixed here by the tree's depth: a root row has none, a row at
// depth 2 has two. The slots stay null until build() fills them.
FTreeNodeWindow::FTreeNodeWindow(FTreeWindow* tree)
    : FWindow(tree), m_tree(tree), m_indentationButtons(tree ? static_cast<size_t>(tree->getDepth()) : 0, nullptr) {}

KTreeModel* FTreeNodeWindow::getTreeModel() const { return m_tree ? m_tree->getTreeModel() : nullptr; }

// Gives null for a level outside the slots, and also for a valid level before build() has run.
FButton* FTreeNodeWindow::getIndentationButton(int level) const {
  return level >= 0 && level < static_cast<int>(m_indentationButtons.size())
             ? m_indentationButtons[static_cast<size_t>(level)]
             : nullptr;
}

// Counts by asking for index 0, 1, 2 and so on until null comes back, which works because
// getToolButton() numbers the existing buttons without gaps.
int FTreeNodeWindow::getNumberOfToolButtons() const {
  int n = 0;
  while (getToolButton(n)) ++n;
  return n;
}

// The index counts only buttons that exist, since seen grows only for a non-null entry. In a DG
// row 0 and 1 are the collapse and remove buttons and 2 gives null; in another row 0 is the
// unclone button and 3 the visibility button.
FButton* FTreeNodeWindow::getToolButton(int index) const {
  FButton* const buttons[] = {m_dgCollapseButton, m_dgRemoveButton, m_uncloneButton,
                              m_hiddenFacesButton, m_lockButton, m_visibilityButton};
  int seen = 0;
  for (FButton* b : buttons)
    if (b && seen++ == index) return b;
  return nullptr;
}

// Needs a non-null m_tree; the colour getters test it before they call this.
FTreeWindow* FTreeNodeWindow::rootTree() const { return m_tree->getRootTreeWindow(); }

// The root tree decides the colours of all its rows.
Color FTreeNodeWindow::getSelectionColor() const { return m_tree ? rootTree()->getSelectionColor() : Color::NULL_COLOR; }
Color FTreeNodeWindow::getHighlightColor() const { return m_tree ? rootTree()->getHighlightColor() : Color::NULL_COLOR; }
Color FTreeNodeWindow::getSeparatorColor() const { return m_tree ? rootTree()->getSeparatorColor() : Color::NULL_COLOR; }
Color FTreeNodeWindow::getLockedColor() const { return m_tree ? rootTree()->getLockedColor() : Color::NULL_COLOR; }

// The base class still does its full computation, so the width stays that of the contents; only
// the height is forced to 0, which lets the column close up over a hidden row.
bool FTreeNodeWindow::computePreferredSize(int& w, int& h) {
  const bool known = FWindow::computePreferredSize(w, h);
  if (!m_shown) h = 0;
  return known;
}

void FTreeNodeWindow::getPreferredSize(int& w, int& h) const {
  FWindow::getPreferredSize(w, h);
  if (!m_shown) h = 0;
}

// The tools panel must already have its flow layout, because the layout is cast without a check.
// An empty key leaves the tip unset, for buttons whose tip depends on the state and is chosen in
// fillButtons().
FButton* FTreeNodeWindow::makeToolButton(const wxString& tooltipKey) {
  auto* button = new FButton(m_toolsPanel);
  button->setBorderColor(getSeparatorColor());
  button->addActionListener(this);
  if (!tooltipKey.empty()) button->setToolTipText(FLocalizationServer::getText(tooltipKey));
  showBuiltRowPart(button);
  static_cast<FFlowLayout*>(m_toolsPanel->getLayout2())->addContainer(button, ALIGN_CENTER);
  return button;
}

void FTreeNodeWindow::build() {
  FWindow::build();
  // The name button doubles as the mark that the row is built, so a second call adds no second set
  // of buttons.
  if (m_nameButton) return;
  auto* border = new FBorderLayout(0, 0);
  setLayout2(border);

  m_toolsPanel = new FWindow(this);
  m_toolsPanel->setLayout2(new FFlowLayout(HORIZONTAL, ALIGN_CENTER, 0));
  showBuiltRowPart(m_toolsPanel);
  border->addContainer(m_toolsPanel, FBorderLayout::BORDER_WEST, ALIGN_CENTER, FILL_NONE);
  // The kind of model present now decides which buttons exist. A model set later does not add or
  // swap any, so fillButtons() has to test each pointer. The order of creation is also the order
  // in the panel and matches getToolButton().
  if (KTreeModel* model = getTreeModel()) {
    if (model->isDGModel()) {
      m_dgCollapseButton = makeToolButton("dg-collapse");
      m_dgRemoveButton = makeToolButton("dg-remove");
    } else {
      m_uncloneButton = makeToolButton("scene-unclone");
      m_hiddenFacesButton = makeToolButton(wxString());
      m_lockButton = makeToolButton(wxString());
      m_visibilityButton = makeToolButton(wxString());
    }
  }

  m_nameRow = new FWindow(this);
  auto* nameBorder = new FBorderLayout(0, 0);
  m_nameRow->setLayout2(nameBorder);
  showBuiltRowPart(m_nameRow);
  border->addContainer(m_nameRow, FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
  auto* lines = new FFlowLayout(HORIZONTAL, ALIGN_CENTER, 0);
  nameBorder->addContainer(lines, FBorderLayout::BORDER_WEST, ALIGN_CENTER, FILL_NONE);
  // The loop variable is a reference to the pointer, so each new button lands in its slot of the
  // vector.
  for (FButton*& button : m_indentationButtons) {
    button = new FButton(m_nameRow);
    button->setBorderColor(getSeparatorColor());
    button->addActionListener(this);
    button->addMouseListener(this);
    showBuiltRowPart(button);
    lines->addContainer(button, ALIGN_CENTER);
  }
  m_expandToggle = new FToggleButton(m_nameRow);
  m_expandToggle->setBorderColor(getSeparatorColor());
  m_expandToggle->addActionListener(this);
  m_expandToggle->addMouseListener(this);
  showBuiltRowPart(m_expandToggle);
  lines->addContainer(m_expandToggle, ALIGN_CENTER);

  m_nameButton = new FButton(m_nameRow);
  m_nameButton->setBorderColor(getSeparatorColor());
  m_nameButton->setHorizontalAlignment(ALIGN_LEFT);
  m_nameButton->addActionListener(this);
  m_nameButton->addMouseListener(this);
  m_nameButton->addMouseMotionListener(this);
  showBuiltRowPart(m_nameButton);
  // The native window takes ownership of the drop target and deletes it. Without a native window
  // the row simply accepts no drops.
  if (wxWindow* peer = m_nameButton->getWxWindow()) peer->SetDropTarget(new FInternalTextDropTarget(this));
  nameBorder->addContainer(m_nameButton, FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);

  // Set directly and before any layout asks for a size, since m_shown decides the row's height.
  // Later changes go through rebuild(), which also lays out the tree.
  if (KTreeModel* model = getTreeModel()) m_shown = model->isPublic();
  fillButtons();
}

void FTreeNodeWindow::fillButtons() {
  KTreeModel* model = getTreeModel();
  // The name button is the last part made in build(), so once it exists the name row, the toggle
  // and the line buttons exist too.
  if (!model || !m_nameButton) return;
  const wxString blankTools = "st-blank-tools";
  const auto& text = FLocalizationServer::getText;
  // A row that is not public is blanked rather than destroyed. The same buttons are reused if the
  // node becomes public again, so whatever is changed in this branch must be set again by the code
  // after it.
  if (!model->isPublic()) {
    for (int i = 0; FButton* b = getToolButton(i); ++i) {
      b->setBorderPainted(BORDER_NONE);
      b->setIconId(wxString());
    }
    for (FButton* b : {m_dgCollapseButton, m_dgRemoveButton})
      if (b) {
        b->setTooTipEnabled(false);
        b->setEnabled(false);
      }
    if (m_uncloneButton) m_uncloneButton->setTooTipEnabled(false);
    m_nameRow->setBackgroundColor(Color::NULL_COLOR);
    for (FButton* b : m_indentationButtons) {
      b->setIconId(wxString());
      b->setBorderPainted(BORDER_NONE);
      b->setRolloverEnabled(false);
    }
    m_expandToggle->setBorderPainted(BORDER_NONE);
    m_expandToggle->setIconId(wxString());
    m_expandToggle->setSelectedIconId(wxString());
    m_expandToggle->setRolloverEnabled(false);
    m_expandToggle->setSelected(false);
    m_nameButton->setText(wxString());
    m_nameButton->setBorderPainted(BORDER_NONE);
    m_nameButton->setEnabled(false);
    return;
  }

  if (model->isDGModel()) {
    if (m_dgCollapseButton) {
      // An action that is not possible now keeps its button in place with the blank icon, but
      // disabled.
      const bool can = model->canCollapseDG();
      m_dgCollapseButton->setBorderPainted(kRowBottom);
      m_dgCollapseButton->setIconId(can ? "st-collapse" : blankTools);
      m_dgCollapseButton->setEnabled(can);
      m_dgCollapseButton->setTooTipEnabled(true);
    }
    if (m_dgRemoveButton) {
      const bool can = model->canRemoveLastDGLevel();
      m_dgRemoveButton->setBorderPainted(kRowBottom);
      m_dgRemoveButton->setIconId(can ? "st-last-level" : blankTools);
      m_dgRemoveButton->setEnabled(can);
      m_dgRemoveButton->setTooTipEnabled(true);
    }
  } else {
    if (m_uncloneButton) {
      const bool can = model->canUnclone();
      m_uncloneButton->setBorderPainted(kRowBottom);
      m_uncloneButton->setIconId(can ? "st-unclone" : blankTools);
      m_uncloneButton->setTooTipEnabled(can);
    }
    if (m_hiddenFacesButton) {
      const bool hidden = model->hasHiddenFaces();
      m_hiddenFacesButton->setBorderPainted(kRowBottom);
      m_hiddenFacesButton->setIconId(hidden ? "st-hidden-faces" : blankTools);
      if (hidden) m_hiddenFacesButton->setToolTipText(text("show-hidden-faces"));
      m_hiddenFacesButton->setTooTipEnabled(hidden);
    }
    if (m_lockButton) {
      const bool locked = model->isLocked();
      m_lockButton->setBorderPainted(kRowBottom);
      m_lockButton->setIconId(locked ? "st-unfreeze" : "st-freeze");
      // The tip names what a click will do, not the present state, in step with the negated
      // setLocked() and setVisible() calls in onActionPerformed().
      m_lockButton->setToolTipText(text(locked ? "scene-unfreeze" : "scene-freeze"));
    }
    if (m_visibilityButton) {
      const bool visible = model->isVisible();
      m_visibilityButton->setBorderPainted(kRowBottom);
      m_visibilityButton->setIconId(visible ? "st-visible" : "st-hide");
      m_visibilityButton->setToolTipText(text(visible ? "scene-hide" : "scene-show"));
    }
  }

  // Selection wins over highlight when a node has both.
  m_nameRow->setBackgroundColor(model->isSelected()      ? getSelectionColor()
                                : model->isHighlighted() ? getHighlightColor()
                                                         : Color::NULL_COLOR);

  // Tree lines: the row's own level shows a corner or a tee, each level above a bar while the
  // ancestor there has siblings still to come.
  const int depth = static_cast<int>(m_indentationButtons.size());
  // Every level starts blank, so icons from an earlier fill cannot remain. Level 0 is the leftmost
  // part of the name row and also draws the left border.
  for (int level = 0; level < depth; ++level) {
    FButton* b = m_indentationButtons[static_cast<size_t>(level)];
    b->setIconId("st-blank");
    b->setBorderPainted(level == 0 ? kRowBottomLeft : kRowBottom);
    b->setRolloverEnabled(false);
  }
  // Slot i belongs to the ancestor at depth i + 1; the root has no slot. For a row at depth 3,
  // slot 2 shows the row itself, slot 1 asks the parent and slot 0 the grandparent. The icons
  // therefore depend on the ancestors' places, and a change there means refilling the rows below
  // as well.
  if (depth > 0) {
    m_indentationButtons.back()->setIconId(m_tree->isLastChild() ? "st-l" : "st-t");
    const FTreeWindow* ancestor = m_tree->getParentTreeWindow();
    for (int level = depth - 2; level >= 0 && ancestor; --level, ancestor = ancestor->getParentTreeWindow())
      m_indentationButtons[static_cast<size_t>(level)]->setIconId(ancestor->isLastChild() ? "st-blank" : "st-b");
  }

  // At depth 0 there are no line buttons, so the toggle is leftmost and takes over the left
  // border.
  m_expandToggle->setBorderPainted(depth > 0 ? kRowBottom : kRowBottomLeft);
  // A node without children gets the same icon for both toggle states, so its picture does not
  // depend on whether the model calls it expanded.
  if (model->getNumChildren() == 0) {
    const wxString icon = depth > 0 ? "st-b-h" : "st-blank";
    m_expandToggle->setIconId(icon);
    m_expandToggle->setSelectedIconId(icon);
    m_expandToggle->setRolloverEnabled(false);
  } else {
    m_expandToggle->setIconId("st-plus");
    m_expandToggle->setSelectedIconId("st-moins");
    m_expandToggle->setRolloverEnabled(true);
  }
  m_expandToggle->setSelected(model->isExpanded());

  m_nameButton->setText(toWxString(model->getName()));
  m_nameButton->setBorderPainted(kRowBottom);
  m_nameButton->setForegroundColor(model->isLocked() ? getLockedColor() : Color(Color::BLACK, 1.0f));
  m_nameButton->setEnabled(model->canSelect());
}

// m_shown must change before relayoutAll(), because the preferred height is read from it. Only a
// switch between shown and hidden alters the height and needs a layout of the tree; a row that
// stays hidden is not even repainted.
void FTreeNodeWindow::rebuild() {
  KTreeModel* model = getTreeModel();
  if (!model) return;
  fillButtons();
  const bool shown = model->isPublic();
  if (shown != m_shown) {
    m_shown = shown;
    if (m_tree) m_tree->relayoutAll();
    repaint();
  } else if (shown) {
    repaint();
  }
}

// The source is an untyped address, so the button is converted to FAbstractButton before
// comparing; another base of the same object could have another address. A button that was never
// made is null and matches nothing.
bool FTreeNodeWindow::isOneOf(void* source, FWindow* button) const {
  auto* b = dynamic_cast<FAbstractButton*>(button);
  return b && source == static_cast<void*>(b);
}

void FTreeNodeWindow::onActionPerformed(FActionEvent& e) {
  KTreeModel* model = getTreeModel();
  if (!m_tree || !model) return;
  void* source = e.getSource();
  const bool ctrl = FKeyboardServer::isControlCommandDown();
  const bool shift = FKeyboardServer::isShiftDown();
  // With children the toggle goes through the tree window, which passes the request to the model.
  // Without children it behaves like a click on the name.
  if (isOneOf(source, m_expandToggle)) {
    if (model->getNumChildren() > 0) {
      if (m_tree->isExpanded())
        m_tree->collapse();
      else
        m_tree->expand();
    } else {
      model->onClick(ctrl, shift);
    }
    return;
  }
  // The tree lines count as part of the name, so a click on them selects in the same way.
  bool onName = isOneOf(source, m_nameButton);
  for (FButton* b : m_indentationButtons) onName = onName || isOneOf(source, b);
  if (onName)
    model->onClick(ctrl, shift);
  else if (isOneOf(source, m_dgCollapseButton))
    model->collapseDG();
  else if (isOneOf(source, m_dgRemoveButton))
    model->removeLastDGLevel();
  else if (isOneOf(source, m_uncloneButton))
    model->unclone();
  else if (isOneOf(source, m_hiddenFacesButton))
    model->showHiddenFaces();
  else if (isOneOf(source, m_lockButton))
    model->setLocked(!model->isLocked());
  else if (isOneOf(source, m_visibilityButton))
    model->setVisible(!model->isVisible());
}

void FTreeNodeWindow::onMousePressed(FMouseEvent& e) {
  KTreeModel* model = getTreeModel();
  if (e.getMouseButton() != 3 || !model || !m_tree) return;
  // Selecting comes first, so the menu is built for a node that is already selected. A node that
  // is selected already is not selected again.
  if (!model->isSelected()) model->select();
  m_tree->showContextMenu();
}

void FTreeNodeWindow::onMouseDragged(FMouseEvent& e) {
  if (e.getMouseEvent() != 2 || e.getSource() != static_cast<void*>(static_cast<FWindow*>(m_nameButton))) return;
  wxWindow* peer = getWxWindow();
  if (!peer) return;
  // The record must be open before the drag starts, or recordDrop() would ignore the drop. The
  // text carried is empty, since the record alone says which node moves and where.
  beginRowDrag(this);
  wxTextDataObject data{wxString()};
  wxDropSource source(data, peer);
  source.GiveFeedback(wxDragCopy);
  source.GiveFeedback(wxDragMove);
  source.DoDragDrop(wxDrag_AllowMove);
  endRowDrag();
}

// Starts from an empty record, so a target left from before cannot take part in this drag.
void FTreeNodeWindow::beginRowDrag(FTreeNodeWindow* source) {
  s_rowDrag = RowDrag();
  s_rowDrag.source = source;
}

bool FTreeNodeWindow::recordDrop(FTreeNodeWindow* target, int y, int h) {
  // A text from elsewhere (no row drag under way) moves nothing, now or at a later drag's end.
  if (!s_rowDrag.source || !target) return true;
  s_rowDrag.target = target;
  // The nearer edge picks the side, and the middle of an odd height counts as before. On a row 20
  // high, y = 5 gives d = 14: before, and in because 5 > 2. At y = 18, d = 1: after only. At y =
  // 1: before only.
  const int d = h - y - 1;  // distance to the lower edge
  if (d < y) {
    s_rowDrag.dropAfter = true;
    s_rowDrag.dropBefore = false;
    s_rowDrag.dropIn = d > 2;
  } else {
    s_rowDrag.dropBefore = true;
    s_rowDrag.dropAfter = false;
    s_rowDrag.dropIn = y > 2;
  }
  return true;
}

void FTreeNodeWindow::endRowDrag() {
  // The record is copied and cleared before the model is touched, so every way out of this method
  // leaves no drag open.
  const RowDrag drag = s_rowDrag;
  s_rowDrag = RowDrag();
  KTreeModel* source = drag.source ? drag.source->getTreeModel() : nullptr;
  KTreeModel* target = drag.target ? drag.target->getTreeModel() : nullptr;
  // A missing target, a row that has lost its model, or a node dropped on itself moves nothing.
  if (!source || !target || source == target) return;
  // Going inside is tried first, and a refusal falls through to the recorded side. With y = 5 on a
  // row 20 high, that means inside, then before.
  if (drag.dropIn && source->dropModelIn(target)) return;
  if (drag.dropBefore && source->dropModelBefore(target)) return;
  if (drag.dropAfter) source->dropModelAfter(target);
}
