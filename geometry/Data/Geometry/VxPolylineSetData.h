#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxPolyhedricData.h"
#include "kernel/DirIndex.h"

class VxEntity;
class VxItemModif;
class VxPolylineData;
class VxPolylineDataPtr;

// Polylines sharing one point array: polyline i is the run of points [m_starts[i],
// m_starts[i + 1]) and bit i of m_closed says whether it is closed. m_starts has one entry more
// than there are polylines, the first 0 and the last the number of points; a polyline may be
// empty. As for a single polyline, a closed one does not repeat its first point.
//
// Edges are numbered across the set polyline after polyline; a polyline of n >= 2 points has
// n - 1 edges open and n closed, edge k joining its points k and k + 1 (the closing edge last).
// A polyline of fewer than two points has no edge.
//
// Edits that take an entity write into its change record of item 0 (the points) how points were
// renumbered: for every point after the edit the index it had before, -1 for a new point or a
// copy; flags 16 when points were removed or renumbered, 8 when points were inserted, 0 when the
// points did not change. Out-of-range polyline numbers change nothing (the record is emptied
// with flags 0). Operations that add or remove points may reallocate the point array and so
// invalidate views taken before.
class VxPolylineSetData : public VxPolyhedricData {
  VX_DATA_TYPE_DECLARATIONS

  VxPolylineSetData();
  VxPolylineSetData(const VxPolylineSetData&) = default;
  VxPolylineSetData& operator=(const VxPolylineSetData&) = default;

  // Same split into polylines, same flags and exactly the same points.
  bool operator==(const VxPolylineSetData& other) const;
  bool operator!=(const VxPolylineSetData& other) const { return !(*this == other); }

  // Access. i = -1 means the whole set where allowed; a number past the last polyline gives 0,
  // null or false.
  int getNumPolylines() const { return m_starts.size() - 1; }
  int getNumPoints(int i = -1) const;
  int getNumEdges(int i = -1) const;
  const Vector3f* getPoints(int i) const;
  const Vector3f* getFirstPt(int i) const;
  const Vector3f* getLastPt(int i) const;
  bool getClosure(int i) const { return i >= 0 && m_closed.get(i); }
  bool getPolylineData(int i, VxPolylineData& out) const;
  // The polyline owning global edge number edge; -1 when none does.
  int getPolylineIndex(int edge) const;

  // Building.
  void addPolyline(const Vector3f* points, int count, bool closed);
  void addPolyline(const VxPolylineData& polyline);
  void addPolyline(const VxPolylineDataPtr& view);
  void addPolylines(const QsArray<VxPolylineData>& polylines);
  void addPolylines(const QsArray<VxPolylineDataPtr>& views);
  void addPolylines(const VxPolylineSetData& other);
  void addPolylines(const QsArray<VxPolylineSetData>& sets);
  // Every consecutive pair of points becomes an open two-point polyline; an unpaired last point
  // is not added.
  void addSegments(const QsArray<Vector3f>& points);
  // n two-point polylines from origins[i] to origins[i] + vectors[i], replacing the points.
  void representVectors(const Vector3f* origins, const Vector3f* vectors, int n);
  // The selected edges chained into as long open point chains as possible.
  void replaceBySelectedEdges(const QsArray<Vector3f>* points, const QsArray<VxEdgeData>* edges,
                              const QsArray<int>* selected);
  // The set becomes the single polyline p.
  void copyData(const VxPolylineData& p);
  // Exchanges the points, normals and added-point count with p; the set becomes one polyline
  // with p's former flag, and p takes the set's former first flag when withClosure.
  void swapData(VxPolylineData& p, bool withClosure);

  // Whole-set operations. clearData reports flags 16, copy and swap a map of -1 entries with
  // flags 24.
  void clearData(VxEntity* e = nullptr);
  void copyData(const VxPolylineSetData& other, VxEntity* e = nullptr);
  void swapData(VxPolylineSetData& other, VxEntity* e = nullptr);
  // Cleans every polyline (see VxPolylineData::cleanPoints) and drops those left with fewer
  // than two points.
  void cleanPoints(bool detectClosure, VxEntity* e = nullptr);
  void reversePoints();

  // Chaining. reduce joins polylines whose end points coincide (within 0.00001 per coordinate)
  // where exactly two ends meet; for result j, chains[blocks[j]] ... chains[blocks[j + 1] - 1]
  // name the input polylines it is made of, in order, direction 1 meaning last point first.
  // Where more than two ends meet at some point, each connected group is reduced on its own.
  // Polylines without points take no part and stay results of their own. Not re-entrant.
  void reduce(QsArray<int>& blocks, QsArray<DirIndex>& chains);
  void reduce(VxEntity* e = nullptr);
  void reduce(QsArray<int>& blocks, QsArray<int>& polylines);
  // One set per result polyline; this set is not changed.
  void reduce(QsArray<VxPolylineSetData>& out) const;
  void concatPolylines(const QsArray<VxPolylineDataPtr>& views);
  void concatSegments(const QsArray<Vector3f>& points);

  // Editing single polylines.
  void setClosure(int i, bool closed, VxEntity* e = nullptr);
  void replacePolyline(int i, const VxPolylineData& p, VxEntity* e = nullptr);
  void insertPolyline(int i, const VxPolylineData& p, VxEntity* e = nullptr);
  void erasePolyline(int i, VxEntity* e = nullptr);
  // Block k inserts counts[k] points in front of global point positions[k], which must lie in
  // polyline i (blocks elsewhere are skipped); blocks ascending.
  void insertPoints(int i, int numBlocks, const int* positions, const int* counts, const Vector3f* points,
                    VxEntity* e = nullptr);
  // Block k removes counts[k] points from global point positions[k], from the first block that
  // lies in polyline i on; parts outside polyline i are kept. A polyline left with one point
  // loses it too and stays, empty.
  void erasePoints(int i, int numBlocks, const int* positions, const int* counts, VxEntity* e = nullptr);
  // Cuts polyline i at the given global points (ascending): a closed polyline opens there, an
  // open one splits in two, the cut point copied to begin the second part.
  void openPolyline(int i, const int* positions, int count, VxEntity* e = nullptr);
  // Removes the given global edges of polyline i; what remains of it becomes one polyline per
  // run of kept edges. edgeList is accepted for its callers and not read: edges are taken from
  // the global numbering.
  void eraseEdge(int i, const int* edges, int count, const QsArray<VxEdgeData>& edgeList, VxEntity* e = nullptr);

  QsBoolArray m_closed;
  QsArray<int> m_starts;

private:
  // Polyline i replaced by open polylines made of the listed old points: piece k is
  // pieceIndices[pieceStarts[k]] ... pieceIndices[pieceStarts[k + 1] - 1]. Without pieces
  // polyline i stays, empty. The record gets the renumbering, or flags 0 when no point moved.
  void replaceByPieces(int i, const QsArray<int>& pieceStarts, const QsArray<int>& pieceIndices, VxEntity* e);
};

// Chains polylines greedily at coinciding ends (within 0.0001 per coordinate), reordering the
// pointers and reversing polylines in place; one size per chain is appended to groupSizes.
// Every polyline needs at least one point; null pointers are not allowed.
void sortPolylines(QsArray<VxPolylineData*>& polylines, QsArray<int>& groupSizes);

// The chain record of the second sortPolylines.
struct _SEGMENT {
  Vector3f start;
  Vector3f end;
  QsArray<int> indices;
  bool used = false;
};

// Chains polylines greedily without reordering the pointers: chains[a] lists the polylines of
// chain a in order (absorbed records end empty and used); polylines are reversed in place.
void sortPolylines(QsArray<VxPolylineData*>& polylines, QsArray<_SEGMENT>& chains);
