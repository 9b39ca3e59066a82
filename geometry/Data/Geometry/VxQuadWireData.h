#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxPolyhedricData.h"

#include <cstdint>

class VxEntity;

// A box-shaped lattice of points with sizes (m_nbU, m_nbV, m_nbW): point (i, j, k) is point
// (i * m_nbV + j) * m_nbW + k, the third index running fastest. A slice fixes one index: kind 1
// the first, kind 2 the second, kind 3 the third. It is the control lattice of the lattice
// deformation, deformed by taper, twist and bend.
class VxQuadWireData : public VxPolyhedricData {
  VX_DATA_TYPE_DECLARATIONS

  VxQuadWireData() = default;
  VxQuadWireData(const VxQuadWireData&) = default;
  VxQuadWireData& operator=(const VxQuadWireData&) = default;

  void clearData(VxEntity* = nullptr);
  void copyData(const VxQuadWireData& other, VxEntity* = nullptr);
  void swapData(VxQuadWireData& other, VxEntity* = nullptr);

  void getSizes(int& nbU, int& nbV, int& nbW) const {
    nbU = m_nbU;
    nbV = m_nbV;
    nbW = m_nbW;
  }
  // Unchecked.
  int getPointIndex(int i, int j, int k) const { return (i * m_nbV + j) * m_nbW + k; }
  // The origin when the index falls outside the array.
  Vector3f getPoint(int i, int j, int k) const;
  // The addresses of the slice's points (see the class comment); out holds the slice's size.
  void getCtrlSliceByNum(int index, int kind, QsArray<Vector3f*>& out, int = 0);

  // The lattice of sizes[0] x sizes[1] x sizes[2] points spanning the box, i along x, j along y,
  // k along z.
  void makeBox(const Vector3f& min, const Vector3f& max, const int sizes[3]);
  // Slice k of the kind is scaled across the slicing direction about the centre by
  // startScale - k (startScale - endScale) / (m - 1), from the same slice of reference.
  void taper(int direction, float startScale, float endScale, int kind, const Vector3f& centre,
             VxQuadWireData& reference);
  // Slice k turns about the slicing axis through the centre by angle k / (m - 1) (direction 1)
  // or angle (m - 1 - k) / (m - 1) (direction 0).
  void twister(int direction, double angle, int kind, const Vector3f& centre);
  // As twister, about the given axis (1 x, 2 y, 3 z).
  void bender(int direction, double angle, int kind, int axis, const Vector3f& centre);

  int32_t m_nbU = 0;
  int32_t m_nbV = 0;
  int32_t m_nbW = 0;

private:
  // Calls visit(sliceIndex, pointIndex) for every point of every slice of the kind; false when
  // the lattice and its array disagree or the kind is unknown.
  template <class Visit>
  bool forEachSlicePoint(int kind, Visit visit) const;
};
