#pragma once

#include "core/BoundingBox.h"
#include "core/MatAff4f.h"
#include "core/MultiRefObject.h"
#include "core/QsArray.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxData.h"
#include "geometry/Data/Geometry/VxEdgeData.h"

#include <cstdint>

class VxCoordsUVWData;
class VxEdge2FacesCacheData;
class VxFaceSetData;

// The surface a UV projector projects onto. Other values project nothing.
enum VxProjectionUVType : int32_t {
  SPHERE_PROJECTION = 0,    // poles on the frame's z axis
  CYLINDER_PROJECTION = 1,  // around the frame's z axis
  PLANE_PROJECTION = 2,     // along the frame's z axis
  CUBE1_PROJECTION = 3,     // each cube face fills the unit square
  CUBE3_PROJECTION = 4,     // opposite cube faces share one of three regions
  CUBE6_PROJECTION = 5      // the six cube faces in six cells of a 3 x 3 grid
};

// A UV projector: generates the texture coordinates of a face set by projecting its points,
// seen from the projector's frame (m_transform maps that frame to world space), onto a sphere,
// a cylinder, a plane or a cube, then flips them. The wrapping projections mend their seam
// and poles; the cube projections give each face one cube face, chosen from its centre.
// Shared by reference count in projector lists. The sphere and cylinder projections keep
// process-wide scratch arrays: main thread only.
class VxProjectorUVData : public VxData, public virtual MultiRefObject {
  VX_DATA_TYPE_DECLARATIONS

  // Cube faces, one bit each; 0 is no face.
  enum CubeFace : int {
    e_noFace = 0,
    e_plusZ = 1,
    e_minusZ = 2,
    e_minusX = 4,
    e_plusX = 8,
    e_plusY = 16,
    e_minusY = 32
  };

  VxProjectorUVData() { clear(); }
  // A copy starts unreferenced.
  VxProjectorUVData(const VxProjectorUVData& other) : MultiRefObject(), VxData() { copy(other); }
  VxProjectorUVData& operator=(const VxProjectorUVData& other) {
    copy(other);
    return *this;
  }
  ~VxProjectorUVData() override { clear(); }

  void copy(const VxProjectorUVData& other);
  void swap(VxProjectorUVData& other);
  // Sphere, identity frame, no flips.
  void clear();

  VxProjectionUVType getProjectionType() const { return m_projectionType; }
  void setProjectionType(VxProjectionUVType type) { m_projectionType = type; }
  const MatAff4f& getTransform() const { return m_transform; }
  // Marks the inverse stale.
  void setTransform(const MatAff4f& transform);
  // Recomputed on the first request after setTransform, also on a const projector.
  const MatAff4f& getInverseTransform() const;
  bool getSwapUV() const { return m_swapUV; }
  void setSwapUV(bool swap) { m_swapUV = swap; }
  bool getSwapU() const { return m_swapU; }
  void setSwapU(bool swap) { m_swapU = swap; }
  bool getSwapV() const { return m_swapV; }
  void setSwapV(bool swap) { m_swapV = swap; }

  // Fits the frame to the box, looking along world axis 0 (X), 1 (Y) or 2 (Z; also any other
  // value): a sphere or cube frame maps the box to [-0.5, 0.5]^3, a cylinder frame to
  // [-0.5, 0.5]^2 x [0, 1], a plane frame gives u and v in [0, 1]. Set the type first.
  void initTransform(const BoundingBox& box, int axis);
  // Projects the mesh into uvw, then flips every entry (u, then v, then the exchange). edges
  // and edgeFaces (the mesh's distinct edges and their faces) serve the sphere and cylinder;
  // vectors is read by no projection. A type that projects nothing only flips uvw's entries.
  void generateUV(VxCoordsUVWData& uvw, const VxFaceSetData& mesh, const QsArray<Vector3f>& vectors,
                  const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& edgeFaces) const;

  // The cube face of a point of the frame: the sign candidates, thinned by dominance within
  // 0.00001, lowest bit first (Z, then X, then Y); 0 near the origin.
  static int getCubicProjectionFace(const Vector3f& p);
  // (u, v) of the point on the given cube face; (0, 0) for no face.
  static void mapOnCubeFace(Vector2f& uv, const Vector3f& p, int face);

protected:
  // Point mappings in the frame. Codes: bit 1 u defined, bit 2 v defined.
  static int _sphereMapping(Vector2f& uv, const Vector3f& p);
  static int _cylinderMapping(Vector2f& uv, const Vector3f& p);
  static int _planeMapping(Vector2f& uv, const Vector3f& p);
  // Returns the cube face instead.
  static int _cubeMapping(Vector2f& uv, const Vector3f& p);

  // Mesh projections through the inverse transform; each returns true.
  static bool _sphereMapping(VxCoordsUVWData& uvw, const VxFaceSetData& mesh, const QsArray<VxEdgeData>& edges,
                             const VxEdge2FacesCacheData& edgeFaces, const MatAff4f& inverse);
  static bool _cylinderMapping(VxCoordsUVWData& uvw, const VxFaceSetData& mesh, const QsArray<VxEdgeData>& edges,
                               const VxEdge2FacesCacheData& edgeFaces, const MatAff4f& inverse);
  static bool _planeMapping(VxCoordsUVWData& uvw, const VxFaceSetData& mesh, const MatAff4f& inverse);
  static bool _cubeMapping1(VxCoordsUVWData& uvw, const VxFaceSetData& mesh, const QsArray<Vector3f>& vectors,
                            const MatAff4f& inverse);
  static bool _cubeMapping3(VxCoordsUVWData& uvw, const VxFaceSetData& mesh, const QsArray<Vector3f>& vectors,
                            const MatAff4f& inverse);
  static bool _cubeMapping6(VxCoordsUVWData& uvw, const VxFaceSetData& mesh, const QsArray<Vector3f>& vectors,
                            const MatAff4f& inverse);

private:
  VxProjectionUVType m_projectionType;
  MatAff4f m_transform;
  mutable MatAff4f m_inverseTransform;
  mutable bool m_inverseValid;
  bool m_swapUV;
  bool m_swapU;
  bool m_swapV;
};
