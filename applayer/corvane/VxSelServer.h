#pragma once

class QsBoolArray;
class VxNodePath;

// Sub-selection queries of one object and the conversions between mesh elements and UV elements
// (one mesh point or edge stands for several UV points or edges along a texture seam). Edges are
// numbered as the face-set geometry's edge lists: the mesh's (getEdges()) and texture space's
// (getEdges(1)).
class VxSelServer {
public:
  // The marks of path's object in its scene graph's selection (the item with the same path);
  // null when the object is not selected or has no mark of that kind. Borrowed from the item.
  static QsBoolArray* getSelectedFacesPoly(const VxNodePath* path, bool = false);
  static QsBoolArray* getSelectedEdgesPoly(const VxNodePath* path, bool = false);
  static QsBoolArray* getSelectedVerticesPoly(const VxNodePath* path, bool = false);

  // The highlighted face (edge) in the current scene graph's last highlight: the first marked
  // face (edge) of its first item that has one, and that item's object in out (borrowed). -1 and
  // null out when nothing of the kind is highlighted.
  static int getHighlightedFace(VxNodePath*& out);
  static int getHighlightedEdge(VxNodePath*& out);

  // The UV edges (UV points) of the marked mesh edges (points) of path's face set: every slot of
  // a marked element marks its element in texture space. clearFirst empties uv first and sizes
  // it to the UV elements; otherwise the marks are added. Marks past the mesh's elements are
  // skipped. False, uv untouched, without a face set whose every slot has a UV index.
  static bool convertEdgesSelToUVEdgesSel(const VxNodePath* path, const QsBoolArray& edges, QsBoolArray& uv,
                                          bool clearFirst);
  static bool convertPointsSelToUVsSel(const VxNodePath* path, const QsBoolArray& points, QsBoolArray& uv,
                                       bool clearFirst);
};
