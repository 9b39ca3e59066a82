/*
 * Draws selected polylines through drawSelectionGroups, which gets a colour setter and a callback
 * that draws element i; an empty list or no flag to draw ends the work before the vertex array is
 * set.
 */
#include "plugins/RenderPlug/VxRenderObjectSelBrepEdgesOGL.h"

#include <GL/glew.h>

#include "plugins/RenderPlug/VxSelPrimDrawing.h"

VxRenderObjectSelBrepEdgesOGL::~VxRenderObjectSelBrepEdgesOGL() = default;

void VxRenderObjectSelBrepEdgesOGL::draw(GraphicDriver*, VxRenderObjectManager*) {
  const QsArray<VxPolylineData>& polylines = getPolylines();
  if (polylines.empty() || !selectionHasFlagsToDraw(*this)) return;
  selectionVertexArray(getPositions());
  drawSelectionGroups(
      *this, polylines.size(), VxSelSymmetryParts{},
      setCurrentColour,
      [] {},
      [&](int i) { drawPolyline(polylines[i].m_points.begin(), polylines[i].m_points.size(), polylines[i].m_closed); });
}
