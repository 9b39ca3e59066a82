#pragma once

#include "core/QsArray.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxCoordsUVWData.h"
#include "geometry/Data/Geometry/VxPolyhedricData.h"
#include "geometry/Data/Geometry/VxQuadMeshClosure.h"

#include <cstdint>

class VxEntity;
class VxPolylineData;
class VxPolylineDataPtr;

// A structured quad mesh: a grid of points stored row after row (the point of row r and column
// c is point r * m_nbColumns + c), its quads implied by the grid, with closure flags. Row 0 is
// the up end, the last row the down end, column 0 the left end. A closed direction stores no
// duplicate seam: the wrap is implied by the flag. Texture coordinates, when present, hold one
// entry per point; the pole positions remember where each collapsed end was last seen.
//
// The editors trust their arguments (indices within the grid, blocks inside it); the entity
// arguments are accepted for the callers' symmetry and not used.
class VxQuadMeshData : public VxPolyhedricData {
  VX_DATA_TYPE_DECLARATIONS

  enum e_poleType { e_up = 0, e_down = 1, e_left = 2, e_right = 3 };

  VxQuadMeshData() = default;
  // Copies points, texture coordinates, counts and closure; the pole positions start at origin.
  VxQuadMeshData(const VxQuadMeshData& other);
  // Copies everything, the pole positions included.
  VxQuadMeshData& operator=(const VxQuadMeshData& other) = default;

  // Clears the points, texture coordinates and counts; the closure becomes 0, not the default.
  // The pole positions stay.
  void clearData(VxEntity* = nullptr);
  // Copies points, closure and counts; this mesh's texture coordinates are emptied, not copied.
  void copyData(const VxQuadMeshData& other, VxEntity* = nullptr);
  // Exchanges everything but the pole positions.
  void swapData(VxQuadMeshData& other, VxEntity* = nullptr);
  void setClosure(VxQuadMeshClosure closure, VxEntity* = nullptr) { m_closure = closure; }

  bool getReversedFlag() const { return m_closure.isReversed(); }
  void setReversedFlag(bool reversed) { m_closure.setReversed(reversed); }
  void toggleReversedFlag(bool) { m_closure.reverse(); }
  bool isAPole(e_poleType end) const;
  // Both point indices lie in one row.
  bool isEdgeU(int a, int b) const { return a / m_nbColumns == b / m_nbColumns; }
  Vector3f* getPoint(int column, int row) const {
    return const_cast<Vector3f*>(m_points.begin()) + row * m_nbColumns + column;
  }
  // The row as a view (no copy), closed when the rows are closed.
  void getRow(VxPolylineDataPtr& view, int row) const;
  void getRowCopy(VxPolylineData& out, int row) const;
  void getColumnCopy(VxPolylineData& out, int column) const;
  // kind 1: out[i] = point (index, i) for every column; kind 2: out[i] = point (i, index) for
  // every row. out must hold that many slots.
  void getCtrlSliceByNum(int index, int kind, QsArray<Vector3f*>& out, int = 0);
  // Copies the patch's points onto the grid from (row, column); false when it does not fit.
  bool changePatch(int row, int column, const VxQuadMeshData& patch);
  void concatUpDown(const VxQuadMeshData&, const VxQuadMeshData&) {}
  void concatLeftRight(const VxQuadMeshData&, const VxQuadMeshData&) {}

  // The closure the geometry shows: a duplicated last row or column (within squared distance
  // 1e-8, inclusive) unless already closed, and poles (every point of an end strictly closer
  // than that to its first point).
  void computeClosure(VxQuadMeshClosure& out) const;
  // Removes a duplicated seam and turns it into closure flags; adds the poles found.
  void computeClosure(VxEntity*);
  // Sets every pole end back to one point after one of its points moved.
  void updatePoles();
  // Repeats the first column (closed rows) and first row (closed columns) at the end; with
  // open, the closure flags are cleared as well.
  void removeClosureAndAddPoints(bool open);
  // Mirrors the columns and exchanges the left and right filled flags.
  void reverseFaces();
  // A planar grid from a to b in the axis plane in which b - a is flat.
  void makeGrid(const Vector3f& a, const Vector3f& b, int nbColumns, int nbRows);
  void buildUVs(QsArray<Vector2f>& out, float uStart, float uEnd, float vStart, float vEnd) const;
  void buildUVs(float uStart, float uEnd, float vStart, float vEnd);
  // One unit normal per quad, quads row by row (Newell normals, shared edge terms).
  void computeNormals(QsArray<Vector3f>& out) const;
  // Two triangles per quad as six point indices.
  void computeTriangles(QsArray<int>& out) const;
  // Every grid edge as a pair of point indices: along the rows, then along the columns.
  void computeEdges(QsArray<int>& out) const;

  // Blocks (starts[k], counts[k]) in ascending order of start.
  void eraseRows(int n, const int* starts, const int* counts, VxEntity* = nullptr);
  void eraseColumns(int n, const int* starts, const int* counts, VxEntity* = nullptr);
  // New rows read from points, each row's m_nbColumns points in column order; the texture
  // coordinates are emptied.
  void insertRows(int n, const int* starts, const int* counts, const Vector3f* points, VxEntity* = nullptr);
  // New columns read column by column, each from row 0 down; per-point texture coordinates are
  // emptied so that they never disagree with the point count.
  void insertColumns(int n, const int* starts, const int* counts, const Vector3f* points,
                     VxEntity* = nullptr);

  // Deformations of rows (kind 1) or columns (kind 2).
  void taper(int direction, int kind, float startScale, float endScale, int axis, const Vector3f& centre,
             VxQuadMeshData& reference);
  void twister(int direction, int kind, double angle, int axis, const Vector3f& centre);
  void bender(int direction, int kind, double angle, int, int axis, const Vector3f& centre) {
    twister(direction, kind, angle, axis, centre);
  }

  int32_t m_nbRows = 0;
  int32_t m_nbColumns = 0;
  VxQuadMeshClosure m_closure;
  VxCoordsUVWData m_uvw;
  Vector3f m_poles[4];
};

// Rotation of p about the line through centre parallel to axis (1 x, 2 y, 3 z) by the angle of
// cosine c and sine s; other axes leave p.
Vector3f vxRotateAboutAxis(const Vector3f& p, const Vector3f& centre, int axis, double c, double s);
