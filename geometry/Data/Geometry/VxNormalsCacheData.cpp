/*
 * Builds and refreshes face, smooth vertex and point normals, with one bit of m_validMask per part
 * telling whether it is usable. A full build gathers the mesh arrays in a descriptor and runs the
 * registered builders over the requested parts; the smooth and point builders read the face
 * normals. After a partial change the update methods refresh parts in place, again from the face
 * normals, so updateFaceNormals has to run before the others. A part whose face normals are not
 * valid loses its bit instead of being updated from stale input.
 */
#include "geometry/Data/Geometry/VxNormalsCacheData.h"

#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxFacesGeomDesc.h"
#include "geometry/Data/Geometry/VxMultiCacheBuilderManager.h"
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"
#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"

// Registered under the cache root although it is built like the other multi-part caches.
VX_DATA_TYPE_DEFINITIONS(VxNormalsCacheData, VxCacheData, "NormalsCacheData")

VxMultiCacheBuilderManager* VxNormalsCacheData::m_builders = nullptr;

// The two numbers are the bit of the part a builder fills and the mask of parts that must be valid
// before it runs.
void VxNormalsCacheData::initClass(VxDataType*) {
  m_builders = new VxMultiCacheBuilderManager;
  m_builders->addCacheBuilder<buildFaceNormals>(1, 0);
  m_builders->addCacheBuilder<buildVertexNormals>(2, 1);
  m_builders->addCacheBuilder<buildPointNormals>(4, 1);
}

// Appends the address of each part named in mask, in rising bit order whatever the parameter order
// of a builder, and returns the position after the last one written. Mask 5 writes the face
// normals, then the point normals, and returns out + 2.
void** VxNormalsCacheData::addParameters(VxMultiCacheData* cache, void** out, unsigned char mask) {
  auto* self = static_cast<VxNormalsCacheData*>(cache);
  if (mask & 1) *out++ = &self->m_faceNormals;
  if (mask & 2) *out++ = &self->m_smoothNormals;
  if (mask & 4) *out++ = &self->m_pointNormals;
  return out;
}

void VxNormalsCacheData::buildCache(unsigned char mask, const QsArray<Vector3f>* points, const QsArray<int>* faces,
                                    const QsArray<int>* loops, const QsArray<int>* vertices,
                                    const VxPoint2FacesCacheData* point2Faces,
                                    const VxPoint2EdgesCacheData* point2Edges,
                                    const VxEdge2FacesCacheData* edge2Faces, float creaseThreshold) {
  // m_builders is null until initClass has run, so the type is initialised before the pointer is
  // dereferenced below.
  initDataType();
  // The descriptor is a local, so builders must not keep its address beyond buildParts.
  const VxFacesGeomDesc desc(points, faces, loops, vertices, point2Faces, point2Edges, edge2Faces,
                             creaseThreshold);
  buildParts(*m_builders, mask, &desc, addParameters);
}

void VxNormalsCacheData::clear() {
  m_faceNormals.clear();
  m_smoothNormals.clear();
  m_pointNormals.clear();
  m_validMask = 0;
}

bool VxNormalsCacheData::buildFaceNormals(const VxFacesGeomDesc* desc, VxFaceNormalsCacheData* faceNormals) {
  faceNormals->m_valid = false;
  faceNormals->buildCache(desc->m_points, desc->m_faces, desc->m_loops, desc->m_vertices);
  return true;
}

bool VxNormalsCacheData::buildVertexNormals(const VxFacesGeomDesc* desc, VxSmoothNormalsCacheData* smooth,
                                            const VxFaceNormalsCacheData* faceNormals) {
  // Cleared before the input checks, so a return of false leaves the part marked not valid instead
  // of showing its previous normals as current.
  smooth->m_valid = false;
  if (!desc->m_faces || !desc->m_loops || !desc->m_vertices || !desc->m_point2Faces) return false;
  const QsArray<int>& faces = *desc->m_faces;
  const QsArray<int>& vertices = *desc->m_vertices;
  const VxPoint2FacesCacheData& point2Faces = *desc->m_point2Faces;
  if (isAllQuadLayout(faces, vertices)) {
    // Quads from subdivision are smooth everywhere: one normal per point.
    const QsArray<int> noOffsets;
    const QsArray<DirIndex> noEntries;
    smooth->buildVertexNormals(faces, *desc->m_loops, vertices, true, QsBoolArray(), faceNormals->m_normals,
                               point2Faces.getOffsets(), point2Faces.getList(), noOffsets, noEntries, noOffsets,
                               noEntries);
    return true;
  }
  // Checked only here, so an all-quad mesh can be built without the edge maps; other layouts need
  // them together with the crease threshold.
  if (!desc->m_point2Edges || !desc->m_edge2Faces) return false;
  smooth->buildVertexNormals(faces, *desc->m_loops, vertices, false, desc->m_creaseThreshold,
                             faceNormals->m_normals, point2Faces.getOffsets(), point2Faces.getList(),
                             desc->m_point2Edges->getOffsets(), desc->m_point2Edges->getList(),
                             desc->m_edge2Faces->m_offsets, desc->m_edge2Faces->m_faces);
  return true;
}

bool VxNormalsCacheData::buildPointNormals(const VxFacesGeomDesc* desc, VxPointNormalsCacheData* pointNormals,
                                           const VxFaceNormalsCacheData* faceNormals) {
  pointNormals->m_valid = false;
  pointNormals->buildCache(desc->m_points, desc->m_faces, desc->m_loops, desc->m_vertices, &faceNormals->m_normals);
  return true;
}

void VxNormalsCacheData::updateFaceNormals(const QsArray<int>& faceIndices, const QsArray<Vector3f>& points,
                                           const QsArray<int>& faces, const QsArray<int>& loops,
                                           const QsArray<int>& vertices) {
  // Without a valid face part there is nothing to patch, and the next full build has to supply it.
  if (m_validMask & 1) m_faceNormals.updateCache(faceIndices, points, faces, loops, vertices);
}

// Recomputes the listed points from the current face normals. If those are not valid, only bit 4
// is dropped: a mask of 6 becomes 2, and the smooth part keeps its own bit.
void VxNormalsCacheData::updatePointNormals(const QsArray<int>& pointIndices, const QsArray<int>& faces,
                                            const QsArray<int>& loops, const QsArray<int>& vertices,
                                            const VxPoint2FacesCacheData& point2Faces) {
  if (!(m_validMask & 4)) return;
  if (m_validMask & 1)
    m_pointNormals.updateCache(pointIndices, faces, loops, vertices, point2Faces, m_faceNormals.m_normals);
  else
    m_validMask &= static_cast<uint16_t>(~4);
}

// Works like updatePointNormals, but on bit 2: a mask of 6 without valid face normals becomes 4.
// Despite their names, unused1 and unused2 are passed on to the smooth cache.
void VxNormalsCacheData::updateSmoothNormals(const QsArray<int>& indices, const QsArray<int>& indexFaces,
                                             const QsArray<int>& unused1, const QsArray<int>& unused2,
                                             const QsArray<int>& indexPoints,
                                             const VxPoint2FacesCacheData& point2Faces, float creaseThreshold) {
  if (!(m_validMask & 2)) return;
  if (m_validMask & 1)
    m_smoothNormals.updateSmoothCache(indices, indexFaces, unused1, unused2, indexPoints, point2Faces,
                                      creaseThreshold, m_faceNormals.m_normals);
  else
    m_validMask &= static_cast<uint16_t>(~2);
}

// The quad test is repeated on the arrays given here, so they must describe the same layout the
// smooth part was built with. changedNormals is left as it came in when the smooth part is not
// valid or loses its bit here, so the caller should not read it as a fresh result then.
void VxNormalsCacheData::updateVertexNormals(const QsArray<int>& changedFaces, const QsArray<int>& faces,
                                             const QsArray<int>& loops, const QsArray<int>& vertices,
                                             const VxPoint2FacesCacheData& point2Faces,
                                             QsArray<int>& changedNormals) {
  if (!(m_validMask & 2)) return;
  if (m_validMask & 1)
    m_smoothNormals.updateVertexCache(changedFaces, m_faceNormals.m_normals, faces, loops, vertices,
                                      isAllQuadLayout(faces, vertices), point2Faces, changedNormals);
  else
    m_validMask &= static_cast<uint16_t>(~2);
}
