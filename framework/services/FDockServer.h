#pragma once

#include <vector>

class FDockableFrame;
class FWindow;
class Vector2s;

// The dock windows, and the routing of a dragged dockable frame to the dock under the mouse:
// the dock it leaves hears a leave event (id 1), the dock it is over an over event (id 2), and
// the dock it is dropped on a drop event (id 3), each with the frame and the mouse in the dock's
// coordinates. The docks are not owned. All static.
class FDockServer {
public:
  FDockServer() = delete;

  // Appends a non-null window (also one already listed).
  static void addDock(FWindow* dock);
  // Removes its first entry; a removed current dock stops being current.
  static void removeDock(FWindow* dock);
  static void removeAllDocks();
  static int getNumberOfDocks() { return static_cast<int>(m_docks.size()); }
  static FWindow* getDock(int index);
  static FWindow* getCurrentDock() { return m_currentDock; }

  // mouse in screen coordinates.
  static void onDragSimulated(FDockableFrame* frame, const Vector2s& mouse);
  static void onDragEndSimulated(FDockableFrame* frame, const Vector2s& mouse);

private:
  static std::vector<FWindow*> m_docks;
  static FWindow* m_currentDock;
};
