#pragma once

class FView;
class FViewManager;
class FWindow;

// The access point to the installed view manager; every operation forwards to it and, without
// one, does nothing and answers null, 0 or false. Holds one reference on the manager. All static.
class FViewServer {
public:
  FViewServer() = delete;

  // Installs manager, or a plain FViewManager when it is null.
  static void build(FViewManager* manager = nullptr);
  static void setViewManager(FViewManager* manager);
  static FViewManager* getViewManager() { return m_viewManager; }
  static void destroy();

  static FView* createView(FWindow* parent, int kind);
  static void updateView(FView* view, int kind);
  static void addView(FView* view);
  static void removeView(FView* view);
  static int getNumberOfViews();
  static FView* getView(int index);
  static void setCurrentView(FView* view);
  static FView* getCurrentView();
  static void setPrevSelectedView(FView* view);
  static FView* getPrevSelectedView();
  static void setSelectedView(FView* view);
  static FView* getSelectedView();
  static void paintImmediatelyAllViews();
  static bool patchDragContextIsInDrag();

private:
  static FViewManager* m_viewManager;
};
