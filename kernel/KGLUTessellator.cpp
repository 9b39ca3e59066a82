#include "kernel/KGLUTessellator.h"

#include <GL/glu.h>

namespace {

// GLU takes every callback through one untyped function pointer type.
using GluCallback = void (*)();

KGLUTessellatorListener* listenerOf(void* polygonData) {
  return polygonData ? static_cast<KGLUTessellatorListener*>(polygonData) : nullptr;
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
    case GL_TRIANGLE_FAN:
      m_triangle[1] = m_triangle[2];
      m_assembled = 2;
      break;
    default:
      m_assembled = 0;
      break;
  }
}

KGLUTessellator::KGLUTessellator(KGLUTessellatorListener* listener) : m_listener(listener) {
  m_tess = gluNewTess();
  if (!m_tess) return;
  gluTessProperty(m_tess, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
  gluTessProperty(m_tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  gluTessCallback(m_tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<GluCallback>(&beginCallback));
  gluTessCallback(m_tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<GluCallback>(&vertexCallback));
  gluTessCallback(m_tess, GLU_TESS_END_DATA, reinterpret_cast<GluCallback>(&endCallback));
  gluTessCallback(m_tess, GLU_TESS_ERROR_DATA, reinterpret_cast<GluCallback>(&errorCallback));
  gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<GluCallback>(&combineCallback));
}

KGLUTessellator::~KGLUTessellator() {
  if (m_tess) gluDeleteTess(m_tess);
}

void KGLUTessellator::beginPolygon() { gluTessBeginPolygon(m_tess, m_listener); }

void KGLUTessellator::beginContour() { gluTessBeginContour(m_tess); }

void KGLUTessellator::vertex(double coords[3], void* data) { gluTessVertex(m_tess, coords, data); }

void KGLUTessellator::endContour() { gluTessEndContour(m_tess); }

void KGLUTessellator::endPolygon() { gluTessEndPolygon(m_tess); }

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
  if (KGLUTessellatorListener* l = listenerOf(polygonData)) l->onCombine(coords, vertexData, weights, outData);
}
