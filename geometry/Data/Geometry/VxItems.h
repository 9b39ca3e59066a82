#pragma once

#include "geometry/Data/Geometry/VxEntity.h"

// The item classes. Each has its own description, created on first request with its parent
// class's description as parent.
#define VX_ITEM_CLASS(NAME, PARENT)                                                  \
  class NAME : public PARENT {                                                       \
  public:                                                                            \
    const VxItemInfo* getInfo() const override { return getClassInfo(); }            \
    static const VxItemInfo* getClassInfo();                                         \
                                                                                     \
  private:                                                                           \
    static VxItemInfo* m_itemInfo;                                                   \
  };

VX_ITEM_CLASS(VxItemAlpha, VxItem)
VX_ITEM_CLASS(VxItemBBox, VxItem)
VX_ITEM_CLASS(VxItemBools, VxItem)
VX_ITEM_CLASS(VxItemCoordsUVW, VxItem)
VX_ITEM_CLASS(VxItemEdges, VxItem)
VX_ITEM_CLASS(VxItemFaces, VxItem)
VX_ITEM_CLASS(VxItemFacesAroundPoint, VxItem)
// Facet normals are not a kind of VxItemNormals: an entity attaching to normals cannot attach
// to them.
VX_ITEM_CLASS(VxItemFacetNormals, VxItem)
VX_ITEM_CLASS(VxItemFloats, VxItem)
VX_ITEM_CLASS(VxItemInts, VxItem)
VX_ITEM_CLASS(VxItemLoops, VxItem)
VX_ITEM_CLASS(VxItemNormals, VxItem)
VX_ITEM_CLASS(VxItemPointNormals, VxItemNormals)
VX_ITEM_CLASS(VxItemPoints, VxItem)
VX_ITEM_CLASS(VxItemSmoothNormals, VxItemNormals)
VX_ITEM_CLASS(VxItemTriangles, VxItem)
VX_ITEM_CLASS(VxItemTrianglesAsEdges, VxItem)
VX_ITEM_CLASS(VxItemTrianglesAsPoints, VxItem)
VX_ITEM_CLASS(VxItemTrianglesNormals, VxItem)
VX_ITEM_CLASS(VxItemTrianglesTopology, VxItem)
VX_ITEM_CLASS(VxItemVectors2f, VxItem)
VX_ITEM_CLASS(VxItemVertices, VxItem)

#undef VX_ITEM_CLASS
