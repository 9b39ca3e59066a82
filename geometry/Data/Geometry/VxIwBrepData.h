#pragma once

#include "geometry/Data/Geometry/VxData.h"

#include <cstdint>

class BoundingBox;
class IwBrep;
class MatAff4f;
class Vector3f;

// How a record receives a kit object: Vx_SWAP takes it over (the caller's pointer becomes null),
// any other value copies it.
enum Vx_SWAP_OR_COPY_TYPE : int32_t { Vx_COPY = 0, Vx_SWAP = 1 };

// A boundary representation held as a b-rep of the solid-modelling kit: faces (trimmed
// surfaces) joined by edges and vertices, open or closed. The record owns its kit b-rep and
// copies it deeply. Face, edge and vertex indices are positions in the kit's lists.
//
// Every constructor leaves a kit b-rep in place but the taking one handed a null pointer. A
// record without a b-rep answers empty: counts -1, tests false, an empty box, 1001 from the
// kit-facing operations; clearing or assigning to it gives it an empty b-rep again.
//
// Statuses: 1000 success, 1001 failure, other values the kit's own codes.
class VxIwBrepData : public VxData {
  VX_DATA_TYPE_DECLARATIONS

  // An empty kit b-rep with the creation tolerance.
  VxIwBrepData();
  explicit VxIwBrepData(double tolerance);
  // Vx_SWAP takes brep over and sets the caller's variable to null; otherwise copies *brep (an
  // empty b-rep with the kit's default tolerance for null).
  VxIwBrepData(IwBrep*& brep, Vx_SWAP_OR_COPY_TYPE mode);
  VxIwBrepData(const VxIwBrepData& other);
  // A copy of brep, or an empty b-rep with the kit's default tolerance for null. brep may be
  // the held b-rep itself.
  VxIwBrepData& operator=(const IwBrep* brep);
  VxIwBrepData& operator=(const VxIwBrepData& other);
  ~VxIwBrepData();

  IwBrep* getIwBrep() { return m_brep; }
  const IwBrep* getIwBrep() const { return m_brep; }
  // Null: nothing; else holds a copy of brep.
  void copyData(const IwBrep* brep);
  void copyData(const VxIwBrepData& other) { copyData(other.m_brep); }
  // Null: nothing; else exchanges the held pointer with the caller's variable.
  void swapData(IwBrep*& brep);
  void swapData(VxIwBrepData& other) { swapData(other.m_brep); }
  // An empty b-rep of the same context and tolerance replaces the held one.
  void clearData();

  static double getCreationTolerance() { return m_creationTolerance; }
  static void setCreationTolerance(double tolerance) { m_creationTolerance = tolerance; }

  // Counts, tolerances, tests and properties.
  int getNumFaces() const;
  int getNumEdges() const;
  int getNumPoints() const;
  // -1 and -1 unless face is a face of the b-rep on a B-spline surface.
  void getFaceDegrees(int face, int& degreeU, int& degreeV) const;
  void setBrepTolerance(double tolerance);
  void setAllVerticesTolerance(double tolerance);
  void setAllEdgesTolerance(double tolerance);
  void setAllFacesTolerance(double tolerance);
  // The b-rep's, then every edge's, face's and vertex's.
  void setToleranceForAll(double tolerance);
  bool isSolid() const;
  // Every edge manifold or lamina.
  bool isManifold() const;
  // A face on a B-spline surface one of whose four boundary iso curves collapses to a point.
  bool hasDegenerateBoundaryFace() const;
  // Area and volume from the kit; an open b-rep's area (which the kit counts on both sides) is
  // halved. Both are written in any case; true when the kit succeeded.
  bool getProperties(float& area, float& volume, float tolerance) const;
  void computeBBox(BoundingBox& box) const;
  // The index of the shortest edge (the first of equal ones) and its length; -1 and 1e30
  // without edges, -1 and length untouched without a b-rep.
  int minLengthEdge(float& length);

  // Transformation and kit services.
  int transform(const MatAff4f& m);
  int transform(const Vector3f& origin, const Vector3f& xAxis, const Vector3f& yAxis, const Vector3f* scale);
  // The matrix factored into translation, rotation, scale and scale orientation, applied as
  // frame transforms and mirrors; the first failure of a step, else 1000. A non-finite or
  // singular matrix is refused with 1001 before anything changes.
  static int transform(IwBrep& brep, const MatAff4f& m);
  // The frame of origin and the axes made orthonormal from xAxis with yAxis as hint; with a
  // non-uniform scale the geometry is turned into NURBS first.
  static int transform(IwBrep& brep, const Vector3f& origin, const Vector3f& xAxis, const Vector3f& yAxis,
                       const Vector3f* scale);
  // The kit's intersection with other's b-rep; the curves are not kept.
  int brepIntersect(const VxIwBrepData& other, double firstTolerance, double secondTolerance);
  // Writes the b-rep to the named file in the kit's format.
  void debugSave(const char* fileName) const;

private:
  IwBrep* m_brep = nullptr;
  static double m_creationTolerance;
};
