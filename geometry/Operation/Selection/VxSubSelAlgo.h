#pragma once

#include "core/QsArray.h"

class VxFaceSetData;
class VxPoint2FacesCacheData;

// Small topological queries on a polygon mesh and index-list helpers. The functions whose names
// end in HP work on index lists with a byte marker buffer that is never cleared as a whole:
// each call writes 0 exactly where it will test, so its cost follows the indices it touches,
// not the size of the mesh. On return the marks of every element met are 1.
class VxSubSelAlgo {
public:
  // The first vertex slot of the face (all loops, in order) holding point: its slot index in the
  // face set and its position within the face. Not found: both -1, false.
  static bool findVertexFromPointIndInFace(int& slot, int& position, int point, int face,
                                           const VxFaceSetData& faceSet);
  // The point's first slot in the face and its neighbours within the face's whole run of slots
  // (all loops as one cyclic sequence). False when the point is not in the face; the outputs
  // other than slot (then -1) are left as they were.
  static bool findPrevNextPointInFace(int& prevPoint, int& nextPoint, int& prevSlot, int& nextSlot,
                                      int& slot, int point, int face, const VxFaceSetData& faceSet);

  // Appends to target the elements of added it does not hold yet, in added's order, each once;
  // target keeps its order and its own repeats. An empty target becomes a copy of added.
  static bool mergeIndicesHP(QsArray<int>& target, const QsArray<int>& added, char* marks);
  // The same with a marker buffer of size bytes from the kernel's scratch memory; size -1
  // means the larger of the two lists' largest element plus one.
  static void mergeIndicesHP(QsArray<int>& target, const QsArray<int>& added, int size);

  // The distinct points of the listed faces, in order of first use. Offset form: face f owns the
  // slots loopOffsets[faceOffsets[f]] to loopOffsets[faceOffsets[f + 1]]; four-per-face form:
  // face f owns slots 4f to 4f + 3. False, nothing done, when marks is null.
  static bool getPointsInFacesHP(const QsArray<int>& faces, const QsArray<int>& faceOffsets,
                                 const QsArray<int>& loopOffsets, const QsArray<int>& vertices,
                                 QsArray<int>& out, char* marks);
  static bool getPointsInFacesHP(const QsArray<int>& faces, const QsArray<int>& vertices,
                                 QsArray<int>& out, char* marks);
  // The offset form when both offset arrays are given, else the four-per-face form.
  static void getPointsInFacesHP(const QsArray<int>& faces, const QsArray<int>* faceOffsets,
                                 const QsArray<int>* loopOffsets, const QsArray<int>& vertices,
                                 QsArray<int>& out, char* marks);

  // The distinct faces around the listed points, points in list order, each point's faces in
  // the order of its run. False, nothing done, when marks is null.
  static bool getFacesAdjacentToPointsHP(const QsArray<int>& points, const QsArray<int>& offsets,
                                         const QsArray<int>& faces, QsArray<int>& out, char* marks);
  static bool getFacesAdjacentToPointsHP(const QsArray<int>& points,
                                         const VxPoint2FacesCacheData& pointFaces,
                                         QsArray<int>& out, char* marks);
};
