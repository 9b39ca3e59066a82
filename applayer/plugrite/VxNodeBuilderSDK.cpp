// The tool SDK's part of the node builder.
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "applayer/corvane/VxNodeBuilder.h"

VxShape* VxNodeBuilder::createEmptyPolylineSet() {
  VxPolylineSetData empty;
  return createPolylineSet(empty, false);
}

VxShape* VxNodeBuilder::createSphere(float radius, int rows) {
  if (rows < 2) return nullptr;
  VxQuadMeshData grid;
  if (!VxPrimitiveBuilder::makeSuperSphere(grid, radius, rows, 2 * rows - 2, 1.0f, 1.0f)) return nullptr;
  VxFaceSetData data;
  if (!data.replaceData(grid, false)) return nullptr;
  // The repeated pole points become one point each.
  data.cleanFaceSet(true, nullptr, nullptr);
  return createFaceSet(data, false);
}
