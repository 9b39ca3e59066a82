/*
 * Runs the shared part of a one-Param editor row. A build starts with beginBuild, which makes the
 * row window and its optional reset button, name and separator; layoutRowStart then installs the
 * box layout, and addToRow appends value widgets to that same layout, so the three must run in
 * this order. Changes flow from the Param through paramStateCB and paramEditableCB into the
 * visible and enabled flags, while a click on the reset button flows back through
 * onActionPerformed. Navigation events go out to a separate list of listeners, and the factory at
 * the end maps a Param's type to its editor.
 */
#include "framework/widgets/FParamEditor.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/Param.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/widgets/FBoolParamEditor.h"
#include "framework/widgets/FBorderLayout.h"
#include "framework/widgets/FBoxLayout.h"
#include "framework/widgets/FButton.h"
#include "framework/widgets/FColorParamEditor.h"
#include "framework/widgets/FLabel.h"
#include "framework/widgets/FNumberParamEditor.h"
#include "framework/widgets/FSeparator.h"
#include "framework/widgets/FStringParamEditor.h"
#include "framework/widgets/FVectorParamEditor.h"

#include <algorithm>

// A null Param leaves the editor with its default flags and nothing to listen to. The virtual
// setEnabled and setVisible calls run this class's versions, because a subclass is not constructed
// yet; with no window built, they just store the flags.
FParamEditor::FParamEditor(Param* param) : ParamListener(wxString()), m_param(param) {
  if (!m_param) return;
  setEnabled(m_param->getEditableByPE());
  setVisible(m_param->getState() != 0);
  startListening(m_param);
}

FParamEditor::~FParamEditor() {
  m_navigationListeners.clear();
  FParamEditor::clear();
}

void FParamEditor::clear() {
  if (m_nameLabel) m_nameLabel->unref();
  if (m_resetButton) m_resetButton->unref();
  if (m_window) m_window->unref();
  m_nameLabel = nullptr;
  m_resetButton = nullptr;
  m_window = nullptr;
}

void FParamEditor::paramStateCB(Param* param) {
  if (param) setVisible(param->getState() != 0);
}

void FParamEditor::paramEditableCB(Param* param) {
  if (param) setEnabled(param->getEditableByPE());
}

// The old Param is let go before the pointer changes, so its callbacks stop reaching an editor
// that now shows another one. Null is accepted and leaves the editor without a Param.
void FParamEditor::setParam(Param* param) {
  if (m_param) stopListening(m_param);
  m_param = param;
  if (m_param) startListening(m_param);
}

void FParamEditor::setVisible(bool visible) {
  m_visible = visible;
  if (m_window) m_window->setVisible(visible);
}

// The flag is stored even while there is no row, so isEnabled answers correctly before build. Once
// a row exists, the name label and the window are switched too and the window is repainted to show
// it.
void FParamEditor::setEnabled(bool enabled) {
  m_enabled = enabled;
  if (m_nameLabel) m_nameLabel->setEnabled(enabled);
  if (m_window) {
    m_window->setEnabled(enabled);
    m_window->repaint();
  }
}

void FParamEditor::addNavigationListener(FNavigationListener* listener) {
  if (listener) m_navigationListeners.push_back(listener);
}

void FParamEditor::removeNavigationListener(FNavigationListener* listener) {
  if (!listener) return;
  // Takes out each occurrence of the listener: one added twice is gone after a single call.
  m_navigationListeners.erase(std::remove(m_navigationListeners.begin(), m_navigationListeners.end(), listener),
                              m_navigationListeners.end());
}

void FParamEditor::onActionPerformed(FActionEvent& e) {
  if (comesFrom(e, m_resetButton) && m_param) m_param->reset(nullptr);
}

// Compares addresses without following the source pointer, so a source of another kind just fails
// to match. The null test keeps an event without a source from matching a button that was not
// built.
bool FParamEditor::comesFrom(const FEvent& e, const FAbstractButton* button) {
  return button && e.getSource() == static_cast<const void*>(button);
}

namespace {

// A listener may remove itself or others while being told: walk a copy.
template <class Call>
void tellNavigationListeners(const std::vector<FNavigationListener*>& listeners, Call call) {
  // The round runs over the list as it was at the start: a listener added during it hears the next
  // event first, and one removed during it is still told this time.
  const std::vector<FNavigationListener*> copy = listeners;
  for (FNavigationListener* l : copy) {
    if (l) call(*l);
  }
}

}  // namespace

void FParamEditor::fireNavigationBackward(FNavigationEvent& e) {
  tellNavigationListeners(m_navigationListeners, [&](FNavigationListener& l) { l.onNavigationBackward(e); });
}

void FParamEditor::fireNavigationEscape(FNavigationEvent& e) {
  tellNavigationListeners(m_navigationListeners, [&](FNavigationListener& l) { l.onNavigationEscape(e); });
}

void FParamEditor::fireNavigationForward(FNavigationEvent& e) {
  tellNavigationListeners(m_navigationListeners, [&](FNavigationListener& l) { l.onNavigationForward(e); });
}

void FParamEditor::fireNavigationReturn(FNavigationEvent& e) {
  tellNavigationListeners(m_navigationListeners, [&](FNavigationListener& l) { l.onNavigationReturn(e); });
}

// Maps 0 to backward, 1 to escape, 2 to forward and 3 to return; other ids reach nobody. The event
// lives on this stack frame and is shared by the listeners, so they must not keep a pointer to it.
void FParamEditor::fireNavigation(int id) {
  FNavigationEvent e(this, id);
  switch (id) {
    case 0: fireNavigationBackward(e); break;
    case 1: fireNavigationEscape(e); break;
    case 2: fireNavigationForward(e); break;
    case 3: fireNavigationReturn(e); break;
    default: break;
  }
}

// Needs both the row window and a Param, which beginBuild has checked by the time it calls this.
// The extra reference is the one clear() gives back.
FLabel* FParamEditor::buildName() {
  m_nameLabel = new FLabel(m_window, FLocalizationServer::getText(m_param->getDisplayName()), wxString());
  m_nameLabel->ref();
  m_nameLabel->build();
  m_nameLabel->setHorizontalAlignment(ALIGN_LEFT);
  return m_nameLabel;
}

FButton* FParamEditor::buildReset() {
  m_resetButton = new FButton(m_window, wxString(), wxString("bt-reset"));
  m_resetButton->ref();
  if (m_param) {
    m_resetButton->setToolTipText(FLocalizationServer::getText("pref-reset") +
                                  m_param->value2string(m_param->getDefaultValue()));
  }
  m_resetButton->build();
  // Brings clicks to onActionPerformed, which recognises the button by its address.
  m_resetButton->addActionListener(this);
  return m_resetButton;
}

FSeparator* FParamEditor::buildSeparator() {
  m_separator = new FSeparator(m_window, 0, 1);
  m_separator->build();
  m_separator->setBackgroundColor(Color(0.5f, 0.5f, 0.6f, 1));
  return m_separator;
}

// When null comes back, the caller's answer is in existing: the row from an earlier build, or null
// if there is no Param. On a first build existing is null and the new window is returned.
FWindow* FParamEditor::beginBuild(FWindow* parent, FWindow*& existing, wxString& help) {
  existing = m_window;
  if (m_window || !m_param) return nullptr;
  // The window has to come first, as the button, label and separator are created as its children.
  m_window = new FWindow(parent);
  m_window->ref();
  m_window->build();
  if (m_displayReset) buildReset();
  // Fetched before the name is made, because the label takes the same text as its tool tip.
  help = FLocalizationServer::getText(m_param->getHelp());
  if (m_displayName) buildName();
  if (m_nameLabel) m_nameLabel->setToolTipText(help);
  if (m_displaySeparator) buildSeparator();
  return m_window;
}

void FParamEditor::layoutRowStart(Alignment resetAlignment, Alignment nameAlignment) {
  auto* row = new FBoxLayout(HORIZONTAL, 3);
  m_window->setLayout2(row);
  if (m_resetButton) row->addContainer(m_resetButton, resetAlignment, FILL_NONE, 0);
  // A separator is placed just together with a name, so without a label the row start ends at the
  // reset button.
  if (!m_nameLabel) return;
  if (m_separator) {
    // Label and line share one nested layout: the label sits at the west and the line stretches
    // over the centre, 2 apart. nameAlignment is not used in this case.
    m_nameSeparatorLayout = new FBorderLayout(0, 0);
    m_nameSeparatorLayout->setHorizontalGap(2);
    m_nameSeparatorLayout->addContainer(m_nameLabel, FBorderLayout::BORDER_WEST, ALIGN_CENTER, FILL_BOTH);
    m_nameSeparatorLayout->addContainer(m_separator, FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_HORIZONTAL);
    row->addContainer(m_nameSeparatorLayout, ALIGN_CENTER, FILL_NONE, 0);
  } else {
    row->addContainer(m_nameLabel, nameAlignment, FILL_NONE, 0);
  }
}

void FParamEditor::addToRow(FContainer* container, Alignment alignment, Filling filling, int expanding) {
  // The cast relies on layoutRowStart having installed an FBoxLayout on the row window. A null
  // container is skipped, so callers may pass optional widgets unchecked.
  if (container) static_cast<FBoxLayout*>(m_window->getLayout2())->addContainer(container, alignment, filling, expanding);
}

FWindow* FParamEditor::putInFieldFrame(FWindow* row, FWindow* field) {
  auto* frame = new FWindow(row);
  frame->build();
  frame->setBorderPainted(FWindow::BORDER_RECT);
  auto* layout = new FBorderLayout(0, 0);
  layout->setTopMargin(1);
  layout->setLeftMargin(1);
  layout->setBottomMargin(1);
  layout->setRightMargin(1);
  frame->setLayout2(layout);
  layout->addContainer(field, FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
  // The field moves from its former parent into the frame, so that it is positioned inside the
  // border; callers then put the returned frame, not the field, into the row.
  field->setParent(frame);
  return frame;
}

FParamEditor* FParamEditorFactory::createParamEditor(Param* param) {
  if (!param) return nullptr;
  switch (param->getType()) {
    case 0:
    case 1: return new FNumberParamEditor(param);
    case 2: return new FBoolParamEditor(param);
    case 3: return new FStringParamEditor(param);
    case 4:
      // Labels must stand at positions 0, 1 and 2. For G, R, B the first lookup finds R at 1, not
      // 0, so that Param gets the vector editor. Entries after the third are not looked at.
      if (param->findString("R", false) == 0 && param->findString("G", false) == 1 &&
          param->findString("B", false) == 2) {
        return new FColorParamEditor(param);
      }
      return new FVectorParamEditor(param);
    default: return nullptr;
  }
}
