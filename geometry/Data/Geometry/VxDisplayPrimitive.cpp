/*
 * Keeps the arrays of one drawable piece of geometry in step with the geometry's own points and
 * normals, whether the display copies live here or in buffer objects. swapPointsAndNormals takes
 * the arrays and setBuilt marks them current; later invalidPoints records which source points
 * moved, and replaceModifiedPoints either rewrites their display copies at once or leaves a flag
 * for updateDataBuffer to act on. The stored buffer ids and m_buffersStale decide between the two.
 * Copying runs through forModified and forMapped, where an empty list of modified elements stands
 * for all of them, so clearing a list widens the next update.
 */
#include "geometry/Data/Geometry/VxDisplayPrimitive.h"

#include "geometry/Operation/Selection/VxSubSelAlgo.h"

#include <algorithm>
#include <cstring>

bool VxDisplayPrimitive::s_displayListsEnabled = false;
bool VxDisplayPrimitive::s_VBOEnabled = true;

VxDisplayList::VxDisplayList() { std::fill(m_ids, m_ids + 8, -1); }

// Only the stored ids are reset; the display lists they name stay with the renderer.
VxDisplayList::~VxDisplayList() { std::fill(m_ids, m_ids + 8, -1); }

// Starts with one entry, so getList(0) is usable without a call to reinit.
VxDisplayListCache::VxDisplayListCache() : m_lists(1) {}

VxDisplayListCache::~VxDisplayListCache() { m_invalid = false; }

// Clearing before resizing makes every entry a new one, so no id from the former lists survives. A
// negative n gives an empty cache.
void VxDisplayListCache::reinit(int n) {
  m_lists.clear();
  m_lists.resize(std::max(n, 0));
}

namespace {

// Calls write(display, a) for every display element that source element a maps to.
template <class Write>
void forMapped(int a, const QsArray<int>* offsets, const QsArray<int>* list, Write write) {
  // With offsets {0, 2, 3} and list {4, 7, 1}, source 0 is written to display elements 4 and 7,
  // and source 1 to element 1. The loop reads offsets[a + 1], so the offsets need one entry more
  // than there are sources.
  if (offsets) {
    for (int j = (*offsets)[a]; j < (*offsets)[a + 1]; ++j) write(list ? (*list)[j] : j, a);
  } else {
    write(list ? (*list)[a] : a, a);
  }
}

// Visits every (display, source) pair of the modified elements, all of them when the list is
// empty.
template <class Write>
void forModified(const QsArray<int>& modified, const QsArray<int>* offsets, const QsArray<int>* list,
                 int count, Write write) {
  // The modified indices are used unchecked, so each must be a valid source index for the mapping.
  if (!modified.empty()) {
    for (int a : modified) forMapped(a, offsets, list, write);
    return;
  }
  // The mapping itself tells how many sources there are, less one for the closing entry of the
  // offsets; count matters only when there is neither offsets nor list.
  int n = offsets ? offsets->size() - 1 : list ? list->size() : count;
  for (int a = 0; a < n; ++a) forMapped(a, offsets, list, write);
}

template <class T>
void copyElements(const QsArray<int>& modified, const QsArray<int>* offsets, const QsArray<int>* list,
                  int count, const T* source, T* display) {
  if (!source) return;
  forModified(modified, offsets, list, count, [&](int k, int a) { display[k] = source[a]; });
}

template <class T>
void uploadElements(const QsArray<int>& modified, const QsArray<int>* offsets, const QsArray<int>* list,
                    int count, const T* source, int target, VxDisplayUploadFunction upload) {
  // Without an upload function or a source nothing is sent, and the caller gets no sign of it.
  if (!source || !upload) return;
  const int size = static_cast<int>(sizeof(T));
  // With no mapping and everything modified, display and source have the same layout, so a single
  // call sends the whole array instead of one call per element.
  if (modified.empty() && !offsets && !list) {
    upload(target, 0, count * size, source);
    return;
  }
  // The destination is counted in display elements and the data is taken from the source element:
  // for a 12-byte type, display element 5 goes to byte offset 60.
  forModified(modified, offsets, list, count,
              [&](int k, int a) { upload(target, k * size, size, &source[a]); });
}

}  // namespace

void VxDisplayPrimitive::replaceElements(const QsArray<int>& modified, const QsArray<int>* offsets,
                                         const QsArray<int>* list, int count,
                                         const Vector3f* source, int, Vector3f* display) {
  copyElements(modified, offsets, list, count, source, display);
}

void VxDisplayPrimitive::replaceElements(const QsArray<int>& modified, const QsArray<int>* offsets,
                                         const QsArray<int>* list, int count,
                                         const Vector3f* source, int, Vector3f* display,
                                         float factor) {
  if (!source) return;
  forModified(modified, offsets, list, count,
              [&](int k, int a) { display[k] = source[a] * factor; });
}

void VxDisplayPrimitive::replaceElements(const QsArray<int>& modified, const QsArray<int>* offsets,
                                         const QsArray<int>* list, int count,
                                         const Vector2f* source, int, Vector2f* display) {
  copyElements(modified, offsets, list, count, source, display);
}

// The upload forms take the unused display count before the source, while the copying forms take
// it after; this order helps the compiler tell the overloads apart.
void VxDisplayPrimitive::replaceElements(const QsArray<int>& modified, const QsArray<int>* offsets,
                                         const QsArray<int>* list, int count, int,
                                         const Vector3f* source, int target,
                                         VxDisplayUploadFunction upload) {
  uploadElements(modified, offsets, list, count, source, target, upload);
}

void VxDisplayPrimitive::replaceElements(const QsArray<int>& modified, const QsArray<int>* offsets,
                                         const QsArray<int>* list, int count, int,
                                         const Vector3f* source, int target,
                                         VxDisplayUploadFunction upload, float factor) {
  if (!source || !upload) return;
  // The scaled value exists nowhere in memory, so each element is computed into a local and sent
  // on its own, even when all are modified. The pointer passed to upload is good only for the
  // duration of that call.
  forModified(modified, offsets, list, count, [&](int k, int a) {
    Vector3f v = source[a] * factor;
    upload(target, k * 12, 12, &v);
  });
}

void VxDisplayPrimitive::replaceElements(const QsArray<int>& modified, const QsArray<int>* offsets,
                                         const QsArray<int>* list, int count, int,
                                         const Vector2f* source, int target,
                                         VxDisplayUploadFunction upload) {
  uploadElements(modified, offsets, list, count, source, target, upload);
}

VxDisplayPrimitive::VxDisplayPrimitive() = default;

VxDisplayPrimitive::~VxDisplayPrimitive() = default;

// Clearing m_modifiedPoints is harmless here because m_pointsValid is set: the next partial change
// replaces the list instead of merging into it. m_buffersStale is left as it is, so after a
// clear() the arrays stay the target of updates until setVBO stores a new id.
void VxDisplayPrimitive::setBuilt() {
  m_pointsNeedUpdate = false;
  m_normalsNeedUpdate = false;
  m_inverseNormalsNeedUpdate = false;
  m_valid = true;
  m_pointsValid = true;
  m_modifiedPoints.clear();
  invalidInverseNormals();
}

// deleteArrays is virtual, so derived primitives drop their own tables through this call. The
// buffer ids remain in m_vbo for getAllVBO to collect; m_buffersStale keeps them from being taken
// as current meanwhile.
void VxDisplayPrimitive::clear() {
  if (!m_valid) return;
  deleteArrays();
  m_valid = false;
  m_pointsValid = false;
  m_sourcePoints = nullptr;
  m_pointsNeedUpdate = false;
  m_buffersStale = true;
  m_displayListCache.invalidate();
}

void VxDisplayPrimitive::deleteArrays() {
  m_points.clear();
  m_normals.clear();
  m_hasNormals = false;
}

int32_t VxDisplayPrimitive::getVBO(int kind) const {
  return kind >= 0 && kind <= 5 ? m_vbo[kind] : -1;
}

// Storing a real id for any one kind ends the stale state for all kinds, whereas storing -1 leaves
// it alone. Kinds outside 0 to 5 are ignored.
void VxDisplayPrimitive::setVBO(int kind, int32_t id) {
  if (kind < 0 || kind > 5) return;
  m_vbo[kind] = id;
  if (id != -1) m_buffersStale = false;
}

// Hands the ids over to the caller: once they are reset here, replaceModifiedPoints goes back to
// writing into m_points.
void VxDisplayPrimitive::getAllVBO(QsArray<int32_t>& ids) {
  for (int32_t& id : m_vbo) {
    if (id != -1) ids.push_back(id);
    id = -1;
  }
}

// The emptied list means that every point has changed, which also absorbs any partial changes
// reported afterwards until the points are current again.
void VxDisplayPrimitive::invalidPoints() {
  if (!m_valid) return;
  m_pointsValid = false;
  m_modifiedPoints.clear();
  m_displayListCache.invalidate();
}

void VxDisplayPrimitive::forEachMapped(const QsArray<int>* offsets, const QsArray<int>* list, int count,
                                       const std::function<void(int, int)>& visit) {
  forModified(QsArray<int>(), offsets, list, count, visit);
}

void VxDisplayPrimitive::mergeChanged(QsArray<int>& modified, const QsArray<int>& changed, int numSource,
                                      bool wereCurrent) {
  // If the elements were current, only the new changes count. If they were not and the list is
  // empty, all are already due, and merging would wrongly narrow that to the listed ones.
  // Otherwise {2, 5} and {5, 9} are merged, with a size of at least 10.
  if (wereCurrent) {
    modified = changed;
  } else if (!modified.empty()) {
    // The marker buffer must cover every index; a primitive without source points (a point
    // primitive) has a count of 0, so the lists decide then.
    int size = numSource;
    for (int v : changed) size = std::max(size, v + 1);
    for (int v : modified) size = std::max(size, v + 1);
    VxSubSelAlgo::mergeIndicesHP(modified, changed, size);
  }
}

void VxDisplayPrimitive::invalidPoints(const QsArray<int>& changed) {
  // The flag has to be read before it is cleared, since mergeChanged needs to know whether the
  // existing list still described pending changes.
  bool wasValid = m_pointsValid;
  m_pointsValid = false;
  mergeChanged(m_modifiedPoints, changed, m_numSourcePoints, wasValid);
  m_displayListCache.invalidate();
}

void VxDisplayPrimitive::swapPointsAndNormals(
    QsArray<Vector3f>& vertices, int numSourcePoints, const QsArray<Vector3f>* sourcePoints,
    QsArray<Vector3f>& normals, int numSourceNormals, const QsArray<Vector3f>* sourceNormals,
    QsArray<int>& pointOffsets, QsArray<int>& pointList, QsArray<int>* pointOffsetsPtr, QsArray<int>* pointListPtr,
    QsArray<int>& normalOffsets, QsArray<int>& normalList, QsArray<int>* normalOffsetsPtr,
    QsArray<int>* normalListPtr) {
  m_points.swap(vertices);
  m_numSourcePoints = numSourcePoints;
  // The count is kept apart from the array because clearDataBuffer may release the array while
  // fillDataBuffer still has to know its size.
  m_numPoints = m_points.size();
  m_sourcePoints = sourcePoints;

  m_pointOffsets.swap(pointOffsets);
  m_pointList.swap(pointList);
  // The comparison is on the address of the caller's array, not its contents, so it still works
  // after the swap. Any other pointer is kept as given, and its array must outlive its use here.
  m_pointOffsetsPtr = pointOffsetsPtr == &pointOffsets ? &m_pointOffsets : pointOffsetsPtr;
  m_pointListPtr = pointListPtr == &pointList ? &m_pointList : pointListPtr;

  m_normals.swap(normals);
  m_hasNormals = !m_normals.empty();
  m_numSourceNormals = numSourceNormals;
  m_numNormals = m_normals.size();
  m_sourceNormals = sourceNormals;

  m_normalOffsets.swap(normalOffsets);
  m_normalList.swap(normalList);
  m_normalOffsetsPtr = normalOffsetsPtr == &normalOffsets ? &m_normalOffsets
                       : normalOffsetsPtr == &pointOffsets ? &m_pointOffsets
                                                           : normalOffsetsPtr;
  m_normalListPtr = normalListPtr == &normalList ? &m_normalList
                    : normalListPtr == &pointList ? &m_pointList
                                                  : normalListPtr;
}

void VxDisplayPrimitive::replaceModifiedPoints() {
  if (!m_sourcePoints) return;
  // With no current points buffer the array is the master copy and is rewritten now. Otherwise
  // m_modifiedPoints is kept, because updateDataBuffer still needs it to patch the buffer.
  if (m_buffersStale || m_vbo[VBO_POINTS] == -1) {
    replaceElements(m_modifiedPoints, m_pointOffsetsPtr, m_pointListPtr, m_numSourcePoints,
                    m_sourcePoints->begin(), m_numPoints, m_points.begin());
    m_modifiedPoints.clear();
  } else {
    m_pointsNeedUpdate = true;
  }
  m_pointsValid = true;
}

bool VxDisplayPrimitive::needUpdateDataBuffer(VxDisplayPrimitiveVBO kind) {
  return kind == VBO_POINTS && m_pointsNeedUpdate;
}

void VxDisplayPrimitive::updateDataBuffer(VxDisplayPrimitiveVBO kind, int target,
                                          VxDisplayUploadFunction upload) {
  // An early return leaves the flag and the list untouched, so the patch stays pending for a later
  // call.
  if (kind != VBO_POINTS || !m_pointsNeedUpdate || !m_sourcePoints || !upload) return;
  replaceElements(m_modifiedPoints, m_pointOffsetsPtr, m_pointListPtr, m_numSourcePoints,
                  m_numPoints, m_sourcePoints->begin(), target, upload);
  m_pointsNeedUpdate = false;
  m_modifiedPoints.clear();
}

// The mapped memory must start at display vertex 0, as elements are written at their display
// index.
void VxDisplayPrimitive::updateDataBuffer(VxDisplayPrimitiveVBO kind, void* mapped) {
  if (kind != VBO_POINTS || !m_pointsNeedUpdate || !m_sourcePoints || !mapped) return;
  replaceElements(m_modifiedPoints, m_pointOffsetsPtr, m_pointListPtr, m_numSourcePoints,
                  m_sourcePoints->begin(), m_numPoints, static_cast<Vector3f*>(mapped));
  m_pointsNeedUpdate = false;
  m_modifiedPoints.clear();
}

void VxDisplayPrimitive::fillDataBuffer(VxDisplayPrimitiveVBO kind, void* data) {
  if (!data) return;
  QsArray<Vector3f>* array = nullptr;
  int count = 0;
  switch (kind) {
    case VBO_POINTS: array = &m_points, count = m_numPoints; break;
    case VBO_NORMALS: array = &m_normals, count = m_numNormals; break;
    case VBO_INVERSE_NORMALS: array = &m_inverseNormals, count = m_numNormals; break;
    default: return;
  }
  // The array may have been released by clearDataBuffer when the buffer object took it over.
  array->resize(count);
  if (count > 0) std::memcpy(array->begin(), data, sizeof(Vector3f) * count);
}

void* VxDisplayPrimitive::getDataBuffer(VxDisplayPrimitiveVBO kind, int& byteSize) {
  QsArray<Vector3f>* array = nullptr;
  switch (kind) {
    case VBO_POINTS: array = &m_points; break;
    case VBO_NORMALS: array = &m_normals; break;
    case VBO_INVERSE_NORMALS: array = &m_inverseNormals; break;
    default: byteSize = 0; return nullptr;
  }
  // Three 4-byte floats per element, so 10 vertices give 120 bytes.
  byteSize = 12 * array->size();
  return array->begin();
}

void VxDisplayPrimitive::clearDataBuffer(VxDisplayPrimitiveVBO kind) {
  switch (kind) {
    case VBO_POINTS: m_points.destroy(); break;
    case VBO_NORMALS: m_normals.destroy(); break;
    case VBO_INVERSE_NORMALS: m_inverseNormals.destroy(); break;
    default: break;
  }
}

bool VxDisplayPrimitive::needInverseNormals() {
  // Built on first demand and from the source normals rather than m_normals, which may have been
  // released to a buffer. Display elements that no source maps to keep the default value.
  if (m_hasNormals && !m_inverseNormalsValid) {
    m_inverseNormals.assign(m_numNormals, Vector3f());
    replaceElements(QsArray<int>(), m_normalOffsetsPtr, m_normalListPtr, m_numSourceNormals,
                    m_sourceNormals ? m_sourceNormals->begin() : nullptr, m_numNormals,
                    m_inverseNormals.begin(), -1.0f);
    m_inverseNormalsValid = true;
  }
  return m_inverseNormalsValid;
}

void VxDisplayPrimitive::invalidInverseNormals() {
  m_inverseNormalsValid = false;
  m_inverseNormals.clear();
}

void VxDisplayPrimitive::forceNormals(bool on) {
  if (on && m_hasNormals) return;
  // There is nothing to switch on, so the primitive is cleared and has to be built again with
  // normals. Switching off keeps the array, which lets a later call switch it back on without a
  // rebuild.
  if (on && m_normals.empty()) {
    clear();
    return;
  }
  if (!on && !m_hasNormals) return;
  m_hasNormals = on;
  invalidInverseNormals();
}
