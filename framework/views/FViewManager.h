#pragma once

#include "core/MultiRefObject.h"
#include "core/QsArray.h"

class FView;
class FWindow;

// The 3-D views of the workspace and three distinguished ones: the current view (whose camera
// and drawing are active), the selected view (the one last clicked into) and the previously
// selected view. Tells the current tool manager before and after the current or selected view
// changes, and repaints all views at once. The view server holds the installed one; an
// application that makes its own views derives from it and overrides createView and updateView.
//
// Ownership: one reference on each listed view (a view listed twice is held twice), released on
// removal and when the manager goes. The three distinguished views are not held.
class FViewManager : public virtual MultiRefObject {
public:
  FViewManager() = default;
  FViewManager(const FViewManager&) = delete;
  FViewManager& operator=(const FViewManager&) = delete;

  // Hook: the base makes no view.
  virtual FView* createView(FWindow* parent, int kind);
  virtual void updateView(FView* view, int kind);
  virtual void addView(FView* view);
  // Removes the first entry equal to view; the distinguished views are left as they are.
  virtual void removeView(FView* view);
  virtual int getNumberOfViews() const { return m_views.size(); }
  virtual FView* getView(int index) const;
  // Runs in a redraw bracket; the old current view becomes the previously selected one.
  virtual void setCurrentView(FView* view);
  virtual FView* getCurrentView() const { return m_currentView; }
  virtual void setPrevSelectedView(FView* view) { m_prevSelectedView = view; }
  virtual FView* getPrevSelectedView() const { return m_prevSelectedView; }
  virtual void setSelectedView(FView* view);
  virtual FView* getSelectedView() const { return m_selectedView; }
  // Paints the current view, and the others too when every view must be updated.
  virtual void paintImmediatelyAllViews();
  virtual bool patchDragContextIsInDrag() { return false; }

protected:
  ~FViewManager() override;

private:
  FView* m_currentView = nullptr;
  FView* m_selectedView = nullptr;
  FView* m_prevSelectedView = nullptr;
  QsArray<FView*> m_views;
};
