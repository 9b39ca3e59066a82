#pragma once

#include "core/Vector2s.h"
#include "framework/widgets/FWindow.h"

#include <vector>

class FSplitWindowItem;
class FSplitWindowListener;

// A window divided along one axis into panes (VERTICAL stacks them top to bottom), with a thin
// divider window between neighbours: items run pane, divider, pane, ... Each pane keeps its
// share of the free space in percent, as given (not normalised); a pane's size is its share
// rounded to the nearest pixel, the last pane takes the remainder. Dragging a divider moves it
// between the minimum sizes of its neighbours; releasing it where it was not pressed gives the
// two neighbours new shares of the same sum. Tells its listeners (not owned) when panes are
// added or removed, and describes itself as an XML fragment.
class FSplitWindow : public FWindow, public FMouseListener, public FMouseMotionListener {
public:
  FSplitWindow(FWindow* parent, Orientation orientation);

  // Builds the window and the dividers made before it, with their resize cursors.
  void build() override;
  // Only while the layout is invalid; sets it valid (not without items).
  void layout() override;
  bool computePreferredSize(int& w, int& h) override;
  wxString getXMLDescription() override;
  void onMousePressed(FMouseEvent& e) override;
  void onMouseReleased(FMouseEvent& e) override;
  void onMouseDragged(FMouseEvent& e) override;

  virtual Orientation getOrientation() const { return m_orientation; }
  virtual void setOrientation(Orientation orientation) { m_orientation = orientation; }
  virtual int getDividerSize() const { return m_dividerSize; }
  virtual void setDividerSize(int size) { m_dividerSize = size; }
  virtual Color getDividerBackgroundColor() const { return m_dividerBackground; }
  virtual void setDividerBackgroundColor(const Color& color) { m_dividerBackground = color; }
  virtual Color getDividerHighlightedBackgroundColor() const { return m_dividerHighlighted; }
  virtual void setDividerHighlightedBackgroundColor(const Color& color) { m_dividerHighlighted = color; }
  // The window becomes pane number index (-1 or past the end: last; below -1: first), with a
  // divider before it unless it is the first pane. Null for a null window.
  virtual FSplitWindowItem* addWindow(FWindow* window, float percentage, int index = -1);
  // Removes the pane and its divider; its share goes to the panes from its place on (from the
  // first when it was among the last two). The window keeps its parent; no relayout.
  virtual void removeWindow(FWindow* window);
  // No notification.
  virtual void removeAllWindows();
  virtual int getNumberOfWindows() const;
  virtual FWindow* getWindow(int pane) const;
  virtual void addSplitWindowListener(FSplitWindowListener* listener);
  virtual void removeSplitWindowListener(FSplitWindowListener* listener);
  virtual void removeAllSplitWindowListeners() { m_listeners.clear(); }
  virtual int getNumberOfSplitWindowListeners() const { return static_cast<int>(m_listeners.size()); }
  virtual FSplitWindowListener* getSplitWindowListener(int index) const;
  virtual bool findSplitWindowListener(FSplitWindowListener* listener) const;
  // -1 stays -1; every other index is doubled.
  virtual int convertIndexToRealIndex(int index) const { return index == -1 ? -1 : index * 2; }
  virtual void fireWindowAdded();
  virtual void fireWindowRemoved();

  FSplitWindowItem* getSplitWindowItem(FWindow* window) const;
  FSplitWindowItem* getSplitWindowItem(int position) const;
  int getSplitWindowItemIndex(FWindow* window) const;
  int getNumberOfItems() const { return static_cast<int>(m_items.size()); }

  // The extent along the axis less the dividers and the forced panes.
  int computeFreeSpace() const;
  // Pane sizes from their shares.
  void computeWindowsSize();
  // New shares of the dragged divider's two neighbours, from its stored position.
  void computeWindowsPercentage();
  // Shares from the current sizes; a pane below 18 pixels is forced to 18 with share 0.
  void computeWindowsPercentage2();
  float computeTotalWindowsPercentage() const;
  float convertWindowSizeToPercentage(int size) const;
  // Prepares a drag of divider with the pointer in its own coordinates.
  void initDividerDragging(FWindow* divider, const Vector2s& pointer);
  void resetDividerDragging();
  // Clamps into the allowed range; true.
  bool checkDividerPosition(int& position) const;
  bool isDragging() const { return m_dragging; }

protected:
  ~FSplitWindow() override;

private:
  FWindow* makeDivider();
  void setDividerCursor(FWindow* divider);
  int along(const Vector2s& v) const { return m_orientation == VERTICAL ? v.y() : v.x(); }
  int positionAlong(const FWindow* w) const;
  int extentAlong(const FWindow* w) const;
  int minimumAlong(const FWindow* w) const;

  Orientation m_orientation;
  int m_dividerSize = 4;
  Color m_dividerBackground = Color(0, 0, 0, 1);
  Color m_dividerHighlighted;
  int m_dragStart = 0;
  bool m_dragging = false;
  FSplitWindowItem* m_draggedDivider = nullptr;  // not referenced
  int m_lowest = -1;
  int m_highest = -1;
  std::vector<FSplitWindowItem*> m_items;  // one reference each
  std::vector<FSplitWindowListener*> m_listeners;
};
