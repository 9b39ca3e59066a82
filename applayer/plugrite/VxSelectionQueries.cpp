// The tool SDK's selection queries of VxSelection and VxSceneGraph.
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxGeom.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxNurbsCurveShape.h"
#include "applayer/corvane/VxPolylineSetGeom.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"

int VxSelection::keepAllItemWithGeom(const KType& geomType) {
  int dropped = 0;
  // Runs from the last item down, so a removal at i cannot shift the indices still to be visited.
  for (int i = getNumItems() - 1; i >= 0; --i) {
    VxGeom* geom = getSelectionItem(i)->getObject()->getGeom();
    // An item without geometry is dropped as well, whatever geomType is.
    if (geom && geom->getTypeID().isDerivedFrom(geomType)) continue;
    removeItem(i);
    ++dropped;
  }
  return dropped;
}

// The counts overlap: a valid face set with selected points and faces raises out[0], out[1],
// out[4] and out[6]. An invalid object goes into out[8] alone, so out[0] + out[8] equals the
// number of items in the selection.
int VxSceneGraph::countSelectedNodes(int out[9]) const {
  for (int k = 0; k < 9; ++k) out[k] = 0;
  const VxSelection* sel = getVxSelection();
  for (int i = 0; i < sel->getNumItems(); ++i) {
    const VxNodePath* object = sel->getSelectionItem(i)->getObject();
    if (!object->isValid()) {
      ++out[8];
      continue;
    }
    ++out[0];
    VxGeom* geom = object->getGeom();
    if (VxFaceSetGeom::cast(geom)) ++out[1];
    if (VxPolylineSetGeom::cast(geom)) ++out[2];
    if (object->isGroup()) ++out[3];
    const VxSelectionContext& context = object->getSelectionContext();
    if (context.hasSelectedPoints()) ++out[4];
    if (context.hasSelectedEdges()) ++out[5];
    if (context.hasSelectedFaces()) ++out[6];
    if (VxNurbsCurveShape::cast(object->getNode())) ++out[7];
  }
  return out[0];
}
