/*
 * Drops text signals and counts hole-fixing errors, keeping no error details.
 */
#include "geometry/Data/Geometry/VxFromIwSignalMgr.h"

void VxFromIwSignalMgr::onSignal(const char*, int, int) {}

void VxFromIwSignalMgr::onFixUVHolesError(int, int) { ++m_numFixUVHolesErrors; }
