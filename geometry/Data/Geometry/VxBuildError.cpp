/*
 * Records flagged elements as bits and derives their index lists lazily: a change marks its kind
 * stale, and indices() rebuilds that list at the next query. The two process-wide info tables are
 * defined here too.
 */
#include "geometry/Data/Geometry/VxBuildError.h"

void VxBuildFlags::genFlags(Kind kind, int i) {
  // A negative index changes no bit, so the cached list stays valid.
  if (i < 0) return;
  m_flags[kind].setAutoResize(i);
  m_upToDate[kind] = false;
}

void VxBuildFlags::genFlags(Kind kind, const QsBoolArray& bits) {
  m_flags[kind].set(bits);
  m_upToDate[kind] = false;
}

void VxBuildFlags::genFlags(Kind kind, const QsArray<int>& list) {
  for (int i : list)
    if (i >= 0) m_flags[kind].setAutoResize(i);
  m_upToDate[kind] = false;
}

const QsArray<int>& VxBuildFlags::indices(Kind kind) {
  if (!m_upToDate[kind]) {
    m_indices[kind].clear();
    m_flags[kind].getIndexesSet(m_indices[kind]);
    m_upToDate[kind] = true;
  }
  return m_indices[kind];
}

void VxBuildFlags::clear() {
  for (int k = 0; k < 3; ++k) {
    m_flags[k].clearArray();
    m_indices[k].clear();
    // Bits and list are both emptied, so they already agree and need no rebuild.
    m_upToDate[k] = true;
  }
}

// The table keeps the bare pointers, which string literals keep valid.
VxBuildInfoTable<VxBuildErrorInfo> VxBuildErrorInfo::m_allBuildErrorInfos("default-build-error-name", "default-build-error-help",
                                                        "control-build-error-name", "control-build-error-help");
VxBuildInfoTable<VxBuildWarningInfo> VxBuildWarningInfo::m_allBuildWarningInfos("default-build-warning-name",
                                                            "default-build-warning-help",
                                                            "control-build-warning-name",
                                                            "control-build-warning-help");
