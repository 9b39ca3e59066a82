#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxData.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"

class IwPolyBrep;
class MatAff4f;
class Vector3f;

// A polygonal b-rep of the solid-modelling kit: planar polygons with the kit's full topology,
// the working form of meshes for the mesh booleans. The record owns its kit object; it is null
// only after the taking constructor was handed null.
//
// Statuses: 1000 success, 1001 failure, other values the kit's own codes.
class VxIwPolyBrepData : public VxData {
  VX_DATA_TYPE_DECLARATIONS

  // An empty kit polygonal b-rep with tolerance 0.001.
  VxIwPolyBrepData();
  // Vx_SWAP holds brep itself (the caller's variable keeps its value); otherwise a copy of
  // *brep, or nothing for null.
  VxIwPolyBrepData(const IwPolyBrep* brep, Vx_SWAP_OR_COPY_TYPE mode);
  VxIwPolyBrepData(const VxIwPolyBrepData& other);
  VxIwPolyBrepData& operator=(const VxIwPolyBrepData&) = delete;
  ~VxIwPolyBrepData();

  IwPolyBrep* getIwPolyBrep() { return m_brep; }
  const IwPolyBrep* getIwPolyBrep() const { return m_brep; }
  // Null: nothing; else frees the held object and holds a copy of brep (which may be it).
  void copyData(const IwPolyBrep* brep);
  void copyData(const VxIwPolyBrepData& other) { copyData(other.m_brep); }
  // Null: nothing; else exchanges the held pointer with the caller's variable.
  void swapData(IwPolyBrep*& brep);
  void swapData(VxIwPolyBrepData& other) { swapData(other.m_brep); }

  // 1001 without a kit object; else the static frame form.
  int transform(const Vector3f& origin, const Vector3f& xAxis, const Vector3f& yAxis, const Vector3f* scale);
  // The frame of origin and the unit axes (not made orthogonal beyond the kit's placement), and
  // the scale; a zero or parallel axis is reported and returned.
  static int transform(IwPolyBrep& brep, const Vector3f& origin, const Vector3f& xAxis, const Vector3f& yAxis,
                       const Vector3f* scale);
  // The matrix as frames and mirrors (VxApplyMatrixAsFrames); 1000, or 1001 for a non-finite or
  // singular matrix, which changes nothing.
  static int transform(IwPolyBrep& brep, const MatAff4f& m);

  // The kit's polygon boolean op of the records' b-reps, each moved by its matrix (null: not
  // moved) and accumulated into the first, one step per further record; the result replaces
  // this record's b-rep. takeOver uses the records up (destroyed, the list emptied), otherwise
  // copies are merged. The two tolerances go to the kit's merge in this order. An empty list:
  // 1000, nothing changed. 1001 before anything is used up for fewer matrices than records, a
  // null record or kit object, or, with takeOver, this record in the list; 1001 for fewer than
  // two records; else a failing step's status (the objects of the list are freed).
  int brepMerge(QsArray<VxIwPolyBrepData*>& breps, const QsArray<MatAff4f*>& matrices, bool takeOver, int op,
                double firstTolerance, double secondTolerance);

private:
  IwPolyBrep* m_brep = nullptr;
};
