/*
 * Brings each point into projector space through the inverse transform, maps it to u and v, then
 * gives corners at the seam and the poles coordinates of their own. mapPoints has to run before
 * mendWrap, which counts on coordinate i belonging to point i and on the recorded poles. The
 * projector list runs each projector over the whole face set and keeps only the corners of the
 * faces assigned to it.
 */
#include "kernel/KProjectorUV.h"

#include "core/EnhancedMathFunctions.h"
#include "core/MatRot4f.h"
#include "core/QsBoolArray.h"
#include "kernel/KFSGeom.h"
#include "kernel/KSubSelServer.h"
#include "kernel/KTexCoords.h"

#include <numbers>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// The wrap of u: slightly above 2 pi (6.283185307...), so u stays just below 1 near +X.
constexpr double kTurn = 6.283185308;

// u around the Z axis from the cosine f of the angle to +X and the side of y.
float wrapU(double f, double y) {
  // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp. acos covers
  // only half a turn, so the sign of y picks the half: f = 0 gives 0.25 for positive y and 0.75
  // for negative y.
  const double a = std::acos(std::clamp(f, -1.0, 1.0));
  return static_cast<float>(y >= 0.0 ? a / kTurn : (kTurn - a) / kTurn);
}

using PointMapping = int (*)(Vector2f&, const Vector3f&);

// Opens the projector's mending templates to the helpers below.
struct KProjectorUVMending : KProjectorUV {
  using KProjectorUV::_mendPoles;
  using KProjectorUV::_mendSeams;
};

// Scratch state of one wrapping mapping, kept from first use to program exit.
struct WrapScratch {
  // Indices of the points with code 2; poleFlags holds the same set as one flag per point, for
  // direct lookup.
  QsArray<int> poles;
  QsBoolArray poleFlags;
  // For each point, the index of its copy with u shifted by 1, or -1 while it has none.
  QsArray<int> duplicates;
};

// One coordinate per point; corner indices are the corners' points. Points whose code is 2
// go to the pole list when a scratch is given.
void mapPoints(KTexCoords& coords, const KFSGeom& geom, const MatAff4f& inverse, PointMapping map,
               WrapScratch* scratch) {
  const QsArray<Vector3f>& points = geom.getPoints();
  const int numPoints = points.size();
  QsArray<Vector2f>& uv = coords.getCoords();
  // Coordinate i belongs to point i, which is why the geometry's corner-to-point indices can be
  // copied below as corner-to-coordinate indices.
  uv.assign(numPoints);
  if (scratch) {
    scratch->poles.clear();
    scratch->poleFlags.assign(numPoints, false);
  }
  for (int i = 0; i < numPoints; ++i) {
    const int code = map(uv[i], inverse * points[i]);
    if (scratch && code == 2) {
      scratch->poles.push_back(i);
      scratch->poleFlags.set(i);
    }
  }
  coords.getIndices() = geom.getIndices();
  coords.markProjected();
}

// Seams and poles of the spherical (sphere true) and cylindrical mappings.
void mendWrap(KTexCoords& coords, const KFSGeom& geom, const MatAff4f& inverse, PointMapping map,
              WrapScratch& scratch, bool sphere) {
  const KFSData& data = geom.getFSData();
  QsArray<Vector2f>& uv = coords.getCoords();
  QsArray<int>& cornerCoords = coords.getIndices();
  // Must be reset for every geometry: an entry left from an earlier call would point corners at a
  // coordinate that does not belong to them.
  scratch.duplicates.assign(geom.getPoints().size(), -1);
  // An edge from u = 0.95 to u = 0.05 has its midpoint near the seam, outside that range, so the
  // 0.05 end gets a copy at 1.05. The face then spans 0.95 to 1.05 instead of running back across
  // the whole texture.
  KProjectorUVMending::_mendSeams(
      uv, cornerCoords, scratch.duplicates, geom.getPoints(), geom.getEdges(), geom.getEdgeToFacesGroups(),
      geom.getEdgeToFacesIndices(), scratch.poleFlags, inverse, map, sphere, [&](int& corner, int point, int face) {
        int cornerInFace;
        return KSubSelServer::findVertexFromPointIndInFace(corner, cornerInFace, point, face, data);
      });
  auto findPrevNext = [&](int& prev, int& next, int& corner, int point, int face) {
    int prevVertex, nextVertex;
    return KSubSelServer::findPrevNextPointInFace(prev, next, prevVertex, nextVertex, corner, point, face, data);
  };
  // Needs the duplicates filled by the seam step. With a previous point at 0.05 that has a copy at
  // 1.05 and a next point at 0.95, the pole's corner takes 0.95 and stays on the face's side of
  // the texture.
  KProjectorUVMending::_mendPoles(uv, cornerCoords, scratch.duplicates, scratch.poles, geom.getPointToFacesGroups(),
                                  geom.getPointToFacesIndices(), findPrevNext);
}

}  // namespace

// The constructor relies on this to give every field its first value. The identity is its own
// inverse, so the cached inverse can be marked valid at once.
void KProjectorUV::clear() {
  m_projectionType = e_projectionSpherical;
  m_transform.setIdentity();
  m_inverseTransform.setIdentity();
  m_inverseValid = true;
  m_swapUV = false;
  m_swapU = false;
  m_swapV = false;
}

void KProjectorUV::copy(const KProjectorUV& other) {
  m_projectionType = other.m_projectionType;
  m_transform = other.m_transform;
  m_inverseTransform = other.m_inverseTransform;
  m_inverseValid = other.m_inverseValid;
  m_swapUV = other.m_swapUV;
  m_swapU = other.m_swapU;
  m_swapV = other.m_swapV;
}

void KProjectorUV::swap(KProjectorUV& other) {
  std::swap(m_projectionType, other.m_projectionType);
  std::swap(m_transform, other.m_transform);
  std::swap(m_inverseTransform, other.m_inverseTransform);
  std::swap(m_inverseValid, other.m_inverseValid);
  std::swap(m_swapUV, other.m_swapUV);
  std::swap(m_swapU, other.m_swapU);
  std::swap(m_swapV, other.m_swapV);
}

void KProjectorUV::setTransform(const MatAff4f& transform) {
  m_transform = transform;
  m_inverseValid = false;
}

const MatAff4f& KProjectorUV::getInverseTransform() const {
  if (!m_inverseValid) {
    // Fills the mutable cache from a const method, so reading a const projector can still write to
    // it.
    EnhancedMathFunctions::getCurrent()->inverseAffine(m_inverseTransform.getValue(), m_transform.getValue());
    m_inverseValid = true;
  }
  return m_inverseTransform;
}

void KProjectorUV::initTransform(const BoundingBox& box, int axis) {
  if (axis < 0 || axis > 2) return;
  MatRot4f rotation;
  // Axis 2 needs no turn, as the projector's Z axis already lies along the model's.
  if (axis == 0)
    rotation.setFromXYZ2Axis(Vector3f::m_axis[5], Vector3f::m_axis[1], Vector3f::m_axis[0], Vector3f::m_zero);
  else if (axis == 1)
    rotation.setFromXYZ2Axis(Vector3f::m_axis[0], Vector3f::m_axis[5], Vector3f::m_axis[1], Vector3f::m_zero);

  Vector3f size = box.max - box.min;
  const Vector3f centre = (box.min + box.max) * 0.5f;
  Vector3f base = centre;
  // Steps from the centre to the lower face along the axis: a box from 2 to 6 has centre 4 and
  // size 4, so the base lies at 2.
  base[axis] -= size[axis] * 0.5f;

  MatAff4f placement;
  switch (m_projectionType) {
    case e_projectionSpherical:
      placement = MatAff4f::translate(centre) * MatAff4f::scale(size);
      break;
    case e_projectionCylindrical:
      placement = MatAff4f::translate(base) * MatAff4f::scale(size);
      break;
    case e_projectionPlanar:
      // A box that is flat along the normal would give a zero scale and a transform without an
      // inverse. Any non-zero depth will do, because the plane mapping drops z.
      if (size[axis] < 0.0001f) size[axis] = 1.0f;
      placement = MatAff4f::translate(box.min) * MatAff4f::scale(size);
      break;
    default:
      break;
  }
  // The rotation applies first, so the scale acts along the model axes in which size was measured.
  setTransform(placement * rotation);
}

void KProjectorUV::generateUV(KTexCoords& coords, const KFSGeom& geom) const {
  const MatAff4f& inverse = getInverseTransform();
  switch (m_projectionType) {
    case e_projectionSpherical:
      _sphereMapping(coords, geom, inverse);
      break;
    case e_projectionCylindrical:
      _cylinderMapping(coords, geom, inverse);
      break;
    case e_projectionPlanar:
      _planeMapping(coords, geom, inverse);
      break;
    default:
      break;
  }
  // Runs after mending and over coordinates, not corners, so a shared coordinate is flipped once.
  // With all three flags, (0.2, 0.7) becomes (0.8, 0.3) and then (0.3, 0.8).
  for (Vector2f& uv : coords.getCoords()) {
    if (m_swapU) uv.x() = 1.0f - uv.x();
    if (m_swapV) uv.y() = 1.0f - uv.y();
    if (m_swapUV) std::swap(uv.x(), uv.y());
  }
}

int KProjectorUV::_sphereMapping(Vector2f& uv, const Vector3f& p) {
  const double x = p.x(), y = p.y(), z = p.z();
  const double r2 = x * x + y * y;
  const double d = std::sqrt(r2 + z * z);
  // The centre has no direction and would divide by zero. Its code 0 keeps it off the pole list.
  if (d < static_cast<double>(1e-7f)) {
    uv.setValue(0.0f, 0.0f);
    return 0;
  }
  // v runs from 0 at +Z through 0.5 at the equator to 1 at -Z.
  const float v = static_cast<float>(std::acos(std::clamp(z / d, -1.0, 1.0)) / std::numbers::pi);
  const double r = std::sqrt(r2);
  if (r < 0.00001) {
    uv.setValue(0.0f, v);
    return 2;
  }
  uv.setValue(wrapU(x / r, y), v);
  return 3;
}

// v is the plain height, not clamped, so points below or above the unit cylinder get v outside 0
// to 1.
int KProjectorUV::_cylinderMapping(Vector2f& uv, const Vector3f& p) {
  const double x = p.x(), y = p.y();
  const float r = static_cast<float>(std::sqrt(x * x + y * y));
  if (r == 0.0f) {
    uv.setValue(0.0f, p.z());
    return 2;
  }
  uv.setValue(wrapU(x / r, y), p.z());
  return 3;
}

int KProjectorUV::_planeMapping(Vector2f& uv, const Vector3f& p) {
  uv.setValue(p.x(), p.y());
  return 3;
}

bool KProjectorUV::_sphereMapping(KTexCoords& coords, const KFSGeom& geom, const MatAff4f& inverse) {
  static WrapScratch scratch;
  // The mapping's name is overloaded; the PointMapping parameter type selects the version that
  // takes a single point.
  mapPoints(coords, geom, inverse, &KProjectorUV::_sphereMapping, &scratch);
  mendWrap(coords, geom, inverse, &KProjectorUV::_sphereMapping, scratch, true);
  return true;
}

bool KProjectorUV::_cylinderMapping(KTexCoords& coords, const KFSGeom& geom, const MatAff4f& inverse) {
  static WrapScratch scratch;
  mapPoints(coords, geom, inverse, &KProjectorUV::_cylinderMapping, &scratch);
  mendWrap(coords, geom, inverse, &KProjectorUV::_cylinderMapping, scratch, false);
  return true;
}

bool KProjectorUV::_planeMapping(KTexCoords& coords, const KFSGeom& geom, const MatAff4f& inverse) {
  // A plane has neither seam nor poles, so no scratch is passed and no mending follows.
  mapPoints(coords, geom, inverse, &KProjectorUV::_planeMapping, nullptr);
  return true;
}

bool KProjectorUV::_boxMapping(KTexCoords&, const KFSGeom&, const MatAff4f&) { return true; }

bool KProjectorUVList::generateUV(KTexCoords& coords, const KFSGeom& geom) const {
  const int n = getNumProjectors();
  if (n <= 0) return false;

  // Stands in for every null projector: spherical around Z, fitted to the points' box once.
  std::optional<KProjectorUV> fallback;
  auto projectorAt = [&](int j) -> const KProjectorUV& {
    if (const KProjectorUV* projector = getProjector(j)) return *projector;
    if (!fallback) {
      fallback.emplace();
      KBBoxCache& boxes = geom.getCaches().getBBoxes();
      boxes.buildAllBBox(geom.getPoints());
      fallback->initTransform(boxes.getAllBBox(), 2);
    }
    return *fallback;
  };

  // A single projector covers every face, so the face assignments are not consulted.
  if (n == 1) {
    projectorAt(0).generateUV(coords, geom);
    return true;
  }

  // A projector that projects nothing leaves its faces the coordinates they had on entry.
  QsArray<int> oldCornerCoords;
  QsArray<Vector2f> oldCoords;
  oldCornerCoords.swap(coords.getIndices());
  oldCoords.swap(coords.getCoords());
  coords.clear();

  const QsArray<int>& faces = geom.getFaces();
  const QsArray<int>& loops = geom.getLoops();
  const int numCorners = geom.getIndices().size();
  QsArray<int>& cornerCoords = coords.getIndices();
  QsArray<Vector2f>& uv = coords.getCoords();
  // Corners stay at -1 when their face is assigned to no projector in the list or has no
  // assignment.
  cornerCoords.assign(numCorners, -1);
  uv.reserve(numCorners);

  const QsArray<int>& faceProjectors = getFaceProjectors();
  // faces holds one closing entry more than there are faces: with 4 entries and 5 assignments, 3
  // faces are handled.
  const int numFaces = std::min(faceProjectors.size(), std::max(faces.size() - 1, 0));
  QsArray<int> map;
  for (int j = 0; j < n; ++j) {
    const KProjectorUV& projector = projectorAt(j);
    KTexCoords temporary;
    const KProjectionUVType type = projector.getProjectionType();
    if (type != e_projectionSpherical && type != e_projectionCylindrical && type != e_projectionPlanar) {
      temporary.getIndices() = oldCornerCoords;
      temporary.getCoords() = oldCoords;
    }
    projector.generateUV(temporary, geom);
    const QsArray<int>& tempCornerCoords = temporary.getIndices();
    const QsArray<Vector2f>& tempCoords = temporary.getCoords();
    // Maps a temporary coordinate index to its place in uv. Resetting it per projector keeps
    // coordinates from being shared between projectors, even at a common point.
    map.assign(tempCoords.size(), -1);
    for (int f = 0; f < numFaces; ++f) {
      if (faceProjectors[f] != j) continue;
      // Spans all loops of the face: with faces 0, 2 and loops 0, 4, 7, face 0 owns corners 0 to
      // 6.
      for (int k = loops[faces[f]]; k < loops[faces[f + 1]]; ++k) {
        const int t = k < tempCornerCoords.size() ? tempCornerCoords[k] : -1;
        if (t < 0 || t >= tempCoords.size()) continue;  // no coordinate on entry: stays -1
        // Copies a coordinate on first use only, so corners that shared one still do and unused
        // ones are dropped.
        if (map[t] == -1) {
          map[t] = uv.size();
          uv.push_back(tempCoords[t]);
        }
        cornerCoords[k] = map[t];
      }
    }
  }
  return true;
}
