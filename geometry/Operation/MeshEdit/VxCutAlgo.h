#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

class BoundingBox;
class VxFaceSetData;
class VxGeomModifData;

// The knife: cuts a polygon mesh along a stroke drawn across it. The cut runs from a start point
// to an end point on the surface, in the plane through both points and the viewer's eye (normal
// (end - start) x (eye - start)); the faces the stroke crosses are split along it, the rest of
// the mesh stays as it was. The kit's polygonal merge imprints a sheet of that plane on a
// triangulated copy of the mesh; the stroke is the shortest chain of imprinted edges between the
// vertices at its two ends, and the triangles around it are merged back into polygons.
//
// The start and end points are expected on the mesh's edges (where the stroke enters and leaves
// the faces it crosses): a cut is refused when no vertex of the imprinted mesh lies at either
// end, when no imprinted chain joins them, and when the three points do not span a plane.
// Stateless.
class VxCutAlgo {
public:
  VxCutAlgo() = default;
  ~VxCutAlgo() = default;

  // One cut per entry of faces (the values are not read), cut i along starts[i] to ends[i]
  // seen from eyes[i]; mesh is not changed. Every face a cut splits gives one replacement mesh
  // appended to pieces and its index appended to replacedFaces. box (the object's bounds) sizes
  // the cutting sheet. An empty faces list is true with no piece. False when a cut fails (the
  // pieces of earlier cuts stay), when the point lists are shorter than faces, or when the mesh
  // has no face to cut.
  bool cut(QsArray<VxFaceSetData>& pieces, QsArray<int>& replacedFaces, const VxFaceSetData& mesh,
           const BoundingBox& box, const QsArray<int>& faces, const QsArray<Vector3f>& starts,
           const QsArray<Vector3f>& ends, const QsArray<Vector3f>& eyes) const;
  // The same in place: the split faces are replaced by their pieces (texture coordinates
  // interpolated, the renumbering recorded in changes when given) and coincident points merged.
  // False, mesh and record unchanged, when the cut fails or splits nothing, or when two cuts
  // split one face (each was computed on the mesh as it was); an empty faces list is true with
  // the mesh unchanged.
  bool cut(VxFaceSetData& mesh, VxGeomModifData* changes, const BoundingBox& box, const QsArray<int>& faces,
           const QsArray<Vector3f>& starts, const QsArray<Vector3f>& ends, const QsArray<Vector3f>& eyes) const;
};
