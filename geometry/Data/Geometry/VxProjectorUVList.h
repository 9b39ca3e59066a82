#pragma once

#include "core/MultiRefObject.h"
#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxEdgeData.h"

class VxCoordsUVWData;
class VxEdge2FacesCacheData;
class VxFaceSetData;
class VxProjectorUVData;

// The shared, reference-counted list of UV projectors from which a mesh's texture coordinates
// are generated again whenever the mesh changes: how many projectors there are, each projector,
// and the projector of every face. The concrete list is supplied by the layer that owns the
// scene objects; texture coordinates hold it by counted reference only.
class VxProjectorUVList : public virtual MultiRefObject {
public:
  virtual int getNumProjectors() const = 0;
  // Null asks for the default projector: a sphere around Z fitted to the mesh's points.
  virtual VxProjectorUVData* getProjector(int index) const = 0;
  // One entry per face of the mesh: the index of the projector of that face.
  virtual const QsArray<int>* getFaceProjectors() const = 0;
  // Keeps the interface's slot order; never called by this library.
  virtual void reserved() const = 0;
  // Projector 0 projects every face, whatever the per-face entries say.
  virtual bool isSingleProjector() const = 0;

  // Fills uvw: with one projector (or a single one) its own result; otherwise each face takes
  // its projector's entries, shared between faces of one projector only, and a face no
  // projector claims keeps -1 slots (has-UV and the mapping type are then left to the caller).
  // False, uvw untouched, when the list is empty. The last three arguments go to each projector.
  bool generateUV(VxCoordsUVWData& uvw, const VxFaceSetData& mesh, const QsArray<Vector3f>& vectors,
                  const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& edgeFaces) const;

protected:
  ~VxProjectorUVList() override = default;
};
