/*
 * Outlines an object's symmetry plane as a line loop. The plane comes from the symmetry cache of
 * the node path and the extent from the path's local box, both placed by the path's transform. A
 * plane with a type of its own takes its corners straight from the box; one of type -1 is drawn in
 * a frame where it is x = 0.
 */
#include "plugins/RenderPlug/VxRenderObjectSymmetryOGL.h"

#include <GL/glew.h>

#include "core/BoundingBox.h"
#include "core/BoundingBoxAlgo.h"
#include "core/MatAff4f.h"
#include "core/MatRot4f.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/plugrite/VxSymmetryServer.h"

VxRenderObjectSymmetryOGL::VxRenderObjectSymmetryOGL() = default;
VxRenderObjectSymmetryOGL::~VxRenderObjectSymmetryOGL() = default;

void VxRenderObjectSymmetryOGL::draw(GraphicDriver*, VxRenderObjectManager*) {
  VxNodePath* path = getNodePath();
  const VxSymmetryCacheData* cache = VxSymmetryServer::getSymmetryCacheData(path, 1);
  if (!cache || !cache->isSymmetryEnabled()) return;
  // An object without a box has no extent to cover.
  BoundingBox box;
  if (!path->getLocalBBox(box) || !box.isInitialized()) return;
  // A box of 3 by 4 by 0 has a diagonal of 5 and grows by 0.25 on each side, so even a flat box
  // gets some thickness.
  const float s = 0.05f * (box.getMax() - box.getMin()).norm();
  const Vector3f margin(s, s, s);
  const Vector3f grownMax = box.getMax() + margin, grownMin = box.getMin() - margin;
  box.addInitialized(grownMax);
  box.addInitialized(grownMin);
  const Vector3f& a = box.getMin();
  const Vector3f& b = box.getMax();

  bool usePoints = false, useFaces = false;
  VxSymmetryServer::getUseSymmetryContext(usePoints, useFaces);
  const bool context = usePoints && useFaces;
  const Color colour = context ? Color::getScaledSL(Color(Color::GREEN, 1.0f), 0.8f, 0.9f)
                               : Color::getScaledSL(Color(Color::RED, 1.0f), 1.0f, 1.0f);
  const float width = context ? 1.0f : 2.0f;
  const GLfloat rgba[4] = {colour.color.x(), colour.color.y(), colour.color.z(), colour.alpha};

  const Vector3f& c = cache->getSymmetryPlaneCenter();
  const Vector3f& axis = cache->getSymmetryPlaneAxis();
  const int type = VxSymmetryCacheData::computePlaneType(axis);
  MatAff4f node;
  path->getTransform(node);

  if (type == -1) {
    // In the plane's own frame the plane is x = 0: the box seen there gives the rectangle.
    const Vector3f origin(0.0f, 0.0f, 0.0f);
    MatRot4f toPlane, fromPlane;
    // toPlane takes the x axis to the plane's axis and the origin to its centre; fromPlane is the
    // opposite move and brings the box into the plane's frame.
    toPlane.setFromTo(Vector3f::m_axis[0], axis, origin, c);
    fromPlane.setFromTo(axis, Vector3f::m_axis[0], c, origin);
    BoundingBox inPlane;
    BoundingBoxAlgo::transformBBox(inPlane, box, fromPlane);
    const Vector3f& a2 = inPlane.getMin();
    const Vector3f& b2 = inPlane.getMax();
    MatAff4f placed;
    // The vertices are in the plane's frame, so toPlane has to act on them first and the node's
    // transform second.
    placed.setMultOf(node, toPlane);
    glPushMatrix();
    glMultMatrixf(placed.getValue());
    glLineWidth(width);
    glColor4fv(rgba);
    glBegin(GL_LINE_LOOP);
    glVertex3f(0.0f, a2.y(), a2.z());
    glVertex3f(0.0f, a2.y(), b2.z());
    glVertex3f(0.0f, b2.y(), b2.z());
    glVertex3f(0.0f, b2.y(), a2.z());
    glEnd();
    glPopMatrix();
    return;
  }

  glPushMatrix();
  glMultMatrixf(node.getValue());
  glLineWidth(width);
  glColor4fv(rgba);
  glBegin(GL_LINE_LOOP);
  // The centre gives the fixed coordinate and the box the other two: type 0 lies at x = c.x and
  // spans y and z from a to b.
  switch (type) {
    case 0:
      glVertex3f(c.x(), a.y(), a.z());
      glVertex3f(c.x(), a.y(), b.z());
      glVertex3f(c.x(), b.y(), b.z());
      glVertex3f(c.x(), b.y(), a.z());
      break;
    case 1:
      glVertex3f(a.x(), c.y(), a.z());
      glVertex3f(a.x(), c.y(), b.z());
      glVertex3f(b.x(), c.y(), b.z());
      glVertex3f(b.x(), c.y(), a.z());
      break;
    default:
      glVertex3f(a.x(), a.y(), c.z());
      glVertex3f(b.x(), a.y(), c.z());
      glVertex3f(b.x(), b.y(), c.z());
      glVertex3f(a.x(), b.y(), c.z());
      break;
  }
  glEnd();
  glPopMatrix();
}
