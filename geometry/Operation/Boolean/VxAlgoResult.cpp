/*
 * Extracts curves into m_target from a brep or face set and then deletes that data; data of
 * another type is passed on to the target, and without a target it is deleted.
 */
#include "geometry/Operation/Boolean/VxAlgoResult.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Operation/Boolean/VxBooleanOpsAlgo.h"

void VxAlgoResultSurfaceToCurve::setResult(VxTypedDataPtr data) {
  if (!m_target) {
    data.deleteData();
    return;
  }
  if (data.getType() == VxIwBrepData::getDataClassType() && data.getPtr()) {
    VxBooleanOpsAlgo::extractResultCurvesForNCNCOp(*m_target, *static_cast<VxIwBrepData*>(data.getPtr()), nullptr);
    data.deleteData();
    return;
  }
  if (data.getType() == VxFaceSetData::getDataClassType() && data.getPtr()) {
    VxBooleanOpsAlgo::extractResultCurvesForPLSPLSOp(*m_target, *static_cast<VxFaceSetData*>(data.getPtr()),
                                                      m_matrix);
    data.deleteData();
    return;
  }
  // A brep or face set whose pointer is null also gets here.
  m_target->m_firstFlag = false;
  m_target->setResult(data);
}
