/*
 * Wraps a GLU tessellator and passes its callbacks on to a listener. A polygon is only gathered
 * until endPolygon, which checks it, finds its box, and feeds it to GLU centred and scaled; the
 * callbacks arrive inside that call. The object passes itself as polygon data, which is how the
 * static callbacks find the listener and the frame. KGLUTriangleListener sits at the receiving end
 * and turns the strips, fans and triangles it is told of into single triangles.
 */
#include "kernel/KGLUTessellator.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

// GLU takes every callback through one untyped function pointer type.
using GluCallback = void (*)();

// GLU hands back the tessellator whose polygon it works on.
KGLUTessellatorListener* listenerOf(void* polygonData) {
  return polygonData ? static_cast<KGLUTessellator*>(polygonData)->listener() : nullptr;
}

}  // namespace

void KGLUTriangleListener::onBegin(unsigned int type) {
  m_primitive = type;
  m_assembled = 0;
  m_stripParity = false;
}

void KGLUTriangleListener::onVertex(void* data) {
  m_triangle[m_assembled++] = data;
  if (m_assembled < 3) return;
  // For strip vertices 0, 1, 2, 3 the second triangle is held as 1, 2, 3 but turns the opposite
  // way, so it is reported as 3, 2, 1.
  if (m_stripParity)
    onTriangle(m_triangle[2], m_triangle[1], m_triangle[0]);
  else
    onTriangle(m_triangle[0], m_triangle[1], m_triangle[2]);
  switch (m_primitive) {
    case GL_TRIANGLE_STRIP:
      m_stripParity = !m_stripParity;
      m_triangle[0] = m_triangle[1];
      m_triangle[1] = m_triangle[2];
      m_assembled = 2;
      break;
    // Slot 0 keeps the hub: vertices 0, 1, 2, 3 give 0, 1, 2 and then 0, 2, 3.
    case GL_TRIANGLE_FAN:
      m_triangle[1] = m_triangle[2];
      m_assembled = 2;
      break;
    default:
      m_assembled = 0;
      break;
  }
}

KGLUTessellator::KGLUTessellator(KGLUTessellatorListener* listener, Winding winding) : m_listener(listener) {
  m_tess = gluNewTess();
  // Without a GLU object the gathering methods still work, but endPolygon returns false.
  if (!m_tess) return;
  gluTessProperty(m_tess, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
  gluTessProperty(m_tess, GLU_TESS_WINDING_RULE,
                  winding == Winding::Odd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
  gluTessCallback(m_tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<GluCallback>(&beginCallback));
  gluTessCallback(m_tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<GluCallback>(&vertexCallback));
  gluTessCallback(m_tess, GLU_TESS_END_DATA, reinterpret_cast<GluCallback>(&endCallback));
  gluTessCallback(m_tess, GLU_TESS_ERROR_DATA, reinterpret_cast<GluCallback>(&errorCallback));
  gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<GluCallback>(&combineCallback));
}

KGLUTessellator::~KGLUTessellator() {
  if (m_tess) gluDeleteTess(m_tess);
}

void KGLUTessellator::beginPolygon() {
  m_vertices.clear();
  m_contourStarts.clear();
}

// A contour runs to the start of the next one, or to the last vertex, so endContour has nothing to
// store.
void KGLUTessellator::beginContour() { m_contourStarts.push_back(m_vertices.size()); }

void KGLUTessellator::vertex(double coords[3], void* data) {
  m_vertices.push_back(Vertex{{coords[0], coords[1], coords[2]}, data});
}

void KGLUTessellator::endContour() {}

bool KGLUTessellator::endPolygon() {
  if (!m_tess) return false;
  double low[3] = {0.0, 0.0, 0.0};
  double high[3] = {0.0, 0.0, 0.0};
  for (size_t i = 0; i < m_vertices.size(); ++i)
    for (int k = 0; k < 3; ++k) {
      const double x = m_vertices[i].coords[k];
      // This check comes before the first GLU call, so a refusal leaves no polygon open there;
      // beginPolygon later clears the vertices left behind.
      if (!std::isfinite(x)) return false;
      if (i == 0 || x < low[k]) low[k] = x;
      if (i == 0 || x > high[k]) high[k] = x;
    }
  // Half the largest extent: the polygon lands in [-1, 1] on its longest side. The halves are
  // taken before subtracting so that a box spanning most of the double range does not overflow.
  double halfExtent = 0.0;
  for (int k = 0; k < 3; ++k) {
    m_centre[k] = 0.5 * low[k] + 0.5 * high[k];
    halfExtent = std::max(halfExtent, 0.5 * high[k] - 0.5 * low[k]);
  }
  // A box from 10 to 14 in x and 0 to 2 in y has centre (12, 1, 0) and scale 2, so the point (14,
  // 2, 0) becomes (1, 0.5, 0). Scale 1 stands in when all points coincide or the extent is so
  // small that its reciprocal overflows.
  m_scale = halfExtent > 0.0 && std::isfinite(1.0 / halfExtent) ? halfExtent : 1.0;

  gluTessBeginPolygon(m_tess, this);
  double local[3];
  for (size_t c = 0; c < m_contourStarts.size(); ++c) {
    const size_t end = c + 1 < m_contourStarts.size() ? m_contourStarts[c + 1] : m_vertices.size();
    gluTessBeginContour(m_tess);
    for (size_t i = m_contourStarts[c]; i < end; ++i) {
      for (int k = 0; k < 3; ++k) local[k] = (m_vertices[i].coords[k] - m_centre[k]) / m_scale;
      gluTessVertex(m_tess, local, m_vertices[i].data);
    }
    gluTessEndContour(m_tess);
  }
  gluTessEndPolygon(m_tess);
  m_vertices.clear();
  m_contourStarts.clear();
  // True means that the polygon was handed to GLU, not that it succeeded: an error during
  // tessellation reaches the listener through onError alone.
  return true;
}

void KGLUTessellator::beginCallback(unsigned int type, void* polygonData) {
  if (KGLUTessellatorListener* l = listenerOf(polygonData)) l->onBegin(type);
}

void KGLUTessellator::vertexCallback(void* vertexData, void* polygonData) {
  if (KGLUTessellatorListener* l = listenerOf(polygonData)) l->onVertex(vertexData);
}

void KGLUTessellator::endCallback(void* polygonData) {
  if (KGLUTessellatorListener* l = listenerOf(polygonData)) l->onEnd();
}

void KGLUTessellator::errorCallback(unsigned int error, void* polygonData) {
  if (KGLUTessellatorListener* l = listenerOf(polygonData)) l->onError(error);
}

void KGLUTessellator::combineCallback(double coords[3], void* vertexData[4], float weights[4], void** outData,
                                      void* polygonData) {
  // Uses the object itself, not just its listener, because the frame is needed to map back: with
  // centre 12 and scale 2, a local x of 0.5 becomes 13.
  auto* self = static_cast<KGLUTessellator*>(polygonData);
  if (!self || !self->m_listener) return;
  double original[3];
  for (int k = 0; k < 3; ++k) original[k] = coords[k] * self->m_scale + self->m_centre[k];
  self->m_listener->onCombine(original, vertexData, weights, outData);
}
