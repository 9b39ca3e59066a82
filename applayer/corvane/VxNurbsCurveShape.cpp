/*
 * Keeps a NURBS curve and its polyline sampling in step. The curve lives in the extension and the
 * polyline geometry is derived from it, so every exchange of the curve ends in updateSampling.
 * Edits go through swapNurbsCurve, which records the old curve for undo; the record comes back
 * through restoreNurbsCurve, which records nothing. The class-wide creation tolerances for new
 * b-reps are also worked out here.
 */
#include "applayer/corvane/VxNurbsCurveShape.h"

#include "core/BoundingBox.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "applayer/corvane/VxNurbsExt.h"
#include "applayer/corvane/VxPolylineSetGeom.h"
#include "applayer/corvane/VxUndoManager.h"

#include <algorithm>
#include <cmath>

K_DEFINE_CLASS(VxNurbsExt, "VxNurbsExt", VxBaseClass)
K_DEFINE_CLASS(VxNurbsCurveShape, "VxNurbsCurveShape", VxShape)

namespace {

using NurbsCurveRecord = VxDataRecord<VxNurbsCurveShape, VxNurbsCurveData, &VxNurbsCurveShape::restoreNurbsCurve>;

}  // namespace

VxNurbsCurveShape::VxNurbsCurveShape() : m_ext(new VxNurbsExt) {
  // The shape holds this reference for its whole life and gives it back in the destructor.
  m_ext->ref();
  m_ext->setBuiltByNurbs(VxNurbsExt::e_curve);
  setGeometry(new VxPolylineSetGeom);
}

VxNurbsCurveShape::~VxNurbsCurveShape() { m_ext->unref(); }

const VxNurbsCurveData& VxNurbsCurveShape::getNurbsCurve() const { return *m_ext->getNurbsCurveData(); }

VxPolylineSetGeom* VxNurbsCurveShape::getPolylineSetGeom() const { return VxPolylineSetGeom::cast(getGeometry()); }

void VxNurbsCurveShape::swapNurbsCurve(VxNurbsCurveData& curve) {
  // The record copies the current curve, so it must be made before the exchange; afterwards the
  // caller's curve holds the old one.
  if (VxUndoManager::wantsRecord(this, VxUndoManager::e_shapeData))
    VxUndoManager::addRecord(std::make_unique<NurbsCurveRecord>(this, getNurbsCurve()));
  m_ext->getNurbsCurveData()->swapData(curve);
  updateSampling();
}

void VxNurbsCurveShape::copyNurbsCurve(const VxNurbsCurveData& curve) {
  VxNurbsCurveData copy(curve);
  swapNurbsCurve(copy);
}

bool VxNurbsCurveShape::setDegree(int degree) {
  // The degree is changed on a duplicate, so a refusal leaves the shape, its sampling and the undo
  // history untouched.
  VxNurbsCurveData copy(getNurbsCurve());
  if (!VxNurbsCurveAlgo::modifyDegree(copy, degree)) return false;
  swapNurbsCurve(copy);
  return true;
}

void VxNurbsCurveShape::restoreNurbsCurve(VxNurbsCurveData& curve) {
  m_ext->getNurbsCurveData()->swapData(curve);
  updateSampling();
}

void VxNurbsCurveShape::updateSampling() {
  VxPolylineSetData sampled;
  const VxNurbsCurveData& curve = getNurbsCurve();
  if (curve.getCVs()->getNumPoints() > 0) {
    VxPolylineData line;
    VxNurbsCurveAlgo algo;
    algo.setNurbsData(m_ext->getNurbsCurveData());
    if (!algo.buildCurve(line, m_ext->getRange(), nullptr) || line.getNumPoints() == 0)
      line.copyData(*curve.getCVs());
    sampled.addPolyline(line);
  }
  // The sampling follows the curve's own history: the geometry keeps none of its own.
  if (VxPolylineSetGeom* geom = getPolylineSetGeom()) geom->restoreData(sampled);
}

bool VxNurbsExt::setCreationTolerances(int mode, float absolute, float ratio) {
  // The finite tests are needed because NaN would pass the comparisons with 0; everything is
  // checked before the first assignment, so a refusal changes none of the three values.
  if ((mode != 0 && mode != 1) || !std::isfinite(absolute) || !std::isfinite(ratio) || absolute < 0 || ratio < 0)
    return false;
  s_creationTolMode = mode;
  s_creationAbsTol = absolute;
  s_creationTolRatio = ratio;
  return true;
}

double VxNurbsExt::precomputeTolFromCreationMode(const VxNurbsSurfaceData& surface) {
  if (s_creationTolMode == 0) return s_creationAbsTol;
  BoundingBox box;
  const VxQuadMeshData* cvs = surface.getCVs();
  for (int i = 0; i < cvs->m_points.size(); ++i) box.add(cvs->m_points[i]);
  const double diagonal = box.isInitialized() ? double((box.getMax() - box.getMin()).norm()) : 0.0;
  // With ratio 0.5, a diagonal of 10 gives 0.005, while one of 0.2 is raised to 1 and gives
  // 0.0005. A diagonal that is not finite also counts as 1.
  return double(s_creationTolRatio) * 0.001 * std::max(1.0, std::isfinite(diagonal) ? diagonal : 1.0);
}
