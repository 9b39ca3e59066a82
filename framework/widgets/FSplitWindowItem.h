#pragma once

#include "core/MultiRefObject.h"

class FWindow;

// One entry of a split window: a pane (type 0) or a divider (type 1), with its window (one
// reference held), the pane's share of the free space in percent (-1: not set), the divider's
// dragged position and the pane's size along the axis (-1: not computed). A forced pane keeps
// its size and takes no part in the sharing.
class FSplitWindowItem : public virtual MultiRefObject {
public:
  enum { PANE = 0, DIVIDER = 1 };

  FSplitWindowItem(FWindow* window, int type, int orientation, float percentage);
  FSplitWindowItem(const FSplitWindowItem&) = delete;
  FSplitWindowItem& operator=(const FSplitWindowItem&) = delete;

  FWindow* getWindow() const { return m_window; }
  int getType() const { return m_type; }
  int getOrientation() const { return m_orientation; }
  float getWindowPercentage() const { return m_percentage; }
  void setWindowPercentage(float percentage) { m_percentage = percentage; }
  void invalidateWindowPercentage() { m_percentage = -1; }
  int getWindowPosition() const { return m_position; }
  void setWindowPosition(int position) { m_position = position; }
  int getWindowSize() const { return m_size; }
  void setWindowSize(int size) { m_size = size; }
  void invalidateWindowSize() { m_size = -1; }
  bool isForcedWindowSize() const { return m_forced; }
  void setForcedWindowSize(bool forced) { m_forced = forced; }
  // The size less the window's minimum extent along the axis (for a forced size, that minimum
  // less the size); 0 without a window or with size 0.
  int getAvailableSize() const;

protected:
  ~FSplitWindowItem() override;

private:
  FWindow* m_window;
  int m_type;
  int m_orientation;
  float m_percentage;
  int m_position = -1;
  int m_size = -1;
  bool m_forced = false;
};
