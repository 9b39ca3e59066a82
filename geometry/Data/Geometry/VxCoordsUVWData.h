#pragma once

#include "core/QsArray.h"
#include "core/Vector2f.h"
#include "geometry/Data/Geometry/VxData.h"

#include <cstdint>

class QsBoolArray;
class VxGeomModifData;
class VxProjectorUVList;

// Texture coordinates of a mesh: a table of (u, v) entries, an optional third coordinate per
// entry, and for every vertex slot of the owning mesh the index of the entry it uses (-1: no
// coordinates), so that slots on one point can differ (a seam) and slots on several points can
// share an entry. It also says where the coordinates come from and may share a counted list of
// UV projectors that generates them again.
class VxCoordsUVWData : public VxData {
  VX_DATA_TYPE_DECLARATIONS

  enum MappingType : int32_t {
    NO_MAPPING = 0,          // no declared origin
    PARAMETRIC_MAPPING = 1,  // derived from the mesh's own structure
    EXPLICIT_MAPPING = 2,    // assigned coordinates
    PROJECTED_MAPPING = 3    // generated from the projector list
  };

  VxCoordsUVWData() = default;
  // Starts without a projector list, then copies.
  VxCoordsUVWData(const VxCoordsUVWData& other);
  VxCoordsUVWData& operator=(const VxCoordsUVWData& other);
  ~VxCoordsUVWData();

  // Arrays, flags and mapping type; the other record's projector list is shared.
  void copy(const VxCoordsUVWData& other);
  void swap(VxCoordsUVWData& other);
  // Empties the arrays and clears both flags; the mapping type and the projector list stay.
  void clear();

  MappingType getMappingType() const { return m_mappingType; }
  void setMappingType(MappingType type) { m_mappingType = type; }
  // No reference is taken for the caller.
  VxProjectorUVList* getProjectorList() const { return m_projectorList; }
  // Holds one reference on the new list and releases the old one; null removes the list.
  void setProjectorList(VxProjectorUVList* list);

  // Adds the bytes of the contents to used and of the capacities to reserved.
  void addMemoryUsed(unsigned& used, unsigned& reserved) const;

  // Merges entries equal within 0.00001 (all of them, or with mask only the runs of equal
  // entries that hold a flagged one), drops the entries no slot uses and renumbers the slots.
  // The change data, when given, receives the entry renumbering in its points level.
  void cleanPoints(VxGeomModifData* modif, const QsBoolArray* mask);
  // Moves the listed entries to the end of the table in sorted order, merging equal ones, and
  // drops unlisted entries no slot uses.
  void cleanSpecifiedPoints(const QsArray<int>& specified, VxGeomModifData* modif);
  // Drops the entries no slot uses; map receives the renumbering (-1 for a dropped entry).
  void eraseUnusedPoints(QsArray<int>* map);

  QsArray<int> m_indices;
  QsArray<Vector2f> m_uv;
  QsArray<float> m_w;
  bool m_hasW = false;
  bool m_hasUV = false;
  MappingType m_mappingType = NO_MAPPING;
  VxProjectorUVList* m_projectorList = nullptr;

private:
  // The table becomes the entries sources[0], sources[1] ... (W values kept in step).
  void takeEntries(const QsArray<int>& sources);
  void renumberSlots(const QsArray<int>& map);
};

// Texture entries equal within 0.00001 in both coordinates.
bool operator==(const Vector2f& a, const Vector2f& b);
