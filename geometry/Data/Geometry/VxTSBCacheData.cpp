/*
 * Rebuilds one tangent-space frame per point of a face set from data it only points to. The
 * designations are set first; updateCache then checks them, sizes the three output arrays and
 * fills them triangle by triangle through computeTSB. A valid flag guards the work and the setters
 * leave it alone, so new designations take effect only after onGeomModified or clear has dropped
 * it.
 */
#include "geometry/Data/Geometry/VxTSBCacheData.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxTriangleData.h"

VX_DATA_TYPE_DEFINITIONS(VxTSBCacheData, VxCacheData, "TSBCacheData")

void VxTSBCacheData::clear() {
  m_valid = false;
  m_faceSet = nullptr;
  m_topology = nullptr;
  m_faceNormals = nullptr;
  m_triangles = nullptr;
  m_vertexNormals = nullptr;
  m_vertexNormalIndices = nullptr;
}

void computeTSB(const Vector3f& p0, const Vector2f& uv0, const Vector3f& p1, const Vector2f& uv1, const Vector3f& p2,
                const Vector2f& uv2, Vector3f normal, Vector3f& tangent, Vector3f& binormal) {
  const Vector3f e1 = p0 - p1;
  const Vector3f e2 = p2 - p1;
  // With both edges zero the triangle gives no direction, so a frame orthogonal to the normal is
  // made up.
  if (e1.equals(Vector3f::m_zero) && e2.equals(Vector3f::m_zero)) {
    normal.findOrthogonalVector(tangent);
    binormal = normal.cross(tangent);
    return;
  }
  // The v differences weight the edges so that v stays constant along the result. With p1 at the
  // origin, e1 = (1,0,0), e2 = (0,1,0) and uvs (1,0), (0,0), (0,1) this gives (1,0,0).
  tangent = e1 * (uv2.y() - uv1.y()) - e2 * (uv0.y() - uv1.y());
  tangent.normalize();
  binormal = e1 * (uv2.x() - uv1.x()) - e2 * (uv0.x() - uv1.x());
  binormal.normalize();
  if (Vector3f::dot(tangent.cross(binormal), normal) < 0.0f) {
    tangent = -tangent;
    binormal = -binormal;
  }
}

// Every triangle slot names a slot of the face set, whose point, texture coordinate and smooth
// normal all exist.
bool VxTSBCacheData::designatedDataIsSound() const {
  const QsArray<int>& vertices = m_faceSet->m_vertices;
  const VxCoordsUVWData& tex = m_faceSet->getTexCoords();
  if (!m_vertexNormals || !m_vertexNormalIndices) return false;
  const int numSlots = vertices.size();
  const int numPoints = m_faceSet->getNumPoints();
  for (const VxTriangleData& t : *m_triangles) {
    for (int k = 0; k < 3; ++k) {
      const int s = t[k];
      // The slot indexes three parallel lists, so it is checked against each length before they
      // are read.
      if (s < 0 || s >= numSlots || s >= tex.m_indices.size() || s >= m_vertexNormalIndices->size()) return false;
      if (vertices[s] < 0 || vertices[s] >= numPoints) return false;
      if (tex.m_indices[s] < 0 || tex.m_indices[s] >= tex.m_uv.size()) return false;
      const int n = (*m_vertexNormalIndices)[s];
      if (n < 0 || n >= m_vertexNormals->size()) return false;
    }
  }
  return true;
}

void VxTSBCacheData::updateCache() {
  if (!m_faceSet || !m_topology || !m_faceNormals) {
    m_valid = false;
    return;
  }
  if (m_valid) return;
  if (!m_triangles || !designatedDataIsSound()) {
    m_valid = false;
    return;
  }
  m_valid = true;
  const int numPoints = m_faceSet->getNumPoints();
  for (QsArray<Vector3f>* a : {&m_binormals, &m_tangents, &m_normals}) {
    a->reserve(m_faceSet->m_points.capacity());
    // Points that no triangle uses keep this default vector.
    a->assign(numPoints, Vector3f());
  }
  const QsArray<int>& vertices = m_faceSet->m_vertices;
  const VxCoordsUVWData& tex = m_faceSet->getTexCoords();
  const QsArray<Vector3f>& points = m_faceSet->m_points;
  for (const VxTriangleData& t : *m_triangles) {
    int p[3];
    Vector2f uv[3];
    Vector3f n[3];
    for (int k = 0; k < 3; ++k) {
      p[k] = vertices[t[k]];
      uv[k] = tex.m_uv[tex.m_indices[t[k]]];
      n[k] = (*m_vertexNormals)[(*m_vertexNormalIndices)[t[k]]];
    }
    Vector3f tangent, binormal;
    // Only the first corner's normal goes in; the corners share one tangent and binormal but keep
    // their own normals.
    computeTSB(points[p[0]], uv[0], points[p[1]], uv[1], points[p[2]], uv[2], n[0], tangent, binormal);
    for (int k = 0; k < 3; ++k) {
      m_normals[p[k]] = n[k];
      m_tangents[p[k]] = tangent;
      m_binormals[p[k]] = binormal;
    }
  }
}
