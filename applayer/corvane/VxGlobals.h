#pragma once

#include "core/Vector2s.h"

#include <wx/string.h>

class VxSceneGraph;
class VxSelection;

// The application's current objects: the scene graph, its selection (with a stack of saved
// selections), the cursor position of the last click and move, picking there, and the user's
// undo.
class VxGlobals {
public:
  static VxSceneGraph* getCurrentSceneGraph();
  // The current scene graph's selection, or null without a scene graph.
  static VxSelection* getCurrentSelection();
  // Saves a deep copy of the current selection; pop puts the last one saved back (false when
  // none is saved); clear empties the current selection.
  static void pushCurrentSelection();
  static bool popCurrentSelection();
  static void clearCurrentSelection();

  static bool getDefaultNurbsMode() { return m_defaultNurbsMode; }
  static void setDefaultNurbsMode(bool nurbs) { m_defaultNurbsMode = nurbs; }
  static bool getAutomaticCollapse() { return m_automaticCollapse; }
  static void setAutomaticCollapse(bool collapse) { m_automaticCollapse = collapse; }
  static wxString getVersionString();

  // Window positions of the last click and of the last motion (the base tool sets them).
  static void setLastClick(const Vector2s& pixel) { m_lastClick = pixel; }
  static const Vector2s& getLastClick() { return m_lastClick; }
  static void setLastMotion(const Vector2s& pixel) { m_lastMotion = pixel; }
  static const Vector2s& getLastMotion() { return m_lastMotion; }

  // Picks at the last click with the current selection mode, through the kernel's current
  // camera. The result goes into into (emptied first) or into a new selection (count 0); an
  // empty selection when nothing is there. Null without a scene graph or a camera.
  static VxSelection* pick(VxSelection* into);
  // The same at a given position and selection kind (1, 2, 4 or 8).
  static VxSelection* pickAt(VxSelection* into, const Vector2s& pixel, int kind);

  // The user's undo: asks the running master tool (beforeUndo), reverts the last step when it
  // belongs to that tool's run and is not private to it (or any last step without a tool), then
  // tells the tool (undo). True when a step was reverted.
  static bool undo();

private:
  static bool m_defaultNurbsMode;
  static bool m_automaticCollapse;
  static Vector2s m_lastClick;
  static Vector2s m_lastMotion;
};
