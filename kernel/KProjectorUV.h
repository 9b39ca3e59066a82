#pragma once

#include "core/BoundingBox.h"
#include "core/MatAff4f.h"
#include "core/MultiRefObject.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"

#include <cstdint>

class KFSGeom;
class KTexCoords;

// The shape a UV projector projects onto. Other values project nothing.
enum KProjectionUVType : int32_t {
  e_projectionSpherical = 0,
  e_projectionCylindrical = 1,
  e_projectionPlanar = 2
};

// Turns the points of a face set into texture coordinates by projecting them, through a
// placement transform (model point = transform x projector point), onto the unit sphere, the
// unit cylinder standing on z = 0 around the Z axis, or the plane z = 0; then flips the result.
// The sphere and the cylinder wrap u around the Z axis (0 at +X, 0.25 at +Y); the faces that
// straddle the seam and the faces at the poles get coordinates of their own. Shared by
// reference count. The face-set mappings keep static scratch arrays: main thread only.
class KProjectorUV : public virtual MultiRefObject {
public:
  KProjectorUV() { clear(); }
  // A copy starts unreferenced.
  KProjectorUV(const KProjectorUV& other) : MultiRefObject() { copy(other); }
  KProjectorUV& operator=(const KProjectorUV& other) {
    MultiRefObject::operator=(other);
    copy(other);
    return *this;
  }
  ~KProjectorUV() override { clear(); }

  // Spherical, identity placement, no flips.
  void clear();
  void copy(const KProjectorUV& other);
  void swap(KProjectorUV& other);

  KProjectionUVType getProjectionType() const { return m_projectionType; }
  void setProjectionType(KProjectionUVType type) { m_projectionType = type; }
  const MatAff4f& getTransform() const { return m_transform; }
  void setTransform(const MatAff4f& transform);
  // Computed on the first request after setTransform.
  const MatAff4f& getInverseTransform() const;
  bool getSwapUV() const { return m_swapUV; }
  void setSwapUV(bool swap) { m_swapUV = swap; }
  bool getSwapU() const { return m_swapU; }
  void setSwapU(bool swap) { m_swapU = swap; }
  bool getSwapV() const { return m_swapV; }
  void setSwapV(bool swap) { m_swapV = swap; }

  // Fits the projection to the box with its Z axis (pole, cylinder axis, plane normal) along
  // the model axis 0 (X), 1 (Y) or 2 (Z): the sphere centred on the box, the cylinder standing
  // on the box's lower face with v running 0 to 1 over its height, the plane's u and v running
  // 0 to 1 over the box. Any other axis leaves the projector unchanged.
  void initTransform(const BoundingBox& box, int axis);
  // Projects the face set into coords, then applies the flips (U, then V, then the exchange).
  // A type that projects nothing only flips the coordinates coords already holds.
  void generateUV(KTexCoords& coords, const KFSGeom& geom) const;

protected:
  // Point mappings in projector space. Codes: 3 u and v defined; 2 only v (u = 0); 0 neither.
  static int _sphereMapping(Vector2f& uv, const Vector3f& p);
  static int _cylinderMapping(Vector2f& uv, const Vector3f& p);
  static int _planeMapping(Vector2f& uv, const Vector3f& p);

  // Face-set mappings through the inverse transform; each returns true.
  static bool _sphereMapping(KTexCoords& coords, const KFSGeom& geom, const MatAff4f& inverse);
  static bool _cylinderMapping(KTexCoords& coords, const KFSGeom& geom, const MatAff4f& inverse);
  static bool _planeMapping(KTexCoords& coords, const KFSGeom& geom, const MatAff4f& inverse);
  // Box projection has no behaviour.
  static bool _boxMapping(KTexCoords& coords, const KFSGeom& geom, const MatAff4f& inverse);

private:
  KProjectionUVType m_projectionType;
  MatAff4f m_transform;
  mutable MatAff4f m_inverseTransform;
  mutable bool m_inverseValid;
  bool m_swapUV;
  bool m_swapU;
  bool m_swapV;
};
