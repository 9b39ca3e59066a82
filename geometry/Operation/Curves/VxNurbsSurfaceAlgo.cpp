// The surface worker object: its b-rep, the data type of its tessellation and its trimming
// curves.

#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwCurve.h"

VxNurbsSurfaceAlgo::VxNurbsSurfaceAlgo() = default;

VxNurbsSurfaceAlgo::~VxNurbsSurfaceAlgo() {
  // A borrowed b-rep is left to its record, while a retired one was made here and is always
  // deleted; deleting null does nothing.
  if (m_ownsBrep) delete m_brep;
  delete m_retiredBrep;
  m_brep = nullptr;
}

bool VxNurbsSurfaceAlgo::setBrepData(VxIwBrepData* brepData) {
  if (!brepData) return false;
  // The surface of the queries belongs to a b-rep made here: it stays alive with the object.
  if (m_ownsBrep && m_brep) {
    // Only one retired b-rep is held, so an older one goes before the current one takes its place.
    delete m_retiredBrep;
    m_retiredBrep = m_brep;
  }
  m_brep = brepData->getIwBrep();
  // Clearing the flag keeps the destructor from deleting the borrowed b-rep, which must therefore
  // outlive its use here.
  m_ownsBrep = false;
  return true;
}

bool VxNurbsSurfaceAlgo::createGoodDatas(VxNurbsSurfaceData*&, VxNurbsSurfaceData&, bool) { return true; }

bool VxNurbsSurfaceAlgo::saveIwData(const char* fileName) {
  if (!m_brep || !fileName) return false;
  return m_brep->WriteToFile(fileName, 0, 1) == IW_SUCCESS;
}

IwFace* VxNurbsSurfaceAlgo::firstFace() const {
  if (!m_brep) return nullptr;
  IwTA<IwFace*> faces;
  m_brep->GetFaces(faces);
  return faces.GetSize() ? faces[0] : nullptr;
}

const VxDataType* VxNurbsSurfaceAlgo::getResultSurfaceDataTypeFromBrep() const {
  if (!m_brep) return nullptr;
  IwTA<IwFace*> faces;
  m_brep->GetFaces(faces);
  if (faces.GetSize() == 0) return nullptr;
  // The grid type needs both conditions: two faces, or a single face cut by other trimming, give a
  // face set.
  if (faces.GetSize() == 1 && faces[0]->IsNaturallyTrimmed()) return VxQuadMeshData::getDataClassType();
  return VxFaceSetData::getDataClassType();
}

int VxNurbsSurfaceAlgo::buildTrimmingCurve(VxPolylineData& polyline, int loopIndex, int edgeIndex,
                                           int pointsPerSpan) {
  const IwFace* face = firstFace();
  if (!face) return IW_FAILURE;
  IwTA<IwLoop*> loops;
  face->GetLoops(loops);
  // The sign is tested before the cast, which would turn -1 into a huge unsigned number. With
  // three loops, indices 0 to 2 pass.
  if (loopIndex < 0 || uint32_t(loopIndex) >= loops.GetSize()) return IW_FAILURE;
  IwTA<IwEdge*> edges;
  loops[uint32_t(loopIndex)]->GetEdges(edges);
  if (edgeIndex < 0 || uint32_t(edgeIndex) >= edges.GetSize()) return IW_FAILURE;
  IwCurve* curve = edges[uint32_t(edgeIndex)]->GetCurve();
  // This kind test is what makes the static_cast below valid; a line or other curve type is
  // refused. Past this point the result is the sampler's own status.
  if (!curve || !curve->IsKindOf(IW_KIND_BSPLINE_CURVE)) return IW_FAILURE;
  return VxNurbsCurveAlgo::buildCurveFromIwCache(polyline, static_cast<IwBSplineCurve*>(curve), pointsPerSpan,
                                                 false);
}
