/*
 * Gathers one object's statements into the flat arrays of an OBJFormat it borrows, then close has
 * the translator named there build the shape. The current material is stored with each face as it
 * arrives, so it has to be set before those faces. Indices are not checked while gathering;
 * buildObject judges them at the end.
 */
#include "platform/io/OBJ2VellorData.h"

#include "platform/io/VxFromOBJTranslator.h"

OBJ2VellorData::OBJ2VellorData(OBJFormat& format) : m_format(format) {}

void OBJ2VellorData::newGroup(const std::vector<std::string>& names) {
  m_format.groupName = names.empty() ? std::string() : names.front();
}

void OBJ2VellorData::addVertex(float x, float y, float z) {
  m_format.vertices.insert(m_format.vertices.end(), {x, y, z});
}

void OBJ2VellorData::addTextCoord(float u, float v) {
  m_format.texCoords.insert(m_format.texCoords.end(), {u, v});
}

int32_t OBJ2VellorData::addVertexNormal(float x, float y, float z) {
  m_format.normals.insert(m_format.normals.end(), {x, y, z});
  return static_cast<int32_t>(m_format.normals.size() / 3 - 1);
}

void OBJ2VellorData::setObjectMaterial(const Material* material, MTLData&) {
  m_material = material;
  ++m_materialChanges;
}

// Corners 1, 2, 4 are stored as 0, 1, 3, and faceStarts grows from {0} to {0, 3}.
void OBJ2VellorData::addFace(int n, const int32_t* points, const int32_t* texCoords,
                             const int32_t* normals) {
  for (int k = 0; k < n; ++k) {
    m_format.cornerPoints.push_back(points[k] - 1);
    if (texCoords) m_format.cornerTexCoords.push_back(texCoords[k] - 1);
    if (normals) m_format.cornerNormals.push_back(normals[k]);
  }
  m_format.faceStarts.push_back(m_format.faceStarts.back() + n);
  m_format.faceMaterials.push_back(m_material);
}

const std::vector<float>& OBJ2VellorData::getVertices() const { return m_format.vertices; }

bool OBJ2VellorData::close(MTLData&, bool, bool) {
  return m_format.translator && m_format.translator->buildObject();
}
