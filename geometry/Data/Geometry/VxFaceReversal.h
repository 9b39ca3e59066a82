#pragma once

#include "core/QsArray.h"

class QsBoolArray;
class VxFaceSetData;

// Turning the orientation of polygon faces. The reverse functions turn the slot order of loops
// and faces in place (a loop a ... b - 1 becomes v[b - 1] ... v[a], every loop of a face in its
// own slots); the invert functions make result a copy of source and turn the chosen faces there
// together with their UV indices, normal indices and normals. All-quad face sets are handled
// through the face set's accessors (face k is slots 4k to 4k + 3).

void reverseLoop(int loop, const int* loops, int* vertices);
void reverseLoop(int loop, VxFaceSetData& faceSet);
void reverseFace(int face, const int* faces, const int* loops, int* vertices);
void reverseFace(int face, VxFaceSetData& faceSet);
// The faces whose bit is set; all faces when selection is null or has no bit set.
void reverseFaces(VxFaceSetData& faceSet, const QsBoolArray* selection);

// Every normal the inverted faces use is negated once, through the normal indices when there are
// any (else the normal of each slot, where the list reaches it).
void invertPolyFaces(const VxFaceSetData& source, const QsBoolArray& selection, VxFaceSetData& result);
void invertPolyFaces(const VxFaceSetData& source, const QsArray<bool>& selection, VxFaceSetData& result);
// A face listed twice is inverted twice.
void invertPolyFaces(const VxFaceSetData& source, const QsArray<int>& faces, VxFaceSetData& result);
