#pragma once

#include "geometry/Data/Geometry/VxCoordsUVWCacheData.h"
#include "geometry/Data/Geometry/VxCoordsUVWData.h"

class VxQuadMeshData;

// Texture coordinates per vertex slot of a quad mesh, in the slot numbering of the quad-mesh
// topology cache (four per quad, then the caps), so that seams and caps get entries of their
// own. A mesh without coordinates first gets one per point by chord length along its rows and
// columns (written into the mesh). The cache's has-UV flag says it is built; it never notices
// changes of the mesh: clear() makes it build again.
class VxQMCoordsUVWCacheData : public VxCoordsUVWCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxQMCoordsUVWCacheData() { m_coords = &m_ownCoords; }
  VxQMCoordsUVWCacheData(const VxQMCoordsUVWCacheData& other)
      : VxCoordsUVWCacheData(), m_ownCoords(other.m_ownCoords) {
    m_coords = &m_ownCoords;
  }
  VxQMCoordsUVWCacheData& operator=(const VxQMCoordsUVWCacheData& other) {
    m_ownCoords = other.m_ownCoords;
    return *this;
  }
  ~VxQMCoordsUVWCacheData() { m_ownCoords.clear(); }

  void build(VxQuadMeshData& mesh);
  void clear() { m_ownCoords.clear(); }

  VxCoordsUVWData m_ownCoords;

protected:
  // The mesh's own coordinates: U along every row from 0 at column 0 to 1 at the last column,
  // V down every column from 0 to 1, by chord length. A row or column of zero length is
  // spread evenly instead.
  static void generateUVOnPoints(VxQuadMeshData& mesh);
  static void generateUVWOnPoints(VxQuadMeshData& mesh);
  void generateUVOnIndices(VxQuadMeshData& mesh);
  void generateUVWOnIndices(VxQuadMeshData& mesh);

private:
  void generateOnIndices(const VxQuadMeshData& mesh, bool withW);
};
