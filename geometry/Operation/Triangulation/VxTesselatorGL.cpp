/*
 * Tessellates a polygon with GLU and unpacks the triangles, strips and fans it reports into a flat
 * list of points, three per triangle. tesselate feeds the contours; the callbacks then run as
 * begin, vertices, end for a primitive, with the type kept from begin deciding which buffer fills
 * and how the end callback unpacks it. An error is noted and judged after the polygon ends.
 */
#include "geometry/Operation/Triangulation/VxTesselatorGL.h"

#include <GL/gl.h>

// With the odd rule a contour inside another is a hole whichever way it runs: the winding number
// there is 2 or 0, both even.
VxTesselatorGL::VxTesselatorGL() : m_gluTesselator(this, KGLUTessellator::Winding::Odd) {}

bool VxTesselatorGL::tesselate(const QsArray<QsArray<Vector3f>>& contours, QsArray<Vector3f>& triangles) {
  if (!m_gluTesselator.isValid()) return false;
  // The length to return to on failure, so earlier entries of the caller survive.
  const int before = triangles.size();
  m_output = &triangles;
  m_error = 0;
  m_triangles.clear();
  m_fan.clear();
  m_strip.clear();
  m_gluTesselator.beginPolygon();
  for (const QsArray<Vector3f>& contour : contours) {
    if (contour.size() < 2) continue;
    m_gluTesselator.beginContour();
    // The closing repeat of the first point is left out: a square given as 5 points feeds 4
    // vertices.
    for (int i = 0; i + 1 < contour.size(); ++i) {
      double coords[3] = {contour[i].x(), contour[i].y(), contour[i].z()};
      // GLU hands the address back with each output vertex: the point is copied from there.
      m_gluTesselator.vertex(coords, const_cast<Vector3f*>(&contour[i]));
    }
    m_gluTesselator.endContour();
  }
  // The contours must stay in place until this returns, since output vertices are addresses into
  // them.
  const bool fed = m_gluTesselator.endPolygon();
  m_output = nullptr;
  if (fed && m_error == 0) return true;
  triangles.resize(before);
  return false;
}

void VxTesselatorGL::beginCallback(unsigned int type, void* self) {
  if (self) static_cast<VxTesselatorGL*>(self)->m_primitiveType = type;
}

void VxTesselatorGL::vertexCallback(void* vertex, void* self) {
  if (!self || !vertex) return;
  auto* t = static_cast<VxTesselatorGL*>(self);
  const Vector3f& p = *static_cast<const Vector3f*>(vertex);
  switch (t->m_primitiveType) {
    case GL_TRIANGLES:
      t->m_triangles.push_back(p);
      break;
    case GL_TRIANGLE_STRIP:
      t->m_strip.push_back(p);
      break;
    case GL_TRIANGLE_FAN:
      t->m_fan.push_back(p);
      break;
    default:
      break;
  }
}

void VxTesselatorGL::endCallback(void* self) {
  if (!self) return;
  auto* t = static_cast<VxTesselatorGL*>(self);
  if (!t->m_output) return;
  QsArray<Vector3f>& out = *t->m_output;
  switch (t->m_primitiveType) {
    case GL_TRIANGLES:
      // Only whole triangles.
      for (int i = 0; i + 2 < t->m_triangles.size(); i += 3) {
        out.push_back(t->m_triangles[i]);
        out.push_back(t->m_triangles[i + 1]);
        out.push_back(t->m_triangles[i + 2]);
      }
      // Emptied so that the next primitive of this type does not repeat these points.
      t->m_triangles.clear();
      break;
    case GL_TRIANGLE_STRIP: {
      const QsArray<Vector3f>& p = t->m_strip;
      // Odd triangles swap their last two points to keep the same facing: points 0 to 3 give (0,
      // 1, 2) and (1, 3, 2).
      for (int i = 0; i + 2 < p.size(); ++i) {
        out.push_back(p[i]);
        out.push_back(p[i % 2 == 0 ? i + 1 : i + 2]);
        out.push_back(p[i % 2 == 0 ? i + 2 : i + 1]);
      }
      t->m_strip.clear();
      break;
    }
    case GL_TRIANGLE_FAN: {
      const QsArray<Vector3f>& p = t->m_fan;
      // Five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
      for (int i = 2; i < p.size(); ++i) {
        out.push_back(p[0]);
        out.push_back(p[i - 1]);
        out.push_back(p[i]);
      }
      t->m_fan.clear();
      break;
    }
    default:
      break;
  }
}

void VxTesselatorGL::errorCallback(unsigned int error, void* self) {
  if (self) static_cast<VxTesselatorGL*>(self)->m_error = error;
}
