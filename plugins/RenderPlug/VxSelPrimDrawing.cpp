/*
 * Sets the OpenGL client state and colour for the selection drawers and sends their lines in
 * immediate mode.
 */
#include "plugins/RenderPlug/VxSelPrimDrawing.h"

#include <GL/glew.h>

#include "plugins/RenderPlug/VxRenderObjectUtilsOGL.h"

void selectionVertexArray(const QsArray<Vector3f>& positions) {
  if (VxRenderObjectUtilsOGL::isVBOSupported()) {
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  // OpenGL keeps just the address, so positions must stay alive and unmoved until the draw calls
  // that use it are done.
  glVertexPointer(3, GL_FLOAT, 0, positions.begin());
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
}

void setCurrentColour(const Color& c) {
  float colour[4];
  colourToFloats(c, colour);
  glColor4fv(colour);
}

void drawPolyline(const Vector3f* points, int n, bool closed) {
  glBegin(closed ? GL_LINE_LOOP : GL_LINE_STRIP);
  for (int i = 0; i < n; ++i) glVertex3fv(points[i].getValue());
  glEnd();
}

bool selectionHasFlagsToDraw(const VxRenderObjectSelPrim& object) {
  const QsBoolArray* s = object.getSelectedFlags();
  const QsBoolArray* h = object.getHighlightedFlags();
  // A missing array gets the same -1 that findFirst gives when no bit is set.
  const int firstS = s ? s->findFirst(true) : -1;
  const int firstH = h ? h->findFirst(true) : -1;
  return firstS != -1 || firstH != -1;
}
