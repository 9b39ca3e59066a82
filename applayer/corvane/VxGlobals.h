#pragma once

#include "core/QsArray.h"
#include "core/Vector2s.h"
#include "core/Vector3f.h"
#include "applayer/corvane/VxPickMode.h"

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

  // Picks at the last click with the current scene graph's pick mode, through the kernel's
  // current camera. The result goes into into (emptied first) or into a new selection (count
  // 0); an empty selection when nothing is there. Null without a scene graph or a camera. With
  // the pick mode's nearest point, the object's vertex nearest the cursor is marked as a point
  // (beside the picked edge or face).
  static VxSelection* pick(VxSelection* into);
  // The same at a given position and selection kind (1, 2, 4 or 8); the pick mode's other
  // flags apply.
  static VxSelection* pickAt(VxSelection* into, const Vector2s& pixel, int kind);
  // The current scene graph's pick mode (nothing without a scene graph).
  static void setCurrentPickMode(const VxPickMode& mode);

  // Picks a point at pixel (the last click when null): the object under the cursor (only the
  // selected objects with onlySelected; only curves with onlyCurves) with its vertex nearest the
  // cursor marked as a point. point becomes that vertex in world space with snapToVertex, else
  // the picked place on the face or curve. With toHighlight the result also becomes the scene
  // graph's highlight. Into, or a new selection (count 0); empty when nothing is there; null
  // without a scene graph or a camera.
  static VxSelection* pickPoint(bool onlySelected, bool toHighlight, bool snapToVertex,
                                bool onlyCurves, Vector3f& point, VxSelection* into,
                                const Vector2s* pixel);
  // The edges (pickEdge) or faces (pickFace) of the visible objects (only the selected ones with
  // onlySelected) inside a polygon of window positions: entirely inside with entirely, else
  // with any point inside. A new selection (count 0) with one item per object that has some;
  // null without a scene graph or a camera.
  static VxSelection* pickEdge(bool onlySelected, bool entirely, const QsArray<Vector2s>& polygon);
  static VxSelection* pickFace(bool onlySelected, bool entirely, const QsArray<Vector2s>& polygon);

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
