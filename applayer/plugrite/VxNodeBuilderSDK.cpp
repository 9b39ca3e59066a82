// The tool SDK's part of the node builder.
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "applayer/corvane/VxNodeBuilder.h"

VxShape* VxNodeBuilder::createEmptyPolylineSet() {
  VxPolylineSetData empty;
  return createPolylineSet(empty, false);
}
