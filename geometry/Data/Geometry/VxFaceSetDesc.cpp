/*
 * Moves mesh data between the arrays a description points to and those of another description or a
 * VxFaceSetData. The init overloads only store addresses, so the arrays must outlive their use
 * through the description. Swaps and copies act on the contents behind the pointers while the
 * pointers stay as they are, so the owner of the arrays sees the change. The whole-mesh operations
 * check the required arrays before touching the first one, so a refusal leaves the data unchanged.
 */
#include "geometry/Data/Geometry/VxFaceSetDesc.h"

#include "geometry/Data/Geometry/VxCoordsUVWData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"

VX_DATA_TYPE_DEFINITIONS(VxFaceSetDesc, VxData, "FaceSetDesc")

namespace {

template <class T>
bool swapArray(T* mine, T* other) {
  if (!mine || !other) return false;
  mine->swap(*other);
  return true;
}

template <class T>
bool copyArray(T* to, const T* from) {
  if (!to || !from) return false;
  // Two descriptions may share an array; copying it onto itself is skipped and still counts as
  // success.
  if (to != from) *to = *from;
  return true;
}

}  // namespace

void VxFaceSetDesc::init(VxFaceSetData& fs) {
  init(&fs.m_points, &fs.m_faces, &fs.m_loops, &fs.m_vertices, &fs.m_texCoords);
}

void VxFaceSetDesc::init(QsArray<Vector3f>* points, QsArray<int>* faces, QsArray<int>* loops,
                         QsArray<int>* vertices, VxCoordsUVWData* texCoords) {
  m_points = points;
  m_faces = faces;
  m_loops = loops;
  m_vertices = vertices;
  m_texCoords = texCoords;
}

void VxFaceSetDesc::init(const VxFaceSetDesc& other) {
  init(other.m_points, other.m_faces, other.m_loops, other.m_vertices, other.m_texCoords);
}

int* VxFaceSetDesc::getPtrVertices(int face, int loop) const {
  if (!m_vertices || !m_loops || !m_faces || m_vertices->empty()) return nullptr;
  // m_faces gives the first loop of the face and m_loops the first slot of that loop. With faces
  // {0, 2, 3} and loops {0, 4, 7, 11}, face 1 starts at loop 2, so its loop 0 begins at slot 7.
  // Neither index is range-checked here.
  return m_vertices->begin() + (*m_loops)[(*m_faces)[face] + loop];
}

bool VxFaceSetDesc::swap(VxFaceSetDesc& other) {
  if (!testDataPointers() || !other.testDataPointers()) return false;
  m_points->swap(*other.m_points);
  m_faces->swap(*other.m_faces);
  m_loops->swap(*other.m_loops);
  m_vertices->swap(*other.m_vertices);
  if (m_texCoords && other.m_texCoords) m_texCoords->swap(*other.m_texCoords);
  return true;
}

bool VxFaceSetDesc::swap(VxFaceSetData& fs) {
  // The arrays of a face set are members and cannot be missing, so only this side is tested.
  if (!testDataPointers()) return false;
  m_points->swap(fs.m_points);
  m_faces->swap(fs.m_faces);
  m_loops->swap(fs.m_loops);
  m_vertices->swap(fs.m_vertices);
  if (m_texCoords) m_texCoords->swap(fs.m_texCoords);
  return true;
}

bool VxFaceSetDesc::copyTo(VxFaceSetDesc& other) const {
  if (!testDataPointers() || !other.testDataPointers()) return false;
  // The results of copyArray can be ignored, because testDataPointers has ruled out null on both
  // sides.
  copyArray(other.m_points, m_points);
  copyArray(other.m_faces, m_faces);
  copyArray(other.m_loops, m_loops);
  copyArray(other.m_vertices, m_vertices);
  if (m_texCoords && other.m_texCoords)
    other.m_texCoords->copy(*m_texCoords);
  else if (other.m_texCoords)
    other.m_texCoords->clear();
  return true;
}

bool VxFaceSetDesc::copyFrom(const VxFaceSetDesc& other) {
  if (!testDataPointers() || !other.testDataPointers()) return false;
  copyArray(m_points, other.m_points);
  copyArray(m_faces, other.m_faces);
  copyArray(m_loops, other.m_loops);
  copyArray(m_vertices, other.m_vertices);
  // Without texture coordinates on the other side the present ones stay, whereas copyTo clears
  // those of its target.
  if (m_texCoords && other.m_texCoords) m_texCoords->copy(*other.m_texCoords);
  return true;
}

bool VxFaceSetDesc::copyTo(VxFaceSetData& fs) const {
  if (!testDataPointers()) return false;
  copyArray(&fs.m_points, m_points);
  copyArray(&fs.m_faces, m_faces);
  copyArray(&fs.m_loops, m_loops);
  copyArray(&fs.m_vertices, m_vertices);
  if (m_texCoords)
    fs.m_texCoords.copy(*m_texCoords);
  else
    fs.m_texCoords.clear();
  return true;
}

bool VxFaceSetDesc::copyFrom(const VxFaceSetData& fs) {
  if (!testDataPointers()) return false;
  copyArray(m_points, &fs.m_points);
  copyArray(m_faces, &fs.m_faces);
  copyArray(m_loops, &fs.m_loops);
  copyArray(m_vertices, &fs.m_vertices);
  if (m_texCoords) m_texCoords->copy(fs.m_texCoords);
  return true;
}

// Each of these needs just the one array it names, so they also work on an incomplete description.
bool VxFaceSetDesc::swapPoints(QsArray<Vector3f>* points) { return swapArray(m_points, points); }
bool VxFaceSetDesc::copyPointsTo(QsArray<Vector3f>* points) const { return copyArray(points, m_points); }
bool VxFaceSetDesc::copyPointsFrom(const QsArray<Vector3f>* points) { return copyArray(m_points, points); }
bool VxFaceSetDesc::swapFaces(QsArray<int>* faces) { return swapArray(m_faces, faces); }
bool VxFaceSetDesc::copyFacesTo(QsArray<int>* faces) const { return copyArray(faces, m_faces); }
bool VxFaceSetDesc::copyFacesFrom(const QsArray<int>* faces) { return copyArray(m_faces, faces); }
bool VxFaceSetDesc::swapLoops(QsArray<int>* loops) { return swapArray(m_loops, loops); }
bool VxFaceSetDesc::copyLoopsTo(QsArray<int>* loops) const { return copyArray(loops, m_loops); }
bool VxFaceSetDesc::copyLoopsFrom(const QsArray<int>* loops) { return copyArray(m_loops, loops); }
bool VxFaceSetDesc::swapVertices(QsArray<int>* vertices) { return swapArray(m_vertices, vertices); }
bool VxFaceSetDesc::copyVerticesTo(QsArray<int>* vertices) const { return copyArray(vertices, m_vertices); }
bool VxFaceSetDesc::copyVerticesFrom(const QsArray<int>* vertices) { return copyArray(m_vertices, vertices); }
bool VxFaceSetDesc::swapTexCoords(VxCoordsUVWData* texCoords) { return swapArray(m_texCoords, texCoords); }
// Texture coordinates go through VxCoordsUVWData::copy, as in the whole-mesh copies, and not
// through copyArray, so its test for copying onto itself does not apply here.
bool VxFaceSetDesc::copyTexCoordsTo(VxCoordsUVWData* texCoords) const {
  if (!m_texCoords || !texCoords) return false;
  texCoords->copy(*m_texCoords);
  return true;
}
bool VxFaceSetDesc::copyTexCoordsFrom(const VxCoordsUVWData* texCoords) {
  if (!m_texCoords || !texCoords) return false;
  m_texCoords->copy(*texCoords);
  return true;
}
