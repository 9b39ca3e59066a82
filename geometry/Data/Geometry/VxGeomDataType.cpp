/*
 * Keeps the nine function pointers of a geometry type non-null, so that the header's forwarding
 * calls can go through them without a check. The constructor fills the slots with do-nothing
 * functions, and a setter given null puts the do-nothing function back.
 */
#include "geometry/Data/Geometry/VxGeomDataType.h"

namespace {

// With these installed, clearing, copying or swapping leaves the records as they are and reports
// nothing to the caller.
void clearNothing(VxGeometryData*) {}
void copyNothing(VxGeometryData*, const VxGeometryData*) {}
void swapNothing(VxGeometryData*, VxGeometryData*) {}

}  // namespace

VxGeomDataType::VxGeomDataType(VxDataType* parent, const char* name)
    : VxDataType(parent, name),
      m_clearGeomData(clearNothing),
      m_clearPoints(clearNothing),
      m_clearTopology(clearNothing),
      m_copyGeomData(copyNothing),
      m_copyPoints(copyNothing),
      m_copyTopology(copyNothing),
      m_swapGeomData(swapNothing),
      m_swapPoints(swapNothing),
      m_swapTopology(swapNothing) {}

// Each setter changes one slot only, so a type has to install all the operations it supports.
void VxGeomDataType::setClearGeomDataFunction(ClearFunction f) { m_clearGeomData = f ? f : clearNothing; }
void VxGeomDataType::setClearPointsFunction(ClearFunction f) { m_clearPoints = f ? f : clearNothing; }
void VxGeomDataType::setClearTopologyFunction(ClearFunction f) { m_clearTopology = f ? f : clearNothing; }
void VxGeomDataType::setCopyGeomDataFunction(CopyFunction f) { m_copyGeomData = f ? f : copyNothing; }
void VxGeomDataType::setCopyPointsFunction(CopyFunction f) { m_copyPoints = f ? f : copyNothing; }
void VxGeomDataType::setCopyTopologyFunction(CopyFunction f) { m_copyTopology = f ? f : copyNothing; }
void VxGeomDataType::setSwapGeomDataFunction(SwapFunction f) { m_swapGeomData = f ? f : swapNothing; }
void VxGeomDataType::setSwapPointsFunction(SwapFunction f) { m_swapPoints = f ? f : swapNothing; }
void VxGeomDataType::setSwapTopologyFunction(SwapFunction f) { m_swapTopology = f ? f : swapNothing; }
