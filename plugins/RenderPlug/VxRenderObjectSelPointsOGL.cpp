/*
 * Draws the flagged points of a selection through the shared selection-group walk, which is given
 * callbacks that open a batch, emit one point and close the batch.
 */
#include "plugins/RenderPlug/VxRenderObjectSelPointsOGL.h"

#include <GL/glew.h>

#include "plugins/RenderPlug/VxSelPrimDrawing.h"

VxRenderObjectSelPointsOGL::~VxRenderObjectSelPointsOGL() = default;

void VxRenderObjectSelPointsOGL::draw(GraphicDriver*, VxRenderObjectManager*) {
  const QsArray<Vector3f>& positions = getPositions();
  if (positions.empty() || !selectionHasFlagsToDraw(*this)) return;
  const bool symmetric = getSymmetryDisplay() && !getSymmetryMap().empty();
  drawSelectionGroups(
      *this, positions.size(), VxSelSymmetryParts{symmetric, symmetric},
      [](const Color& c) {
        setCurrentColour(c);
        glBegin(GL_POINTS);
      },
      [] { glEnd(); }, [&](int i) { glVertex3fv(positions[i].getValue()); });
  // Both flag sets are dropped once drawn; the early return above skips this.
  setSelectedFlags(nullptr);
  setHighlightedFlags(nullptr);
}
