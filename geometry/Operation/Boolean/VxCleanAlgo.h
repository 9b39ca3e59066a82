#pragma once

class VxFaceSetData;
class VxFaceSetDesc;

// Simplifies a polygon mesh that modelling left with many small coplanar faces: neighbouring
// faces in one plane (within 0.001) become one face and the points left in the middle of a
// straight run of edges are removed. The work is done on a polygonal b-rep of the kit; texture
// coordinates are not carried over (the b-rep holds geometry only).
class VxCleanAlgo {
public:
  // out becomes the cleaned mesh (coincident points merged, unused ones dropped). 1000; 1001 with
  // out untouched when the description has no arrays or does not describe a mesh, or when the
  // b-rep cannot be converted back.
  static int cleanUpCoplanarFaces(VxFaceSetDesc mesh, VxFaceSetData& out);
};
