#pragma once

#include "core/MatAff4f.h"
#include "core/QsArray.h"
#include "core/Vector3f.h"

class VxEdgeData;
class VxFaceSetData;
class VxFaceSetGeom;
class VxGeomWithPoints;
class VxNode;
class VxNodePath;
class VxPath;
class VxPolylineSetGeom;
class VxSceneGraph;
class VxSelection;
class VxShape;

// Queries over the selection and over the tail of a path, used by the tools. Paths that are not
// valid, and indices out of range, give null or false.
class VxSDK {
public:
  // Starts the SDK; nothing needs starting yet: true.
  static bool initSDK() { return true; }

  // Selection mode of getSelectedObjects that keeps nulls and groups.
  static constexpr int kAllObjects = 3;

  // The selected objects of the current scene graph (or of sel) in order, borrowed from the
  // selection. Mode 3 lists every item that still leads to a node, groups and nodes without
  // geometry included; other modes keep only shapes with a geometry.
  static int getSelectedObjects(QsArray<VxNodePath*>& list, int mode);
  static int getSelectedObjects(const VxSelection* sel, QsArray<VxNodePath*>& list, int mode);
  static int getNumSelectedObjects();
  static VxNodePath* getFirstSelectedObject();
  // Selects every object under the current scene's root; false without a scene graph.
  static bool selectAllObjects();

  static VxNode* getNode(const VxPath& path);
  // The tail as a shape, or null.
  static VxShape* getTail(const VxPath& path);
  // The tail as a face-set shape: its shape, geometry and world transform.
  static bool getTailAsFaces(const VxPath& path, VxShape*& shape, VxFaceSetGeom*& geom, MatAff4f& matrix);
  // The tail as a polyline-set shape (NURBS curves give their sampled polylines).
  static bool getTailAsPL(const VxPath& path, VxShape** shape, VxPolylineSetGeom** geom, MatAff4f& matrix);

  static VxFaceSetGeom* getFaceSetGeom(const VxPath& path);
  static const VxFaceSetData* getFaceSetData(const VxPath& path);
  // The tail geometry's points (count set), or null.
  static const Vector3f* getPoints(const VxPath& path, int& count);
  // The face set's edges (topology cache numbering), or null.
  static const QsArray<VxEdgeData>* getEdges(const VxPath& path);
  // The faces along edge, each as 2 · face + 1 when the face runs the edge reversed; false out of
  // range.
  static bool getEdge2Faces(const VxPath& path, int edge, QsArray<int>& faces);
  // Face normals of the face set, in its own space.
  static bool getFaceNormals(const VxPath& path, QsArray<Vector3f>& normals);

  static bool isUnderGroup(const VxNodePath* object, bool);
  // The object lies under a dynamic shape (it is an input of one); the node is a dynamic shape.
  static bool isUnderDynamicShape(const VxNodePath* object);
  static bool isDynamic(const VxNode* node);
  // Moves the dynamic level to the object's: the number of dynamic shapes above its tail on the
  // path. False without a valid path or a level the selection server takes.
  static bool goToDynamicLevelFromObject(const VxNodePath* object);
  static bool goToDynamicLevelFromPath(const VxPath& path);
  // The lowest level at which a node of the current scene graph is topology-locked (the number
  // of dynamic shapes above it), the range when none is; 0 without a scene graph.
  static int getTopoLockLevel();
  static bool isCurve(const VxPath& path);
  // A curve whose polylines are all closed.
  static bool isClosed(const VxPath& path);
  static bool isNurbs(const VxPath& path);
  static bool isNurbsCurve(const VxPath& path);
  static bool selectionHasSelectedFaces();

  // Bakes the last link's transform into the tail geometry's points and clears the link's
  // transform (both recorded for undo); false without a geometry of points.
  static bool transfoPoints(const VxPath& path, bool, bool);
  // A plain shape (count 0, in no scene) holding a copy of a dynamic shape's present result, a
  // face set or a polyline set, under the shape's name; with withDomains its faces keep the
  // shape's material domains. The scene is not changed (VxSceneGraph::collapseDynamicShape puts
  // such a copy in the shape's place). Null for a shape that is not dynamic or has neither.
  static VxShape* getCollapsedShape(VxShape* shape, bool withDomains);
  // Turns a shape that shows a quad mesh into a plain face-set shape. The builders of this
  // library give face sets already, so the answer is whether node is a shape with a face-set
  // geometry (true) or not (false, nothing changed).
  static bool transformQMGeomToFSGeom(VxNode* node);

  // The modified-display mode: on while the render objects are rebuilt from a scene-tree lock's
  // call-back (the changes made while the tree was locked are being shown), off otherwise.
  static void setSGModifDisplay(bool on) { s_sgModifDisplay = on; }
  static bool getSGModifDisplay() { return s_sgModifDisplay; }

private:
  static inline bool s_sgModifDisplay = false;
};
