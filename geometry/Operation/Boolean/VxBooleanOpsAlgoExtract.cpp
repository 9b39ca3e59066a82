// Results handed back as curves: the planar booleans compute on flat faces and answer with their
// outlines; a NURBS b-rep answers with its trimming loops.

#include <memory>

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxIwPolyBrepData.h"
#include "geometry/Data/Geometry/VxMeshArraysCheck.h"
#include "geometry/Data/Geometry/VxPolylineGeometry.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Boolean/VxAlgoResult.h"
#include "geometry/Operation/Boolean/VxBooleanOpsAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"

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

namespace {

// The edge use's piece of its loop: the edge's 3-D curve over the edge's interval, turned when the
// use runs against the edge. The kit's b-rep keeps the edge curve beside the UV trimming curve,
// so the space curve is read rather than lifted from the surface. False without a B-spline
// curve.
bool trimmingPiece(const IwEdgeuse& use, VxNurbsCurveData& out) {
  const IwEdge* edge = use.GetEdge();
  const IwCurve* curve = edge ? edge->GetCurve() : nullptr;
  if (!curve || !curve->IsKindOf(IW_KIND_BSPLINE_CURVE)) return false;
  IwCurve* copy = nullptr;
  if (curve->Copy(VxSolidaneGlobals::getIwContext(), copy) != 1000 || !copy) return false;
  std::unique_ptr<IwBSplineCurve> piece(static_cast<IwBSplineCurve*>(copy));
  const IwExtent1d interval = edge->GetInterval();
  const IwExtent1d natural = piece->GetNaturalInterval();
  if (interval.GetMin() > natural.GetMin() || interval.GetMax() < natural.GetMax()) piece->Trim(interval);
  if (use.GetOrientation() == 2) {
    const IwExtent1d now = piece->GetNaturalInterval();
    piece->ReverseParameterization(now, now);
  }
  return VxSMLibDataConvertor::IwToVx(out, *piece, -1.0f, -1.0f) == 1000;
}

}  // namespace

bool VxBooleanOpsAlgo::extractResultCurvesForNCNCOp(VxAlgoResult& result, VxIwBrepData& brep,
                                                    const MatAff4fBase*) {
  result.m_firstFlag = false;
  result.m_secondFlag = true;
  const IwBrep* kitBrep = brep.getIwBrep();
  if (!kitBrep) return true;
  IwTA<IwFace*> faces;
  kitBrep->GetFaces(faces);
  for (uint32_t f = 0; f < faces.GetSize(); ++f) faces[f]->CreateTrimCurves(1);
  for (uint32_t f = 0; f < faces.GetSize(); ++f) {
    const IwSurface* surface = faces[f]->GetSurface();
    if (!surface || !surface->IsKindOf(IW_KIND_BSPLINE_SURFACE)) continue;
    IwTA<IwFaceuse*> faceUses;
    faces[f]->GetFaceuses(faceUses);
    if (faceUses.GetSize() == 0) continue;
    IwTA<IwLoopuse*> loopUses;
    faceUses[0]->GetLoopuses(loopUses);
    for (uint32_t l = 0; l < loopUses.GetSize(); ++l) {
      IwTA<IwEdgeuse*> edgeUses;
      loopUses[l]->GetEdgeuses(edgeUses);
      QsArray<VxNurbsCurveData> pieces;
      for (uint32_t e = 0; e < edgeUses.GetSize(); ++e) {
        if (!edgeUses[e]->GetUVTrimCurve()) continue;
        VxNurbsCurveData piece;
        if (trimmingPiece(*edgeUses[e], piece)) pieces.push_back(piece);
      }
      auto curve = std::make_unique<VxNurbsCurveData>();
      VxNurbsCurveAlgo::concatNurbs(*curve, pieces, 0, 0.0f, 0.001f, nullptr);
      result.setResult(VxTypedDataPtr(curve.release()));
    }
  }
  return true;
}
