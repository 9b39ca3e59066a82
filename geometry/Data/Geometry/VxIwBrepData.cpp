/*
 * Looks after one solid-modelling kit b-rep per record: it creates, deep-copies, exchanges and
 * frees it, then measures, tests, transforms and saves it. The owning pointer is the state these
 * methods share, and a replacement is built before the old b-rep is deleted. Queries fetch a fresh
 * list of faces, edges or vertices from the kit, and indices are positions in that list. Matrix
 * transforms are split into frame steps and mirrors, the frame steps ending in the overload that
 * takes an origin and axes, and the kit's status goes back to the caller.
 */
#include "geometry/Data/Geometry/VxIwBrepData.h"

#include "core/BoundingBox.h"
#include "core/EnhancedMathFunctions.h"
#include "core/MatAff4f.h"
#include "core/MatRot4f.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxDataInternals.h"
#include "geometry/Data/Geometry/VxKitMatrixTransform.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwOs.h"

#include <cmath>
#include <memory>

VX_DATA_TYPE_DEFINITIONS(VxIwBrepData, VxData, "IwBrepData")

double VxIwBrepData::m_creationTolerance = 0.0005;

using VxDataInternals::widen;

namespace {

IwBrep* newBrep(IwContext& context, double tolerance) { return new (context) IwBrep(context, tolerance); }

// The copy is made in the source's own context, which need not be the global one used for new
// empty b-reps.
IwBrep* copyOf(const IwBrep& brep) { return new (brep.GetContext()) IwBrep(brep); }

}  // namespace

// ---- Construction, ownership ----

VxIwBrepData::VxIwBrepData() : m_brep(newBrep(VxSolidaneGlobals::getIwContext(), m_creationTolerance)) {}

VxIwBrepData::VxIwBrepData(double tolerance) : m_brep(newBrep(VxSolidaneGlobals::getIwContext(), tolerance)) {}

VxIwBrepData::VxIwBrepData(IwBrep*& brep, Vx_SWAP_OR_COPY_TYPE mode) {
  if (mode == Vx_SWAP) {
    // Nulling the caller's pointer after the take-over leaves one owner, so the destructor here is
    // the only one to delete the b-rep. A null brep is taken as it is, which is why the other
    // methods test m_brep.
    m_brep = brep;
    brep = nullptr;
  } else {
    // Only the taking form may leave the record without a b-rep.
    m_brep = brep ? copyOf(*brep) : newBrep(VxSolidaneGlobals::getIwContext(), IwBrep::kDefaultTolerance);
  }
}

VxIwBrepData::VxIwBrepData(const VxIwBrepData& other)
    : VxData(other),
      m_brep(other.m_brep ? copyOf(*other.m_brep)
                          : newBrep(VxSolidaneGlobals::getIwContext(), IwBrep::kDefaultTolerance)) {}

VxIwBrepData& VxIwBrepData::operator=(const IwBrep* brep) {
  // The copy is made before the held b-rep goes, which brep may be.
  IwBrep* replacement =
      brep ? copyOf(*brep) : newBrep(VxSolidaneGlobals::getIwContext(), IwBrep::kDefaultTolerance);
  delete m_brep;
  m_brep = replacement;
  return *this;
}

VxIwBrepData& VxIwBrepData::operator=(const VxIwBrepData& other) {
  // Hands over to the pointer form, so a source without a b-rep leaves this record with an empty
  // one at the kit's default tolerance, not at m_creationTolerance.
  if (this != &other) *this = other.m_brep;
  return *this;
}

VxIwBrepData::~VxIwBrepData() {
  delete m_brep;
  m_brep = nullptr;
}

void VxIwBrepData::copyData(const IwBrep* brep) {
  // Unlike assignment from a null pointer, which installs an empty b-rep, a null here keeps the
  // held geometry.
  if (!brep) return;
  IwBrep* replacement = copyOf(*brep);
  delete m_brep;
  m_brep = replacement;
}

void VxIwBrepData::swapData(IwBrep*& brep) {
  // A null is refused, so an exchange cannot take away the held b-rep and leave nothing in its
  // place. The record overload comes through here too: swapping with a record that has no b-rep
  // changes neither side.
  if (!brep) return;
  std::swap(m_brep, brep);
}

void VxIwBrepData::clearData() {
  // The replacement reads its context and tolerance from the held b-rep, so it has to be built
  // before the delete below.
  IwBrep* replacement = m_brep ? newBrep(m_brep->GetContext(), m_brep->GetTolerance())
                               : newBrep(VxSolidaneGlobals::getIwContext(), m_creationTolerance);
  delete m_brep;
  m_brep = replacement;
}

// ---- Counts, tolerances, tests and properties ----

int VxIwBrepData::getNumFaces() const {
  // -1 tells a record without a b-rep from an empty b-rep, which gives 0.
  if (!m_brep) return -1;
  IwTA<IwFace*> faces;
  m_brep->GetFaces(faces);
  return static_cast<int>(faces.GetSize());
}

int VxIwBrepData::getNumEdges() const {
  if (!m_brep) return -1;
  IwTA<IwEdge*> edges;
  m_brep->GetEdges(edges);
  return static_cast<int>(edges.GetSize());
}

int VxIwBrepData::getNumPoints() const {
  if (!m_brep) return -1;
  IwTA<IwVertex*> vertices;
  m_brep->GetVertices(vertices);
  return static_cast<int>(vertices.GetSize());
}

void VxIwBrepData::getFaceDegrees(int face, int& degreeU, int& degreeV) const {
  // Set first, so that each early return below leaves both degrees at -1.
  degreeU = degreeV = -1;
  if (!m_brep || face < 0) return;
  IwTA<IwFace*> faces;
  m_brep->GetFaces(faces);
  if (uint32_t(face) >= faces.GetSize()) return;
  const IwSurface* surface = faces[uint32_t(face)]->GetSurface();
  // The kind test must come before the static_cast below, which checks nothing at run time.
  if (!surface || !surface->IsKindOf(IW_KIND_BSPLINE_SURFACE)) return;
  const auto* bspline = static_cast<const IwBSplineSurface*>(surface);
  degreeU = static_cast<int>(bspline->GetDegree(IW_SP_U));
  degreeV = static_cast<int>(bspline->GetDegree(IW_SP_V));
}

void VxIwBrepData::setBrepTolerance(double tolerance) {
  if (m_brep) m_brep->SetTolerance(tolerance);
}

void VxIwBrepData::setAllVerticesTolerance(double tolerance) {
  if (!m_brep) return;
  IwTA<IwVertex*> vertices;
  m_brep->GetVertices(vertices);
  for (IwVertex* vertex : vertices) vertex->SetTolerance(tolerance, 0);
}

void VxIwBrepData::setAllEdgesTolerance(double tolerance) {
  if (!m_brep) return;
  IwTA<IwEdge*> edges;
  m_brep->GetEdges(edges);
  for (IwEdge* edge : edges) edge->SetTolerance(tolerance, 0);
}

void VxIwBrepData::setAllFacesTolerance(double tolerance) {
  if (!m_brep) return;
  IwTA<IwFace*> faces;
  m_brep->GetFaces(faces);
  for (IwFace* face : faces) face->SetTolerance(tolerance);
}

void VxIwBrepData::setToleranceForAll(double tolerance) {
  setBrepTolerance(tolerance);
  setAllEdgesTolerance(tolerance);
  setAllFacesTolerance(tolerance);
  setAllVerticesTolerance(tolerance);
}

bool VxIwBrepData::isSolid() const { return m_brep && m_brep->IsManifoldSolid() == 1; }

// Lamina edges, which border a single face, are accepted, so an open sheet can pass here and still
// fail isSolid. A b-rep with no edges passes as well, while a missing one does not.
bool VxIwBrepData::isManifold() const {
  if (!m_brep) return false;
  IwTA<IwEdge*> edges;
  m_brep->GetEdges(edges);
  for (const IwEdge* edge : edges)
    if (!edge->IsManifold() && !edge->IsLamina()) return false;
  return true;
}

bool VxIwBrepData::hasDegenerateBoundaryFace() const {
  if (!m_brep) return false;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwTA<IwFace*> faces;
  m_brep->GetFaces(faces);
  for (const IwFace* face : faces) {
    const IwSurface* surface = face->GetSurface();
    if (!surface || !surface->IsKindOf(IW_KIND_BSPLINE_SURFACE) || surface->IsKindOf(IW_KIND_EXCLUDED_SURFACE))
      continue;
    const IwExtent2d domain = surface->GetNaturalUVDomain();
    // The order matches the side numbers 0 to 3 used by the boundary methods. For a domain of u 0
    // to 1 and v 0 to 2, the iso curves are taken at u = 0, v = 0, u = 1 and v = 2.
    const struct {
      IwSurfParamType direction;
      double value;
    } sides[4] = {{IW_SP_U, domain.GetMin().x()},
                  {IW_SP_V, domain.GetMin().y()},
                  {IW_SP_U, domain.GetMax().x()},
                  {IW_SP_V, domain.GetMax().y()}};
    for (const auto& side : sides) {
      IwBSplineCurve* iso = nullptr;
      // A side whose curve cannot be made is passed over and does not count as degenerate.
      if (surface->CreateIsoParametricCurve(context, side.direction, side.value, 0.0, nullptr, iso) != 1000) continue;
      // The curve created by the kit is owned here, so it is freed both on the early return and at
      // the end of each pass.
      const std::unique_ptr<IwBSplineCurve> owned(iso);
      if (iso->IsDegenerate(1e-12) == 1) return true;
    }
  }
  return false;
}

bool VxIwBrepData::getProperties(float& area, float& volume, float tolerance) const {
  area = volume = 0.0f;
  if (!m_brep) return false;
  IwMassPropertyBehaviour behaviour;
  behaviour.m_values[0] = 1.0;
  behaviour.m_values[1] = 0.001;
  behaviour.m_values[2] = 0.001;
  // Starting from zero gives area and volume defined values even if the kit fails without writing
  // them. An open sheet for which the kit reports an area of 12 comes out as 6 after the halving
  // below.
  double results[2] = {0.0, 0.0};
  IwTA<IwVector3d> moments(8);
  const int status = m_brep->ComputePreciseProperties(tolerance, IwPoint3d(0, 0, 0), behaviour, results, moments);
  area = static_cast<float>(results[0]);
  volume = static_cast<float>(results[1]);
  // The kit counts an open face on both of its sides.
  if (m_brep->IsManifoldSolid() == 0) area *= 0.5f;
  return status == 1000;
}

void VxIwBrepData::computeBBox(BoundingBox& box) const {
  IwExtent3d extent;
  if (m_brep) m_brep->CalculateBoundingBox(extent, 0);
  VxSMLibDataConvertor::IwToVx(box, extent);
}

int VxIwBrepData::minLengthEdge(float& length) {
  if (!m_brep) return -1;
  IwTA<IwEdge*> edges;
  m_brep->GetEdges(edges);
  // Starts above any realistic length, and is what the caller receives, with index -1, when no
  // edge could be measured.
  double shortest = 1e30;
  int index = -1;
  for (uint32_t k = 0; k < edges.GetSize(); ++k) {
    const IwCurve* curve = edges[k]->GetCurve();
    double edgeLength = 0.0;
    // Edges without a curve or with a failed length query are skipped but still counted by k, so
    // the result stays a position in the kit's full edge list.
    if (!curve || curve->Length(edges[k]->GetInterval(), 0.01, edgeLength) != 1000) continue;
    // The strict comparison keeps the first of equal edges: lengths 3, 1, 1 give index 1.
    if (edgeLength < shortest) {
      shortest = edgeLength;
      index = static_cast<int>(k);
    }
  }
  length = static_cast<float>(shortest);
  return index;
}

// ---- Transformation and kit services ----

int VxIwBrepData::transform(const MatAff4f& m) { return m_brep ? transform(*m_brep, m) : 1001; }

int VxIwBrepData::transform(const Vector3f& origin, const Vector3f& xAxis, const Vector3f& yAxis,
                            const Vector3f* scale) {
  return m_brep ? transform(*m_brep, origin, xAxis, yAxis, scale) : 1001;
}

int VxIwBrepData::transform(IwBrep& brep, const Vector3f& origin, const Vector3f& xAxis, const Vector3f& yAxis,
                            const Vector3f* scale) {
  IwVector3d x, y, z;
  // Zero or parallel axes are caught here, before the b-rep is touched. The input axes need not be
  // unit length or perpendicular, since the placement is built from the orthonormal x and y.
  int status = widen(xAxis).MakeUnitOrthoVectors(widen(yAxis), x, y, z);
  if (status != 1000) {
    iwos_ErrorMessage(status, __FILE__, __LINE__, "the frame's axes are zero or parallel");
    return status;
  }
  IwAxis2Placement placement;
  placement.SetCanonical(widen(origin), x, y);
  if (!scale) return brep.Transform(placement, nullptr);
  // Only NURBS geometry takes a non-uniform scale.
  if (!(scale->x() == scale->y() && scale->y() == scale->z())) brep.TurnToNURBS();
  // A scale of (2, 2, 2) arrives here with the geometry kind unchanged, while (1, 1, 2) has been
  // through the NURBS conversion. A NaN component compares unequal even to itself, so it converts
  // too.
  const IwVector3d s = widen(*scale);
  return brep.Transform(placement, &s);
}

int VxIwBrepData::transform(IwBrep& brep, const MatAff4f& m) {
  // Both callbacks edit the same b-rep in place through the captured reference and return the
  // kit's status, from which the first failing step is reported.
  return VxApplyMatrixAsFrames(
      m,
      [&brep](const Vector3f& origin, const Vector3f& xAxis, const Vector3f& yAxis, const Vector3f* scale) {
        return transform(brep, origin, xAxis, yAxis, scale);
      },
      [&brep](const IwAxis2Placement& plane) { return brep.Mirror(plane); });
}

int VxIwBrepData::brepIntersect(const VxIwBrepData& other, double firstTolerance, double secondTolerance) {
  if (!m_brep || !other.m_brep) return 1001;
  IwTA<IwCurve*> curves;
  const int status = m_brep->BrepIntersect(VxSolidaneGlobals::getIwContext(), *other.m_brep, firstTolerance,
                                           secondTolerance, curves, nullptr);
  // The caller gets only the status, so the curves are freed here, whether or not the intersection
  // succeeded.
  for (IwCurve* curve : curves) delete curve;
  return status;
}

void VxIwBrepData::debugSave(const char* fileName) const {
  if (m_brep) m_brep->WriteToFile(fileName, 0, 1);
}
