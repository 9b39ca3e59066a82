#pragma once

#include "framework/views/FToolEventManager.h"
#include "framework/views/ToolManager.h"

class FModifier;
class FTool;
class FToolEvent;
class FView;

// The tool manager the views work with. It owns the tool event manager and turns toolkit input
// into framework events for it, delivers tool events, modifier changes and drawing calls to the
// feeds and then the tools, top first, and tells the tools when the current or selected view
// changes. Every call into tool code is guarded: an exception is logged and reported by a
// localized message, an open redraw bracket is closed first and the call returns normally.
//
// Walks: the feeds from the top while their owner tool is active, passing invisible ones and
// stopping after a grabbing feed or a change of the feed stack; the tools down to the first
// master, passing locked ones. Tool events and drawing reach nobody unless the current master
// tool accepts the kind of view (UV or 3-D).
class FToolManager : public ToolManager {
public:
  FToolManager();
  ~FToolManager() override;

  FToolEventManager& getEventManager() { return m_eventManager; }

  void keyboardCB(wxKeyEvent& event) override;
  void keyboardUpCB(wxKeyEvent& event) override;
  void motionCB(wxMouseEvent& event) override;
  void buttonCB(wxMouseEvent& event) override;

  virtual void draw(FView* view);
  virtual void onBeforeDraw();
  virtual void onAfterDraw() {}
  virtual void onBeforeChangeCurrentView();
  virtual void onAfterChangeCurrentView();
  virtual void onBeforeChangeSelectedView();
  virtual void onAfterChangeSelectedView();

  // The modifier mask of a toolkit event (buttons only for mouse events).
  static int modifierMask(const wxKeyEvent& event);
  static int modifierMask(const wxMouseEvent& event);

protected:
  friend class FToolEventManager;

  void sendEventToTools(FToolEvent& event);
  void updateToolsModifier(const FModifier& modifier);
  void sendEventToTool(FTool& tool, FToolEvent& event);
  // Whether the current master tool accepts the kind of view (3-D without a view).
  bool acceptsView(FView* view);

private:
  template <class Visit>
  void walkFeeds(Visit visit);
  // Visit answers whether the walk must stop after the tool.
  template <class Visit>
  void walkTools(Visit visit);
  void tellTools(const char* text, const char* errorKey);

  FToolEventManager m_eventManager;
};
