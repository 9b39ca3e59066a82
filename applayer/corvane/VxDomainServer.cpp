/*
 * Turns a selection into the material domains it covers, going through the items in order and
 * mapping marked faces to domains through the shape's face domain manager.
 */
#include "applayer/corvane/VxDomainServer.h"

#include "core/QsBoolArray.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/plugrite/VxFaceDomainManager.h"

#include <algorithm>

int VxDomainServer::getSelectedDomains(QsArray<VxMaterialDomain*>& out, const VxSelection* selection) {
  out.clear();
  for (int i = 0; selection && i < selection->getNumItems(); ++i) {
    const VxNodePath* object = selection->getSelectionItem(i)->getObject();
    VxShape* shape = object && object->isValid() ? VxShape::cast(object->getNode()) : nullptr;
    const QsBoolArray* faces = object ? &object->getSelectionContext().getSelectedFaces() : nullptr;
    if (!shape || !VxFaceSetGeom::cast(shape->getGeometry()) || !faces || faces->findFirst(true) < 0) {
      out.push_back(nullptr);
      continue;
    }
    VxFaceDomainManager* domains = shape->getFaceDomainManager();
    const QsArray<int> byFace = domains->getDomainsByFace();
    // Duplicates are searched for from here on only, so each item keeps its own entries: faces in
    // domains 2, 0, 2 add two entries, and a second item that reaches the same domain adds it
    // again.
    const int first = out.size();
    // Marks past the faces name no domain.
    for (int f = faces->findFirst(true); f >= 0 && f < byFace.size(); f = faces->findFirst(true, f + 1)) {
      VxMaterialDomain* domain = domains->getDomainMaterial(byFace[f]);
      if (std::find(out.begin() + first, out.end(), domain) == out.end()) out.push_back(domain);
    }
  }
  return out.size();
}
