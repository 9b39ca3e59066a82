#pragma once

#include "core/QsArray.h"
#include "kernel/DirIndex.h"

class QsBoolArray;
class VxFaceSetData;
class VxFaceSetDesc;
class VxIwBrepData;

// Making the faces of each connected region of a polygon mesh agree: two faces agree across an
// edge when their loops run it in opposite directions.

// Copies the description into faceSet and turns faces there by a breadth-first walk over shared
// edges, region by region, visiting the faces cyclically from startFace. With startFace -1 the
// walk starts at face 0 and the first face of every region is first turned outward when a ray
// cast along +x from one unit in front of it crosses an odd number of face planes. A face
// reached across an edge of its parent is compared with the parent on that edge in whichever of
// their loops holds it (a hole loop included). False, with faceSet a
// copy of the description (or unchanged when the description is incomplete), for a mesh
// without faces, a start face outside the mesh or indices outside the mesh.
bool orientFacets(VxFaceSetData& faceSet, const VxFaceSetDesc& description, int startFace);

// Writes into result a copy of source in which the faces of every group agree with the group's
// first face, which is turned when its groupFlip entry is set. Groups are offsets (groups + 1)
// into groupFaces. The topology is source's face-as-edges list and edge-to-faces lists. False
// when an edge could not be made to agree (a Moebius-like strip), or when the groups or the
// topology name a face, slot or edge outside the mesh (those entries are skipped); the result is
// written in any case.
bool unifyPolyNormals(const VxFaceSetData& source, const QsArray<DirIndex>& faceAsEdges,
                      const QsArray<int>& edgeFaceOffsets, const QsArray<DirIndex>& edgeFaces,
                      const QsArray<int>& groupOffsets, const QsArray<int>& groupFaces, const QsBoolArray& groupFlip,
                      VxFaceSetData& result);
bool unifyPolyNormals(const VxFaceSetData& source, const QsArray<DirIndex>& faceAsEdges,
                      const QsArray<int>& edgeFaceOffsets, const QsArray<DirIndex>& edgeFaces,
                      const QsArray<int>& groupOffsets, const QsArray<int>& groupFaces,
                      const QsArray<bool>& groupFlip, VxFaceSetData& result);

// The same walk on the faces of a kit body (the body's face order; edges shared when sewn):
// reversed gets one bit per face, set for the faces whose surface normal must be turned so that
// every group agrees with its first face, that face itself turned when its groupFlip bit is set.
// Two faces across a manifold edge agree when their surfaces' normals do. The body is read
// only: the user slots it numbers its faces and edges with are restored. False when an edge
// could not be made to agree, when a group names a face outside the body (skipped) or for a
// record without a kit body (reversed then empty).
bool unifyNurbsNormals(const VxIwBrepData& body, const QsArray<int>& groupOffsets, const QsArray<int>& groupFaces,
                       const QsBoolArray& groupFlip, QsBoolArray& reversed);

// marked gets one bit per entry of faces (whose values are not read); bit i is set when face i
// of the body has its outer side (the face use lying in the body's outer region while its mate
// lies elsewhere) against its surface's normal. Bits beyond the body's face count stay clear.
// False for a record without a kit body.
bool orientNurbsFacesOutside(const VxIwBrepData& body, const QsArray<int>& faces, QsBoolArray& marked);
