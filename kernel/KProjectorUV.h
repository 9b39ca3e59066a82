#pragma once

#include "core/BoundingBox.h"
#include "core/MatAff4f.h"
#include "core/MultiRefObject.h"
#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "kernel/DirIndex.h"

#include <cmath>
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

  // Seam and pole mending of the wrapping mappings, over any face-set representation: uv holds
  // one coordinate per point (then the added ones), cornerCoords one index per corner.
  // Seam: an edge (anything with getFirst and getSecond) whose midpoint's u lies outside the u
  // range of its ends by more than 0.001 (sphere) or 1e-6 (cylinder) wraps around; the faces
  // on it (edgeFaceGroups / edgeFaces) take a copy of the small-u end shifted by 1, made once
  // per point and recorded in duplicates (one -1 per point on entry). The sphere skips edges at
  // a pole and edges whose ends' u differ by at most 0.001. findCorner(corner, point, face)
  // gives the face's first corner on the point.
  template <class EdgeArray, class FindCorner>
  static void _mendSeams(QsArray<Vector2f>& uv, QsArray<int>& cornerCoords, QsArray<int>& duplicates,
                         const QsArray<Vector3f>& points, const EdgeArray& edges, const QsArray<int>& edgeFaceGroups,
                         const QsArray<DirIndex>& edgeFaces, const QsBoolArray& poleFlags, const MatAff4f& inverse,
                         int (*map)(Vector2f&, const Vector3f&), bool sphere, FindCorner findCorner);
  // Poles: every face at a pole (pointFaceGroups / pointFaces) gets its own coordinate for the
  // pole's corner, whose u is the previous point's in the face, or the next one's when the
  // previous point was duplicated at the seam. findPrevNext(prev, next, corner, point, face)
  // gives the neighbours of the point's first corner in the face; false skips the face.
  template <class FindPrevNext>
  static void _mendPoles(QsArray<Vector2f>& uv, QsArray<int>& cornerCoords, const QsArray<int>& duplicates,
                         const QsArray<int>& poles, const QsArray<int>& pointFaceGroups,
                         const QsArray<int>& pointFaces, FindPrevNext findPrevNext);

private:
  KProjectionUVType m_projectionType;
  MatAff4f m_transform;
  mutable MatAff4f m_inverseTransform;
  mutable bool m_inverseValid;
  bool m_swapUV;
  bool m_swapU;
  bool m_swapV;
};

template <class EdgeArray, class FindCorner>
void KProjectorUV::_mendSeams(QsArray<Vector2f>& uv, QsArray<int>& cornerCoords, QsArray<int>& duplicates,
                              const QsArray<Vector3f>& points, const EdgeArray& edges,
                              const QsArray<int>& edgeFaceGroups, const QsArray<DirIndex>& edgeFaces,
                              const QsBoolArray& poleFlags, const MatAff4f& inverse,
                              int (*map)(Vector2f&, const Vector3f&), bool sphere, FindCorner findCorner) {
  const float tolerance = sphere ? 0.001f : 1e-6f;
  const int numPoints = points.size();
  for (int e = 0; e < edges.size(); ++e) {
    const int a = edges[e].getFirst();
    const int b = edges[e].getSecond();
    if (a < 0 || a >= numPoints || b < 0 || b >= numPoints) continue;
    if (sphere && (poleFlags.get(a) || poleFlags.get(b))) continue;
    const float ua = uv[a].x();
    const float ub = uv[b].x();
    if (sphere && !(std::fabs(ua - ub) > 0.001f)) continue;
    Vector2f mid;
    map(mid, inverse * ((points[a] + points[b]) * 0.5f));
    const float m = mid.x();
    if ((ua - tolerance <= m && m <= ub + tolerance) || (ub - tolerance <= m && m <= ua + tolerance)) continue;
    const int h = ua < ub ? a : b;
    if (duplicates[h] == -1) {
      const Vector2f shifted(uv[h].x() + 1.0f, uv[h].y());
      duplicates[h] = uv.size();
      uv.push_back(shifted);
    }
    if (e + 1 >= edgeFaceGroups.size()) continue;
    for (int i = edgeFaceGroups[e]; i < edgeFaceGroups[e + 1]; ++i) {
      int corner;
      if (findCorner(corner, h, edgeFaces[i].getIndex())) cornerCoords[corner] = duplicates[h];
    }
  }
}

template <class FindPrevNext>
void KProjectorUV::_mendPoles(QsArray<Vector2f>& uv, QsArray<int>& cornerCoords, const QsArray<int>& duplicates,
                              const QsArray<int>& poles, const QsArray<int>& pointFaceGroups,
                              const QsArray<int>& pointFaces, FindPrevNext findPrevNext) {
  for (const int pole : poles) {
    for (int i = pointFaceGroups[pole]; i < pointFaceGroups[pole + 1]; ++i) {
      int prevPoint, nextPoint, corner;
      if (!findPrevNext(prevPoint, nextPoint, corner, pole, pointFaces[i])) continue;
      const int neighbour = duplicates[prevPoint] != -1 ? nextPoint : prevPoint;
      const Vector2f poleCoord(uv[neighbour].x(), uv[pole].y());
      cornerCoords[corner] = uv.size();
      uv.push_back(poleCoord);
    }
  }
}
