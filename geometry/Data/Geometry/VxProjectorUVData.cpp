/*
 * Turns mesh points into texture coordinates by mapping them through the inverse of the
 * projector's frame. generateUV picks the projection by type and flips the resulting entries.
 * Sphere and cylinder share wrapMapping, which maps each point once and then lets the kernel
 * projector mend first seams, then poles. The three cube types share cubeMapping, which chooses a
 * cube face per mesh face and differs only in how packCubeUV places the result. In each case m_uv
 * holds the entries and m_indices holds, for each face corner slot, the entry it uses.
 */
#include "geometry/Data/Geometry/VxProjectorUVData.h"

#include "core/EnhancedMathFunctions.h"
#include "core/MatRot4f.h"
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxCoordsUVWData.h"
#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"
#include "kernel/KProjectorUV.h"

#include <bit>
#include <cmath>
#include <utility>

VX_DATA_TYPE_DEFINITIONS(VxProjectorUVData, VxData, "ProjectorUVData")

namespace {

// The scene kernel's projector maps single points onto the sphere, the cylinder and the plane
// with the same figures (the 6.283185308 turn, the 1e-7 and 0.00001 pole thresholds) and mends
// seams and poles by the same rules (0.001 and 1e-6 seam tolerances); this opens its point
// mappings and mending to the geometry projector.
struct KernelProjector : KProjectorUV {
  using KProjectorUV::_cylinderMapping;
  using KProjectorUV::_mendPoles;
  using KProjectorUV::_mendSeams;
  using KProjectorUV::_planeMapping;
  using KProjectorUV::_sphereMapping;
};

using PointMapping = int (*)(Vector2f&, const Vector3f&);

// Scratch state of one wrapping projection, kept from first use to process exit.
struct WrapScratch {
  // Both members describe the same points: a list to walk when mending poles, and one flag per
  // point for the seam step to look up.
  QsArray<int> poles;
  QsBoolArray poleFlags;
};

// The slot range [first, last) of face f; false when f is no face of the mesh.
bool faceSlots(int& first, int& last, const VxFaceSetData& mesh, int f) {
  // In this layout four consecutive slots make a face and no face table is read: face 3 owns slots
  // 12 to 15.
  if (isAllQuadLayout(mesh.m_faces, mesh.m_vertices)) {
    if (f < 0 || f >= mesh.m_vertices.size() / 4) return false;
    first = 4 * f;
    last = first + 4;
    return true;
  }
  // m_faces gives a face's first loop and m_loops a loop's first slot, each with a closing entry
  // at the end. The range therefore spans all loops of the face: with m_faces {0, 1, 2} and
  // m_loops {0, 3, 7}, face 1 has slots 3 to 6.
  if (f < 0 || f >= mesh.m_faces.size() - 1) return false;
  first = mesh.m_loops[mesh.m_faces[f]];
  last = mesh.m_loops[mesh.m_faces[f + 1]];
  return true;
}

int numFacesOf(const VxFaceSetData& mesh) {
  if (isAllQuadLayout(mesh.m_faces, mesh.m_vertices)) return mesh.m_vertices.size() / 4;
  // The closing entry is not a face; an empty table gives 0 instead of -1.
  return mesh.m_faces.size() > 0 ? mesh.m_faces.size() - 1 : 0;
}

// Sphere (sphere true) and cylinder projections: one entry per point, then the faces across
// the seam take copies of the small-u end shifted by a full turn, and every face corner at a
// pole takes its own entry whose u follows the face.
void wrapMapping(VxCoordsUVWData& uvw, const VxFaceSetData& mesh, const QsArray<VxEdgeData>& edges,
                 const VxEdge2FacesCacheData& edgeFaces, const MatAff4f& inverse, PointMapping map,
                 WrapScratch& scratch, bool sphere) {
  const QsArray<Vector3f>& points = mesh.m_points;
  const int numPoints = points.size();
  QsArray<Vector2f>& uv = uvw.m_uv;
  uv.assign(numPoints, Vector2f());
  scratch.poles.clear();
  scratch.poleFlags.assign(numPoints, false);
  for (int i = 0; i < numPoints; ++i) {
    // Code 2 means that v is defined but u is not, which marks the point as a pole.
    if (map(uv[i], inverse * points[i]) == 2) {
      scratch.poles.push_back(i);
      scratch.poleFlags.set(i);
    }
  }
  // Entry i belongs to point i at this stage, so the mesh's own vertex indices serve as entry
  // indices until the mending redirects some slots.
  uvw.m_indices = mesh.m_vertices;
  uvw.m_w.clear();
  uvw.m_hasW = false;
  uvw.m_hasUV = true;
  QsArray<int>& slots = uvw.m_indices;

  // Starts at -1 for each point and is passed to both mending steps, so the pole step sees what
  // the seam step left in it.
  QsArray<int> duplicates(numPoints, -1);
  KernelProjector::_mendSeams(uv, slots, duplicates, points, edges, edgeFaces.m_offsets, edgeFaces.m_faces,
                              scratch.poleFlags, inverse, map, sphere, [&](int& slot, int point, int face) {
                                int position;
                                // Only the slot is wanted here; the position within the face is
                                // dropped.
                                return VxSubSelAlgo::findVertexFromPointIndInFace(slot, position, point, face, mesh);
                              });
  // The point-to-faces topology serves the poles alone, so a mesh without any is spared the cost
  // of building it.
  if (scratch.poles.size() == 0) return;
  VxFaceSetTopologyCacheData topology;
  topology.buildCache(4, mesh);
  // Adapts the search to the signature the pole mending expects, dropping the slots of the two
  // neighbours and keeping the points.
  auto findPrevNext = [&](int& prev, int& next, int& slot, int point, int face) {
    int prevSlot, nextSlot;
    return VxSubSelAlgo::findPrevNextPointInFace(prev, next, prevSlot, nextSlot, slot, point, face, mesh);
  };
  KernelProjector::_mendPoles(uv, slots, duplicates, scratch.poles, topology.m_point2Faces.getOffsets(),
                              topology.m_point2Faces.getList(), findPrevNext);
}

// Where the cube projections put each cube face in the unit square.
enum class CubePacking { e_whole, e_threeRegions, e_sixCells };

Vector2f packCubeUV(const Vector2f& uv, int face, CubePacking packing) {
  if (packing == CubePacking::e_whole) return uv;
  if (packing == CubePacking::e_threeRegions) {
    // Halving fits a face into one quarter of the square: Z faces go lower left, X faces lower
    // right, Y faces upper right. The middle (0.5, 0.5) of an X face lands on (0.75, 0.25).
    const Vector2f half(uv.x() / 2.0f, uv.y() / 2.0f);
    if (face == VxProjectorUVData::e_plusZ || face == VxProjectorUVData::e_minusZ) return half;
    if (face == VxProjectorUVData::e_plusX || face == VxProjectorUVData::e_minusX)
      return Vector2f(0.5f + half.x(), half.y());
    return Vector2f(0.5f + half.x(), 0.5f + half.y());
  }
  // The cells form a cross with +Z in the centre, the X faces left and right of it and the Y faces
  // below and above; -Z takes the lower right corner. The middle of +Z stays at (1/3 + 1/6, 1/3 +
  // 1/6) = (0.5, 0.5).
  const float third = 1.0f / 3.0f;
  const float twoThirds = 2.0f / 3.0f;
  float du = 0.0f, dv = 0.0f;
  switch (face) {
    case VxProjectorUVData::e_plusZ: du = third, dv = third; break;
    case VxProjectorUVData::e_minusZ: du = twoThirds, dv = 0.0f; break;
    case VxProjectorUVData::e_minusX: du = 0.0f, dv = third; break;
    case VxProjectorUVData::e_plusX: du = twoThirds, dv = third; break;
    case VxProjectorUVData::e_plusY: du = third, dv = 0.0f; break;
    case VxProjectorUVData::e_minusY: du = third, dv = twoThirds; break;
    default: break;
  }
  return Vector2f(du + uv.x() / 3.0f, dv + uv.y() / 3.0f);
}

// Every face takes the cube face of its centre; each point gets one entry per cube face its
// faces chose, in increasing face-bit order. The slots of a face whose centre lies at the
// frame's origin (no cube face) get no entry (-1).
void cubeMapping(VxCoordsUVWData& uvw, const VxFaceSetData& mesh, const MatAff4f& inverse, CubePacking packing) {
  const QsArray<Vector3f>& points = mesh.m_points;
  const int numPoints = points.size();
  // Frame coordinates are computed once per point, since both the face centres and the final
  // mapping need them.
  QsArray<Vector3f> local(numPoints, Vector3f());
  for (int i = 0; i < numPoints; ++i) local[i] = inverse * points[i];

  const QsArray<int>& vertices = mesh.m_vertices;
  // pointFaces collects the bits of all cube faces a point is needed on, while slotFaces holds the
  // single bit of the slot's own face. The entries can be numbered only when both are complete.
  QsArray<int> pointFaces(numPoints, 0);
  QsArray<int> slotFaces(vertices.size(), 0);
  const int numFaces = numFacesOf(mesh);
  for (int f = 0; f < numFaces; ++f) {
    int first, last;
    // A face without slots is skipped, which also keeps count above zero in the division below.
    if (!faceSlots(first, last, mesh, f) || last <= first) continue;
    double sum[3] = {0.0, 0.0, 0.0};
    for (int s = first; s < last; ++s)
      for (int k = 0; k < 3; ++k) sum[k] += local[vertices[s]][k];
    const double count = last - first;
    const Vector3f centre(static_cast<float>(sum[0] / count), static_cast<float>(sum[1] / count),
                          static_cast<float>(sum[2] / count));
    // The whole face follows its centre, so its corners stay together on one cube face even if a
    // corner alone would choose another. A result of 0 changes neither array.
    const int face = VxProjectorUVData::getCubicProjectionFace(centre);
    for (int s = first; s < last; ++s) {
      pointFaces[vertices[s]] |= face;
      slotFaces[s] = face;
    }
  }

  QsArray<int> firstEntry(numPoints, 0);
  QsArray<Vector2f>& uv = uvw.m_uv;
  uv.clear();
  for (int p = 0; p < numPoints; ++p) {
    // A point's entries lie side by side from here on; a point that no face put on a cube face
    // gets none.
    firstEntry[p] = uv.size();
    // Doubling visits the bits 1, 2, 4, 8, 16 and 32, and the index computation below relies on
    // this ascending order.
    for (int face = 1; face <= VxProjectorUVData::e_minusY; face <<= 1) {
      if (!(pointFaces[p] & face)) continue;
      Vector2f onFace;
      VxProjectorUVData::mapOnCubeFace(onFace, local[p], face);
      uv.push_back(packCubeUV(onFace, face, packing));
    }
  }
  uvw.m_indices.assign(vertices.size(), -1);
  for (int s = 0; s < vertices.size(); ++s) {
    const int face = slotFaces[s];
    if (face == 0) continue;
    const int p = vertices[s];
    // The number of lower bits set is the entry's place within the point's run. With pointFaces 1
    // | 8 | 16 = 25 and face 16, 25 & 15 = 9 has two bits set, so the slot uses firstEntry + 2.
    uvw.m_indices[s] = firstEntry[p] + std::popcount(static_cast<unsigned>(pointFaces[p] & (face - 1)));
  }
  uvw.m_hasW = false;
  uvw.m_hasUV = true;
}

}  // namespace

void VxProjectorUVData::copy(const VxProjectorUVData& other) {
  m_projectionType = other.m_projectionType;
  m_transform = other.m_transform;
  // The cached inverse travels together with its valid flag; copying one without the other could
  // pass off a stale matrix as current.
  m_inverseTransform = other.m_inverseTransform;
  m_inverseValid = other.m_inverseValid;
  m_swapUV = other.m_swapUV;
  m_swapU = other.m_swapU;
  m_swapV = other.m_swapV;
}

void VxProjectorUVData::swap(VxProjectorUVData& other) {
  std::swap(m_projectionType, other.m_projectionType);
  std::swap(m_transform, other.m_transform);
  std::swap(m_inverseTransform, other.m_inverseTransform);
  std::swap(m_inverseValid, other.m_inverseValid);
  std::swap(m_swapUV, other.m_swapUV);
  std::swap(m_swapU, other.m_swapU);
  std::swap(m_swapV, other.m_swapV);
}

void VxProjectorUVData::clear() {
  m_projectionType = SPHERE_PROJECTION;
  m_transform.setIdentity();
  m_inverseTransform.setIdentity();
  // The inverse of the identity is the identity, so it can be marked valid without computing it.
  m_inverseValid = true;
  m_swapUV = false;
  m_swapU = false;
  m_swapV = false;
}

void VxProjectorUVData::setTransform(const MatAff4f& transform) {
  m_transform = transform;
  m_inverseValid = false;
}

const MatAff4f& VxProjectorUVData::getInverseTransform() const {
  // Writes mutable members although the method is const, so the first request after setTransform
  // must not run at the same time as another.
  if (!m_inverseValid) {
    EnhancedMathFunctions::getCurrent()->inverseAffine(m_inverseTransform.getValue(), m_transform.getValue());
    m_inverseValid = true;
  }
  return m_inverseTransform;
}

void VxProjectorUVData::initTransform(const BoundingBox& box, int axis) {
  MatRot4f rotation;
  if (axis == 0)
    rotation.setFromXYZ2Axis(Vector3f::m_axis[5], Vector3f::m_axis[1], Vector3f::m_axis[0], Vector3f::m_zero);
  else if (axis == 1)
    rotation.setFromXYZ2Axis(Vector3f::m_axis[0], Vector3f::m_axis[5], Vector3f::m_axis[1], Vector3f::m_zero);
  // Any other axis looks along Z, as the identity rotation does.
  const int along = (axis == 0 || axis == 1) ? axis : 2;

  Vector3f size = box.max - box.min;
  // The box centre is the anchor for sphere and cube; the cylinder and plane cases move it.
  const Vector3f centre = (box.min + box.max) * 0.5f;
  Vector3f anchor = centre;
  switch (m_projectionType) {
    case SPHERE_PROJECTION:
    case CUBE1_PROJECTION:
    case CUBE3_PROJECTION:
    case CUBE6_PROJECTION:
      break;
    case CYLINDER_PROJECTION:
      anchor[along] = box.min[along];  // the cylinder stands on the box's lower face
      break;
    case PLANE_PROJECTION:
      anchor = Vector3f(box.min.x(), box.min.y(), box.max.z());
      // A box that is flat along the viewing axis would give a scale of nearly zero there and a
      // frame that cannot be inverted, so the depth becomes 1.
      if (size[along] < 0.0001f) size[along] = 1.0f;
      break;
    default:
      // For an unlisted type the frame is the bare rotation and the box has no influence.
      setTransform(rotation);
      return;
  }
  // Applied to a point from right to left: rotation, then scaling along the world axes, then the
  // move to the anchor. For a sphere with axis 2 and a box from (0, 0, 0) to (2, 4, 6), the frame
  // point (0.5, 0.5, 0.5) goes to (1, 2, 3) + (1, 2, 3) = (2, 4, 6).
  setTransform(MatAff4f::translate(anchor) * MatAff4f::scale(size) * rotation);
}

void VxProjectorUVData::generateUV(VxCoordsUVWData& uvw, const VxFaceSetData& mesh, const QsArray<Vector3f>& vectors,
                                   const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& edgeFaces) const {
  const MatAff4f& inverse = getInverseTransform();
  switch (m_projectionType) {
    case SPHERE_PROJECTION:
      _sphereMapping(uvw, mesh, edges, edgeFaces, inverse);
      break;
    case CYLINDER_PROJECTION:
      _cylinderMapping(uvw, mesh, edges, edgeFaces, inverse);
      break;
    case PLANE_PROJECTION:
      _planeMapping(uvw, mesh, inverse);
      break;
    case CUBE1_PROJECTION:
      _cubeMapping1(uvw, mesh, vectors, inverse);
      break;
    case CUBE3_PROJECTION:
      _cubeMapping3(uvw, mesh, vectors, inverse);
      break;
    case CUBE6_PROJECTION:
      _cubeMapping6(uvw, mesh, vectors, inverse);
      break;
    default:
      break;
  }
  // Works on entries, not slots, so an entry shared by several corners is flipped once. The flips
  // come before the exchange and so refer to the projection's own u and v: (0.2, 0.3) with m_swapU
  // and m_swapUV becomes (0.8, 0.3), then (0.3, 0.8).
  for (Vector2f& uv : uvw.m_uv) {
    if (m_swapU) uv.x() = 1.0f - uv.x();
    if (m_swapV) uv.y() = 1.0f - uv.y();
    if (m_swapUV) std::swap(uv.x(), uv.y());
  }
}

int VxProjectorUVData::getCubicProjectionFace(const Vector3f& p) {
  const float eps = 0.00001f;
  const float x = p.x(), y = p.y(), z = p.z();
  int faces = 0;
  // Each axis offers at most one candidate, by the sign of its coordinate, and none if that lies
  // within eps of zero.
  if (z > eps) faces |= e_plusZ;
  if (-z > eps) faces |= e_minusZ;
  if (x > eps) faces |= e_plusX;
  if (-x > eps) faces |= e_minusX;
  if (y > eps) faces |= e_plusY;
  if (-y > eps) faces |= e_minusY;
  const int zFaces = e_plusZ | e_minusZ, xFaces = e_plusX | e_minusX, yFaces = e_plusY | e_minusY;
  const float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
  // The axes are compared in pairs and the clearly smaller one loses its bits; a tie within eps
  // keeps both. The largest axis is never dropped, so the result is 0 only if no coordinate
  // exceeds eps in size.
  if (ax - ay > eps)
    faces &= ~yFaces;
  else if (ay - ax > eps)
    faces &= ~xFaces;
  if (ax - az > eps)
    faces &= ~zFaces;
  else if (az - ax > eps)
    faces &= ~xFaces;
  if (az - ay > eps)
    faces &= ~yFaces;
  else if (ay - az > eps)
    faces &= ~zFaces;
  // Settles ties: (0.5, 0.5, 0.2) loses Z and keeps 8 | 16 = 24, and 24 & -24 = 8 is e_plusX.
  return faces & -faces;  // the lowest remaining bit
}

void VxProjectorUVData::mapOnCubeFace(Vector2f& uv, const Vector3f& p, int face) {
  const float x = p.x(), y = p.y(), z = p.z();
  // Drops the coordinate along the face's axis and shifts the other two by 0.5, so [-0.5, 0.5]
  // becomes [0, 1]; nothing is clamped beyond that. Opposite faces mirror u: x = 0.25 gives 0.75
  // on +Z and 0.25 on -Z.
  switch (face) {
    case e_plusZ: uv.setValue(x + 0.5f, y + 0.5f); break;
    case e_minusZ: uv.setValue(0.5f - x, y + 0.5f); break;
    case e_minusX: uv.setValue(z + 0.5f, y + 0.5f); break;
    case e_plusX: uv.setValue(0.5f - z, y + 0.5f); break;
    case e_plusY: uv.setValue(x + 0.5f, 0.5f - z); break;
    case e_minusY: uv.setValue(0.5f - x, 0.5f - z); break;
    default: uv.setValue(0.0f, 0.0f); break;
  }
}

int VxProjectorUVData::_sphereMapping(Vector2f& uv, const Vector3f& p) {
  return KernelProjector::_sphereMapping(uv, p);
}

int VxProjectorUVData::_cylinderMapping(Vector2f& uv, const Vector3f& p) {
  return KernelProjector::_cylinderMapping(uv, p);
}

int VxProjectorUVData::_planeMapping(Vector2f& uv, const Vector3f& p) {
  return KernelProjector::_planeMapping(uv, p);
}

int VxProjectorUVData::_cubeMapping(Vector2f& uv, const Vector3f& p) {
  // Near the origin the face is 0, and uv is then set to (0, 0).
  const int face = getCubicProjectionFace(p);
  mapOnCubeFace(uv, p, face);
  return face;
}

bool VxProjectorUVData::_sphereMapping(VxCoordsUVWData& uvw, const VxFaceSetData& mesh,
                                       const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& edgeFaces,
                                       const MatAff4f& inverse) {
  // Static, so the arrays persist between calls; wrapMapping resets them at its start, and no
  // result carries over.
  static WrapScratch scratch;
  // The PointMapping parameter type selects the single-point overload from the two functions of
  // this name.
  wrapMapping(uvw, mesh, edges, edgeFaces, inverse, &VxProjectorUVData::_sphereMapping, scratch, true);
  return true;
}

bool VxProjectorUVData::_cylinderMapping(VxCoordsUVWData& uvw, const VxFaceSetData& mesh,
                                         const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& edgeFaces,
                                         const MatAff4f& inverse) {
  // Separate from the sphere's scratch, though used in the same way.
  static WrapScratch scratch;
  wrapMapping(uvw, mesh, edges, edgeFaces, inverse, &VxProjectorUVData::_cylinderMapping, scratch, false);
  return true;
}

bool VxProjectorUVData::_planeMapping(VxCoordsUVWData& uvw, const VxFaceSetData& mesh, const MatAff4f& inverse) {
  const QsArray<Vector3f>& points = mesh.m_points;
  uvw.m_uv.assign(points.size(), Vector2f());
  // The two-argument call resolves to the point overload. A plane has neither seam nor pole, so
  // one entry per point is enough and the mesh's vertex indices serve unchanged.
  for (int i = 0; i < points.size(); ++i) _planeMapping(uvw.m_uv[i], inverse * points[i]);
  uvw.m_indices = mesh.m_vertices;
  uvw.m_w.clear();
  uvw.m_hasW = false;
  uvw.m_hasUV = true;
  return true;
}

bool VxProjectorUVData::_cubeMapping1(VxCoordsUVWData& uvw, const VxFaceSetData& mesh, const QsArray<Vector3f>&,
                                      const MatAff4f& inverse) {
  // The faces overlap completely here: the middles of all six land on (0.5, 0.5).
  cubeMapping(uvw, mesh, inverse, CubePacking::e_whole);
  return true;
}

bool VxProjectorUVData::_cubeMapping3(VxCoordsUVWData& uvw, const VxFaceSetData& mesh, const QsArray<Vector3f>&,
                                      const MatAff4f& inverse) {
  // Opposite faces overlap in their shared quarter, and the upper left quarter stays free.
  cubeMapping(uvw, mesh, inverse, CubePacking::e_threeRegions);
  return true;
}

bool VxProjectorUVData::_cubeMapping6(VxCoordsUVWData& uvw, const VxFaceSetData& mesh, const QsArray<Vector3f>&,
                                      const MatAff4f& inverse) {
  // Each cube face has a cell of its own, so points within the frame's unit cube do not overlap
  // those of another face; three of the nine cells stay empty.
  cubeMapping(uvw, mesh, inverse, CubePacking::e_sixCells);
  return true;
}
