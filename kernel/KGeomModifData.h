#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"

#include <cstdint>

class KFSData;

// State of one kind of element in a renumbering record.
enum KOneModifType : int32_t {
  e_modifUnchanged = 0,  // identity numbering, no maps needed
  e_modifRenumbered = 1, // the maps describe the change
  e_modifUnknown = 2     // anything may have changed; the maps are not usable
};

// How an edit renumbered the points, edges, faces and corners of a face set. Each kind has a
// state and two maps: old-to-new (one entry per old element, its new index or a negative value
// when it has none) and new-to-old (one entry per new element, its source or a negative value).
// An empty map is a map not given. Records compose with add() and apply to index lists and
// flag sets through applyTopoModif().
class KGeomModifData {
public:
  enum Kind : int32_t { e_points = 0, e_edges = 1, e_faces = 2, e_corners = 3 };

  KGeomModifData();
  KGeomModifData(const KGeomModifData& other);
  KGeomModifData& operator=(const KGeomModifData& other);
  ~KGeomModifData();

  // Empties the eight maps; every state becomes unchanged and the flag false.
  void clear();
  void copy(const KGeomModifData& other);
  void swap(KGeomModifData& other);

  // Makes this record (A to B) describe the edit from A to the numbering that `later` (B to C)
  // leads to. `later` is only read.
  void add(KGeomModifData& later);
  // Sends every new point index e >= 0 of the points old-to-new map through map[e].
  void addToNewPoints(const QsArray<int>& map);

  // Validity tests kept for callers; every record is accepted.
  bool hasValidSize(int oldFaces, int oldEdges, int oldCorners, int oldPoints, int newFaces,
                    int newEdges, int newCorners, int newPoints) const;
  bool hasValidFaceSize(int oldCount, int newCount) const;
  bool hasValidEdgeSize(int oldCount, int newCount) const;
  bool hasValidIndicesSize(int oldCount, int newCount) const;
  bool hasValidPointSize(int oldCount, int newCount) const;
  bool hasValidArray(int oldFaces, int oldEdges, int oldCorners, int oldPoints, int newFaces,
                     int newEdges, int newCorners, int newPoints) const;
  bool hasValidArray(const KFSData& oldData, const KFSData& newData) const;

  static bool applyTopoModif(QsArray<int>& list, const QsArray<int>& map, KOneModifType type);
  static bool applyTopoModif(QsArray<int>& out, const QsArray<int>& in, const QsArray<int>& map,
                             KOneModifType type);
  static bool applyTopoModif(QsBoolArray& out, const QsBoolArray& in, const QsArray<int>& map,
                             KOneModifType type);
  static bool applyTopoModif(QsBoolArray& flags, const QsArray<int>& map, KOneModifType type);

  QsArray<int>& oldToNew(Kind kind) { return m_maps[2 * kind]; }
  const QsArray<int>& oldToNew(Kind kind) const { return m_maps[2 * kind]; }
  QsArray<int>& newToOld(Kind kind) { return m_maps[2 * kind + 1]; }
  const QsArray<int>& newToOld(Kind kind) const { return m_maps[2 * kind + 1]; }
  KOneModifType getState(Kind kind) const { return m_states[kind]; }
  void setState(Kind kind, KOneModifType state) { m_states[kind] = state; }
  KOneModifType getFifthState() const { return m_states[4]; }
  void setFifthState(KOneModifType state) { m_states[4] = state; }
  bool getFlag() const { return m_flag; }
  void setFlag(bool flag) { m_flag = flag; }

private:
  // Points, edges, faces and corners, each old-to-new then new-to-old.
  QsArray<int> m_maps[8];
  QsArray<int> m_spareArray;
  QsBoolArray m_spareFlags;
  // Points, edges, faces, corners, and a fifth state that add() leaves alone.
  KOneModifType m_states[5];
  bool m_flag = false;
};
