// Result meshes handed back as curves: the planar booleans compute on flat faces and answer with
// their outlines.

#include <memory>

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxIwPolyBrepData.h"
#include "geometry/Data/Geometry/VxMeshArraysCheck.h"
#include "geometry/Data/Geometry/VxPolylineGeometry.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Operation/Boolean/VxAlgoResult.h"
#include "geometry/Operation/Boolean/VxBooleanOpsAlgo.h"

bool VxBooleanOpsAlgo::extractResultCurvesForPLSPLSOp(VxAlgoResult& result, VxFaceSetData& mesh,
                                                      const MatAff4fBase* matrix) {
  // extractLoop reads the slots and points without checking them.
  if (!meshIndicesAreSound(mesh.m_faces, mesh.m_loops, mesh.m_vertices, mesh.m_points.size())) return false;
  result.m_firstFlag = false;
  result.m_secondFlag = true;
  auto curves = std::make_unique<VxPolylineSetData>();
  for (int f = 0; f < mesh.getNumFaces(); ++f)
    for (int l = 0; l < mesh.getNumLoops(f); ++l) {
      const int start = static_cast<int>(mesh.getPtrVertices(f, l) - mesh.m_vertices.begin());
      const int range[2] = {start, start + mesh.getNumVertices(f, l)};
      extractLoop(*curves, range, mesh.m_vertices.begin(), mesh.m_points.begin());
    }
  if (matrix) curves->transformPoints(*matrix, -1);
  result.setResult(VxTypedDataPtr(curves.release()));
  return true;
}

bool VxBooleanOpsAlgo::extractResultCurvesForPLSPLSOp(VxAlgoResult& result, VxIwPolyBrepData& brep,
                                                      const MatAff4fBase* matrix) {
  VxFaceSetData mesh;
  if (const IwPolyBrep* kitBrep = brep.getIwPolyBrep())
    VxSMLibDataConvertor::IwToVx(mesh, *kitBrep, nullptr, nullptr, nullptr, nullptr);
  return extractResultCurvesForPLSPLSOp(result, mesh, matrix);
}
