#pragma once

#include <cstdint>
#include <vector>

#include "core/BoundingBox.h"
#include "core/Color.h"
#include "core/Vector3f.h"

class MatAff4f;

// Base of the shapes the picker (KPickerObject) can find under the mouse. Besides its geometry,
// every element carries what the picker ranks by: an enable radius (the farthest screen distance,
// in pixels, at which it can be picked), a priority radius (a bonus in pixels subtracted from its
// distance), a layer (lower wins) and a pickable flag. Coordinates are in the element's own space;
// the matrix, when set, places them in world space. The matrix is borrowed, never copied: it must
// outlive every pick of the element. The user data is the caller's and opaque here.
class KPickableElement {
 public:
  KPickableElement() = default;
  KPickableElement(const KPickableElement&) = default;
  KPickableElement& operator=(const KPickableElement&) = default;
  virtual ~KPickableElement() = default;

  // 0 for the base, then 1 vertex, 2 edge, 3 face, 4 circle, 5 half circle, 6 box.
  virtual uint32_t getType() const;

  void setUserData(void* data) { m_userData = data; }
  void* getUserData() { return m_userData; }
  // Null means the identity for vertex, edge, face and box elements.
  void setMatrix(const MatAff4f* m) { m_matrix = m; }
  const MatAff4f* getMatrix() const { return m_matrix; }
  // Sets both radii.
  void setPickTolerance(float r) { m_priorityRadius = m_enableRadius = r; }
  void setPriorityRadius(float r) { m_priorityRadius = r; }
  float getPriorityRadius() const { return m_priorityRadius; }
  void setEnableRadius(float r) { m_enableRadius = r; }
  float getEnableRadius() const { return m_enableRadius; }
  void setLayer(int layer) { m_layer = layer; }
  int getLayer() const { return m_layer; }
  void setPickableFlag(bool pickable) { m_pickableFlag = pickable; }
  bool getPickableFlag() const { return m_pickableFlag; }

 private:
  void* m_userData = nullptr;
  const MatAff4f* m_matrix = nullptr;
  float m_priorityRadius = 10.0f;
  float m_enableRadius = 10.0f;
  int32_t m_layer = 0;
  bool m_pickableFlag = true;
};

// A single point.
class KPickableVertexElement : public KPickableElement {
 public:
  static KPickableVertexElement* createPickableVertexElement();
  uint32_t getType() const override;

  void setVertex(const Vector3f& v) { m_vertex = v; }
  Vector3f& getVertex() { return m_vertex; }

 private:
  Vector3f m_vertex;
};

// A segment, measured by the screen distance to its projection.
class KPickableEdgeElement : public KPickableElement {
 public:
  static KPickableEdgeElement* createPickableEdgeElement();
  uint32_t getType() const override;

  void setStartPoint(const Vector3f& p) { m_start = p; }
  void setEndPoint(const Vector3f& p) { m_end = p; }
  Vector3f& getStartPoint() { return m_start; }
  Vector3f& getEndPoint() { return m_end; }

 private:
  Vector3f m_start;
  Vector3f m_end;
};

// A planar polygon, hit when the mouse lies inside its projection.
class KPickableFaceElement : public KPickableElement {
 public:
  static KPickableFaceElement* createPickableFaceElement();
  uint32_t getType() const override;

  void addPoint(Vector3f& p) { m_points.push_back(p); }
  uint32_t getNumOfPoints() const { return static_cast<uint32_t>(m_points.size()); }
  // i must be below getNumOfPoints().
  Vector3f& getPoint(uint32_t i) { return m_points[i]; }
  // An index at or beyond the count changes nothing.
  void removePoint(uint32_t i);
  void removeAllPoints() { m_points.clear(); }

 private:
  std::vector<Vector3f> m_points;
};

// A circle given by centre, normal, X axis and radius, picked where the pick line meets its plane.
// The picker carries it into world space with the element's matrix, which must be set; the
// inverse matrix is only kept for the caller. A pick that reaches the plane writes the angle of the
// hit around the normal, from the X axis.
class KPickableCircleElement : public KPickableElement {
 public:
  static KPickableCircleElement* createPickableCircleElement();
  uint32_t getType() const override;

  void setCircle(const Vector3f& centre, const Vector3f& normal, const Vector3f& xAxis,
                 float radius);
  Vector3f& getCircleCenter() { return m_centre; }
  Vector3f& getCircleNormal() { return m_normal; }
  Vector3f& getCircleX() { return m_xAxis; }
  float getCircleRadius() const { return m_radius; }
  void setInvMatrix(const MatAff4f* m) { m_invMatrix = m; }
  const MatAff4f* getInvMatrix() const { return m_invMatrix; }
  float getPickedAngle() const { return m_pickedAngle; }

 private:
  // The picker writes the picked angle.
  friend class KPickerObject;

  Vector3f m_centre;
  Vector3f m_normal;
  Vector3f m_xAxis;
  float m_radius = 0.0f;
  const MatAff4f* m_invMatrix = nullptr;
  float m_pickedAngle = 0.0f;
};

// The half of a circle on the side of the half direction; the tolerance is how far past the
// perpendicular to that direction, as a cosine, the half still reaches.
class KPickableHalfCircleElement : public KPickableCircleElement {
 public:
  static KPickableHalfCircleElement* createPickableHalfCircleElement();
  uint32_t getType() const override;

  void setHalfDirection(const Vector3f& d) { m_halfDirection = d; }
  const Vector3f& getHalfDirection() const { return m_halfDirection; }
  void setTol(float tol) { m_tol = tol; }
  float getTol() const { return m_tol; }

 private:
  Vector3f m_halfDirection;
  float m_tol = 0.05f;
};

// An axis-aligned box whose 8 vertices, 12 edges and 6 faces compete among themselves, each kind
// with its own radii and layer. Box vertex v takes x from the maximum when bit 2 of v is set, y
// when bit 1 is, z when bit 0 is (vertex 0 is the minimum, 7 the maximum). A pick records what it
// found: the picked type (-1 nothing, 0 vertex, 1 edge, 2 face), the feature's side per axis as
// X, Y, Z and its points. The inverse matrix must be the inverse of the element's matrix (or the
// identity); the face test carries the pick line into the box's space with it.
class KPickableBBoxElement : public KPickableElement {
 public:
  KPickableBBoxElement();
  static KPickableBBoxElement* createKPickableBBoxElement();
  uint32_t getType() const override;

  // Stores the box and computes its eight vertices.
  void setBBox(const BoundingBox& box);
  // Changing the box through this reference does not recompute the vertices.
  BoundingBox& getBBox() { return m_box; }
  void setInvMatrix(const MatAff4f* m) { m_invMatrix = m; }
  const MatAff4f* getInvMatrix() const { return m_invMatrix; }
  void setPickFaceCenterMode(bool on) { m_pickFaceCenterMode = on; }
  bool getPickFaceCenterMode() const { return m_pickFaceCenterMode; }
  // Stored and copied; the picker tests vertices, edges and faces whatever they hold.
  void enableSubElements(bool vertices, bool edges, bool faces);

  void setPriorityRadii(float vertex, float edge, float face);
  void setEnableRadii(float vertex, float edge, float face);
  // The sub-element layers, each truncated toward zero. The element's own layer is still set by
  // KPickableElement::setLayer(int).
  using KPickableElement::setLayer;
  void setLayer(float vertex, float edge, float face);
  float getVertexPR() const { return m_vertexPR; }
  float getEdgePR() const { return m_edgePR; }
  float getFacePR() const { return m_facePR; }
  float getVertexER() const { return m_vertexER; }
  float getEdgeER() const { return m_edgeER; }
  float getFaceER() const { return m_faceER; }
  float getVertexLayer() const { return static_cast<float>(m_vertexLayer); }
  float getEdgeLayer() const { return static_cast<float>(m_edgeLayer); }
  float getFaceLayer() const { return static_cast<float>(m_faceLayer); }

  Vector3f* getBBoxVertices() { return m_vertices; }
  // The first and the second vertex numbers of the twelve edges.
  int* getBBoxEdgesA() { return m_edgesA; }
  int* getBBoxEdgesB() { return m_edgesB; }

  int getPickedType() const { return m_pickedType; }
  void setPickedType(int type) { m_pickedType = type; }
  void getPickedXYZ(int& x, int& y, int& z) const;
  void setPickedXYZ(int x, int y, int z);
  const Vector3f* getPickedPoints() const { return m_pickedPoints; }

  // X, Y, Z of box vertex v as its bits (0 the minimum side, 1 the maximum) or of box edge e (-1
  // the minimum side, 1 the maximum, 0 along the edge); any other index gives 0, 0, 0.
  void setXYZFromVertexInd(int v);
  void setXYZFromEdgeInd(int e);
  // Picked point 0 = box vertex v (0 to 7).
  void setPickedPointsFromPointInd(int v);
  // Picked points 0 and 1 = the end points of box edge e (0 to 11).
  void setPickedPointsFromEdgeInd(int e);
  // The four corners of the face named by x, y, z: the first of them that is -1 or 1 names the
  // face at the box's minimum or maximum on that axis. A triple naming no face writes nothing.
  static void setPickedPointsFromFaceXYZ(Vector3f* points, int x, int y, int z,
                                         const BoundingBox& box);
  // The same for this element's picked X, Y, Z, box and picked points.
  void setPickedPointsFromFaceXYZ();
  // The centre of the face named by x, y, z as above; the box's centre when none is named.
  void getFaceCenterFromFaceXYZ(Vector3f& out, int x, int y, int z);

 private:
  BoundingBox m_box;
  const MatAff4f* m_invMatrix = nullptr;
  bool m_pickFaceCenterMode = false;
  bool m_vertexEnabled = true;
  bool m_edgeEnabled = true;
  bool m_faceEnabled = true;
  float m_vertexPR = 15.0f;
  float m_edgePR = 10.0f;
  float m_facePR = 1.0f;
  float m_vertexER = 15.0f;
  float m_edgeER = 10.0f;
  float m_faceER = 0.1f;
  int32_t m_vertexLayer = 0;
  int32_t m_edgeLayer = 1;
  int32_t m_faceLayer = 2;
  int32_t m_pickedType = -1;
  int32_t m_pickedX = 0;
  int32_t m_pickedY = 0;
  int32_t m_pickedZ = 0;
  Vector3f m_pickedPoints[4];
  Vector3f m_vertices[8];
  int32_t m_edgesA[12];
  int32_t m_edgesB[12];
};

// Three colours a caller keeps with a pickable item (for instance normal and highlighted); the
// kernel only builds and copies them.
class KPickableItemColors {
 public:
  // Yellow, white, white, all opaque.
  KPickableItemColors();
  explicit KPickableItemColors(const Color& c);
  explicit KPickableItemColors(const Vector3f& rgb);
  KPickableItemColors(const KPickableItemColors&) = default;
  KPickableItemColors& operator=(const KPickableItemColors&) = default;

  Color color0;
  Color color1;
  Color color2;
};
