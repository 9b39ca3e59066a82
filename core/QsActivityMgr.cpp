/*
 * Holds the shared manager pointer and counter, which constructing or destroying a manager resets.
 */
#include "core/QsActivityMgr.h"

QsActivityMgr* QsActivityMgr::m_activityMgr = nullptr;
int QsActivityMgr::m_activityCounter = 0;

QsActivityMgr::QsActivityMgr() {
  m_activityMgr = nullptr;
  m_activityCounter = 0;
}

QsActivityMgr::~QsActivityMgr() {
  m_activityMgr = nullptr;
  m_activityCounter = 0;
}
