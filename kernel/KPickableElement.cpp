/*
 * Holds the geometry and picking state of selectable elements and gives each class its own type
 * number, 0 to 6. Most of the code serves a bounding box with pickable vertices, edges and faces:
 * setBBox derives the vertices, a pick is recorded as an x, y, z triple, and the setPickedPoints
 * functions fetch the corner points that belong to it. Vertex numbers, edge tables and triples
 * rest on the same axis order, so they must change together.
 */
#include "kernel/KPickableElement.h"

namespace {

// Box edges as pairs of vertex numbers: four along x, four along y, four along z.
constexpr int32_t kEdgeA[12] = {0, 2, 0, 4, 1, 3, 1, 5, 0, 4, 2, 6};
// The two ends of an edge differ in a single bit of the vertex number: 4 for x, 2 for y, 1 for z.
// Edge 5 joins 3 and 7, which differ by 4, so it runs along x; both have bits 2 and 1 set, hence
// its entry 0, 1, 1 in kEdgeXYZ.
constexpr int32_t kEdgeB[12] = {4, 6, 2, 6, 5, 7, 3, 7, 1, 5, 3, 7};
// Side of each edge per axis: -1 at the minimum, 1 at the maximum, 0 along the edge.
constexpr int32_t kEdgeXYZ[12][3] = {{0, -1, -1}, {0, 1, -1}, {-1, 0, -1}, {1, 0, -1},
                                     {0, -1, 1},  {0, 1, 1},  {-1, 0, 1},  {1, 0, 1},
                                     {-1, -1, 0}, {1, -1, 0}, {-1, 1, 0},  {1, 1, 0}};

// The face named by x, y, z as an axis and a side, or false when none is named.
bool faceOf(int x, int y, int z, int& axis, int& side) {
  // The first axis holding -1 or 1 wins, so a triple with two sides, such as 0, 1, -1, yields the
  // face at maximum y. axis and side are left untouched when nothing matches.
  const int values[3] = {x, y, z};
  for (int k = 0; k < 3; ++k) {
    if (values[k] == -1 || values[k] == 1) {
      axis = k;
      side = values[k];
      return true;
    }
  }
  return false;
}

}  // namespace

uint32_t KPickableElement::getType() const { return 0; }

// The create functions return a plain new object and keep no pointer to it, so its lifetime is up
// to the caller.
KPickableVertexElement* KPickableVertexElement::createPickableVertexElement() {
  return new KPickableVertexElement;
}
uint32_t KPickableVertexElement::getType() const { return 1; }

KPickableEdgeElement* KPickableEdgeElement::createPickableEdgeElement() {
  return new KPickableEdgeElement;
}
uint32_t KPickableEdgeElement::getType() const { return 2; }

KPickableFaceElement* KPickableFaceElement::createPickableFaceElement() {
  return new KPickableFaceElement;
}
uint32_t KPickableFaceElement::getType() const { return 3; }

void KPickableFaceElement::removePoint(uint32_t i) {
  // An index past the end is ignored. Later points move down by one, so to remove points 1 and 3,
  // take 3 first.
  if (i < m_points.size()) m_points.erase(m_points.begin() + i);
}

KPickableCircleElement* KPickableCircleElement::createPickableCircleElement() {
  return new KPickableCircleElement;
}
uint32_t KPickableCircleElement::getType() const { return 4; }

void KPickableCircleElement::setCircle(const Vector3f& centre, const Vector3f& normal,
                                       const Vector3f& xAxis, float radius) {
  // Everything is stored as given: the vectors are not normalised, nor is xAxis made perpendicular
  // to normal.
  m_centre = centre;
  m_normal = normal;
  m_xAxis = xAxis;
  m_radius = radius;
}

KPickableHalfCircleElement* KPickableHalfCircleElement::createPickableHalfCircleElement() {
  return new KPickableHalfCircleElement;
}
uint32_t KPickableHalfCircleElement::getType() const { return 5; }

KPickableBBoxElement::KPickableBBoxElement() {
  for (int e = 0; e < 12; ++e) {
    m_edgesA[e] = kEdgeA[e];
    m_edgesB[e] = kEdgeB[e];
  }
}

KPickableBBoxElement* KPickableBBoxElement::createKPickableBBoxElement() {
  return new KPickableBBoxElement;
}
uint32_t KPickableBBoxElement::getType() const { return 6; }

void KPickableBBoxElement::setBBox(const BoundingBox& box) {
  m_box = box;
  // Bits 4, 2 and 1 of v choose the maximum in x, y and z: vertex 5 (binary 101) lies at maximum
  // x, minimum y, maximum z.
  for (int v = 0; v < 8; ++v) {
    m_vertices[v].setValue((v & 4) ? box.max.x() : box.min.x(), (v & 2) ? box.max.y() : box.min.y(),
                           (v & 1) ? box.max.z() : box.min.z());
  }
  for (int e = 0; e < 12; ++e) {
    m_edgesA[e] = kEdgeA[e];
    m_edgesB[e] = kEdgeB[e];
  }
}

void KPickableBBoxElement::enableSubElements(bool vertices, bool edges, bool faces) {
  m_vertexEnabled = vertices;
  m_edgeEnabled = edges;
  m_faceEnabled = faces;
}

void KPickableBBoxElement::setPriorityRadii(float vertex, float edge, float face) {
  m_vertexPR = vertex;
  m_edgePR = edge;
  m_facePR = face;
}

void KPickableBBoxElement::setEnableRadii(float vertex, float edge, float face) {
  m_vertexER = vertex;
  m_edgeER = edge;
  m_faceER = face;
}

void KPickableBBoxElement::setLayer(float vertex, float edge, float face) {
  // The casts cut toward zero, so 2.9 becomes 2 and -0.5 becomes 0. The values must fit in
  // int32_t, as a conversion out of range is undefined.
  m_vertexLayer = static_cast<int32_t>(vertex);
  m_edgeLayer = static_cast<int32_t>(edge);
  m_faceLayer = static_cast<int32_t>(face);
}

void KPickableBBoxElement::getPickedXYZ(int& x, int& y, int& z) const {
  x = m_pickedX;
  y = m_pickedY;
  z = m_pickedZ;
}

void KPickableBBoxElement::setPickedXYZ(int x, int y, int z) {
  m_pickedX = x;
  m_pickedY = y;
  m_pickedZ = z;
}

void KPickableBBoxElement::setXYZFromVertexInd(int v) {
  if (v < 0 || v > 7) {
    setPickedXYZ(0, 0, 0);
    return;
  }
  // Each coordinate is one bit of the vertex number, 1 at the maximum and 0 at the minimum: vertex
  // 6 (binary 110) gives 1, 1, 0.
  setPickedXYZ((v >> 2) & 1, (v >> 1) & 1, v & 1);
}

void KPickableBBoxElement::setXYZFromEdgeInd(int e) {
  if (e < 0 || e > 11) {
    setPickedXYZ(0, 0, 0);
    return;
  }
  setPickedXYZ(kEdgeXYZ[e][0], kEdgeXYZ[e][1], kEdgeXYZ[e][2]);
}

// v is not checked and must be 0 to 7, with setBBox called beforehand. The point is a copy, so a
// later setBBox leaves it at the old position.
void KPickableBBoxElement::setPickedPointsFromPointInd(int v) { m_pickedPoints[0] = m_vertices[v]; }

// e must be 0 to 11. Only the first two picked points are written; the others keep their earlier
// contents.
void KPickableBBoxElement::setPickedPointsFromEdgeInd(int e) {
  m_pickedPoints[0] = m_vertices[m_edgesA[e]];
  m_pickedPoints[1] = m_vertices[m_edgesB[e]];
}

void KPickableBBoxElement::setPickedPointsFromFaceXYZ(Vector3f* points, int x, int y, int z,
                                                      const BoundingBox& box) {
  int axis = 0;
  int side = 0;
  // points needs room for four entries, which stay as they were when the triple names no face.
  if (!faceOf(x, y, z, axis, side)) return;
  const Vector3f& m = box.min;
  const Vector3f& M = box.max;
  // Corners run counter-clockwise as seen from outside the box.
  switch (axis * 2 + (side > 0 ? 1 : 0)) {
    // The first two sides run along +z and then +y, and z cross y is -x, which points out of the
    // box. The other cases keep this rule, so reordering the points of one would turn its face
    // inward.
    case 0:  // X = -1
      points[0].setValue(m.x(), m.y(), m.z());
      points[1].setValue(m.x(), m.y(), M.z());
      points[2].setValue(m.x(), M.y(), M.z());
      points[3].setValue(m.x(), M.y(), m.z());
      break;
    case 1:  // X = 1
      points[0].setValue(M.x(), M.y(), m.z());
      points[1].setValue(M.x(), M.y(), M.z());
      points[2].setValue(M.x(), m.y(), M.z());
      points[3].setValue(M.x(), m.y(), m.z());
      break;
    case 2:  // Y = -1
      points[0].setValue(M.x(), m.y(), m.z());
      points[1].setValue(M.x(), m.y(), M.z());
      points[2].setValue(m.x(), m.y(), M.z());
      points[3].setValue(m.x(), m.y(), m.z());
      break;
    case 3:  // Y = 1
      points[0].setValue(m.x(), M.y(), m.z());
      points[1].setValue(m.x(), M.y(), M.z());
      points[2].setValue(M.x(), M.y(), M.z());
      points[3].setValue(M.x(), M.y(), m.z());
      break;
    case 4:  // Z = -1
      points[0].setValue(m.x(), m.y(), m.z());
      points[1].setValue(m.x(), M.y(), m.z());
      points[2].setValue(M.x(), M.y(), m.z());
      points[3].setValue(M.x(), m.y(), m.z());
      break;
    default:  // Z = 1
      points[0].setValue(M.x(), m.y(), M.z());
      points[1].setValue(M.x(), M.y(), M.z());
      points[2].setValue(m.x(), M.y(), M.z());
      points[3].setValue(m.x(), m.y(), M.z());
      break;
  }
}

// Works from the stored triple and box, so both must be set before the call.
void KPickableBBoxElement::setPickedPointsFromFaceXYZ() {
  setPickedPointsFromFaceXYZ(m_pickedPoints, m_pickedX, m_pickedY, m_pickedZ, m_box);
}

void KPickableBBoxElement::getFaceCenterFromFaceXYZ(Vector3f& out, int x, int y, int z) {
  // Starts at the centre of the box and moves one coordinate onto the face. For a box from 0, 0, 0
  // to 2, 4, 6 the triple 0, 1, 0 turns 1, 2, 3 into 1, 4, 3; without a named face the box centre
  // is the result.
  out = (m_box.min + m_box.max) * 0.5f;
  int axis = 0;
  int side = 0;
  if (faceOf(x, y, z, axis, side)) out[axis] = side < 0 ? m_box.min[axis] : m_box.max[axis];
}

// Only this default form tells the slots apart; the two forms below put one colour in all three.
KPickableItemColors::KPickableItemColors()
    : color0(Color::YELLOW, 1.0f), color1(Color::WHITE, 1.0f), color2(Color::WHITE, 1.0f) {}

KPickableItemColors::KPickableItemColors(const Color& c) : color0(c), color1(c), color2(c) {}

KPickableItemColors::KPickableItemColors(const Vector3f& rgb)
    : color0(rgb, 1.0f), color1(rgb, 1.0f), color2(rgb, 1.0f) {}
