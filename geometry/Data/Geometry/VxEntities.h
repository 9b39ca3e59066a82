#pragma once

#include "geometry/Data/Geometry/VxItems.h"

class VxFaceSetData;
class VxFaceSetTopologyCacheData;
class VxQuadWireCacheData;
class VxQuadWireData;

// The entity classes of the library. Every class's description starts with its parent's items
// and attach class; getItem(i) gives the item member of index i and null for any other index.

#define VX_ENTITY_CLASS_DECLARATIONS                                                 \
public:                                                                              \
  const VxEntityInfo* getInfo() const override { return getClassInfo(); }            \
  static const VxEntityInfo* getClassInfo();                                         \
                                                                                     \
protected:                                                                           \
  static void initEntityInfo();                                                      \
                                                                                     \
private:                                                                             \
  static VxEntityInfo* m_entityInfo;                                                 \
                                                                                     \
public:

// Items: 0 points.
class VxGeometryEntity : public VxEntity {
  VX_ENTITY_CLASS_DECLARATIONS
  VxItem* getItem(int index) const override;
  VxItemPoints m_points;
};

// Items: 0 points, 1 edges.
class VxGeometryWithEdgesEntity : public VxGeometryEntity {
  VX_ENTITY_CLASS_DECLARATIONS
  VxItem* getItem(int index) const override;
  VxItemEdges m_edges;
};

// Items: 0 points, 1 edges, 2 faces, 3 loops, 4 vertex slots.
class VxGeometryWithFacesEntity : public VxGeometryWithEdgesEntity {
  VX_ENTITY_CLASS_DECLARATIONS
  VxItem* getItem(int index) const override;
  VxItemFaces m_faces;
  VxItemLoops m_loops;
  VxItemVertices m_vertices;
};

// A face set's arrays as items: the points, the topology cache's edges, the faces, loops and
// vertex slots. Neither the face set nor the cache is owned.
class VxFaceSetEntity : public VxGeometryWithFacesEntity {
  VX_ENTITY_CLASS_DECLARATIONS
  VxFaceSetEntity(VxFaceSetData* faceSet, VxFaceSetTopologyCacheData* topology);

  VxFaceSetData* m_faceSet;
  VxFaceSetTopologyCacheData* m_topologyCache;
};

// A point lattice's arrays as items: its points and the wire cache's edges. Neither the lattice
// nor the cache is owned.
class VxQuadWireEntity : public VxGeometryWithEdgesEntity {
  VX_ENTITY_CLASS_DECLARATIONS
  VxQuadWireEntity(VxQuadWireData* wire, VxQuadWireCacheData* cache);

  VxQuadWireData* m_quadWire;
  VxQuadWireCacheData* m_wireCache;
};

// Items: 0 bounding box.
class VxBBoxEntity : public VxEntity {
  VX_ENTITY_CLASS_DECLARATIONS
  VxItem* getItem(int index) const override;
  VxItemBBox m_bbox;
};

// Items: 0 texture coordinates.
class VxCoordsUVWEntity : public VxEntity {
  VX_ENTITY_CLASS_DECLARATIONS
  VxItem* getItem(int index) const override;
  VxItemCoordsUVW m_coordsUVW;
};

// Items: 0 alpha values; attaches to points.
class VxEntityAlpha : public VxEntity {
  VX_ENTITY_CLASS_DECLARATIONS
  VxItem* getItem(int index) const override;
  VxItemAlpha m_alpha;
};

// Items: 0 floats, 1 ints, 2 bools, 3 two-float vectors.
class VxEntityBaseTypes : public VxEntity {
  VX_ENTITY_CLASS_DECLARATIONS
  VxItem* getItem(int index) const override;
  VxItemFloats m_floats;
  VxItemInts m_ints;
  VxItemBools m_bools;
  VxItemVectors2f m_vectors2f;
};

// Per-element values attached to the points, edges, faces, loops or vertex slots of an owner.
class VxEntityBaseTypesOnPoints : public VxEntityBaseTypes {
  VX_ENTITY_CLASS_DECLARATIONS
};
class VxEntityBaseTypesOnEdges : public VxEntityBaseTypes {
  VX_ENTITY_CLASS_DECLARATIONS
};
class VxEntityBaseTypesOnFaces : public VxEntityBaseTypes {
  VX_ENTITY_CLASS_DECLARATIONS
};
class VxEntityBaseTypesOnLoops : public VxEntityBaseTypes {
  VX_ENTITY_CLASS_DECLARATIONS
};
class VxEntityBaseTypesOnVertices : public VxEntityBaseTypes {
  VX_ENTITY_CLASS_DECLARATIONS
};

// Items: 0 normals; attaches to faces.
class VxFaceNormalsEntity : public VxEntity {
  VX_ENTITY_CLASS_DECLARATIONS
  VxItem* getItem(int index) const override;
  VxItemNormals m_normals;
};

// Items: 0 faces around each point.
class VxFacesAroundPointEntity : public VxEntity {
  VX_ENTITY_CLASS_DECLARATIONS
  VxItem* getItem(int index) const override;
  VxItemFacesAroundPoint m_facesAroundPoint;
};

// Items: 0 facet normals, 1 smooth normals, 2 point normals.
class VxNormalsEntity : public VxEntity {
  VX_ENTITY_CLASS_DECLARATIONS
  VxItem* getItem(int index) const override;
  VxItemFacetNormals m_facetNormals;
  VxItemSmoothNormals m_smoothNormals;
  VxItemPointNormals m_pointNormals;
};

// Items: 0 triangles, 1 as points, 2 as edges, 3 normals, 4 topology.
class VxTrianglesEntity : public VxEntity {
  VX_ENTITY_CLASS_DECLARATIONS
  VxItem* getItem(int index) const override;
  VxItemTriangles m_triangles;
  VxItemTrianglesAsPoints m_trianglesAsPoints;
  VxItemTrianglesAsEdges m_trianglesAsEdges;
  VxItemTrianglesNormals m_trianglesNormals;
  VxItemTrianglesTopology m_trianglesTopology;
};

// Requests every entity and item description, so that all exist before any entity is made.
void registerSolidaneEntityInfos();
