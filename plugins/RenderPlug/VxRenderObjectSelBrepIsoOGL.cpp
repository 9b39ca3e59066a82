/*
 * Draws selected sets of polylines: drawSelectionGroups works by set, and the callback splits each
 * set into its polylines, so one flag covers a whole set.
 */
#include "plugins/RenderPlug/VxRenderObjectSelBrepIsoOGL.h"

#include <GL/glew.h>

#include "plugins/RenderPlug/VxSelPrimDrawing.h"

VxRenderObjectSelBrepIsoOGL::~VxRenderObjectSelBrepIsoOGL() = default;

void VxRenderObjectSelBrepIsoOGL::draw(GraphicDriver*, VxRenderObjectManager*) {
  const QsArray<VxPolylineSetData>& sets = getPolylineSets();
  if (sets.empty() || !selectionHasFlagsToDraw(*this)) return;
  selectionVertexArray(getPositions());
  drawSelectionGroups(
      *this, sets.size(), VxSelSymmetryParts{},
      setCurrentColour,
      [] {},
      [&](int i) {
        const VxPolylineSetData& set = sets[i];
        const QsArray<int>& starts = set.m_starts;
        const int numPoints = set.m_points.size();
        // The offsets number one more than the polylines: {0, 4, 9} gives points 0 to 3 and 4 to
        // 8, and fewer than two offsets draw nothing.
        for (int j = 0; j + 1 < starts.size(); ++j) {
          // Offsets outside the set's points would be read past them: such a polyline is left out.
          const int first = starts[j], end = starts[j + 1];
          if (first < 0 || end > numPoints || first > end) continue;
          drawPolyline(set.m_points.begin() + first, end - first, set.m_closed.get(j));
        }
      });
}
