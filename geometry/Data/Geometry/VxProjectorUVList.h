#pragma once

#include "core/MultiRefObject.h"

// The shared, reference-counted list of UV projectors from which a mesh's texture coordinates
// are generated again whenever the mesh changes. The concrete list is supplied by the layer
// that owns the scene objects; texture coordinates hold it by counted reference only.
class VxProjectorUVList : public virtual MultiRefObject {
protected:
  ~VxProjectorUVList() override = default;
};
