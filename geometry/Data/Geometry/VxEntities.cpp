/*
 * Builds the run-time descriptions of geometry items and entities, and gives access by index to
 * the items an entity holds. Each class keeps one static description, created by the first
 * getClassInfo call. Creating it first obtains the base class's description; an entity then runs
 * its initEntityInfo to add its items and attachments, so a class pulls in the descriptions it
 * depends on. getItem maps an index to a member item, and derived entities hand the indexes they
 * don't know to their base. Two constructors point items at arrays inside the data objects passed
 * in.
 */
#include "geometry/Data/Geometry/VxEntities.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxQuadWireCacheData.h"
#include "geometry/Data/Geometry/VxQuadWireData.h"

// Item descriptions.

VxItemInfo* VxItemAlpha::m_itemInfo = nullptr;
// Only the first call allocates; later calls return the same object through the static pointer.
// The base description is obtained as the constructor's argument, so it exists before this one
// does. The other item classes follow the same pattern, each with its own static.
const VxItemInfo* VxItemAlpha::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemBBox::m_itemInfo = nullptr;
const VxItemInfo* VxItemBBox::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemBools::m_itemInfo = nullptr;
const VxItemInfo* VxItemBools::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemCoordsUVW::m_itemInfo = nullptr;
const VxItemInfo* VxItemCoordsUVW::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemEdges::m_itemInfo = nullptr;
// Serves two purposes: VxGeometryWithEdgesEntity lists it as an item, and VxEntityBaseTypesOnEdges
// attaches its values to it. Both get the same object.
const VxItemInfo* VxItemEdges::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemFaces::m_itemInfo = nullptr;
const VxItemInfo* VxItemFaces::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemFacesAroundPoint::m_itemInfo = nullptr;
const VxItemInfo* VxItemFacesAroundPoint::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemFacetNormals::m_itemInfo = nullptr;
const VxItemInfo* VxItemFacetNormals::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemFloats::m_itemInfo = nullptr;
const VxItemInfo* VxItemFloats::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemInts::m_itemInfo = nullptr;
const VxItemInfo* VxItemInts::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemLoops::m_itemInfo = nullptr;
const VxItemInfo* VxItemLoops::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemNormals::m_itemInfo = nullptr;
// This is also the base description for point normals and smooth normals, so either of those can
// cause it to be created before anyone asks for it directly.
const VxItemInfo* VxItemNormals::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemPointNormals::m_itemInfo = nullptr;
const VxItemInfo* VxItemPointNormals::getClassInfo() {
  // The base is VxItemNormals and not VxItem, which makes the chain VxItem, VxItemNormals,
  // VxItemPointNormals.
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItemNormals::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemPoints::m_itemInfo = nullptr;
// Besides being the first item of VxGeometryEntity, this description is the attachment target of
// VxEntityAlpha and VxEntityBaseTypesOnPoints.
const VxItemInfo* VxItemPoints::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemSmoothNormals::m_itemInfo = nullptr;
const VxItemInfo* VxItemSmoothNormals::getClassInfo() {
  // Shares its base with VxItemPointNormals, so the two are siblings under VxItemNormals.
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItemNormals::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemTriangles::m_itemInfo = nullptr;
const VxItemInfo* VxItemTriangles::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemTrianglesAsEdges::m_itemInfo = nullptr;
const VxItemInfo* VxItemTrianglesAsEdges::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemTrianglesAsPoints::m_itemInfo = nullptr;
const VxItemInfo* VxItemTrianglesAsPoints::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemTrianglesNormals::m_itemInfo = nullptr;
const VxItemInfo* VxItemTrianglesNormals::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemTrianglesTopology::m_itemInfo = nullptr;
const VxItemInfo* VxItemTrianglesTopology::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemVectors2f::m_itemInfo = nullptr;
const VxItemInfo* VxItemVectors2f::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

VxItemInfo* VxItemVertices::m_itemInfo = nullptr;
const VxItemInfo* VxItemVertices::getClassInfo() {
  if (!m_itemInfo) m_itemInfo = new VxItemInfo(VxItem::getClassInfo());
  return m_itemInfo;
}

// Entity descriptions and items.

VxEntityInfo* VxGeometryEntity::m_entityInfo = nullptr;
// The entity version of the lazy creation used for items, with a second step that fills the new
// description. That step runs once, since it sits inside the null test; running it again would add
// the same items twice.
const VxEntityInfo* VxGeometryEntity::getClassInfo() {
  if (!m_entityInfo) {
    // The static has to be set before initEntityInfo is called, because that function reaches the
    // description through m_entityInfo and would otherwise go through a null pointer.
    m_entityInfo = new VxEntityInfo(VxEntity::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
void VxGeometryEntity::initEntityInfo() {
  m_entityInfo->addItem(VxItemPoints::getClassInfo());
}
// The method is const but hands out a non-const item, hence the cast. The pointer designates a
// member of this entity, so it must not be used after the entity is gone. An index with no item
// gives null, which callers have to expect.
VxItem* VxGeometryEntity::getItem(int index) const {
  switch (index) {
    case 0:
      return const_cast<VxItemPoints*>(&m_points);
    default:
      return nullptr;
  }
}

VxEntityInfo* VxGeometryWithEdgesEntity::m_entityInfo = nullptr;
const VxEntityInfo* VxGeometryWithEdgesEntity::getClassInfo() {
  if (!m_entityInfo) {
    // Asking for the base description here also fills it with the points item before the edges
    // item is added below.
    m_entityInfo = new VxEntityInfo(VxGeometryEntity::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
void VxGeometryWithEdgesEntity::initEntityInfo() {
  m_entityInfo->addItem(VxItemEdges::getClassInfo());
}
// Only index 1 is handled here. Index 0 goes to the base and gives the points, and anything else
// ends there as null.
VxItem* VxGeometryWithEdgesEntity::getItem(int index) const {
  switch (index) {
    case 1:
      return const_cast<VxItemEdges*>(&m_edges);
    default:
      return VxGeometryEntity::getItem(index);
  }
}

VxEntityInfo* VxGeometryWithFacesEntity::m_entityInfo = nullptr;
const VxEntityInfo* VxGeometryWithFacesEntity::getClassInfo() {
  if (!m_entityInfo) {
    m_entityInfo = new VxEntityInfo(VxGeometryWithEdgesEntity::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
void VxGeometryWithFacesEntity::initEntityInfo() {
  // The order of these three calls matches cases 2, 3 and 4 of getItem, after the points at 0 and
  // the edges at 1. Adding an item to a base entity would shift these numbers, so the case labels
  // would have to move too.
  m_entityInfo->addItem(VxItemFaces::getClassInfo());
  m_entityInfo->addItem(VxItemLoops::getClassInfo());
  m_entityInfo->addItem(VxItemVertices::getClassInfo());
}
// Indexes not listed climb the base classes one at a time: 3 is answered here with the loops, 1 by
// VxGeometryWithEdgesEntity with the edges, 0 by VxGeometryEntity with the points, and 5 passes
// through all three and returns null.
VxItem* VxGeometryWithFacesEntity::getItem(int index) const {
  switch (index) {
    case 2:
      return const_cast<VxItemFaces*>(&m_faces);
    case 3:
      return const_cast<VxItemLoops*>(&m_loops);
    case 4:
      return const_cast<VxItemVertices*>(&m_vertices);
    default:
      return VxGeometryWithEdgesEntity::getItem(index);
  }
}

VxEntityInfo* VxFaceSetEntity::m_entityInfo = nullptr;
const VxEntityInfo* VxFaceSetEntity::getClassInfo() {
  if (!m_entityInfo) {
    m_entityInfo = new VxEntityInfo(VxGeometryWithFacesEntity::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
// Adds nothing, as the points, edges, faces, loops and vertices all come from the base entities.
void VxFaceSetEntity::initEntityInfo() {
}

VxEntityInfo* VxQuadWireEntity::m_entityInfo = nullptr;
const VxEntityInfo* VxQuadWireEntity::getClassInfo() {
  if (!m_entityInfo) {
    // The base is the entity with edges, not the one with faces, so a quad wire offers points and
    // edges but no faces, loops or vertices.
    m_entityInfo = new VxEntityInfo(VxGeometryWithEdgesEntity::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
void VxQuadWireEntity::initEntityInfo() {}

// Either argument may be null. The points come from the wire and the edges from its cache, so a
// wire given without a cache still has its points set.
VxQuadWireEntity::VxQuadWireEntity(VxQuadWireData* wire, VxQuadWireCacheData* cache)
    : m_quadWire(wire), m_wireCache(cache) {
  // The item keeps the address of the wire's own array and copies nothing, so later changes to the
  // points show through, and the wire must live as long as the item is used.
  if (wire) m_points.m_data = &wire->m_points;
  if (cache) m_edges.m_data = &cache->m_edges.getEdges();
}

VxEntityInfo* VxBBoxEntity::m_entityInfo = nullptr;
const VxEntityInfo* VxBBoxEntity::getClassInfo() {
  if (!m_entityInfo) {
    m_entityInfo = new VxEntityInfo(VxEntity::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
void VxBBoxEntity::initEntityInfo() {
  m_entityInfo->addItem(VxItemBBox::getClassInfo());
}
// Numbering starts at 0 again, because this entity derives straight from VxEntity and passes no
// index on to a base.
VxItem* VxBBoxEntity::getItem(int index) const {
  switch (index) {
    case 0:
      return const_cast<VxItemBBox*>(&m_bbox);
    default:
      return nullptr;
  }
}

VxEntityInfo* VxCoordsUVWEntity::m_entityInfo = nullptr;
const VxEntityInfo* VxCoordsUVWEntity::getClassInfo() {
  if (!m_entityInfo) {
    m_entityInfo = new VxEntityInfo(VxEntity::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
void VxCoordsUVWEntity::initEntityInfo() {
  m_entityInfo->addItem(VxItemCoordsUVW::getClassInfo());
}
// The coordinates are the single item, at index 0; every other index, negative ones included,
// gives null.
VxItem* VxCoordsUVWEntity::getItem(int index) const {
  switch (index) {
    case 0:
      return const_cast<VxItemCoordsUVW*>(&m_coordsUVW);
    default:
      return nullptr;
  }
}

VxEntityInfo* VxEntityAlpha::m_entityInfo = nullptr;
const VxEntityInfo* VxEntityAlpha::getClassInfo() {
  if (!m_entityInfo) {
    m_entityInfo = new VxEntityInfo(VxEntity::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
void VxEntityAlpha::initEntityInfo() {
  m_entityInfo->addItem(VxItemAlpha::getClassInfo());
  // The alpha values are an item of this entity, while the points are only what they are attached
  // to. The points therefore take no index in getItem, where 0 is the alpha item.
  m_entityInfo->attachTo(VxItemPoints::getClassInfo());
}
VxItem* VxEntityAlpha::getItem(int index) const {
  switch (index) {
    case 0:
      return const_cast<VxItemAlpha*>(&m_alpha);
    default:
      return nullptr;
  }
}

VxEntityInfo* VxEntityBaseTypes::m_entityInfo = nullptr;
// Describes the shared base of the five entities below that attach the same kinds of values to
// points, edges, faces, loops or vertices. This one has no attachment itself.
const VxEntityInfo* VxEntityBaseTypes::getClassInfo() {
  if (!m_entityInfo) {
    m_entityInfo = new VxEntityInfo(VxEntity::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
void VxEntityBaseTypes::initEntityInfo() {
  // Keep these calls in step with getItem: floats 0, ints 1, bools 2, two-component vectors 3. The
  // attached variants rely on the same numbers.
  m_entityInfo->addItem(VxItemFloats::getClassInfo());
  m_entityInfo->addItem(VxItemInts::getClassInfo());
  m_entityInfo->addItem(VxItemBools::getClassInfo());
  m_entityInfo->addItem(VxItemVectors2f::getClassInfo());
}
VxItem* VxEntityBaseTypes::getItem(int index) const {
  switch (index) {
    case 0:
      return const_cast<VxItemFloats*>(&m_floats);
    case 1:
      return const_cast<VxItemInts*>(&m_ints);
    case 2:
      return const_cast<VxItemBools*>(&m_bools);
    case 3:
      return const_cast<VxItemVectors2f*>(&m_vectors2f);
    default:
      return nullptr;
  }
}

VxEntityInfo* VxEntityBaseTypesOnPoints::m_entityInfo = nullptr;
// Differs from VxEntityBaseTypes only by its attachment; the four value items come with the base
// description. Having its own static matters here, since attaching through the base's description
// would affect the other variants as well.
const VxEntityInfo* VxEntityBaseTypesOnPoints::getClassInfo() {
  if (!m_entityInfo) {
    m_entityInfo = new VxEntityInfo(VxEntityBaseTypes::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
void VxEntityBaseTypesOnPoints::initEntityInfo() {
  m_entityInfo->attachTo(VxItemPoints::getClassInfo());
}

VxEntityInfo* VxEntityBaseTypesOnEdges::m_entityInfo = nullptr;
const VxEntityInfo* VxEntityBaseTypesOnEdges::getClassInfo() {
  if (!m_entityInfo) {
    m_entityInfo = new VxEntityInfo(VxEntityBaseTypes::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
void VxEntityBaseTypesOnEdges::initEntityInfo() {
  // Uses the same edge description that VxGeometryWithEdgesEntity lists at index 1.
  m_entityInfo->attachTo(VxItemEdges::getClassInfo());
}

VxEntityInfo* VxEntityBaseTypesOnFaces::m_entityInfo = nullptr;
const VxEntityInfo* VxEntityBaseTypesOnFaces::getClassInfo() {
  if (!m_entityInfo) {
    m_entityInfo = new VxEntityInfo(VxEntityBaseTypes::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
void VxEntityBaseTypesOnFaces::initEntityInfo() {
  // The target is the face item that VxGeometryWithFacesEntity lists at index 2.
  m_entityInfo->attachTo(VxItemFaces::getClassInfo());
}

VxEntityInfo* VxEntityBaseTypesOnLoops::m_entityInfo = nullptr;
const VxEntityInfo* VxEntityBaseTypesOnLoops::getClassInfo() {
  if (!m_entityInfo) {
    m_entityInfo = new VxEntityInfo(VxEntityBaseTypes::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
void VxEntityBaseTypesOnLoops::initEntityInfo() {
  // Loops are index 3 of VxGeometryWithFacesEntity; the attachment goes by description, not by
  // that number.
  m_entityInfo->attachTo(VxItemLoops::getClassInfo());
}

VxEntityInfo* VxEntityBaseTypesOnVertices::m_entityInfo = nullptr;
const VxEntityInfo* VxEntityBaseTypesOnVertices::getClassInfo() {
  if (!m_entityInfo) {
    m_entityInfo = new VxEntityInfo(VxEntityBaseTypes::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
void VxEntityBaseTypesOnVertices::initEntityInfo() {
  // Vertices are a separate item from points, so values attached here are distinct from those of
  // VxEntityBaseTypesOnPoints.
  m_entityInfo->attachTo(VxItemVertices::getClassInfo());
}

VxEntityInfo* VxFaceNormalsEntity::m_entityInfo = nullptr;
const VxEntityInfo* VxFaceNormalsEntity::getClassInfo() {
  if (!m_entityInfo) {
    m_entityInfo = new VxEntityInfo(VxEntity::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
void VxFaceNormalsEntity::initEntityInfo() {
  // Uses the general normals item, not one of the more specific ones listed by VxNormalsEntity.
  // The attachment to faces is what sets these normals apart.
  m_entityInfo->addItem(VxItemNormals::getClassInfo());
  m_entityInfo->attachTo(VxItemFaces::getClassInfo());
}
VxItem* VxFaceNormalsEntity::getItem(int index) const {
  switch (index) {
    case 0:
      return const_cast<VxItemNormals*>(&m_normals);
    default:
      return nullptr;
  }
}

VxEntityInfo* VxFacesAroundPointEntity::m_entityInfo = nullptr;
const VxEntityInfo* VxFacesAroundPointEntity::getClassInfo() {
  if (!m_entityInfo) {
    m_entityInfo = new VxEntityInfo(VxEntity::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
void VxFacesAroundPointEntity::initEntityInfo() {
  // Nothing is attached here: the entity only lists its one item, which getItem returns for index
  // 0.
  m_entityInfo->addItem(VxItemFacesAroundPoint::getClassInfo());
}
VxItem* VxFacesAroundPointEntity::getItem(int index) const {
  switch (index) {
    case 0:
      return const_cast<VxItemFacesAroundPoint*>(&m_facesAroundPoint);
    default:
      return nullptr;
  }
}

VxEntityInfo* VxNormalsEntity::m_entityInfo = nullptr;
const VxEntityInfo* VxNormalsEntity::getClassInfo() {
  if (!m_entityInfo) {
    m_entityInfo = new VxEntityInfo(VxEntity::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
void VxNormalsEntity::initEntityInfo() {
  // The order gives facet normals 0, smooth normals 1 and point normals 2, as in getItem. Unlike
  // VxFaceNormalsEntity, this entity holds the three kinds side by side and has no attachment.
  m_entityInfo->addItem(VxItemFacetNormals::getClassInfo());
  m_entityInfo->addItem(VxItemSmoothNormals::getClassInfo());
  m_entityInfo->addItem(VxItemPointNormals::getClassInfo());
}
VxItem* VxNormalsEntity::getItem(int index) const {
  switch (index) {
    case 0:
      return const_cast<VxItemFacetNormals*>(&m_facetNormals);
    case 1:
      return const_cast<VxItemSmoothNormals*>(&m_smoothNormals);
    case 2:
      return const_cast<VxItemPointNormals*>(&m_pointNormals);
    default:
      return nullptr;
  }
}

VxEntityInfo* VxTrianglesEntity::m_entityInfo = nullptr;
const VxEntityInfo* VxTrianglesEntity::getClassInfo() {
  if (!m_entityInfo) {
    m_entityInfo = new VxEntityInfo(VxEntity::getClassInfo());
    initEntityInfo();
  }
  return m_entityInfo;
}
void VxTrianglesEntity::initEntityInfo() {
  // The five forms of triangle data are added in the order of the cases in getItem, from the
  // triangles at 0 to their topology at 4. A new form is best added at the end of both, so that
  // existing indexes keep their meaning.
  m_entityInfo->addItem(VxItemTriangles::getClassInfo());
  m_entityInfo->addItem(VxItemTrianglesAsPoints::getClassInfo());
  m_entityInfo->addItem(VxItemTrianglesAsEdges::getClassInfo());
  m_entityInfo->addItem(VxItemTrianglesNormals::getClassInfo());
  m_entityInfo->addItem(VxItemTrianglesTopology::getClassInfo());
}
VxItem* VxTrianglesEntity::getItem(int index) const {
  switch (index) {
    case 0:
      return const_cast<VxItemTriangles*>(&m_triangles);
    case 1:
      return const_cast<VxItemTrianglesAsPoints*>(&m_trianglesAsPoints);
    case 2:
      return const_cast<VxItemTrianglesAsEdges*>(&m_trianglesAsEdges);
    case 3:
      return const_cast<VxItemTrianglesNormals*>(&m_trianglesNormals);
    case 4:
      return const_cast<VxItemTrianglesTopology*>(&m_trianglesTopology);
    default:
      return nullptr;
  }
}

// Points four items at the arrays of the face set and the edges at those of the topology cache.
// Nothing is copied, so both objects must outlive the use of these items. Either may be null, and
// the items it would have served are then left as they were initialized.
VxFaceSetEntity::VxFaceSetEntity(VxFaceSetData* faceSet, VxFaceSetTopologyCacheData* topology)
    : m_faceSet(faceSet), m_topologyCache(topology) {
  if (faceSet) {
    m_points.m_data = &faceSet->m_points;
    m_faces.m_data = &faceSet->m_faces;
    m_loops.m_data = &faceSet->m_loops;
    m_vertices.m_data = &faceSet->m_vertices;
  }
  // The face set isn't used for edges, so without a topology cache the edge item gets no array
  // even when the face set is present.
  if (topology) m_edges.m_data = &topology->m_edges.getEdges();
}

// Creates the descriptions up front; the returned pointers are dropped because each class keeps
// its own. The order of calls is free, as getClassInfo obtains its base and item descriptions
// itself, and repeated calls do nothing more. A new item or entity class needs a line here to be
// created with the rest.
void registerSolidaneEntityInfos() {
  VxItem::getClassInfo();
  VxItemAlpha::getClassInfo();
  VxItemBBox::getClassInfo();
  VxItemBools::getClassInfo();
  VxItemCoordsUVW::getClassInfo();
  VxItemEdges::getClassInfo();
  VxItemFaces::getClassInfo();
  VxItemFacesAroundPoint::getClassInfo();
  VxItemFacetNormals::getClassInfo();
  VxItemFloats::getClassInfo();
  VxItemInts::getClassInfo();
  VxItemLoops::getClassInfo();
  VxItemNormals::getClassInfo();
  VxItemPointNormals::getClassInfo();
  VxItemPoints::getClassInfo();
  VxItemSmoothNormals::getClassInfo();
  VxItemTriangles::getClassInfo();
  VxItemTrianglesAsEdges::getClassInfo();
  VxItemTrianglesAsPoints::getClassInfo();
  VxItemTrianglesNormals::getClassInfo();
  VxItemTrianglesTopology::getClassInfo();
  VxItemVectors2f::getClassInfo();
  VxItemVertices::getClassInfo();
  VxEntity::getClassInfo();
  VxGeometryEntity::getClassInfo();
  VxGeometryWithEdgesEntity::getClassInfo();
  VxGeometryWithFacesEntity::getClassInfo();
  VxFaceSetEntity::getClassInfo();
  VxQuadWireEntity::getClassInfo();
  VxBBoxEntity::getClassInfo();
  VxCoordsUVWEntity::getClassInfo();
  VxEntityAlpha::getClassInfo();
  VxEntityBaseTypes::getClassInfo();
  VxEntityBaseTypesOnPoints::getClassInfo();
  VxEntityBaseTypesOnEdges::getClassInfo();
  VxEntityBaseTypesOnFaces::getClassInfo();
  VxEntityBaseTypesOnLoops::getClassInfo();
  VxEntityBaseTypesOnVertices::getClassInfo();
  VxFaceNormalsEntity::getClassInfo();
  VxFacesAroundPointEntity::getClassInfo();
  VxNormalsEntity::getClassInfo();
  VxTrianglesEntity::getClassInfo();
}
