#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxGeomTopoModif.h"

class VxFaceSetData;

// The change record the mesh algorithms fill while they work: for each topology level (points,
// edges, faces, vertex slots) a state (0 unchanged, 1 described by the maps, 2 changed without a
// description) and a to-new and a to-old map, either of which may be left empty; and the state
// of the point positions with the moved points. A new record says everything changed without a
// description (every state 2); an algorithm that records its work calls clearModif first.
// VxGeomModif turns it into the change record handed to the scene.
class VxGeomModifData {
public:
  VxGeomModifData();
  // Copies the maps, the states and the flag, not the moved points.
  VxGeomModifData(const VxGeomModifData& other);
  // Copies the maps, the states and the flag; this record keeps its own moved points.
  VxGeomModifData& operator=(const VxGeomModifData& other);
  // Exchanges the maps, the states and the flag only.
  void swapModif(VxGeomModifData& other);

  // Maps emptied, states 0, flag false; the moved points are kept.
  void clearModif();
  // This edit followed by the later one (an edit of this one's result), level by level.
  void addModif(VxGeomModifData& later);
  // A further renumbering of the points: every entry t >= 0 of the points to-new map becomes
  // map[t].
  void addToNewPoints(const QsArray<int>& map);

  // Kept for callers: every record is accepted.
  bool hasValidSize(int oldFaces, int oldEdges, int oldIndices, int oldPoints, int newFaces, int newEdges,
                    int newIndices, int newPoints) const;
  bool hasValidFaceSize(int oldCount, int newCount) const;
  bool hasValidEdgeSize(int oldCount, int newCount) const;
  bool hasValidIndicesSize(int oldCount, int newCount) const;
  bool hasValidPointSize(int oldCount, int newCount) const;
  bool hasValidArray(int oldFaces, int oldEdges, int oldIndices, int oldPoints, int newFaces, int newEdges,
                     int newIndices, int newPoints) const;
  bool hasValidArray(const VxFaceSetData& before, const VxFaceSetData& after) const;

  // Carry element lists and bit sets across a renumbering given by the to-new map of a level
  // and its state: state 0 keeps them, state 1 maps them, state 2 cannot and returns false.
  static bool applyTopoModif(QsArray<int>& values, const QsArray<int>& map, VxGeomTopoModifType type);
  static bool applyTopoModif(QsArray<int>& out, const QsArray<int>& in, const QsArray<int>& map,
                             VxGeomTopoModifType type);
  static bool applyTopoModif(QsBoolArray& out, const QsBoolArray& in, const QsArray<int>& map,
                             VxGeomTopoModifType type);
  static bool applyTopoModif(QsBoolArray& bits, const QsArray<int>& map, VxGeomTopoModifType type);

  QsArray<int> m_pointsToNew, m_pointsToOld;
  QsArray<int> m_edgesToNew, m_edgesToOld;
  QsArray<int> m_facesToNew, m_facesToOld;
  QsArray<int> m_indicesToNew, m_indicesToOld;
  QsArray<int> m_modifPoints;
  QsBoolArray m_modifPointFlags;
  int32_t m_pointsModifType = e_topoModifUndefined;
  int32_t m_edgesModifType = e_topoModifUndefined;
  int32_t m_facesModifType = e_topoModifUndefined;
  int32_t m_indicesModifType = e_topoModifUndefined;
  int32_t m_geomModifType = 2;
  bool m_pointQualifier = false;

private:
  void copyFrom(const VxGeomModifData& other);
};
