#pragma once

#include "core/MultiRefObject.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/ParamListener.h"
#include "framework/widgets/FWidgetTypes.h"

#include <vector>

class FBorderLayout;
class FAbstractButton;
class FButton;
class FEvent;
class FContainer;
class FLabel;
class FNavigationEvent;
class FSeparator;
class FWindow;
class Param;

// The base of the widgets that edit one Param as one row: an optional reset button, an optional
// name label with an optional separator line, then the value widgets of the Param's type. The
// editor listens to its Param for its whole life and writes the user's input back into it.
//
// build(parent) makes the row once (later calls answer the same window, null without a Param);
// buildRow lays the shared part out and the editors append their value widgets after it.
class FParamEditor : public ParamListener, public FActionListener {
public:
  explicit FParamEditor(Param* param);

  void paramStateCB(Param* param) override;
  void paramEditableCB(Param* param) override;

  virtual FWindow* build(FWindow* parent) = 0;
  virtual void setParent(FWindow*) {}
  virtual void clear();
  virtual void setParam(Param* param);
  virtual Param* getParam() const { return m_param; }
  virtual void setVisible(bool visible);
  virtual bool isVisible() const { return m_visible; }
  virtual void setEnabled(bool enabled);
  virtual bool isEnabled() const { return m_enabled; }
  virtual bool isFocusable() const { return false; }
  virtual void requestFocus() {}
  virtual void setDisplayName(bool display) { m_displayName = display; }
  virtual bool isDisplayName() const { return m_displayName; }
  virtual void setDisplayReset(bool display) { m_displayReset = display; }
  virtual bool isDisplayReset() const { return m_displayReset; }
  virtual void setDisplaySeparator(bool display) { m_displaySeparator = display; }
  virtual bool isDisplaySeparator() const { return m_displaySeparator; }
  virtual void setGraphicRepresentation(int representation) { m_graphicRepresentation = representation; }
  virtual int getGraphicRepresentation() const { return m_graphicRepresentation; }
  virtual void addNavigationListener(FNavigationListener* listener);
  virtual void removeNavigationListener(FNavigationListener* listener);
  virtual void removeAllNavigationListeners() { m_navigationListeners.clear(); }
  virtual void addWindowFocusListener(FWindowFocusListener*) {}
  virtual void removeWindowFocusListener(FWindowFocusListener*) {}
  virtual void removeAllWindowFocusListeners() {}

  // The reset button resets the Param and tells every listener, this editor too.
  void onActionPerformed(FActionEvent& e) override;

  FWindow* getWindow() const { return m_window; }
  FLabel* getNameLabel() const { return m_nameLabel; }
  FButton* getResetButton() const { return m_resetButton; }
  FSeparator* getSeparator() const { return m_separator; }
  FBorderLayout* getNameSeparatorLayout() const { return m_nameSeparatorLayout; }
  int getNumberOfNavigationListeners() const { return static_cast<int>(m_navigationListeners.size()); }

  // A text field inside a plain bordered window (border 32, margins 1), the window being what
  // goes into the row.
  static FWindow* putInFieldFrame(FWindow* row, FWindow* field);

protected:
  ~FParamEditor() override;

  virtual FLabel* buildName();
  virtual FButton* buildReset();
  virtual FSeparator* buildSeparator();

  // Steps 1 to 7 of every build: null when the row exists already (answered in existing) or
  // there is no Param; else the new row window with its reset button, name and separator, and
  // the localized help text.
  FWindow* beginBuild(FWindow* parent, FWindow*& existing, wxString& help);
  // The row layout with the reset button and name; nameAlignment is the lone label's.
  void layoutRowStart(Alignment resetAlignment, Alignment nameAlignment);
  void addToRow(FContainer* container, Alignment alignment, Filling filling, int expanding);

  // Whether the event came from that button (null: never).
  static bool comesFrom(const FEvent& e, const FAbstractButton* button);

  void fireNavigationBackward(FNavigationEvent& e);
  void fireNavigationEscape(FNavigationEvent& e);
  void fireNavigationForward(FNavigationEvent& e);
  void fireNavigationReturn(FNavigationEvent& e);
  void fireNavigation(int id);

private:
  Param* m_param;  // not owned
  int m_graphicRepresentation = -1;
  bool m_displayName = true;
  bool m_displayReset = false;
  bool m_displaySeparator = false;
  bool m_enabled = true;
  bool m_visible = true;
  FWindow* m_window = nullptr;           // one reference held
  FLabel* m_nameLabel = nullptr;         // one reference held
  FButton* m_resetButton = nullptr;      // one reference held
  FSeparator* m_separator = nullptr;     // the row window owns it
  FBorderLayout* m_nameSeparatorLayout = nullptr;  // the row layout owns it
  std::vector<FNavigationListener*> m_navigationListeners;  // not owned, duplicates allowed
};

// Picks the editor of a Param by its type; the caller owns the answer.
class FParamEditorFactory {
public:
  // Null for a null Param and for types above 4. A vector labelled R, G, B in that order (any
  // case) gets the colour editor, any other vector the vector editor.
  static FParamEditor* createParamEditor(Param* param);
};
