/*
 * Draws selected edges one pair at a time through drawSelectionGroups, with mirror images only if
 * symmetry display is on and a symmetry map exists.
 */
#include "plugins/RenderPlug/VxRenderObjectSelEdgesOGL.h"

#include <GL/glew.h>

#include "plugins/RenderPlug/VxSelPrimDrawing.h"

VxRenderObjectSelEdgesOGL::~VxRenderObjectSelEdgesOGL() = default;

void VxRenderObjectSelEdgesOGL::draw(GraphicDriver*, VxRenderObjectManager*) {
  const QsArray<Vector3f>& positions = getPositions();
  const QsArray<int>& pairs = getEdgePairs();
  if (positions.empty() || pairs.size() < 2 || !selectionHasFlagsToDraw(*this)) return;
  selectionVertexArray(positions);
  glLineWidth(getEdgeWidth());
  const int numPositions = positions.size();
  drawSelectionGroups(
      *this, pairs.size() / 2,
      VxSelSymmetryParts{getSymmetryDisplay() && !getSymmetryMap().empty(), false},
      setCurrentColour,
      [] {},
      [&](int i) {
        // Element i owns entries 2i and 2i + 1, so edge 3 reads entries 6 and 7; an odd last entry
        // belongs to no edge.
        const int* pair = pairs.begin() + 2 * i;
        // An edge naming a point past the positions would make OpenGL read past them.
        if (pair[0] < 0 || pair[0] >= numPositions || pair[1] < 0 || pair[1] >= numPositions) return;
        glDrawElements(GL_LINES, 2, GL_UNSIGNED_INT, pair);
      });
  glDisableClientState(GL_VERTEX_ARRAY);
  // The flags must be set again before the next draw.
  setSelectedFlags(nullptr);
  setHighlightedFlags(nullptr);
}
