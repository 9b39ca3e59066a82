#pragma once

#include "core/MultiRefObject.h"
#include "framework/widgets/ListenerList.h"

#include <wx/string.h>

class FContainerEvent;
class FContainerListener;
class FLayout;

// Every object that takes up a rectangle on screen: windows, widgets and the layouts
// themselves. It keeps position, size, size limits, preferred size and margins, may own one
// layout (holding a reference) and reports being shown, hidden, moved and resized to its
// container listeners (not owned; duplicates allowed; only listeners whose listening is on hear).
class FContainer : public virtual MultiRefObject {
public:
  FContainer() = default;
  FContainer(const FContainer&) = delete;
  FContainer& operator=(const FContainer&) = delete;

  virtual void layout() {}
  // Preferred size, then that size, then layout.
  virtual void fit();
  virtual void invalidateLayout() { m_layoutValid = false; }
  virtual void computeMaximumSize() {}
  virtual void computeMinimumSize() {}
  // The stored (or layout-computed) preferred size; true only when it is neither 0 x 0 nor given
  // by the user.
  virtual bool computePreferredSize(int& w, int& h);
  virtual void invalidatePreferredSize();
  virtual void setLayout2(FLayout* layout);
  virtual void setVisible(bool visible);
  virtual bool isVisible() { return m_visible; }
  // Stores and always sends a moved event.
  virtual void setPosition(int x, int y);
  virtual void getPosition(int& x, int& y) const { x = m_x, y = m_y; }
  virtual int getXPosition() const { return m_x; }
  virtual int getYPosition() const { return m_y; }
  // Nothing for the current size; otherwise stores, sizes the layout, lays out, sends resized.
  virtual void setSize(int w, int h);
  virtual void getSize(int& w, int& h) const { w = m_width, h = m_height; }
  virtual int getWidth() const { return m_width; }
  virtual int getHeight() const { return m_height; }
  virtual void setMaximumSize(int w, int h) { m_maxWidth = w, m_maxHeight = h; }
  virtual void getMaximumSize(int& w, int& h) const { w = m_maxWidth, h = m_maxHeight; }
  virtual int getMaximumWidth() const { return m_maxWidth; }
  virtual int getMaximumHeight() const { return m_maxHeight; }
  virtual void setMinimumSize(int w, int h) { m_minWidth = w, m_minHeight = h; }
  virtual void getMinimumSize(int& w, int& h) const { w = m_minWidth, h = m_minHeight; }
  virtual int getMinimumWidth() const { return m_minWidth; }
  virtual int getMinimumHeight() const { return m_minHeight; }
  // Also marks the preferred size as given by the user.
  virtual void setPreferredSize(int w, int h);
  virtual void getPreferredSize(int& w, int& h) const { w = m_prefWidth, h = m_prefHeight; }
  virtual int getPreferredWidth() const { return m_prefWidth; }
  virtual int getPreferredHeight() const { return m_prefHeight; }
  virtual void setUserPreferredSize(bool user) { m_userPreferredSize = user; }
  virtual bool isUserPreferredSize() const { return m_userPreferredSize; }
  virtual void setMargin(int top, int left, int bottom, int right);
  virtual void getMargin(int& top, int& left, int& bottom, int& right) const;
  virtual void processContainerEvent(FContainerEvent& event);
  virtual void addContainerListener(FContainerListener* listener) { m_containerListeners.add(listener, true); }
  virtual void removeContainerListener(FContainerListener* listener) { m_containerListeners.remove(listener); }
  virtual void removeAllContainerListeners() { m_containerListeners.clear(); }
  virtual int getNumberOfContainerListeners() const { return m_containerListeners.size(); }
  virtual FContainerListener* getContainerListener(int index) const { return m_containerListeners.get(index); }
  virtual void fireContainerHidden(FContainerEvent& event);
  virtual void fireContainerMoved(FContainerEvent& event);
  virtual void fireContainerResized(FContainerEvent& event);
  virtual void fireContainerShown(FContainerEvent& event);

  FLayout* getLayout2() const { return m_layout; }
  void setNewLayoutSystem(bool on) { m_newLayoutSystem = on; }
  bool isNewLayoutSystem() const { return m_newLayoutSystem; }
  void setDebugInfo(const wxString& info) { m_debugInfo = info; }
  const wxString& getDebugInfo() const { return m_debugInfo; }
  bool isLayoutValid() const { return m_layoutValid; }

protected:
  ~FContainer() override;

  // Builds an event with this container as source, holds it for the call and fires it with
  // the fire operation of id (0 hidden, 1 moved, 2 resized, 3 shown).
  void sendContainerEvent(int id);
  void storeVisible(bool visible) { m_visible = visible; }
  void storePosition(int x, int y) { m_x = x, m_y = y; }
  void storeSize(int w, int h) { m_width = w, m_height = h; }
  void setLayoutValid(bool valid) { m_layoutValid = valid; }
  void storePreferredSize(int w, int h) { m_prefWidth = w, m_prefHeight = h; }

  int m_topMargin = 0;
  int m_leftMargin = 0;
  int m_bottomMargin = 0;
  int m_rightMargin = 0;

private:
  bool m_visible = true;
  int m_x = 0;
  int m_y = 0;
  int m_width = 0;
  int m_height = 0;
  int m_maxWidth = 0;
  int m_maxHeight = 0;
  int m_minWidth = 0;
  int m_minHeight = 0;
  int m_prefWidth = 0;
  int m_prefHeight = 0;
  FLayout* m_layout = nullptr;  // one reference held
  bool m_layoutValid = false;
  bool m_userPreferredSize = false;
  bool m_newLayoutSystem = false;
  wxString m_debugInfo;
  ListenerList<FContainerListener> m_containerListeners;
};
