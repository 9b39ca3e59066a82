/*
 * Holds four corners and draws them as one blended quadrilateral through the current graphic
 * driver. The corners must follow the outline in order, because the draw step joins them as 0, 1,
 * 2, 3.
 */
#include "framework/views/PlaneFeed.h"

#include "gldriver/GraphicDriver.h"

PlaneFeed::PlaneFeed(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d)
    : m_corners{a, b, c, d}, m_color(0, 0, 0.7f, 1) {
  setTransparent(true);
}

void PlaneFeed::setCoordinates(const Vector3f& a, const Vector3f& b, const Vector3f& c,
                               const Vector3f& d) {
  m_corners[0] = a;
  m_corners[1] = b;
  m_corners[2] = c;
  m_corners[3] = d;
}

// The lengths of u and v scale the result, so unit vectors give the stated size. With centre 0, u
// along x, v along y, width 4 and height 2, the corners are (-2,1), (2,1), (2,-1), (-2,-1).
void PlaneFeed::setCoordinatesFromBase(const Vector3f& u, const Vector3f& v,
                                       const Vector3f& centre, float width, float height) {
  const Vector3f a = u * (width / 2);
  const Vector3f b = v * (height / 2);
  setCoordinates(centre - a + b, centre + a + b, centre + a - b, centre - a - b);
}

void PlaneFeed::getCoordinates(Vector3f (&out)[4]) const {
  for (int i = 0; i < 4; ++i) out[i] = m_corners[i];
}

void PlaneFeed::drawPlane() {
  GraphicDriver* driver = getCurrentGraphicDriver();
  if (!driver) return;
  beginDrawing(*driver, RS_LIGHT);
  driver->setRenderState(RS_BLEND, 2, nullptr);
  const Vector3f rgb = m_color.getColor3f();
  setDrawColor(*driver, rgb.x(), rgb.y(), rgb.z(), m_opacity);
  Vector3f points[4] = {m_corners[0], m_corners[1], m_corners[2], m_corners[3]};
  unlockVertices(*driver, setVertices(*driver, points, 4));
  uint32_t indices[4] = {0, 1, 2, 3};
  driver->drawIndexedPrimitive(PRIM_QUADS, VERTEX_POSITION, 4, nullptr, 4, indices, 0);
  // Puts the blend state back for whatever is drawn next.
  driver->setRenderState(RS_BLEND, 1, nullptr);
  endDrawing(*driver);
}
