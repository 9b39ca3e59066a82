/*
 * Shows an axis-aligned box as six face outlines and finds which face a left press hits. Drawing
 * and picking both take their points from corners() and their order from kFaceCorners, so face
 * numbers agree between them. The pickable faces are copies of the coordinates, so a change of the
 * box has to go through setCoordinates, which rebuilds them.
 */
#include "framework/views/BoxFeed.h"

#include "gldriver/GraphicDriver.h"
#include "kernel/KPickableElement.h"

#include <wx/event.h>

#include <cstdint>

namespace {

// Each face's corners in drawing order, the first repeated to close the outline.
constexpr uint32_t kFaceCorners[6][5] = {
    {0, 1, 5, 4, 0}, {2, 3, 7, 6, 2}, {5, 1, 2, 6, 5},
    {0, 4, 7, 3, 0}, {4, 5, 6, 7, 4}, {3, 2, 1, 0, 3}};

}  // namespace

BoxFeed::BoxFeed(const Vector3f& minimum, const Vector3f& maximum)
    : m_min(minimum), m_max(maximum), m_color(1, 1, 1, 1) {
  buildPicker();
}

BoxFeed::~BoxFeed() { destroyFaces(); }

void BoxFeed::setCoordinates(const Vector3f& minimum, const Vector3f& maximum) {
  m_min = minimum;
  m_max = maximum;
  buildPicker();
}

void BoxFeed::getCoordinates(Vector3f& minimum, Vector3f& maximum) const {
  minimum = m_min;
  maximum = m_max;
}

void BoxFeed::corners(Vector3f (&out)[8]) const {
  const float x[2] = {m_min.x(), m_max.x()};
  const float y[2] = {m_min.y(), m_max.y()};
  const float z[2] = {m_min.z(), m_max.z()};
  // Corners 0 to 3 go round the minimum z side and 4 to 7 repeat them at maximum z, so corner i +
  // 4 lies opposite corner i. kFaceCorners depends on this numbering.
  out[0] = Vector3f(x[0], y[0], z[0]);
  out[1] = Vector3f(x[1], y[0], z[0]);
  out[2] = Vector3f(x[1], y[1], z[0]);
  out[3] = Vector3f(x[0], y[1], z[0]);
  out[4] = Vector3f(x[0], y[0], z[1]);
  out[5] = Vector3f(x[1], y[0], z[1]);
  out[6] = Vector3f(x[1], y[1], z[1]);
  out[7] = Vector3f(x[0], y[1], z[1]);
}

bool BoxFeed::getFaceIndexCoordinates(int face, Vector3f& a, Vector3f& b, Vector3f& c,
                                      Vector3f& d) const {
  // Faces count from 1 while the table counts from 0. For a face out of range the four outputs are
  // left unchanged.
  if (face < 1 || face > 6) return false;
  Vector3f points[8];
  corners(points);
  const uint32_t* order = kFaceCorners[face - 1];
  a = points[order[0]];
  b = points[order[1]];
  c = points[order[2]];
  d = points[order[3]];
  return true;
}

void BoxFeed::destroyFaces() {
  // The container is emptied first, so that it does not keep pointers to elements destroyed below.
  m_picker.getPickingContainer().removeAllPickablesElements();
  for (KPickableFaceElement*& face : m_faces) {
    KPickerObject::destroyPickableElement(face);
    face = nullptr;
  }
}

void BoxFeed::buildPicker() {
  destroyFaces();
  // Faces 1-2 have constant y, 3-4 constant x, 5-6 constant z: none where that extent is zero.
  const bool flat[3] = {m_max.x() == m_min.x(), m_max.y() == m_min.y(), m_max.z() == m_min.z()};
  const int axisOfFace[6] = {1, 1, 0, 0, 2, 2};
  Vector3f points[8];
  corners(points);
  for (int f = 0; f < 6; ++f) {
    if (flat[axisOfFace[f]]) continue;
    KPickableFaceElement* element = KPickableFaceElement::createPickableFaceElement();
    if (!element) continue;
    for (int i = 0; i < 4; ++i) element->addPoint(points[kFaceCorners[f][i]]);
    // The face number itself, 1 to 6, travels in the user data pointer; buttonCB casts it back.
    element->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(f + 1)));
    m_faces[f] = element;
    m_picker.getPickingContainer().addPickableElement(element);
  }
}

bool BoxFeed::buttonCB(wxMouseEvent& event) {
  if (!isVisible() || !event.LeftDown()) return false;
  // Cleared before picking, so a left press that misses the box leaves -1 rather than the former
  // face.
  m_pickedFace = -1;
  KPickingContainer hits;
  m_picker.pick(hits, event.GetX(), event.GetY(), 0.1f, nullptr);
  for (uint32_t i = 0; i < hits.getNumOfPickableElements(); ++i) {
    KPickableElement* hit = hits.getPickableElement(i);
    // The first hit of type 3 wins, and its user data is read as the number stored by buildPicker.
    if (hit && hit->getType() == 3) {
      m_pickedFace = static_cast<int32_t>(reinterpret_cast<intptr_t>(hit->getUserData()));
      break;
    }
  }
  return false;
}

void BoxFeed::drawBox() {
  GraphicDriver* driver = getCurrentGraphicDriver();
  if (!driver) return;
  beginDrawing(*driver, RS_LIGHT | RS_MATERIAL);
  const bool antialias = beginAntialias(*driver);
  const Vector3f rgb = m_color.getColor3f();
  // The alpha of m_color is not used: the outline is drawn opaque.
  setDrawColor(*driver, rgb.x(), rgb.y(), rgb.z(), 1.0f);
  Vector3f points[8];
  corners(points);
  // The eight corners are set once and shared by the six indexed strips; they are unlocked after
  // the last strip.
  const bool locked = setVertices(*driver, points, 8);
  for (const uint32_t* face : kFaceCorners) {
    uint32_t indices[5] = {face[0], face[1], face[2], face[3], face[4]};
    driver->drawIndexedPrimitive(PRIM_LINESTRIP, VERTEX_POSITION, 8, nullptr, 5, indices, 0);
  }
  unlockVertices(*driver, locked);
  endAntialias(*driver, antialias);
  endDrawing(*driver);
}
