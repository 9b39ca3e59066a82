#pragma once

#include "core/QsArray.h"
#include "framework/foundation/FEventListener.h"
#include "framework/widgets/FViewLayout.h"

#include <cstdint>

class FFrame;
class FView;
class FWorkspaceDocument;
class Param;

// The framework's base of a workspace view: a view layout over a list of views with a current
// view (whose camera is the kernel's current camera), a document, a main frame, views shown in
// frames of their own (free views), and a class-wide lock of real-time redrawing. The
// application library derives from it and makes the views (createViews, addView); the framework
// calls it when a view gains the focus. Its split modes are numbered apart from the workspace
// view window's.
//
// Ownership: one reference on each listed view and each free view. Document and frame are
// borrowed.
class FWorkspaceView : public FViewLayout, public FWindowFocusListener, public FWindowListener {
public:
  enum SplitMode {
    SPLIT_SINGLE = 0,
    SPLIT_FOUR = 1,
    SPLIT_BOTTOM = 2,
    SPLIT_LEFT = 3,
    SPLIT_RIGHT = 4,
    SPLIT_TOP = 5,
    SPLIT_UNUSED = 6,
    SPLIT_VERTICAL = 7
  };

  FWorkspaceView();

  // The first view (addView), perspective, current; the mode from "split-mode" ("split-four" 1,
  // "split-top" 5, "split-bottom" 2, "split-left" 3, "split-right" 4, "split-vertical" 7, any
  // case; anything else 0). False when the derived class gives no view.
  virtual bool build();
  // Views take the document's cameras by index and their renderers its floor.
  virtual void setWorkspaceDocument(FWorkspaceDocument* document);
  virtual FWorkspaceDocument* getWorkspaceDocument() { return m_document; }
  virtual void setMainFrame(FFrame* frame) { m_mainFrame = frame; }
  virtual FFrame* getMainFrame() { return m_mainFrame; }
  virtual void update() { display(true); }
  // Inside a redraw bracket: makes sure of the mode's views and view points, places them and
  // keeps one current view. True.
  virtual bool setMode(SplitMode mode);
  virtual SplitMode getMode() { return m_mode; }
  // view becomes current (null: none); the kernel's current camera follows, and so does the
  // "orthographic-mode" preference.
  virtual void switchToView(FView* view);
  virtual void reshape(int, int) {}
  // Paints the current view (all used or free views when "update-method" is "all") between the
  // tool manager's before- and after-draw hooks.
  virtual void display(bool);
  virtual int getNumberOfViews() { return m_views.size(); }
  // Null outside 0 ... count - 1.
  virtual FView* getView(int index);
  virtual FView* getCurrentView() { return m_currentView; }
  virtual FView* addView(bool) { return nullptr; }
  virtual FView* addFreeView(FWorkspaceDocument*) { return nullptr; }
  // View 0 and indexes outside the list are refused; otherwise the view leaves the list and no
  // view is current. Always -1.
  virtual int removeView(int index);
  virtual bool canShare3DViews() { return true; }
  virtual void setViewOnLoading(bool on) { m_viewOnLoading = on; }
  virtual bool getViewOnLoading() { return m_viewOnLoading; }

  int find(FView* view) const;
  // The next display applies the mode again first.
  void setModeDirty() { m_modeDirty = true; }

  void onWindowGainedFocus(FWindowEvent& e) override;
  void onWindowClosed(FWindowEvent& e) override;

  static void lockRealtimeRendering(bool swapOnly);
  static void unlockRealtimeRendering();
  static bool isRealtimeRenderingLocked() { return s_redrawLockCount != 0; }
  static bool isSwapOnlyLocked() { return s_swapOnly; }

protected:
  ~FWorkspaceView() override;

  virtual void initViewCB(FView*) {}
  virtual void removeViewCB(FView*) {}
  // Must leave at least count views in the list.
  virtual void createViews(int, int) {}

  // Appends view to the list, with one reference.
  void appendView(FView* view);
  // Puts view at index (the list grows as needed), holding one reference; the view it
  // replaces is released.
  void setViewAt(int index, FView* view);
  QsArray<FView*>& getFreeViews() { return m_freeViews; }

private:
  FWorkspaceDocument* m_document = nullptr;
  FFrame* m_mainFrame = nullptr;
  QsArray<FView*> m_views;
  SplitMode m_mode = SPLIT_SINGLE;
  bool m_modeDirty = false;
  bool m_viewOnLoading = false;
  QsArray<FView*> m_freeViews;
  FView* m_currentView = nullptr;

  static int32_t s_redrawLockCount;
  static bool s_swapOnly;
};
