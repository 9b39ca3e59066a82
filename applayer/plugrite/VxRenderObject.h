#pragma once

#include "core/Color.h"
#include "core/MatAff4f.h"
#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxTypedDataPtr.h"

#include <cstdint>

class GraphicDriver;
class VxDisplayLineStripPrimitive;
class VxDisplayPolygonPrimitive;
class VxDisplayPrimitive;
class VxDisplayTrianglePrimitive;
class VxEdgeData;
class VxMaterial;
class VxNode;
class VxParam;
class VxRealtimeRenderer;
class VxRenderObjectManager;
class VxVectorParam;

// One drawable item of a view: a piece of a shape (mesh part, curve, polygon edges), a selection
// highlight or the handle of a tool parameter. The SDK holds the data of each kind; the renderer
// derives its drawers from the kinds and supplies draw(). The order of the virtual operations is
// fixed: the renderer's drawers override them by position.
//
// The display primitive is borrowed: it belongs to the shape, and so do its buffer objects and
// display lists.
class VxRenderObject {
public:
  VxRenderObject();
  virtual ~VxRenderObject();
  VxRenderObject(const VxRenderObject&) = delete;
  VxRenderObject& operator=(const VxRenderObject&) = delete;

  // Brings the primitive's GPU caches in line with the renderer's cache mode; the base has none.
  virtual void validateCaches();
  // m: 16 floats in OpenGL order.
  virtual void setTransformationMatrix(float* m);
  virtual float* getTransformationMatrix();
  virtual void setBBox(float* min, float* max);
  virtual void getBBox(float* min, float* max);
  virtual void draw(GraphicDriver* driver, VxRenderObjectManager* manager) = 0;
  virtual void clearDisplayLists();
  virtual void clearVBO();
  virtual void setType(uint32_t type);
  virtual uint32_t getType();
  // True when type is this object's type.
  virtual bool isCompatibleWithType(uint32_t type);
  virtual void setPropertiesFlags(uint32_t flags);
  virtual void addPropertiesFlags(uint32_t flags);
  virtual void removePropertiesFlags(uint32_t flags);
  virtual uint32_t getPropertiesFlags();
  virtual void validate();
  virtual void invalidate();
  virtual void setDepthPriority(int32_t priority);
  virtual int32_t getDepthPriority();
  virtual void setDistanceFromCamera(float distance);
  virtual float getDistanceFromCamera();

  const MatAff4f& getTransform() const { return m_transform; }
  bool transformIsIdentity() const;
  // True when the transform mirrors (its linear part has a negative determinant).
  bool transformIsSymetry() const;
  VxDisplayPrimitive* getPrimitive() const { return m_primitive; }
  void setPrimitive(VxDisplayPrimitive* primitive) { m_primitive = primitive; }
  // Animated objects change every frame: they never get buffer objects or display lists.
  bool isAnimated() const { return m_animated; }
  void setAnimated(bool on) { m_animated = on; }
  bool isValid() const { return m_valid; }
  void setCurrentRenderer(VxRealtimeRenderer* renderer) { m_renderer = renderer; }
  VxRealtimeRenderer* getCurrentRenderer() const { return m_renderer; }

private:
  MatAff4f m_transform;
  float m_bboxMin[3] = {0.0f, 0.0f, 0.0f};
  float m_bboxMax[3] = {0.0f, 0.0f, 0.0f};
  uint32_t m_type = 0;
  uint32_t m_flags = 0;
  bool m_valid = false;
  bool m_animated = false;
  int32_t m_depthPriority = 0;
  float m_distance = 0.0f;
  VxDisplayPrimitive* m_primitive = nullptr;
  VxRealtimeRenderer* m_renderer = nullptr;
};

// The faces of one material domain of a mesh: the index positions [first, end) and the blocks
// [firstBlock, endBlock) (one block per face) of the shape's triangle primitive, drawn with the
// domain's material.
class VxRenderObjectTriangle : public VxRenderObject {
public:
  ~VxRenderObjectTriangle() override;
  // True when the material's texture has an alpha channel (blended like a translucent one).
  virtual bool hasAlphaInTexture();

  // The primitive when it is a triangle primitive, else null.
  VxDisplayTrianglePrimitive* getTrianglePrimitive() const;
  // Borrowed; null draws with the default surface material.
  VxMaterial* getMaterial() const { return m_material; }
  void setMaterial(VxMaterial* m) { m_material = m; }
  // 0 opaque ... 1 invisible.
  float getTransparency() const { return m_transparency; }
  void setTransparency(float t) { m_transparency = t; }
  // The share of the colour that covers what lies behind: 1 for opaque (1 - transparency).
  float getTransparencyCoef() const { return 1.0f - m_transparency; }
  int32_t getDomain() const { return m_domain; }
  void setDomain(int32_t domain) { m_domain = domain; }
  int32_t getFirstIndex() const { return m_firstIndex; }
  int32_t getEndIndex() const { return m_endIndex; }
  void setIndexRange(int32_t first, int32_t end) {
    m_firstIndex = first;
    m_endIndex = end;
  }
  // The same range in the primitive's low-resolution index array.
  int32_t getFirstLowResIndex() const { return m_firstLowResIndex; }
  int32_t getEndLowResIndex() const { return m_endLowResIndex; }
  void setLowResIndexRange(int32_t first, int32_t end) {
    m_firstLowResIndex = first;
    m_endLowResIndex = end;
  }
  // Drawn into the depth buffer only (no colour, no material).
  bool isDepthOnly() const { return m_depthOnly; }
  void setDepthOnly(bool on) { m_depthOnly = on; }
  // Drawn with the primitive's normals (when it has them).
  bool usesNormals() const { return m_usesNormals; }
  void setUsesNormals(bool on) { m_usesNormals = on; }
  int32_t getFirstBlock() const { return m_firstBlock; }
  int32_t getEndBlock() const { return m_endBlock; }
  void setBlockRange(int32_t first, int32_t end) {
    m_firstBlock = first;
    m_endBlock = end;
  }
  // Drawing flags of the object (flat shading, texture on): the renderer's own bits.
  uint32_t getTriangleFlags() const { return m_triangleFlags; }
  void setTriangleFlags(uint32_t flags) { m_triangleFlags = flags; }

private:
  VxMaterial* m_material = nullptr;
  float m_transparency = 0.0f;
  int32_t m_domain = 0;
  int32_t m_firstIndex = 0;
  int32_t m_endIndex = 0;
  int32_t m_firstLowResIndex = 0;
  int32_t m_endLowResIndex = 0;
  bool m_depthOnly = false;
  bool m_usesNormals = true;
  int32_t m_firstBlock = 0;
  int32_t m_endBlock = 0;
  uint32_t m_triangleFlags = 0;
};

// Lines of a shape: curves as strips or polygon edges, with optional dots on the vertices.
class VxRenderObjectSegment : public VxRenderObject {
public:
  VxRenderObjectSegment();
  ~VxRenderObjectSegment() override;

  // Draws the segments with the arrays already bound.
  virtual void drawSegments() = 0;

  float getLineWidth() const { return m_lineWidth; }
  void setLineWidth(float w) { m_lineWidth = w; }
  bool pointsAreDisplayed() const { return m_pointsDisplayed; }
  void setPointsDisplayed(bool on) { m_pointsDisplayed = on; }
  float getPointSize() const { return m_pointSize; }
  void setPointSize(float s) { m_pointSize = s; }
  // Borrowed; null when the lines take their plain colour.
  VxMaterial* getLineMaterial() const { return m_lineMaterial; }
  void setLineMaterial(VxMaterial* m) { m_lineMaterial = m; }
  const Color& getLineColor() const { return m_lineColor; }
  void setLineColor(const Color& c) { m_lineColor = c; }
  const Color& getPointColor() const { return m_pointColor; }
  void setPointColor(const Color& c) { m_pointColor = c; }
  bool getLineSmoothing() const { return m_lineSmoothing; }
  void setLineSmoothing(bool on) { m_lineSmoothing = on; }

private:
  float m_lineWidth = 1.0f;
  bool m_pointsDisplayed = false;
  float m_pointSize = 3.0f;
  VxMaterial* m_lineMaterial = nullptr;
  Color m_lineColor{0.0f, 0.0f, 0.0f, 1.0f};
  Color m_pointColor{0.0f, 0.0f, 0.0f, 1.0f};
  bool m_lineSmoothing = false;
};

// Curves and polylines held as line strips.
class VxRenderObjectLineStrip : public VxRenderObjectSegment {
public:
  ~VxRenderObjectLineStrip() override;
  // The primitive when it is a line-strip primitive, else null.
  VxDisplayLineStripPrimitive* getLineStripPrimitive() const;
};

// The edges of the polygons [first, end) of a mesh's polygon primitive.
class VxRenderObjectPolyEdges : public VxRenderObjectSegment {
public:
  ~VxRenderObjectPolyEdges() override;
  // The primitive when it is a polygon primitive, else null.
  VxDisplayPolygonPrimitive* getPolygonPrimitive() const;
  int32_t getFirstPolygon() const { return m_firstPolygon; }
  int32_t getEndPolygon() const { return m_endPolygon; }
  void setPolygonRange(int32_t first, int32_t end) {
    m_firstPolygon = first;
    m_endPolygon = end;
  }

private:
  int32_t m_firstPolygon = 0;
  int32_t m_endPolygon = 0;
};

// Highlights of selected and pre-selected sub-elements: one bit per element in the selected
// flags (S) and the highlighted flags (H), drawn over the object in three colours (selected,
// highlighted, both) and, for a symmetric selection, the mirror images in a fourth.
//
// S and H are references that the drawers drop after every draw that got as far as drawing:
// whoever fills the object hands them over again. The object keeps its own copies of the flags
// the manager gives it (keepFlags) and hands those over at every validateCaches, which the
// renderer calls before each draw.
class VxRenderObjectSelPrim : public VxRenderObject {
public:
  ~VxRenderObjectSelPrim() override;
  // Hands the kept flags over again; a kind not kept keeps whatever reference it has.
  void validateCaches() override;
  // Forgets the flags: references and kept copies.
  virtual void clear();

  const Color& getSelectedColor() const { return m_selectedColor; }
  void setSelectedColor(const Color& c) { m_selectedColor = c; }
  const Color& getHighlightedColor() const { return m_highlightedColor; }
  void setHighlightedColor(const Color& c) { m_highlightedColor = c; }
  // The colour of elements both selected and highlighted.
  const Color& getSelectedHighlightedColor() const { return m_bothColor; }
  void setSelectedHighlightedColor(const Color& c) { m_bothColor = c; }

  // Borrowed; null when there is none. The drawers change S while they draw and leave it as
  // they found it.
  QsBoolArray* getSelectedFlags() const { return m_selected; }
  void setSelectedFlags(QsBoolArray* flags) { m_selected = flags; }
  QsBoolArray* getHighlightedFlags() const { return m_highlighted; }
  void setHighlightedFlags(QsBoolArray* flags) { m_highlighted = flags; }
  // Copies kept by the object and handed over by validateCaches; null: none of that kind.
  void keepFlags(const QsBoolArray* selected, const QsBoolArray* highlighted);

  // The object's vertex positions (empty: none).
  const QsArray<Vector3f>& getPositions() const { return m_positions; }
  QsArray<Vector3f>& getPositions() { return m_positions; }

  // Symmetry: whether the mirror images are shown, the mirror of each element (-1: none; empty:
  // no map), the elements that are mirror images themselves, and their colour.
  bool getSymmetryDisplay() const { return m_symmetryDisplay; }
  void setSymmetryDisplay(bool on) { m_symmetryDisplay = on; }
  const QsArray<int>& getSymmetryMap() const { return m_symmetryMap; }
  QsArray<int>& getSymmetryMap() { return m_symmetryMap; }
  const QsBoolArray& getMirroredFlags() const { return m_mirrored; }
  QsBoolArray& getMirroredFlags() { return m_mirrored; }
  const Color& getSymmetryColor() const { return m_symmetryColor; }
  void setSymmetryColor(const Color& c) { m_symmetryColor = c; }

private:
  Color m_selectedColor{1.0f, 0.0f, 0.0f, 1.0f};
  Color m_highlightedColor{1.0f, 1.0f, 0.0f, 1.0f};
  Color m_bothColor{1.0f, 0.5f, 0.0f, 1.0f};
  Color m_symmetryColor{0.0f, 0.5f, 1.0f, 1.0f};
  QsBoolArray* m_selected = nullptr;
  QsBoolArray* m_highlighted = nullptr;
  QsBoolArray m_keptSelected;
  QsBoolArray m_keptHighlighted;
  bool m_keepsSelected = false;
  bool m_keepsHighlighted = false;
  QsArray<Vector3f> m_positions;
  bool m_symmetryDisplay = false;
  QsArray<int> m_symmetryMap;
  QsBoolArray m_mirrored;
};

// Selected edges of a b-rep: one polyline an edge.
class VxRenderObjectSelBrepEdges : public VxRenderObjectSelPrim {
public:
  ~VxRenderObjectSelBrepEdges() override;
  QsArray<VxPolylineData>& getPolylines() { return m_polylines; }
  const QsArray<VxPolylineData>& getPolylines() const { return m_polylines; }

private:
  QsArray<VxPolylineData> m_polylines;
};

// Selected iso-curves of a b-rep: one polyline set an element.
class VxRenderObjectSelBrepIso : public VxRenderObjectSelPrim {
public:
  ~VxRenderObjectSelBrepIso() override;
  QsArray<VxPolylineSetData>& getPolylineSets() { return m_sets; }
  const QsArray<VxPolylineSetData>& getPolylineSets() const { return m_sets; }

private:
  QsArray<VxPolylineSetData> m_sets;
};

// Selected points of a mesh or curve: the positions only.
class VxRenderObjectSelPoints : public VxRenderObjectSelPrim {
public:
  ~VxRenderObjectSelPoints() override;
};

// Selected edges of a mesh: two position indices an edge, consecutive.
class VxRenderObjectSelEdges : public VxRenderObjectSelPrim {
public:
  ~VxRenderObjectSelEdges() override;
  QsArray<int>& getEdgePairs() { return m_pairs; }
  const QsArray<int>& getEdgePairs() const { return m_pairs; }
  float getEdgeWidth() const { return m_width; }
  void setEdgeWidth(float w) { m_width = w; }

private:
  QsArray<int> m_pairs;
  float m_width = 2.0f;
};

// Selected faces of a mesh: as quads (four position indices a face) or as triangles (the first
// triangle of each face, one more entry for the end, and three position indices a triangle).
class VxRenderObjectSelFaces : public VxRenderObjectSelPrim {
public:
  ~VxRenderObjectSelFaces() override;
  // One per face; empty: none.
  QsArray<Vector3f>& getFaceNormals() { return m_normals; }
  const QsArray<Vector3f>& getFaceNormals() const { return m_normals; }
  // The face normals negated, for a mirroring transform; built here when missing. False
  // without face normals.
  bool needInverseNormals();
  const QsArray<Vector3f>& getInverseNormals() const { return m_inverseNormals; }
  QsArray<int>& getQuadIndices() { return m_quads; }
  const QsArray<int>& getQuadIndices() const { return m_quads; }
  QsArray<int>& getFaceTriangleStarts() { return m_triangleStarts; }
  const QsArray<int>& getFaceTriangleStarts() const { return m_triangleStarts; }
  QsArray<int>& getTriangleIndices() { return m_triangles; }
  const QsArray<int>& getTriangleIndices() const { return m_triangles; }
  // 1 opaque.
  float getTransparencyCoef() const { return m_transparencyCoef; }
  void setTransparencyCoef(float c) { m_transparencyCoef = c; }
  // Sub-faces per face of the coarse mesh (the stride of the coarse drawing).
  int getSubFacesPerFace() const { return m_stride; }
  void setSubFacesPerFace(int n) { m_stride = n; }
  // Written by the drawer: the last draw drew the coarse faces only.
  bool isCoarse() const { return m_coarse; }
  void setCoarse(bool on) { m_coarse = on; }
  // Forgets the mirrored normals (the face normals changed).
  void invalidateInverseNormals() { m_inverseNormals.clear(); }

private:
  QsArray<Vector3f> m_normals;
  QsArray<Vector3f> m_inverseNormals;
  QsArray<int> m_quads;
  QsArray<int> m_triangleStarts;
  QsArray<int> m_triangles;
  float m_transparencyCoef = 1.0f;
  int m_stride = 1;
  bool m_coarse = false;
};

// Edge paths of a node: each element is one record that the node gives for the object's data
// kind, a list of directed edges or an indexed polyline.
class VxRenderObjectSelSpecificEdges : public VxRenderObjectSelPrim {
public:
  // The record of a node for a data kind and element; a null record when there is none.
  using PathQuery = VxTypedDataPtr (*)(VxNode* node, int kind, int index);

  ~VxRenderObjectSelSpecificEdges() override;
  // Borrowed.
  VxNode* getNode() const { return m_node; }
  void setNode(VxNode* node) { m_node = node; }
  int getDataKind() const { return m_kind; }
  void setDataKind(int kind) { m_kind = kind; }
  float getEdgeWidth() const { return m_width; }
  void setEdgeWidth(float w) { m_width = w; }
  // The record of path index of the node (null record without node or query).
  VxTypedDataPtr getPathData(int index) const;
  // The node's edges as position pairs (null when its geometry has none).
  const QsArray<VxEdgeData>* getNodeEdges() const;
  // Where the node's path records come from (the application's query); none at start.
  static void setPathQuery(PathQuery query) { s_query = query; }

private:
  VxNode* m_node = nullptr;
  int m_kind = 0;
  float m_width = 2.0f;
  static PathQuery s_query;
};

// The handle of a tool parameter.
class VxRenderObjectParam : public VxRenderObject {
public:
  ~VxRenderObjectParam() override;

  // Lets the handle follow a change of its parameter; the renderer's drawers need nothing.
  virtual void paramChanged(VxParam* param, int32_t what);
  // Borrowed; the tool owns its parameters.
  virtual void setParam(VxParam* param);
  virtual VxParam* getParam();

  // The driver of the draw in progress.
  GraphicDriver* getDriver() const { return m_driver; }
  void setDriver(GraphicDriver* driver) { m_driver = driver; }

private:
  VxParam* m_param = nullptr;
  GraphicDriver* m_driver = nullptr;
};

// A vector parameter: a segment and dots at its ends.
class VxRenderObjectVector : public VxRenderObjectParam {
public:
  ~VxRenderObjectVector() override;
  // The parameter as a vector parameter; null when there is none. setParam takes only those.
  VxVectorParam* getVectorParam();
};
