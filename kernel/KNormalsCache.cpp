#include "kernel/KNormalsCache.h"

#include "kernel/KDataServer.h"
#include "kernel/KFSData.h"

#include <utility>

void KNormalsCache::init() {
  m_pointNormalsBuilt = 0;
  m_faceNormalsBuilt = 0;
  m_vertexNormalsBuilt = 0;
}

void KNormalsCache::clear() {
  init();
  m_pointNormals.clear();
  m_faceNormals.clear();
  m_vertexNormals.clear();
}

void KNormalsCache::copy(const KNormalsCache& other) {
  if (&other == this) return;
  m_pointNormalsBuilt = other.m_pointNormalsBuilt;
  m_pointNormals = other.m_pointNormals;
  m_faceNormalsBuilt = other.m_faceNormalsBuilt;
  m_faceNormals = other.m_faceNormals;
  m_vertexNormalsBuilt = other.m_vertexNormalsBuilt;
  m_vertexNormals = other.m_vertexNormals;
}

void KNormalsCache::swap(KNormalsCache& other) {
  std::swap(m_pointNormalsBuilt, other.m_pointNormalsBuilt);
  m_pointNormals.swap(other.m_pointNormals);
  std::swap(m_faceNormalsBuilt, other.m_faceNormalsBuilt);
  m_faceNormals.swap(other.m_faceNormals);
  std::swap(m_vertexNormalsBuilt, other.m_vertexNormalsBuilt);
  m_vertexNormals.swap(other.m_vertexNormals);
}

void KNormalsCache::buildPointNormals(const KFSData&) { m_pointNormalsBuilt = 1; }

void KNormalsCache::buildFaceNormals(const KFSData& data) {
  if (m_faceNormalsBuilt) return;
  m_faceNormalsBuilt = 1;
  const QsArray<Vector3f>& points = data.getPoints();
  const QsArray<int>& faces = data.getFaces();
  if (points.empty() || faces.empty()) {
    m_faceNormals.clear();
    return;
  }
  const QsArray<int>& loops = data.getLoops();
  const int* corners = data.getIndices().data();
  const int numFaces = data.getNumFaces();
  m_faceNormals.assign(numFaces);
  for (int f = 0; f < numFaces; ++f) {
    const int outline = faces[f];
    KDataServer::buildNormal(m_faceNormals[f], points.data(), corners + loops[outline], corners + loops[outline + 1],
                             true);
  }
}

void KNormalsCache::buildVertexNormals(const KFSData& data, const QsArray<int>& pointToFacesGroups,
                                       const QsArray<int>& pointToFacesIndices, float minCos) {
  if (m_vertexNormalsBuilt) return;
  m_vertexNormalsBuilt = 1;
  const QsArray<int>& corners = data.getIndices();
  const int numCorners = corners.size();
  if (numCorners == 0) {
    m_vertexNormals.clear();
    return;
  }
  buildFaceNormals(data);
  m_vertexNormals.assign(numCorners, Vector3f::m_zero);

  const QsArray<int>& faces = data.getFaces();
  const QsArray<int>& loops = data.getLoops();
  int loop = 0;
  int face = 0;
  for (int c = 0; c < numCorners; ++c) {
    if (c == loops[loop + 1]) {
      ++loop;
      if (loop == faces[face + 1]) ++face;
    }
    const Vector3f& own = m_faceNormals[face];
    Vector3f& normal = m_vertexNormals[c];
    const int p = corners[c];
    for (int i = pointToFacesGroups[p]; i < pointToFacesGroups[p + 1]; ++i) {
      const Vector3f& other = m_faceNormals[pointToFacesIndices[i]];
      if (minCos <= own.dot(other)) normal += other;
    }
    normal.normalize();
    if (normal.equalsEps(Vector3f::m_zero, 0.00001f)) normal = own;
  }
}
