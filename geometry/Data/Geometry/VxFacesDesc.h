#pragma once

#include <cstdint>

// Borrowed descriptions of groups of faces and of loops handed to the face set's expanding and
// inserting operations. They own nothing.

// Faces in face-set form: face offsets (m_numFaces + 1 entries, first 0) into this group's loop
// offsets, which index this group's slots.
class VxFacesDesc {
public:
  int32_t m_numFaces = 0;
  const int* m_loops = nullptr;
  const int* m_vertices = nullptr;
  const int* m_faces = nullptr;
};

// Loops: offsets (m_numLoops + 1 entries, first 0) into this group's slots.
class VxLoopsDesc {
public:
  int32_t m_numLoops = 0;
  const int* m_loops = nullptr;
  const int* m_vertices = nullptr;
};
