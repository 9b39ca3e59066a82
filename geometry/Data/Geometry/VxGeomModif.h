#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxGeomPointModif.h"
#include "geometry/Data/Geometry/VxGeomTopoModif.h"

#include <cstdint>

class VxGeomModifData;

// The change record of one edit of a geometry record, handed to the scene: a type code saying
// at a glance what changed, which points moved, and how the faces, edges, points and vertex
// slots were renumbered. Whatever depends on the record (selections, attributes, caches,
// display data, undo) reads it to update itself; an undefined part tells it to rebuild.
class VxGeomModif {
public:
  // Bits of the type code.
  enum : int32_t {
    e_pointsMoved = 0x1,
    e_hostBit = 0x2,  // no meaning here; dropped whenever a topology bit is added
    e_texCoordsChanged = 0x8,
    e_pointsRenumbered = 0x10,
    e_edgesRenumbered = 0x20,
    e_facesRenumbered = 0x40,
    e_indicesRenumbered = 0x80,
    e_pointQualifier = 0x1000,  // kept by a combination only while every point change has it
    e_topologyBits = 0xF0,
    // Everything must be rebuilt: 0x800 | 0x80 | 0x40 | 0x20 | 0x10 | 0x8 | 0x4 | 0x1.
    e_undefined = 2301
  };

  VxGeomModif();
  VxGeomModif(const VxGeomModif& other) = default;
  VxGeomModif& operator=(const VxGeomModif& other) = default;

  bool isNone() const { return m_modifType == 0; }
  bool isUndefined() const { return m_modifType == e_undefined; }
  int getModifType() const { return m_modifType; }
  void setModifType(int type) { m_modifType = type; }
  void removeModifType(int bits) { m_modifType &= ~bits; }
  void addModifType(int bits);

  void clearModif();
  void setUndefinedModif();
  // Points moved in an unrecorded way, nothing renumbered.
  void setUndefinedGeomModif();
  // Inverts the four levels; the point part and the code stay.
  void inverseModif();

  void setModif(const VxGeomModif& other) { *this = other; }
  void swapModif(VxGeomModif& other);
  // This edit followed by the later one.
  void addModif(const VxGeomModif& later);
  void addPointsGeomModif(const VxGeomPointModif& points);
  void addFacesTopoModif(const VxGeomTopoModif& level);
  void addEdgesTopoModif(const VxGeomTopoModif& level);
  void addPointsTopoModif(const VxGeomTopoModif& level);
  void addIndicesTopoModif(const VxGeomTopoModif& level);

  // From the change data of the algorithms; swapModif also hands this record's former content
  // back to the data.
  void setModif(const VxGeomModifData& data);
  void swapModif(VxGeomModifData& data);

  // Topology levels from other records; the point part is not touched.
  void build(const VxGeomModif& a, const VxGeomModif& b, const VxGeomModif& c);
  void build(const QsArray<const VxGeomModif*>& records);
  void build(const QsArray<const VxGeomModif*>& a, const QsArray<const VxGeomModif*>& b,
             const QsArray<const VxGeomModif*>& c);

  // True unless the level is defined and a count other than -1 differs from its map's size.
  bool hasValidFaceSize(int oldCount, int newCount) const;
  bool hasValidEdgeSize(int oldCount, int newCount) const;
  bool hasValidIndicesSize(int oldCount, int newCount) const;
  bool hasValidPointSize(int oldCount, int newCount) const;
  bool hasValidSize(int oldFaces, int oldEdges, int oldIndices, int oldPoints, int newFaces, int newEdges,
                    int newIndices, int newPoints) const;
  bool hasValidArray() const { return true; }

  VxGeomPointModif m_pointModif;
  VxGeomTopoModif m_facesModif;
  VxGeomTopoModif m_edgesModif;
  VxGeomTopoModif m_pointsModif;
  VxGeomTopoModif m_indicesModif;
  int32_t m_modifType = 0;

private:
  void addTopoModif(VxGeomTopoModif& level, const VxGeomTopoModif& later, int bit);
  void setCodeFromLevels();
};
