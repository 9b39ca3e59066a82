#pragma once

#include "core/MatAff4f.h"
#include "core/QsArray.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class VxDisplayPolygonPrimitive;
class VxDisplayPrimitive;
class VxFaceSetGeom;
class VxPolylineSetGeom;
class VxRenderObjectSelPrim;
class VxSelectionContext;
class VxNode;
class VxNodeLink;
class VxPath;
class VxRealtimeRenderer;
class VxRenderObject;
class VxRenderObjectCenter;
class VxRenderObjectCreator;
class VxSceneGraph;
class VxShape;

// The render objects of one scene graph (VxSceneGraph::getRenderer), sorted into the groups the
// drawing passes draw. It never makes an object itself: every object comes from the installed
// creator (the renderer's factory of drawers), and the manager owns and deletes what it got.
//
// render() walks the visible links, keeps one set of display primitives per shape (triangles of
// the faces, the polygons of their edges, the strips of curves) and one set of objects per path
// to a shape: one triangle object per material domain that has visible faces, and the edges as
// polygon edges (face sets, when the render mode shows edges) or line strips (curves). A shape
// whose geometry changed gets its primitives rebuilt in place and keeps its objects.
//
// Markers: in object selection mode each selected path shows its shape's box as corner ticks,
// and the selection its centre (the middle of the selected objects' world box); a path whose
// shape has its symmetry on shows the symmetry plane.
class VxRenderObjectManager {
public:
  explicit VxRenderObjectManager(VxSceneGraph* graph);
  ~VxRenderObjectManager();
  VxRenderObjectManager(const VxRenderObjectManager&) = delete;
  VxRenderObjectManager& operator=(const VxRenderObjectManager&) = delete;

  // Installs the factory (borrowed; null: none). The objects made by the previous one are
  // deleted, since their code may leave with it; the next render() makes new ones.
  void setRenderObjectCreator(VxRenderObjectCreator* creator);
  VxRenderObjectCreator* getRenderObjectCreator() const { return m_creator; }
  // The renderer that draws the objects (borrowed), handed to each object.
  void setRenderer(VxRealtimeRenderer* renderer);
  VxRealtimeRenderer* getRenderer() const { return m_renderer; }

  // Brings the objects and groups in line with the scene: only what changed is rebuilt. Without
  // a creator there are no objects.
  void render();
  // A node of the scene changed: a shape's primitives are rebuilt at the next render().
  void nodeChanged(VxNode* node);
  // Marks the display lists of the primitives of the shapes changed since the last call as
  // invalid; nothing else (the scene graph's start of a frame).
  void invalidateChangedPrimitives();

  QsArray<VxRenderObject*>& getTriangleObjects() { return m_groups[e_triangle]; }
  QsArray<VxRenderObject*>& getLightedSegmentObjects() { return m_groups[e_lighted]; }
  QsArray<VxRenderObject*>& getFlatSegmentObjects() { return m_groups[e_flat]; }
  QsArray<VxRenderObject*>& getBBoxObjects() { return m_groups[e_bbox]; }
  QsArray<VxRenderObject*>& getSymmetryObjects() { return m_groups[e_symmetry]; }
  QsArray<VxRenderObject*>& getIntermediateSegmentObjects() { return m_groups[e_intermediate]; }
  QsArray<VxRenderObject*>& getControlSegmentObjects() { return m_groups[e_control]; }
  QsArray<VxRenderObject*>& getGDHighlightedObjects() { return m_groups[e_gdHighlighted]; }
  QsArray<VxRenderObject*>& getFacesObjects() { return m_groups[e_faces]; }
  QsArray<VxRenderObject*>& getEdgesObjects() { return m_groups[e_edges]; }
  QsArray<VxRenderObject*>& getPointsObjects() { return m_groups[e_points]; }
  QsArray<VxRenderObject*>& getCenterObjects() { return m_groups[e_center]; }
  QsArray<VxRenderObject*>& getParamObjects() { return m_groups[e_param]; }

  // Whether face sets show their edges in a scene render mode (0 shades only).
  static bool renderModeShowsEdges(int mode) { return mode != 0; }

  // The shape whose primitive this is, among the shapes every manager keeps; null for an unknown
  // primitive.
  static VxShape* findPrimitiveShape(const VxDisplayPrimitive* primitive);
  // The poly-edge drawer's finder for a partial redraw: the polygons of the faces of the
  // primitive's shape seen in the part to redraw (KRenderServer) through the current camera, as
  // (first, end) polygon pairs appended to blocks. A primitive of no known face set gives its
  // whole range.
  static void findVisiblePolygonBlocks(VxDisplayPolygonPrimitive* primitive, const MatAff4f& transform,
                                       QsArray<int>& blocks);

private:
  enum Group {
    e_triangle,
    e_lighted,
    e_flat,
    e_bbox,
    e_symmetry,
    e_intermediate,
    e_control,
    e_gdHighlighted,
    e_faces,
    e_edges,
    e_points,
    e_center,
    e_param,
    e_numGroups
  };
  struct ShapeEntry;
  struct PathEntry;
  struct MarkEntry;

  // The sub-selection marks of a path: the selection's and the last highlight's.
  struct Marks {
    const VxSelectionContext* selected = nullptr;
    const VxSelectionContext* highlighted = nullptr;
  };

  // The key under which the manager keeps a path's objects: its links, root first.
  static std::vector<VxNodeLink*> pathKey(const VxPath& path);
  void collectMarks();
  void showSelection(PathEntry& pe, const ShapeEntry& se, const VxFaceSetGeom* faces, const VxPolylineSetGeom* lines,
                     const std::vector<VxNodeLink*>& path,
                     const std::function<void(VxRenderObject*, VxDisplayPrimitive*)>& place);
  VxRenderObjectSelPrim* makeSelection(int kind, const ShapeEntry& se, const VxFaceSetGeom* faces,
                                       const VxPolylineSetGeom* lines);
  void visit(VxNode* node, const MatAff4f& parentWorld, std::vector<VxNodeLink*>& path);
  void showShape(VxShape* shape, const MatAff4f& world, const std::vector<VxNodeLink*>& path);
  ShapeEntry& shapeEntry(VxShape* shape);
  void deleteObjects(PathEntry& entry);
  void clearAll();
  // Markers (VxRenderObjectManagerMarks.cpp): beginMarks gathers the selected paths before the
  // walk, showMarks makes the box and symmetry objects of one shown path, endMarks makes the
  // selection's centre and drops the markers of paths no longer shown.
  void beginMarks();
  // boxMin, boxMax: the shape's box in its own space (3 floats each).
  void showMarks(VxShape* shape, const float* boxMin, const float* boxMax, const MatAff4f& world,
                 const std::vector<VxNodeLink*>& path);
  void endMarks();
  void deleteMarks();

  VxSceneGraph* m_graph;
  VxRenderObjectCreator* m_creator = nullptr;
  VxRealtimeRenderer* m_renderer = nullptr;
  QsArray<VxRenderObject*> m_groups[e_numGroups];
  std::map<VxShape*, std::unique_ptr<ShapeEntry>> m_shapes;
  std::map<std::vector<VxNodeLink*>, std::unique_ptr<PathEntry>> m_paths;
  // The marks of the paths being walked by render(), empty otherwise.
  std::map<std::vector<VxNodeLink*>, Marks> m_marks;
  // Shapes changed since the last invalidateChangedPrimitives, as keys of m_shapes.
  std::vector<VxShape*> m_changedShapes;
  // Owned (deleteMarks).
  std::map<std::vector<VxNodeLink*>, MarkEntry*> m_markers;
  // The paths of the objects selected in object mode, gathered at each render().
  std::set<std::vector<VxNodeLink*>> m_selectedPaths;
  // The world box of the selected objects shown, and their centre object.
  float m_selectionMin[3] = {0.0f, 0.0f, 0.0f};
  float m_selectionMax[3] = {0.0f, 0.0f, 0.0f};
  bool m_hasSelectionBox = false;
  VxRenderObjectCenter* m_selectionCenter = nullptr;
};
