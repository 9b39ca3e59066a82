#pragma once

#include "core/IDGenerator.h"
#include "core/MatAff4f.h"
#include "kernel/KScene.h"
#include "applayer/corvane/VxBaseClass.h"
#include "applayer/corvane/VxPickMode.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

class BoundingBox;
class VxDynamicShape;
class VxGroupNode;
class VxShape;
class VxNode;
class VxNodeGraphListener;
class VxPath;
class VxRenderObjectManager;
class VxSelection;
class VxSelectionListener;

// The scene: a root group node, the selection and the highlight, and the listeners. Objects
// enter through addObject (which takes the builder's node under a new link of the root) and
// leave through removeObject (which detaches the link; the undo record keeps the node). Every
// structural change and selection change is recorded for undo. The scene graph's own change
// bracket defers the listeners' calls until it closes.
class VxSceneGraph : public KScene, public VxBaseClass {
  K_DECLARE_CLASS(VxSceneGraph)

  VxSceneGraph();
  VxSceneGraph(const VxSceneGraph&) = delete;
  VxSceneGraph& operator=(const VxSceneGraph&) = delete;

  // The current kernel scene when it is a scene graph.
  static VxSceneGraph* getCurrentSceneGraph();

  VxGroupNode* getRoot() const { return m_root; }

  // Takes node under a new link of the root with the given transform and, when out is given,
  // makes out the path to it. False (nothing taken) for a null node or a node already in the
  // scene.
  bool addObject(VxNode* node, const MatAff4f& transform, VxPath* out, bool notify);
  // Detaches the path's last link from its parent and drops the selection items that no longer
  // lead anywhere. False for a path that is not valid.
  bool removeObject(const VxPath& path);
  // Puts newNode in place of oldNode inside every link that leads to it; false when oldNode is
  // not in the scene or newNode is null.
  bool replaceNode(VxNode* oldNode, VxNode* newNode);
  // Puts a plain shape holding a copy of the dynamic shape's result (a face set or a polyline
  // set) in its place (replaceNode: paths stay valid; recorded for undo). The new shape, or null
  // when the shape is not in the scene or its result is neither.
  VxShape* collapseDynamicShape(VxDynamicShape* shape, bool notify);

  // The selection (never null).
  VxSelection* getVxSelection() const { return m_selection; }
  KSelection* getSelection() const override;
  // Takes sel as the selection (one reference; null empties it). Recorded for undo.
  void setSelection(VxSelection* sel, bool notify);
  VxSelection* getLastHilight() const { return m_hilight; }
  void setLastHilight(VxSelection* sel);

  void addSelectionListener(VxSelectionListener* listener);
  void removeSelectionListener(VxSelectionListener* listener);
  void addNodeGraphListener(VxNodeGraphListener* listener);
  void removeNodeGraphListener(VxNodeGraphListener* listener);
  // Moves from's listeners to this graph (from keeps none) and tells them once, as of a change of
  // the whole graph (its root) and of the selection: a document whose scene is replaced by a
  // loaded one keeps who listened to it, and no listener stays on a graph about to go.
  void takeListeners(VxSceneGraph& from);

  // Counts of the selected objects: out[0] all valid items, out[1] face sets, out[2] curves,
  // out[3] groups, out[4] items with marked points, out[5] edges, out[6] faces, out[7] NURBS
  // curves, out[8] items whose path is no longer valid. Returns out[0].
  int countSelectedNodes(int out[9]) const;

  // Visible objects under the root and their world box.
  int getNumVisible() const;
  bool getBBox(BoundingBox& box) const;
  IDGenerator* getIDGenerator() { return &m_ids; }
  // How the scene is shown (0 shaded only; other values show edges as well). A change makes the
  // render objects be rebuilt.
  int getRenderMode() const { return m_renderMode; }
  void setRenderMode(int mode);
  // Render hooks of a frame. invalidRenderCaches runs at the start of every frame, also when the
  // frame is then not drawn: it only marks the display primitives of the shapes changed since
  // its last call as invalid. The two queries answer true when something changed since the
  // render objects were last rebuilt (renderCachesUpdated, which the render-object manager calls
  // at the end of its render): the geometry of a shape (caches), or the structure, selection,
  // highlight, render mode, selection mode, a shape's symmetry or a render setting the objects
  // carry (objects).
  void invalidRenderCaches();
  bool needUpdateRenderCaches() const { return m_cachesDirty; }
  bool needUpdateRenderObjects() const;
  void renderCachesUpdated();
  // The render objects of this scene (made on first use).
  VxRenderObjectManager* getRenderer();

  // How the pick under the cursor works (VxGlobals::pick, the base tool's hover). Tools change
  // it while they run; the default (follow the selection mode) comes back when a master tool
  // ends.
  const VxPickMode& getPickMode() const { return m_pickMode; }
  void setPickMode(const VxPickMode& mode) { m_pickMode = mode; }
  void restoreDefaultPickMode() { m_pickMode = VxPickMode(); }

  // Dynamic levels (VxSelectionServer keeps the current one): the current level, the range (the
  // deepest nesting of dynamic shapes under the root, 0 without any). The automatic bracket
  // moves to the level of the selection's first object and back (brackets nest).
  int getDynamicLevel() const;
  int getDynamicLevelRange() const;
  void startDynLevelAutoFromSelection();
  void endDynLevelAutoFromSelection();
  // How the selection works on dynamic shapes (the tools' choice: 1 for mesh smoothing).
  void setSelectionDynamicMode(int mode) { m_selectionDynamicMode = mode; }
  int getSelectionDynamicMode() const { return m_selectionDynamicMode; }

  void startDrag() { ++m_dragLevel; }
  void endDrag() {
    if (m_dragLevel > 0) --m_dragLevel;
  }
  bool isDragging() const { return m_dragLevel > 0; }

  // A node of this graph changed (called by the nodes).
  void nodeChanged(VxNode* node);
  // Undo's exchange of the selection.
  void swapSelection(VxSelection*& sel);

protected:
  ~VxSceneGraph() override;
  void onEditionEnd() override;
  // Selection events held back by the bracket are sent however it closes.
  void onEditionClosed() override;

private:
  void selectionChanged();
  void fireSelectionChanged();
  // Something the render objects show changed: caches for a shape's geometry, objects for the
  // rest. A tree lock open meanwhile hears of it.
  void renderChanged(bool caches, bool objects);

  VxGroupNode* m_root;
  VxSelection* m_selection;
  VxSelection* m_hilight = nullptr;
  std::vector<VxSelectionListener*> m_selectionListeners;
  std::vector<VxNodeGraphListener*> m_graphListeners;
  IDGenerator m_ids;
  int32_t m_renderMode = 0;
  int32_t m_dragLevel = 0;
  VxPickMode m_pickMode;
  int32_t m_selectionDynamicMode = 0;
  std::vector<wxString> m_savedDynamicLevels;
  bool m_cachesDirty = true;
  bool m_objectsDirty = true;
  uint32_t m_objectSettingsGeneration = 0;
  // The selection mode and symmetry generation the objects were last built with (the markers
  // follow both).
  int m_objectsSelectionMode = -1;
  uint32_t m_objectsSymmetryGeneration = 0;
  bool m_selectionPending = false;
  std::unique_ptr<VxRenderObjectManager> m_renderer;
};
