/*
 * Checks each face's run of UV indices once, in set, so that getFace can hand out pointers ready
 * for OpenGL without testing them again. Those pointers lead into the geometry's own arrays and
 * hold only while that geometry stays unchanged.
 */
#include "plugins/RenderPlug/VxUVRenderOGLMesh.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNodePath.h"

bool VxUVRenderOGLMesh::set(const VxNodePath* path) {
  m_geom = path && path->isValid() ? VxFaceSetGeom::cast(path->getGeom()) : nullptr;
  m_data = m_geom ? &m_geom->getFaceSetData() : nullptr;
  m_begin.clear();
  m_end.clear();
  m_numFaces = m_numUVs = 0;
  if (!m_data) return false;
  const VxFaceSetData& d = *m_data;
  const QsArray<int>& uv = d.getTexCoords().m_indices;
  m_numUVs = d.getTexCoords().m_uv.size();
  m_numFaces = d.getNumFaces() > 0 ? d.getNumFaces() : 0;
  m_begin.resize(m_numFaces, -1);
  m_end.resize(m_numFaces, -1);
  for (int f = 0; f < m_numFaces; ++f) {
    int begin = 0, end = 0;
    // Quads need no tables: face 3 takes slots 12 to 15, with end 16. Otherwise m_faces gives the
    // face's first loop and the next face's, and m_loops gives the slots where those two loops
    // start.
    if (d.m_allQuads) {
      begin = 4 * f;
      end = begin + 4;
    } else {
      const int first = d.m_faces[f], last = d.m_faces[f + 1];
      if (first < 0 || last < first || last >= d.m_loops.size()) continue;
      begin = d.m_loops[first];
      end = d.m_loops[last];
    }
    // Every continue leaves -1 in both tables, which getFace reports as unusable.
    if (begin < 0 || end <= begin || end > uv.size()) continue;
    bool inRange = true;
    for (int s = begin; inRange && s < end; ++s) inRange = uv[s] >= 0 && uv[s] < m_numUVs;
    if (!inRange) continue;
    m_begin[f] = begin;
    m_end[f] = end;
  }
  return true;
}

int VxUVRenderOGLMesh::getMappingType() const { return m_data ? m_data->getTexCoords().getMappingType() : 0; }

const Vector2f* VxUVRenderOGLMesh::getUVs() const { return m_data ? m_data->getTexCoords().m_uv.begin() : nullptr; }

bool VxUVRenderOGLMesh::getFace(int f, const int*& indices, int& count) const {
  if (f < 0 || f >= m_numFaces || m_begin[f] < 0) return false;
  indices = m_data->getTexCoords().m_indices.begin() + m_begin[f];
  count = m_end[f] - m_begin[f];
  return true;
}
